/*
 * Picks single values out of a clip's XML description by plain text search and turns two of them
 * into the program's format codes. readClipDescription fills each field through textValue or
 * numberValue, which both find their tag with after(). signalStandardFormat and describedFrameRate
 * then work on the values found; the interlaced flag that the first sets is of the kind the second
 * takes.
 */
#include "assetprobe/readers/ClipDescription.h"

#include <algorithm>
#include <cctype>

namespace {

// The text after the first "<tag>"; empty when the tag is missing.
std::optional<std::string_view> after(std::string_view text, std::string_view tag)
{
    // Built in place: g++ 12 at -O3 takes "<" + string for an overlapping copy (-Wrestrict).
    std::string opening(1, '<');
    opening.append(tag).push_back('>');
    // The match is exact and case-sensitive, so an opening tag that carries attributes counts as
    // missing.
    const size_t at = text.find(opening);
    if (at == std::string_view::npos)
        return std::nullopt;
    return text.substr(at + opening.size());
}

std::optional<std::string> textValue(std::string_view text, std::string_view tag)
{
    const std::optional<std::string_view> rest = after(text, tag);
    if (!rest)
        return std::nullopt;
    const size_t end = rest->find("</" + std::string(tag) + ">");
    return std::string(rest->substr(0, end));
}

// A decimal number with an optional sign; its integer part, saturated far beyond any count the
// readers take.
std::optional<int64_t> numberValue(std::string_view text, std::string_view tag)
{
    // Digits must follow the tag or its sign at once: "29.97" gives 29 and "-5" gives -5, but "
    // 24" with a leading space gives nothing.
    const std::optional<std::string_view> rest = after(text, tag);
    if (!rest)
        return std::nullopt;
    size_t at = 0;
    const bool negative = at < rest->size() && (*rest)[at] == '-';
    if (at < rest->size() && ((*rest)[at] == '-' || (*rest)[at] == '+'))
        ++at;
    if (at >= rest->size() || !std::isdigit(static_cast<unsigned char>((*rest)[at])))
        return std::nullopt;
    // The limit is applied after each digit, so the next step is at most ten times 2^40 plus 9,
    // which int64_t holds with ease however many digits follow.
    constexpr int64_t kLimit = int64_t(1) << 40;
    int64_t value = 0;
    for (; at < rest->size() && std::isdigit(static_cast<unsigned char>((*rest)[at])); ++at)
        value = std::min(kLimit, value * 10 + ((*rest)[at] - '0'));
    return negative ? -value : value;
}

} // namespace

ClipDescription readClipDescription(std::string_view text)
{
    ClipDescription description;
    if (std::optional<std::string> drop = textValue(text, "dropFrame"))
        description.dropFrame = *drop != "kAVXFalse";
    description.framesPerSecond = numberValue(text, "framesPerSecond");
    description.storedWidth = numberValue(text, "storedWidth");
    description.storedHeight = numberValue(text, "storedHeight");
    description.duration = numberValue(text, "Duration");
    description.signalStandard = textValue(text, "signalStandard");
    description.timecode = textValue(text, "timecode");
    description.compressionType = textValue(text, "compressionType");
    return description;
}

// An unknown standard leaves both outputs as the caller set them.
bool signalStandardFormat(std::string_view standard, TessarayResolution_t& resolution, bool& interlaced)
{
    if (standard == "SS_274M_I") {
        resolution = TsyResolution::HD1080i;
        interlaced = true;
    } else if (standard == "SS_274M_P") {
        resolution = TsyResolution::HD1080p;
        interlaced = false;
    } else if (standard == "SS_296M_P") {
        resolution = TsyResolution::HD720p;
        interlaced = false;
    } else {
        return false;
    }
    return true;
}

// Expects the truncated number that numberValue gives, so 23.976 arrives as 23 and 59.94 as 59.
// Interlaced 25 and 29 turn into 50 and 59.94, since each frame holds two fields; the other rates
// ignore the flag.
TessarayFramerate_t describedFrameRate(int64_t framesPerSecond, bool interlaced)
{
    switch (framesPerSecond) {
    case 23:
        return TsyRate::Fps23_98;
    case 24:
        return TsyRate::Fps24;
    case 25:
        return interlaced ? TsyRate::Fps50 : TsyRate::Fps25;
    case 29:
        return interlaced ? TsyRate::Fps59_94 : TsyRate::Fps29_97;
    case 30:
        return TsyRate::Fps30;
    case 50:
        return TsyRate::Fps50;
    case 59:
        return TsyRate::Fps59_94;
    case 60:
        return TsyRate::Fps60;
    default:
        return -1;
    }
}
