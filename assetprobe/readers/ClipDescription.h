#pragma once
// The XML description of a clip that sits beside its media ("DPX.XML" in a DPX folder, the
// file's path with ".xml" appended beside an MP4 file). It is not parsed as XML: the text as a
// whole is searched for the first occurrence of each opening tag; a text value runs up to its
// closing tag, a number is the decimal number right after the opening tag.

#include "utils/MediaCodes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ClipDescription {
    // "<dropFrame>": false for exactly "kAVXFalse", true for any other text.
    std::optional<bool> dropFrame;
    // "<framesPerSecond>": the integer part.
    std::optional<int64_t> framesPerSecond;
    std::optional<int64_t> storedWidth;
    std::optional<int64_t> storedHeight;
    // "<Duration>": the number of frames.
    std::optional<int64_t> duration;
    std::optional<std::string> signalStandard;
    std::optional<std::string> timecode;
    std::optional<std::string> compressionType;
};

// The tags the text holds; a tag it lacks stays empty, as does a number tag not followed by a
// number. A text value without its closing tag runs to the end of the text.
ClipDescription readClipDescription(std::string_view text);

// The resolution and scan a "<signalStandard>" names: "SS_274M_I" 1080 interlaced, "SS_274M_P"
// 1080 progressive, "SS_296M_P" 720 progressive. False for any other text.
bool signalStandardFormat(std::string_view standard, TessarayResolution_t& resolution, bool& interlaced);

// The frame-rate code of a "<framesPerSecond>" integer: 23, 24, 25, 29, 30, 50, 59, 60 (25 and 29
// give the field-rate codes when interlaced); -1 for any other number.
TessarayFramerate_t describedFrameRate(int64_t framesPerSecond, bool interlaced);
