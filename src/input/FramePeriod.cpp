/*
 * Looks up a frame rate as an exact ratio and turns a frame number into its start time by one
 * multiplication and one division, with no running sum.
 */
#include "input/FramePeriod.h"

#include "utils/FrameRate.h"

namespace {

struct Ratio {
    int64_t numerator;
    int64_t denominator;
};

// By the code whose rate is the frame rate (frameRateCodeOfFrames).
constexpr Ratio kRatios[] = {{24000, 1001}, {24, 1}, {25, 1}, {30000, 1001}, {30, 1}, {50, 1}, {60000, 1001}, {60, 1}};

} // namespace

bool frameRateRatio(TessarayFramerate_t rate, bool interlaced, int64_t& numerator, int64_t& denominator)
{
    const TessarayFramerate_t code = frameRateCodeOfFrames(rate, interlaced);
    if (code < 0 || code >= TessarayFramerate_t(std::size(kRatios)))
        return false;
    numerator = kRatios[code].numerator;
    denominator = kRatios[code].denominator;
    return true;
}

std::chrono::nanoseconds frameStartOffset(TessarayFramerate_t rate, bool interlaced, uint64_t k)
{
    int64_t numerator = 0, denominator = 0;
    if (!frameRateRatio(rate, interlaced, numerator, denominator))
        return std::chrono::nanoseconds{0};
    // At 30000/1001, frame 30 starts at 1,001,000,000 ns. The product would overflow 64 bits after
    // about 9.2 million such frames, hence the 128-bit type.
    const __int128 ns = __int128(k) * denominator * 1'000'000'000 / numerator;
    return std::chrono::nanoseconds{int64_t(ns)};
}
