#include "input/AudioFrameCutter.h"
#include "input/V210HalfJoin.h"
#include "utils/V210Pack.h"

#include "V210Sample.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using inputtest::v210Sample;


struct PlanarLine {
    std::vector<uint16_t> y, cb, cr;
};

PlanarLine randomLine(int32_t width, std::mt19937& random)
{
    PlanarLine line{std::vector<uint16_t>(size_t(width)), std::vector<uint16_t>(size_t(width + 1) / 2),
                    std::vector<uint16_t>(size_t(width + 1) / 2)};
    for (auto* plane : {&line.y, &line.cb, &line.cr})
        for (auto& sample : *plane)
            sample = uint16_t(random() & 0x3FF);
    return line;
}

} // namespace

// A line packed whole equals its two halves packed apart, laid at `rightOffset` and joined.
TEST(V210HalfJoin, TwoPackedHalvesBecomeTheWholeLine)
{
    struct Case {
        int32_t halfPixels;
        uint32_t rightOffset; // the packed half, or more when the card pads its lines
    };
    for (const Case c : {Case{2048, 5472}, Case{2048, 5504}, Case{1920, 5120}, Case{10, 32}}) {
        std::mt19937 random(uint32_t(c.halfPixels));
        const int32_t width = 2 * c.halfPixels;
        const PlanarLine whole = randomLine(width, random);
        std::vector<uint8_t> expected(size_t(v210PackedBytes(width)));
        packV210Line(whole.y.data(), whole.cb.data(), whole.cr.data(), width, expected.data());

        std::vector<uint8_t> line(2 * size_t(c.rightOffset), 0xEE);
        const size_t halfChroma = size_t(c.halfPixels) / 2;
        packV210Line(whole.y.data(), whole.cb.data(), whole.cr.data(), c.halfPixels, line.data());
        packV210Line(whole.y.data() + c.halfPixels, whole.cb.data() + halfChroma, whole.cr.data() + halfChroma,
                     c.halfPixels, line.data() + c.rightOffset);
        // The spare top bits of each word survive the move.
        for (size_t at = 3; at < line.size(); at += 4)
            line[at] |= 0xC0;

        joinV210Halves(line.data(), c.rightOffset, uint32_t(c.halfPixels));
        for (uint32_t s = 0; s < uint32_t(width) * 2; ++s)
            ASSERT_EQ(v210Sample(line.data(), s), v210Sample(expected.data(), s)) << c.halfPixels << " sample " << s;
        for (size_t at = 3; at < line.size(); at += 4)
            ASSERT_EQ(line[at] & 0xC0, 0xC0) << at;
    }
}

namespace {

// Sample frames of one byte each, numbered from `first`.
std::vector<uint8_t> numbered(uint8_t first, uint32_t count)
{
    std::vector<uint8_t> pcm(count);
    for (uint32_t i = 0; i < count; ++i)
        pcm[i] = uint8_t(first + i);
    return pcm;
}

} // namespace

TEST(AudioFrameCutter, SurplusGoesToTheNextFrameAndShortfallRepeatsTheLastSample)
{
    AudioFrameCutter cutter(16);
    std::vector<uint8_t> out(6);

    // Two over: the frame holds its four, the two left over open the next frame.
    auto pcm = numbered(10, 6);
    cutter.cut(0, pcm.data(), 6, 1, out.data(), 4);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 4), (std::vector<uint8_t>{10, 11, 12, 13}));
    EXPECT_EQ(cutter.carried(), 2u);

    // One short after the carry: 14, 15 carried, then 20, 21, and 21 repeated.
    pcm = numbered(20, 2);
    cutter.cut(1, pcm.data(), 2, 1, out.data(), 5);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 5), (std::vector<uint8_t>{14, 15, 20, 21, 21}));
    EXPECT_EQ(cutter.carried(), 0u);
}

TEST(AudioFrameCutter, CarryIsDroppedAfterAGapAndNeverOverrunsTheFrame)
{
    struct Case {
        const char* what;
        uint32_t nextFrame;
        uint32_t nextExpected;
        std::vector<uint8_t> want;
        uint32_t carriedOn; // of what the next frame decoded
    };
    // Frame 0 keeps 25..29 and carries 30..34 on; the next frame decodes 40, 41. Sample frames
    // are two bytes, so a copy that mixes up bytes and sample frames shows.
    for (const Case& c : {Case{"consecutive, all fits", 1, 7, {30, 31, 32, 33, 34, 40, 41}, 0},
                          Case{"frames skipped", 2, 3, {40, 41, 41}, 0},
                          Case{"more carried than room", 1, 3, {30, 31, 32}, 2}}) {
        AudioFrameCutter cutter(64);
        std::vector<uint8_t> out(2 * 8, 0xAB);
        const auto first = numbered(25, 10);
        std::vector<uint8_t> wide(2 * first.size());
        for (size_t i = 0; i < first.size(); ++i)
            wide[2 * i] = wide[2 * i + 1] = first[i];
        cutter.cut(0, wide.data(), 10, 2, out.data(), 5);
        ASSERT_EQ(cutter.carried(), 5u);

        const std::vector<uint8_t> next{40, 40, 41, 41};
        std::fill(out.begin(), out.end(), 0xAB);
        cutter.cut(c.nextFrame, next.data(), 2, 2, out.data(), c.nextExpected);
        for (size_t i = 0; i < c.want.size(); ++i) {
            EXPECT_EQ(out[2 * i], c.want[i]) << c.what << " sample frame " << i;
            EXPECT_EQ(out[2 * i + 1], c.want[i]) << c.what << " sample frame " << i;
        }
        EXPECT_EQ(out[2 * c.nextExpected], 0xAB) << c.what << ": written past the frame";
        EXPECT_EQ(cutter.carried(), c.carriedOn) << c.what;
    }
}
