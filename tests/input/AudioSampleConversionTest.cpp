/*
 * Checks the raw PCM helpers byte by byte, from repacking a run of samples, through whole
 * interleaved buffers with a changing channel count, to converters picked at run time by width,
 * pairing and byte order. Samples are little-endian, so widening puts zeros in front and narrowing
 * drops leading bytes. Output buffers are mostly prefilled with 0xEE, which makes a byte the code
 * left alone distinguishable from one it set to zero.
 */
#include "input/AudioSampleConversion.h"

#include <gtest/gtest.h>

#include <vector>

using Bytes = std::vector<uint8_t>;

TEST(AudioSampleConversion, RepackKeepsTheMostSignificantBytes)
{
    struct Case {
        uint32_t srcBytes, dstBytes;
        Bytes in, out;
    };
    // The 16-bit sample 0x1234 is stored as 34 12 and becomes 00 00 34 12 in 32 bits, which is
    // 0x12340000: the level relative to full scale stays the same.
    const Case cases[] = {
        {2, 4, {0x34, 0x12, 0x78, 0x56}, {0, 0, 0x34, 0x12, 0, 0, 0x78, 0x56}},
        {4, 2, {0, 0, 0x34, 0x12}, {0x34, 0x12}},
        {3, 2, {0x56, 0x34, 0x12}, {0x34, 0x12}},
        {3, 4, {0x56, 0x34, 0x12}, {0, 0x56, 0x34, 0x12}},
        {2, 3, {0x34, 0x12}, {0, 0x34, 0x12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.srcBytes << " -> " << c.dstBytes);
        Bytes out(c.out.size(), 0xEE);
        convertAudioSamples(c.in.data(), out.data(), uint32_t(c.in.size() / c.srcBytes), c.srcBytes, c.dstBytes);
        EXPECT_EQ(out, c.out);
    }
    // Pairs outside the supported set must leave the output untouched. Equal widths (2 to 2)
    // belong to them here, although convertAudioBuffer does copy equal widths.
    for (auto [src, dst] : {std::pair{1u, 2u}, {2u, 2u}, {4u, 3u}, {3u, 1u}}) {
        Bytes out(8, 0xEE);
        const Bytes in(8, 0x11);
        convertAudioSamples(in.data(), out.data(), 2, src, dst);
        EXPECT_EQ(out, Bytes(8, 0xEE)) << src << " -> " << dst;
    }
}

TEST(AudioSampleConversion, BufferWidensChannelsAndZeroesTheRest)
{
    const uint32_t samples = 3;
    Bytes in(samples * 4);
    for (uint32_t s = 0; s < samples; ++s) {
        // The low byte carries the sample index and the high byte the channel (0x10 or 0x20), so a
        // mix-up of either shows in the result.
        const uint8_t sample[4] = {uint8_t(s), 0x10, uint8_t(s), 0x20};
        std::copy(sample, sample + 4, in.begin() + s * 4);
    }
    Bytes out(samples * 16 * 3, 0xEE);
    convertAudioBuffer(in.data(), out.data(), 2, 16, 2, 3, samples);
    for (uint32_t s = 0; s < samples; ++s) {
        // One output frame is 16 channels of 3 bytes, 48 in all: two converted samples fill the
        // first 6 bytes and the other 14 channels are 42 zeros.
        const uint8_t* frame = out.data() + s * 48;
        EXPECT_EQ(Bytes(frame, frame + 6), (Bytes{0, uint8_t(s), 0x10, 0, uint8_t(s), 0x20}));
        EXPECT_EQ(Bytes(frame + 6, frame + 48), Bytes(42, 0));
    }
}

TEST(AudioSampleConversion, BufferOfEqualWidthsCopiesAndNarrows)
{
    const Bytes in{1, 2, 3, 4, 5, 6, 7, 8};
    Bytes same(8, 0);
    convertAudioBuffer(in.data(), same.data(), 2, 2, 2, 2, 2);
    EXPECT_EQ(same, in);

    // Going from two channels to one keeps the first channel of each frame, bytes 1, 2 and 5, 6,
    // without mixing in the second.
    Bytes narrow(4, 0xEE);
    convertAudioBuffer(in.data(), narrow.data(), 2, 1, 2, 2, 2);
    EXPECT_EQ(narrow, (Bytes{1, 2, 5, 6}));
}

TEST(AudioSampleConversion, BufferWithAnUnsupportedPairOnlyZeroesTheExtraChannels)
{
    const Bytes in(2 * 4, 0x11);
    Bytes out(2 * 3 * 3, 0xEE);
    convertAudioBuffer(in.data(), out.data(), 1, 3, 4, 3, 2);
    // The 4 to 3 byte pair is not converted, so channel 0 keeps its fill, while the two channels
    // the source lacks are still zeroed.
    const Bytes frame{0xEE, 0xEE, 0xEE, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 9), frame);
    EXPECT_EQ(Bytes(out.begin() + 9, out.end()), frame);

    // An impossible width, as source or as destination, writes nothing; with equal channel counts
    // there are no extra channels to zero either.
    for (uint32_t width : {0u, 5u}) {
        Bytes untouched(16, 0xEE);
        convertAudioBuffer(in.data(), untouched.data(), 2, 2, width, 2, 2);
        convertAudioBuffer(in.data(), untouched.data(), 2, 2, 2, width, 2);
        EXPECT_EQ(untouched, Bytes(16, 0xEE)) << width;
    }
}

