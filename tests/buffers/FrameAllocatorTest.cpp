// The frame allocator: wrappers over cached blocks, the 20-block cache, stereo blocks and the
// media frame that holds two wrappers.

#include "buffers/TessarayFrameAllocator.h"
#include "buffers/TessarayMediaFrame.h"
#include "BufferTestSupport.h"

#include <gtest/gtest.h>
#include <map>

TEST(FrameAllocator, WrappersDescribeTheirBlocks)
{
    TessarayFrameAllocator allocator("test");
    FakeNativeFrame native;

    TessarayFrameBuffer* plain = allocator.allocFrameBuffer(1000);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->size(), 1000u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(plain->data()) % 32, 0u);

    TessarayVideoFrameBuffer* video = allocator.allocVideoFrameBuffer(10, 64, &native);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->size(), 640u);
    EXPECT_EQ(video->nativeFrame(), &native);

    TessarayStereoVideoFrameBuffer* stereo = allocator.allocStereoVideoFrameBuffer(10, 64, nullptr);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->size(), 640u);
    EXPECT_EQ(stereo->rightEyeData(), stereo->data() + 640);
    EXPECT_EQ(stereo->rightEyeNative(), nullptr);

    TessarayAudioFrameBuffer* audio = allocator.allocAudioFrameBuffer(2, 1920);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->size(), 2u * 1920 * 2);
    EXPECT_EQ(audio->bytesPerSample(), 2u);
    EXPECT_EQ(audio->tag(), 0u);

    for (TessarayFrameBuffer* buffer : {plain, static_cast<TessarayFrameBuffer*>(video),
                                        static_cast<TessarayFrameBuffer*>(stereo),
                                        static_cast<TessarayFrameBuffer*>(audio)})
        allocator.releaseFrameBuffer(buffer);
    // Not owning their blocks, the wrappers released nothing of the card's.
    EXPECT_EQ(native.refs, 1);
    EXPECT_EQ(allocator.cachedCount(), 4u);
}

TEST(FrameAllocator, EmptyRequestsGiveNull)
{
    TessarayFrameAllocator allocator("test");
    EXPECT_EQ(allocator.allocFrameBuffer(0), nullptr);
    EXPECT_EQ(allocator.allocVideoFrameBuffer(0, 64, nullptr), nullptr);
    EXPECT_EQ(allocator.allocStereoVideoFrameBuffer(10, 0, nullptr), nullptr);
    EXPECT_EQ(allocator.allocAudioFrameBuffer(0, 1920), nullptr);
    allocator.releaseFrameBuffer(nullptr);
    EXPECT_EQ(allocator.stats().allocated, 0);
}

TEST(FrameAllocator, CacheKeepsTheTwentyLargest)
{
    TessarayFrameAllocator allocator("test");
    std::map<uint64_t, uint8_t*> blocks; // size -> block
    std::vector<TessarayFrameBuffer*> buffers;
    for (uint64_t i = 1; i <= 25; ++i) {
        buffers.push_back(allocator.allocFrameBuffer(i * 100));
        blocks[i * 100] = buffers.back()->data();
    }
    for (TessarayFrameBuffer* buffer : buffers)
        allocator.releaseFrameBuffer(buffer);
    EXPECT_EQ(allocator.cachedCount(), 20u);
    // The five smallest were freed: 100 bytes now get the 600-byte block.
    TessarayFrameBuffer* reused = allocator.allocFrameBuffer(100);
    EXPECT_EQ(reused->data(), blocks[600]);
    allocator.releaseFrameBuffer(reused);
    EXPECT_EQ(allocator.stats().allocated, 25);
}

TEST(FrameAllocator, StereoBlockIsFiledUnderOneEye)
{
    TessarayFrameAllocator allocator("test");
    TessarayStereoVideoFrameBuffer* stereo = allocator.allocStereoVideoFrameBuffer(4, 100, nullptr);
    uint8_t* block = stereo->data();
    allocator.releaseFrameBuffer(stereo);
    // Filed under 400 bytes: a one-eye picture reuses it, a stereo one does not.
    TessarayStereoVideoFrameBuffer* again = allocator.allocStereoVideoFrameBuffer(4, 100, nullptr);
    EXPECT_NE(again->data(), block);
    TessarayVideoFrameBuffer* mono = allocator.allocVideoFrameBuffer(4, 100, nullptr);
    EXPECT_EQ(mono->data(), block);
    allocator.releaseFrameBuffer(again);
    allocator.releaseFrameBuffer(mono);
}

TEST(MediaFrame, TakesAndGivesBackBothBuffers)
{
    TessarayFrameAllocator video("video");
    TessarayFrameAllocator audio("audio");
    const struct {
        const char* name;
        int32_t pitch;
        int32_t lines;
        bool stereo;
        uint32_t audioBytes;
        bool ok;
        uint64_t videoSize;
    } rows[] = {
        {"picture and audio", 64, 10, false, 512, true, 640},
        {"stereo doubles the picture", 64, 10, true, 512, true, 1280},
        {"no audio asked", 64, 10, false, 0, true, 640},
        {"empty picture fails", 0, 10, false, 512, false, 0},
        {"negative geometry fails", -64, 10, false, 512, false, 0},
    };
    for (const auto& row : rows) {
        {
            TessarayMediaFrame frame(&video, &audio, 7, row.audioBytes, row.pitch, 3, row.lines, row.stereo);
            EXPECT_EQ(frame.isOk(), row.ok) << row.name;
            EXPECT_EQ(frame.number(), 7);
            EXPECT_EQ(frame.formatValue(), 3);
            EXPECT_EQ(frame.videoBuffer() ? frame.videoBuffer()->size() : 0u, row.videoSize) << row.name;
            EXPECT_EQ(frame.audioBuffer() != nullptr, row.ok && row.audioBytes != 0) << row.name;
        }
    }
    EXPECT_EQ(video.stats().allocated, int32_t(video.cachedCount()));
    EXPECT_EQ(audio.stats().allocated, int32_t(audio.cachedCount()));
}
