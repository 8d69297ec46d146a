// Frame buffers: what each kind answers, and what destroying one releases.

#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayStereoVideoFrameBuffer.h"
#include "BufferTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

TEST(FrameBuffer, KindsAnswerTheirQuestions)
{
    uint8_t left[8] = {};
    uint8_t right[8] = {};
    FakeNativeFrame nativeRight;
    const std::unique_ptr<TessarayFrameBuffer> buffers[] = {
        std::make_unique<TessarayFrameBuffer>(left, 8, nullptr, false, nullptr),
        std::make_unique<TessarayAudioFrameBuffer>(left, 16, 1920, 4, nullptr, 9, false, nullptr),
        std::make_unique<TessarayVideoFrameBuffer>(left, 1080, 5120, nullptr, false, nullptr),
        std::make_unique<TessarayStereoVideoFrameBuffer>(left, right, 2, 4, nullptr, &nativeRight, false, nullptr),
    };
    const struct {
        bool video, stereo, audio;
        uint8_t* rightData;
        TessarayNativeFrame* rightNative;
        uint32_t channels, samples, bytesPerSample;
        uint64_t size;
    } expected[] = {
        {false, false, false, nullptr, nullptr, 0, 0, 0, 8},
        {false, false, true, nullptr, nullptr, 16, 1920, 4, 122880},
        {true, false, false, nullptr, nullptr, 0, 0, 0, 1080 * 5120},
        {true, true, false, right, &nativeRight, 0, 0, 0, 8}, // one eye
    };
    for (size_t i = 0; i < std::size(buffers); ++i) {
        const TessarayFrameBuffer& buffer = *buffers[i];
        const auto& want = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(buffer.isVideo(), want.video);
        EXPECT_EQ(buffer.isStereo(), want.stereo);
        EXPECT_EQ(buffer.isAudio(), want.audio);
        EXPECT_EQ(buffer.rightEyeData(), want.rightData);
        EXPECT_EQ(buffer.rightEyeNative(), want.rightNative);
        EXPECT_EQ(buffer.channelCount(), want.channels);
        EXPECT_EQ(buffer.sampleCount(), want.samples);
        EXPECT_EQ(buffer.bytesPerSample(), want.bytesPerSample);
        EXPECT_EQ(buffer.size(), want.size);
        EXPECT_EQ(buffer.data(), left);
        EXPECT_EQ(buffer.usedLength(), 0u);
        EXPECT_TRUE(buffer.isValid());
        EXPECT_EQ(buffer.metadata().captionDid, 97u);
        EXPECT_EQ(buffer.metadata().captionSdid, 1u);
        EXPECT_EQ(buffer.metadata().ancillaryLength, 0u);
        EXPECT_TRUE(buffer.metadata().text.empty());
        EXPECT_EQ(buffer.metadata().ancillaryData, nullptr);
    }
    auto* video = static_cast<TessarayVideoFrameBuffer*>(buffers[2].get());
    EXPECT_EQ(video->lines(), 1080u);
    EXPECT_EQ(video->pitch(), 5120u);
    EXPECT_EQ(video->formatInfo(), nullptr);
    video->setFormatInfo(right);
    EXPECT_EQ(video->formatInfo(), right);
    EXPECT_EQ(static_cast<TessarayAudioFrameBuffer*>(buffers[1].get())->tag(), 9u);
}

TEST(FrameBuffer, SizesDoNotWrapAt32Bits)
{
    EXPECT_EQ(TessarayVideoFrameBuffer(nullptr, 65536, 65536, nullptr, false, nullptr).size(), uint64_t(1) << 32);
    EXPECT_EQ(TessarayAudioFrameBuffer(nullptr, 65536, 65536, 4, nullptr, 0, false, nullptr).size(), uint64_t(1) << 34);
}

