/*
 * Translates format names to and from exact picture and rate values, and derives times, sample
 * counts, row sizes and timecode properties from them. Parsing and naming share the two tables
 * below and convert between the field rate an interlaced name carries and the frame rate the
 * format stores. The timing functions keep no state: they compute from the frame number alone in
 * integers, so rounding never adds up and frames may be asked for in any order.
 */
#include "sdk/vcard/VideoFormat.h"

#include <array>
#include <charconv>

namespace vcard {

namespace {

struct RateName {
    const char* name;
    FrameRate rate;
};

// Rates are matched by numerator and denominator as they stand, not by value, so entries must keep
// the form that halving and doubling a numerator yields: 60000/1001 becomes 30000/1001.
constexpr std::array<RateName, 8> kRates{{
    {"23.98", {24000, 1001}},
    {"24", {24, 1}},
    {"25", {25, 1}},
    {"29.97", {30000, 1001}},
    {"30", {30, 1}},
    {"50", {50, 1}},
    {"59.94", {60000, 1001}},
    {"60", {60, 1}},
}};

struct SizeName {
    int height;
    int width;
};

// A plain "1080" is looked up by height alone, so heights must stay unique.
constexpr std::array<SizeName, 5> kSizes{{{486, 720}, {576, 720}, {720, 1280}, {1080, 1920}, {2160, 3840}}};

constexpr int kMaxDimension = 8192;

std::optional<FrameRate> rateFromName(std::string_view text)
{
    for (const auto& r : kRates) {
        if (text == r.name)
            return r.rate;
    }
    return std::nullopt;
}

const char* rateName(const FrameRate& rate)
{
    for (const auto& r : kRates) {
        if (r.rate == rate)
            return r.name;
    }
    return nullptr;
}

std::optional<int> parseInt(std::string_view text)
{
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number, so "1080a" fails here. A minus sign passes, and parseSize's
    // range checks then refuse the value.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// "1080" or "1280x720" -> width and height.
std::optional<SizeName> parseSize(std::string_view text)
{
    const auto x = text.find('x');
    if (x == std::string_view::npos) {
        const auto height = parseInt(text);
        for (const auto& s : kSizes) {
            if (height && *height == s.height)
                return s;
        }
        return std::nullopt;
    }
    const auto width = parseInt(text.substr(0, x));
    const auto height = parseInt(text.substr(x + 1));
    // Both layouts are 4:2:2, where two neighbouring pixels share one Cb and Cr, so an odd width
    // cannot be stored. The height may be odd.
    if (!width || !height || *width < 2 || *height < 2 || *width > kMaxDimension || *height > kMaxDimension
        || *width % 2 != 0)
        return std::nullopt;
    return SizeName{*height, *width};
}

} // namespace

std::optional<VideoFormat> parseVideoFormat(const std::string& name)
{
    if (name == "NTSC")
        return parseVideoFormat("486i59.94");
    if (name == "PAL")
        return parseVideoFormat("576i50");
    const auto scanAt = name.find_first_of("ip");
    if (scanAt == std::string::npos)
        return std::nullopt;
    const std::string_view text(name);
    const auto size = parseSize(text.substr(0, scanAt));
    std::string_view rest = text.substr(scanAt);
    VideoFormat format;
    // Tested before the single letter, since "psf25" would otherwise be read as "p" with the
    // unknown rate "sf25".
    if (rest.starts_with("psf")) {
        format.psf = true;
        rest.remove_prefix(3);
    } else {
        format.interlaced = rest.front() == 'i';
        rest.remove_prefix(1);
    }
    const auto rate = rateFromName(rest);
    if (!size || !rate)
        return std::nullopt;
    format.width = size->width;
    format.height = size->height;
    format.rate = *rate;
    if (format.interlaced) {
        // Named by field rate: only 50, 59.94 and 60 fields a second exist.
        if (rate->num % 2 != 0 || rate->num / rate->den < 48)
            return std::nullopt;
        // "1080i59.94" arrives as 60000/1001 fields and is kept as 30000/1001 frames.
        format.rate.num /= 2;
    } else if (format.psf && rate->num / rate->den > 30) {
        // The integer division turns 30000/1001 into 29 and 30/1 into 30, so both pass, while 50
        // and above are refused.
        return std::nullopt;
    }
    return format;
}

std::string videoFormatName(const VideoFormat& format)
{
    std::string size;
    // Width and height must both match for the short form: 1440x1080 keeps its full size in the
    // name.
    for (const auto& s : kSizes) {
        if (s.height == format.height && s.width == format.width)
            size = std::to_string(s.height);
    }
    if (size.empty())
        size = std::to_string(format.width) + "x" + std::to_string(format.height);
    FrameRate named = format.rate;
    const char* scan = format.psf ? "psf" : "p";
    if (format.interlaced) {
        named.num *= 2;
        scan = "i";
    }
    const char* rate = rateName(named);
    return size + scan + (rate ? rate : std::to_string(named.num) + "/" + std::to_string(named.den));
}

const char* layoutName(PixelLayout layout)
{
    return layout == PixelLayout::V210 ? "v210" : "2vuy";
}

std::optional<PixelLayout> parseLayout(const std::string& name)
{
    if (name == "2vuy")
        return PixelLayout::Uyvy8;
    if (name == "v210")
        return PixelLayout::V210;
    return std::nullopt;
}

uint32_t rowBytes(PixelLayout layout, int width)
{
    const auto w = static_cast<uint32_t>(width);
    // A v210 block of 48 pixels is 8 groups of 16 bytes, 128 in all. A width of 1280 rounds up to
    // 27 blocks, or 3456 bytes.
    return layout == PixelLayout::V210 ? (w + 47) / 48 * 128 : w * 2;
}

std::chrono::nanoseconds frameStart(const FrameRate& rate, uint64_t k)
{
    // k x den / num seconds, split so that no product overflows for any realistic k.
    const auto num = static_cast<uint64_t>(rate.num);
    const auto den = static_cast<uint64_t>(rate.den);
    constexpr uint64_t kNano = 1'000'000'000;
    // Every num frames last exactly den seconds, so only the remainder needs rounding. Frame 30001
    // at 29.97 is 1001 s plus one frame of 33366666 ns.
    const uint64_t whole = (k / num) * den * kNano;
    const uint64_t part = (k % num) * den * kNano / num;
    return std::chrono::nanoseconds(static_cast<int64_t>(whole + part));
}

int64_t frameStartIn(const FrameRate& rate, uint64_t k, int64_t timeScale)
{
    const auto num = static_cast<uint64_t>(rate.num);
    const auto den = static_cast<uint64_t>(rate.den);
    const auto scale = static_cast<uint64_t>(timeScale);
    return static_cast<int64_t>((k / num) * den * scale + (k % num) * den * scale / num);
}

int64_t audioSamplesBefore(const FrameRate& rate, uint64_t k)
{
    // round(k x 48000 x den / num), half up, kept exact in integers.
    const auto num = static_cast<uint64_t>(rate.num);
    const auto den = static_cast<uint64_t>(rate.den);
    const uint64_t whole = (k / num) * 48000 * den;
    // Adding num before dividing by 2 x num rounds half up. At 29.97, two frames are 3203.2
    // samples, giving 3203.
    const uint64_t part = (2 * (k % num) * 48000 * den + num) / (2 * num);
    return static_cast<int64_t>(whole + part);
}

uint32_t audioSamplesForFrame(const FrameRate& rate, uint64_t k)
{
    // Taking the difference of two rounded totals keeps the sum of all frames equal to the total:
    // frame 1 at 29.97 gets 3203 - 1602 = 1601.
    return static_cast<uint32_t>(audioSamplesBefore(rate, k + 1) - audioSamplesBefore(rate, k));
}

int timecodeBase(const FrameRate& rate)
{
    // Rounds to nearest, because plain division would make 30000/1001 a base of 29.
    return static_cast<int>((rate.num + rate.den / 2) / rate.den);
}

bool isDropFrameRate(const FrameRate& rate)
{
    const int base = timecodeBase(rate);
    // 23.98 also has the denominator 1001 but a base of 24, so it does not drop.
    return rate.den == 1001 && (base == 30 || base == 60);
}

} // namespace vcard
