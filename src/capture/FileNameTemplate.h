#pragma once
// The engine's share of file-name templates: the tokens that depend on the recorded frame and
// the take (date, time, weekday, timecode, segment and edit-list numbers). Project, scene,
// input and user-list keywords are filled in before the templates reach the engine; any text
// that is not an engine token passes through unchanged. Every routine trims blanks and tabs
// from both ends first and returns the result without trailing "/" or "\".

#include "capture/RecFrame.h"
#include "capture/RecordParams.h"
#include "utils/PathHelpers.h"
#include "utils/SystemTime.h"
#include "utils/TessarayTimecode.h"

#include <ctime>
#include <string>

// "%D" "%Y" "%y" "%M" "%d" "%T" "%H" "%m" "%s" "%W" "%w" from `time` (full year, month 1-12,
// Sunday = 0).
std::string expandDateTimeTokens(const std::string& nameTemplate, const SystemTime& time);
// The same from a C broken-down time (year from 1900, month from 0).
std::string expandDateTimeTokensTm(const std::string& nameTemplate, const std::tm& time);
// "%C": hours, minutes, seconds and frames, two digits each (frames halved at bases 50 and 60).
std::string expandTimecodeToken(const std::string& nameTemplate, const TessarayTimecode& timecode);
// The template with "?" placeholders for the date, time and timecode tokens; the weekday
// tokens take today's weekday (UTC).
std::string previewTemplate(const std::string& nameTemplate);

// True when no component of `path` (either separator) is "..": an expanded recording path
// that fails this would put files outside the folder its template names.
bool isSafeRecordPath(const std::string& path);

namespace Capture {

// What the channel's settings add to the naming of one frame's files.
struct FrameNaming {
    bool localTime = false; // the generated timecode runs on local time: so do names
    int32_t segmentMode = 0; // of the record thread: no 0, increment 1, manual 2, tc_break 3
    bool pauseModeRecording = false;
};

// The frame's capture time (local time when `localTime`) into the date and time tokens, then
// its timecode, moved by the encoder's record timecode offset, into "%C".
std::string expandFrameTokens(const std::string& nameTemplate, const TessarayFrame& frame, const RecordParams& params,
                              bool localTime);

// "%t": `number`, at least three digits with leading zeros.
std::string expandTakeNumber(const std::string& name, int number);

// Inserts the frame's edit-list and segment numbers (four digits, after their suffix) before
// the extension of `name`, unless the template names its files by time or timecode ("%T",
// "%s", "%C") and the expansion changed it.
std::string addSegmentSuffixes(const std::string& name, const std::string& nameTemplate, const RecFrame& frame,
                               const std::string& editSuffix, const std::string& segmentSuffix,
                               const FrameNaming& naming);

} // namespace Capture
