// PCM as readers deliver it: big-endian samples swapped to the little-endian form ffmpeg
// writes, blocks filled from short reads, and the audio of several tracks interleaved frame by
// frame, where whatever a source could not give is silence rather than older bytes.

#include "MovTestAtoms.h"

#include "readers/PcmByteOrder.h"
#include "readers/PcmInterleaver.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes counting(size_t size, uint8_t first = 1)
{
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

TEST(PcmByteOrderTest, BigEndianSamplesBecomeWhatFfmpegWritesLittleEndian)
{
    struct Row {
        const char* big;
        const char* little;
        void (*swap)(std::span<uint8_t>);
    };
    for (const Row& row : {Row{"s16be", "s16le", swapBytes16}, Row{"s24be", "s24le", swapBytes24},
                           Row{"s32be", "s32le", swapBytes32}}) {
        SCOPED_TRACE(row.big);
        auto pcm = [](const char* format) {
            const std::string bytes =
                runTool(std::string("ffmpeg -nostdin -v error -f lavfi -i anoisesrc=r=48000:d=0.05:seed=7 -ac 2 -f ") +
                        format + " -");
            return Bytes(bytes.begin(), bytes.end());
        };
        Bytes samples = pcm(row.big);
        const Bytes expected = pcm(row.little);
        ASSERT_FALSE(samples.empty());
        row.swap(samples);
        EXPECT_EQ(samples, expected);
    }
    // A partial last sample is left as it is.
    Bytes odd = {1, 2, 3, 4, 5};
    swapBytes16(odd);
    EXPECT_EQ(odd, (Bytes{2, 1, 4, 3, 5}));
    swapBytes24(odd);
    EXPECT_EQ(odd, (Bytes{4, 1, 2, 3, 5}));
    swapBytes32(odd);
    EXPECT_EQ(odd, (Bytes{3, 2, 1, 4, 5}));
}

TEST(PcmInterleaverTest, ShortReadsLeaveSilenceNotOlderAudio)
{
    constexpr size_t kFrameBytes = 6;
    Bytes block(10 * kFrameBytes, 0xAA); // what an earlier frame left in the block
    PcmBlockFill fill(block, kFrameBytes);
    const Bytes source = counting(7 * kFrameBytes + 2);
    EXPECT_EQ(fill.append(std::span(source).first(3 * kFrameBytes)), 3u);
    // A read that ends inside a frame gives only its whole frames.
    EXPECT_EQ(fill.append(std::span(source).subspan(3 * kFrameBytes)), 4u);
    EXPECT_FALSE(fill.full());
    EXPECT_EQ(fill.finish(), 7u);
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 7 * kFrameBytes, source.begin()));
    EXPECT_TRUE(std::all_of(block.begin() + 7 * kFrameBytes, block.end(), [](uint8_t b) { return b == 0; }));
    // A full block takes no more.
    PcmBlockFill full(block, kFrameBytes);
    EXPECT_EQ(full.append(counting(12 * kFrameBytes)), 10u);
    EXPECT_TRUE(full.full());
    EXPECT_EQ(full.append(source), 0u);
}

TEST(PcmInterleaverTest, SourcesAreInterleavedFrameByFrameWithSilenceForAShortOne)
{
    const Bytes mono16 = counting(4 * 2, 1), stereo24 = counting(2 * 6, 101);
    const PcmRun runs[] = {{mono16, 2}, {stereo24, 6}};
    Bytes block(4 * 8, 0xAA);
    EXPECT_EQ(interleavePcm(runs, 4, block.data()), 2u);
    const Bytes expected = {1, 2, 101, 102, 103, 104, 105, 106, 3, 4, 107, 108, 109, 110, 111, 112,
                            5, 6, 0,   0,   0,   0,   0,   0,   7, 8, 0,   0,   0,   0,   0,   0};
    EXPECT_EQ(block, expected);
}

TEST(PcmInterleaverTest, EveryFrameSizeLandsInItsColumnOfEveryFrame)
{
    // Frame sizes with a copy of their own and others, each beside a source that runs short.
    constexpr size_t kFrames = 37;
    for (const size_t frameBytes : {1u, 2u, 3u, 4u, 5u, 6u, 8u, 12u, 16u, 24u, 30u}) {
        SCOPED_TRACE(frameBytes);
        const Bytes full = counting(kFrames * frameBytes, 3), shortOne = counting(20 * 6, 200);
        const PcmRun runs[] = {{shortOne, 6}, {full, frameBytes}};
        const size_t stride = 6 + frameBytes;
        Bytes block(kFrames * stride, 0xAA);
        EXPECT_EQ(interleavePcm(runs, kFrames, block.data()), 20u);
        for (size_t frame = 0; frame < kFrames; ++frame) {
            const uint8_t* out = block.data() + frame * stride;
            const Bytes first(out, out + 6), second(out + 6, out + stride);
            EXPECT_EQ(first, frame < 20 ? Bytes(shortOne.begin() + frame * 6, shortOne.begin() + frame * 6 + 6) : Bytes(6, 0));
            EXPECT_EQ(second, Bytes(full.begin() + frame * frameBytes, full.begin() + (frame + 1) * frameBytes));
        }
    }
}

TEST(PcmInterleaverTest, DecodedUnitsComeOutInterleavedAfterTheSkippedFrames)
{
    // Track 0: 4-byte frames, track 1: 6-byte frames (a ring whose size is no multiple of it,
    // so frames wrap around its end).
    PcmInterleaver interleaver({4, 6});
    interleaver.skip(3);
    EXPECT_EQ(interleaver.available(), -3);
    std::vector<Bytes> tracks = {counting(1024 * 4), counting(1024 * 6, 7)};
    size_t delivered = 0;
    std::vector<size_t> nextByte = {3 * 4, 3 * 6};
    for (int round = 0; round < 40; ++round) {
        while (interleaver.available() < 1000) {
            ASSERT_TRUE(interleaver.push(0, tracks[0]));
            ASSERT_TRUE(interleaver.push(1, tracks[1]));
        }
        Bytes block(1000 * 10);
        ASSERT_EQ(interleaver.interleave(block.data(), 1000), 1000u);
        for (size_t frame = 0; frame < 1000; ++frame)
            for (size_t track = 0, at = frame * 10; track < 2; ++track) {
                const size_t size = track == 0 ? 4 : 6;
                ASSERT_TRUE(std::equal(block.begin() + at, block.begin() + at + size,
                                       tracks[track].begin() + nextByte[track]))
                    << "frame " << delivered + frame << " track " << track;
                nextByte[track] = (nextByte[track] + size) % tracks[track].size();
                at += size;
            }
        delivered += 1000;
    }
}

TEST(PcmInterleaverTest, ATrackShortOfFramesGivesSilenceAndAFullBufferRefusesMore)
{
    PcmInterleaver interleaver({2, 2});
    ASSERT_TRUE(interleaver.push(0, counting(8)));
    ASSERT_TRUE(interleaver.push(1, counting(4, 50)));
    Bytes block(4 * 4, 0xAA);
    EXPECT_EQ(interleaver.interleave(block.data(), 4), 2u);
    EXPECT_EQ(block, (Bytes{1, 2, 50, 51, 3, 4, 52, 53, 5, 6, 0, 0, 7, 8, 0, 0}));
    // A track's buffer holds 4096 frames; what does not fit is dropped and reported.
    EXPECT_TRUE(interleaver.push(1, Bytes(4096 * 2)));
    EXPECT_FALSE(interleaver.push(1, Bytes(2)));
}

} // namespace