TEST(AudioSampleConversion, OneChannelOf24BitAudioBecomes32Bit)
{
    // Two interleaved 24-bit channels; take the second.
    const Bytes in{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Bytes out(8, 0xEE);
    // The start offset of 3 selects the second channel, and the step of 6 bytes passes over both
    // channels to its next sample.
    copyChannel24To32(in.data() + 3, out.data(), 2, 6);
    EXPECT_EQ(out, (Bytes{0, 4, 5, 6, 0, 10, 11, 12}));
}

TEST(AudioSampleConversion, SelectedConvertersWriteTheTablesBytes)
{
    struct Case {
        uint32_t srcWidth;
        bool pairs, swap;
        uint32_t dstWidth;
        Bytes out; // from source bytes 1, 2, 3 ...
    };
    // Swap reverses the bytes of a sample, padding included: 1, 2 widened is 0, 1, 2 plain and 2,
    // 1, 0 swapped. Some rows pin less obvious results: a 4-byte source yields its upper three
    // bytes for each destination width listed, and 3 to 2 or 3 to 4 gives the same single sample
    // with pairs and swap set.
    const Case cases[] = {
        {2, false, false, 2, {1, 2}},
        {2, false, true, 2, {2, 1}},
        {2, true, false, 2, {1, 2, 3, 4}},
        {2, true, true, 2, {2, 1, 4, 3}},
        {2, false, false, 3, {0, 1, 2}},
        {2, false, true, 4, {2, 1, 0}},
        {2, true, false, 3, {0, 1, 2, 0, 3, 4}},
        {2, true, true, 3, {2, 1, 0, 4, 3, 0}},
        {3, false, false, 2, {2, 3}},
        {3, true, true, 2, {2, 3}},
        {3, false, false, 4, {0, 1, 2, 3}},
        {3, true, true, 4, {0, 1, 2, 3}},
        {3, false, false, 3, {1, 2, 3}},
        {3, false, true, 3, {3, 2, 1}},
        {3, true, false, 3, {1, 2, 3, 4, 5, 6}},
        {3, true, true, 3, {3, 2, 1, 6, 5, 4}},
        {4, false, false, 2, {2, 3, 4}},
        {4, false, true, 3, {4, 3, 2}},
        {4, true, false, 4, {2, 3, 4, 6, 7, 8}},
        {4, true, true, 3, {4, 3, 2, 8, 7, 6}},
    };
    const Bytes source{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.srcWidth << (c.pairs ? " pairs" : "") << (c.swap ? " swap" : "") << " -> "
                                        << c.dstWidth);
        const SampleConverter convert = selectSampleConverter(c.srcWidth, c.pairs, c.swap, c.dstWidth);
        ASSERT_NE(convert, nullptr);
        // Two steps, the second 8 bytes on: the step is honoured and output is contiguous.
        Bytes out(c.out.size() * 2, 0xEE);
        convert(source.data(), out.data(), 2, 8);
        Bytes expected = c.out;
        // Source bytes 8 further on are larger by 8, and no source byte is 0, so a zero can only
        // be padding and stays zero: 0, 1, 2 is followed by 0, 9, 10.
        for (uint8_t b : c.out)
            expected.push_back(b ? uint8_t(b + 8) : 0);
        EXPECT_EQ(out, expected);
    }
    EXPECT_EQ(selectSampleConverter(1, false, false, 2), nullptr);
    EXPECT_EQ(selectSampleConverter(5, true, true, 3), nullptr);
}
