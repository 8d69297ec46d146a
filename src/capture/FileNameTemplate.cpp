#include "capture/FileNameTemplate.h"

#include "utils/LocalTime.h"
#include "utils/NameTemplate.h"
#include "utils/PathHelpers.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {

std::string trimmed(std::string text)
{
    trimString(text);
    return text;
}

std::string withoutTrailingSeparators(std::string path)
{
    normalizePath(path, {.stripTrailingSeparators = true});
    return path;
}

std::string twoDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string digits(int value, int width)
{
    char text[24];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

std::string weekdayName(int dayOfWeek)
{
    return std::string(kWeekdayNames[size_t(((dayOfWeek % 7) + 7) % 7)]);
}

// Replaces each token of the table, in table order, at every occurrence. No replacement
// holds "%", so a replaced text never forms a token again.
std::string replaceTokens(std::string text, const std::pair<std::string_view, std::string>* begin,
                          const std::pair<std::string_view, std::string>* end)
{
    for (auto token = begin; token != end; ++token)
        replaceAll(text, std::string(token->first), token->second);
    return text;
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Whether the frame carries overrides that name its files.
bool hasOverrides(const Capture::RecFrame& frame) { return frame.overrides && frame.overrides->hasContent(); }

} // namespace

std::string expandDateTimeTokens(const std::string& nameTemplate, const SystemTime& time)
{
    const std::string year = digits(time.year, 4);
    const std::string month = twoDigits(time.month);
    const std::string day = twoDigits(time.day);
    const std::string hour = twoDigits(time.hour);
    const std::string minute = twoDigits(time.minute);
    const std::string second = twoDigits(time.second);
    const std::string weekday = weekdayName(time.dayOfWeek);
    const std::pair<std::string_view, std::string> tokens[] = {
        {name_token::date, year + month + day},
        {name_token::year, year},
        {name_token::year2, twoDigits(((time.year % 100) + 100) % 100)},
        {name_token::month, month},
        {name_token::day, day},
        {name_token::time, hour + minute + second},
        {name_token::hour, hour},
        {name_token::minute, minute},
        {name_token::second, second},
        {name_token::weekday, weekday},
        {name_token::weekdayShort, weekday.substr(0, 3)},
    };
    return withoutTrailingSeparators(replaceTokens(trimmed(nameTemplate), std::begin(tokens), std::end(tokens)));
}

std::string expandDateTimeTokensTm(const std::string& nameTemplate, const std::tm& time)
{
    return expandDateTimeTokens(nameTemplate, systemTimeFromTm(time));
}

std::string expandTimecodeToken(const std::string& nameTemplate, const TessarayTimecode& timecode)
{
    const int32_t base = timecode.tcBase;
    const bool halved = base == 50 || base == 60;
    int fourth = 0;
    if (timecode.isIrig())
        fourth = int(int64_t(base) * timecode.milliseconds / (halved ? 2000 : 1000));
    else
        fourth = halved ? timecode.frames / 2 : timecode.frames;
    const std::string text =
        twoDigits(timecode.hours) + twoDigits(timecode.minutes) + twoDigits(timecode.seconds) + twoDigits(fourth);
    std::string result = trimmed(nameTemplate);
    replaceAll(result, std::string(name_token::startTimecode), text);
    return withoutTrailingSeparators(result);
}

std::string previewTemplate(const std::string& nameTemplate)
{
    const std::string weekday = weekdayName(systemTimeUtcNow().dayOfWeek);
    const std::pair<std::string_view, std::string> tokens[] = {
        {name_token::startTimecode, "????????"},
        {name_token::date, "????????"},
        {name_token::year, "????"},
        {name_token::year2, "??"},
        {name_token::month, "??"},
        {name_token::day, "??"},
        {name_token::time, "??????"},
        {name_token::hour, "??"},
        {name_token::minute, "??"},
        {name_token::second, "??"},
        {name_token::weekday, weekday},
        {name_token::weekdayShort, weekday.substr(0, 3)},
    };
    return withoutTrailingSeparators(replaceTokens(trimmed(nameTemplate), std::begin(tokens), std::end(tokens)));
}

bool isSafeRecordPath(const std::string& path)
{
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

namespace Capture {

std::string expandFrameTokens(const std::string& nameTemplate, const TessarayFrame& frame, const RecordParams& params,
                              bool localTime)
{
    const SystemTime time = localTime ? toLocalTime(frame.captureTime()) : frame.captureTime();
    const std::string dated = expandDateTimeTokens(nameTemplate, time);

    TessarayTimecode timecode = frame.getTimecode();
    const TessarayEncoderParams& encoder = params.encoderParams;
    const TessarayTimecodeValue& offset = encoder.recTCOffset;
    if (offset.hours > 0 || offset.minutes > 0 || offset.seconds > 0 || offset.frames > 0) {
        if (encoder.recTCOffsetNegative)
            timecode.subtract(offset);
        else
            timecode.add(offset);
    }
    return expandTimecodeToken(dated, timecode);
}

std::string expandTakeNumber(const std::string& name, int number)
{
    std::string result = trimmed(name);
    replaceAll(result, std::string(name_token::take), digits(number, 3));
    return withoutTrailingSeparators(result);
}

std::string addSegmentSuffixes(const std::string& name, const std::string& nameTemplate, const RecFrame& frame,
                               const std::string& editSuffix, const std::string& segmentSuffix,
                               const FrameNaming& naming)
{
    std::string result = trimmed(name);
    const bool namedByTime = nameTemplate.find(name_token::time) != std::string::npos ||
                             nameTemplate.find(name_token::second) != std::string::npos ||
                             nameTemplate.find(name_token::startTimecode) != std::string::npos;
    const bool numbered = (!namedByTime || result == nameTemplate) && (!editSuffix.empty() || !segmentSuffix.empty());
    if (numbered) {
        const bool onlySegmentOfList = frame.editSegmentCountPlusIndex == 1 && frame.editSegmentIndex == 0;
        if (frame.job == RecordThreadEvent::START_EDL_SEG && !hasOverrides(frame) && !naming.pauseModeRecording &&
            !onlySegmentOfList)
            insertBeforeExtension(result, editSuffix + digits(frame.editSegmentIndex + 1, 4));
        const bool segmented = naming.segmentMode != 0 && (naming.segmentMode != 1 || frame.maxSegments != 1);
        if (segmented && !segmentSuffix.empty())
            insertBeforeExtension(result, segmentSuffix + digits(frame.segmentNumber + 1, 4));
    }
    return withoutTrailingSeparators(result);
}

} // namespace Capture