TEST(FrameBuffer, DestructionReleasesWhatIsOwned)
{
    enum Kind { Plain, Audio, Video, Stereo };
    const struct {
        const char* name;
        Kind kind;
        bool owns;
        bool native;
        bool rightEye; // the native frame carries a right eye
        size_t blocksFreed;
        int32_t nativeRefs; // left (or only) native frame's count afterwards, from 1
        int32_t rightRefs;
    } rows[] = {
        {"not owning frees nothing", Video, false, false, false, 0, 1, 1},
        {"not owning keeps the native frame", Video, false, true, true, 0, 1, 1},
        {"owned block goes back", Plain, true, false, false, 1, 1, 1},
        {"owned native frame, never the allocator", Video, true, true, false, 0, 0, 1},
        {"owned stereo native frame releases both eyes", Video, true, true, true, 0, 0, 0},
        {"owned audio packet", Audio, true, true, false, 0, 0, 1},
        {"owned stereo blocks, right eye first", Stereo, true, false, false, 2, 1, 1},
        {"stereo over native frames", Stereo, true, true, true, 0, 0, 0},
    };
    for (const auto& row : rows) {
        auto allocator = std::make_shared<TrackingAllocator>();
        void* left = allocator->alloc(64);
        void* right = allocator->alloc(64);
        FakeNativeFrame rightNative;
        FakeNativeFrame native(row.rightEye ? &rightNative : nullptr);
        TessarayNativeFrame* nativeFrame = row.native ? &native : nullptr;
        std::unique_ptr<TessarayFrameBuffer> buffer;
        switch (row.kind) {
        case Plain:
            buffer = std::make_unique<TessarayFrameBuffer>(left, 64, nativeFrame, row.owns, allocator);
            break;
        case Audio:
            buffer = std::make_unique<TessarayAudioFrameBuffer>(left, 2, 8, 4, nativeFrame, 0, row.owns, allocator);
            break;
        case Video:
            buffer = std::make_unique<TessarayVideoFrameBuffer>(left, 8, 8, nativeFrame, row.owns, allocator);
            break;
        case Stereo:
            buffer = std::make_unique<TessarayStereoVideoFrameBuffer>(left, right, 8, 8, nativeFrame,
                                                                      row.native ? &rightNative : nullptr, row.owns,
                                                                      allocator);
            break;
        }
        buffer.reset();
        SCOPED_TRACE(row.name);
        const auto freed = allocator->freeOrder();
        EXPECT_EQ(freed.size(), row.blocksFreed);
        if (row.blocksFreed == 2) {
            EXPECT_EQ(freed[0], right);
            EXPECT_EQ(freed[1], left);
        } else if (row.blocksFreed == 1) {
            EXPECT_EQ(freed[0], left);
        }
        EXPECT_EQ(native.refs, row.nativeRefs);
        EXPECT_EQ(rightNative.refs, row.rightRefs);
        EXPECT_EQ(allocator->badFreeCount(), 0u);
    }
}

TEST(FrameBuffer, MetadataIsCopiedWithTheBlockShared)
{
    TessarayVideoFrameBuffer source(nullptr, 1, 1, nullptr, false, nullptr);
    FrameBufferMetadata metadata;
    metadata.ancillaryData = std::shared_ptr<uint8_t[]>(new uint8_t[kAncillaryBlockSize]());
    metadata.ancillaryLength = 9;
    metadata.text = "caption";
    metadata.captionDid = 0x80;
    source.setMetadata(metadata);

    TessarayVideoFrameBuffer copy(nullptr, 1, 1, nullptr, false, nullptr);
    copy.copyMetadataFrom(source);
    EXPECT_EQ(copy.metadata().ancillaryData.get(), metadata.ancillaryData.get());
    EXPECT_EQ(copy.metadata().ancillaryLength, 9u);
    EXPECT_EQ(copy.metadata().text, "caption");
    EXPECT_EQ(copy.metadata().captionDid, 0x80u);
    EXPECT_EQ(copy.metadata().captionSdid, 1u);
    EXPECT_EQ(metadata.ancillaryData.use_count(), 3);
}

TEST(FrameBuffer, AllocateTakesABlockFromTheAllocatorAndGivesTheOldOneBack)
{
    auto allocator = std::make_shared<TrackingAllocator>();
    {
        TessarayFrameBuffer buffer(nullptr, 0, nullptr, false, allocator);
        uint8_t* first = buffer.allocate(64);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(buffer.data(), first);
        EXPECT_EQ(buffer.size(), 64u);
        EXPECT_EQ(buffer.usedLength(), 64u);

        buffer.setUsedLength(10);
        EXPECT_EQ(buffer.allocate(0), first); // size 0 changes nothing
        EXPECT_EQ(buffer.size(), 64u);
        EXPECT_EQ(buffer.usedLength(), 10u);

        uint8_t* second = buffer.allocate(32);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(allocator->liveCount(), 1u);
        EXPECT_EQ(buffer.size(), 32u);

        allocator->refuse = true;
        EXPECT_EQ(buffer.allocate(16), nullptr);
        EXPECT_EQ(buffer.data(), second);
        EXPECT_EQ(buffer.size(), 32u);
    }
    EXPECT_EQ(allocator->liveCount(), 0u);
    EXPECT_EQ(allocator->badFreeCount(), 0u);
}

TEST(FrameBuffer, AllocateRefusesWithoutAnAllocatorOrOnACardFrame)
{
    uint8_t bytes[8] = {};
    FakeNativeFrame native;
    TessarayFrameBuffer lent(bytes, 8, nullptr, false, nullptr);
    TessarayFrameBuffer card(bytes, 8, &native, false, std::make_shared<TrackingAllocator>());
    for (TessarayFrameBuffer* buffer : {&lent, &card}) {
        EXPECT_EQ(buffer->allocate(4), nullptr);
        EXPECT_EQ(buffer->data(), bytes);
        EXPECT_EQ(buffer->size(), 8u);
    }
}
