// Frames shared by several thread-pool jobs at once: every buffer goes back to its allocator
// exactly once, only after its last holder lets go. Run under AddressSanitizer (a block freed
// twice or used after its release) and ThreadSanitizer (unsynchronised access).

#include "buffers/TessarayCachedAllocator.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayFrameAllocator.h"
#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "base/TSYThreadPoolImpl.h"
#include "BufferTestSupport.h"
#include "../support/Waiting.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <semaphore>
#include <vector>

namespace {

// Byte fill values wrap within this count: frame 256 is filled with 0 again and frame 299 with 43.
constexpr uint32_t kFrames = 300;
// Also the divisor in read() that frees an in-flight slot, so filter() must post exactly this many
// reads per frame.
constexpr uint32_t kReaders = 3; // output, preview, writer
constexpr uint32_t kLines = 16;
constexpr uint32_t kPitch = 256;

struct Job {
    std::function<void()> work;
};

void runJob(void* arg)
{
    // Takes over the raw pointer from post(), so the job and the frame reference captured in it go
    // when this function ends.
    std::unique_ptr<Job> job(static_cast<Job*>(arg));
    job->work();
}

void post(TSYThreadPool& pool, std::function<void()> work)
{
    pool.acquire()->run(new Job{std::move(work)}, runJob);
}

// Compares the whole size(), not the used length; an empty buffer counts as filled.
bool filledWith(const TessarayFrameBuffer& buffer, uint8_t value)
{
    for (uint64_t i = 0; i < buffer.size(); ++i) {
        if (buffer.data()[i] != value)
            return false;
    }
    return true;
}

class FramePassing : public ::testing::Test {
protected:
    // Declared before videoAllocator, which holds a plain pointer to it, so that it is destroyed
    // after it.
    TrackingAllocImpl inner;
    std::shared_ptr<TessarayCachedAllocator> videoAllocator =
        std::make_shared<TessarayCachedAllocator>(&inner, 8, "FramePassingVideo");
    // Four chunks against eight slots in flight: when more than four encoded buffers live at once,
    // the rest get blocks of their own.
    std::shared_ptr<TessarayMediaAllocator> encodedAllocator = std::make_shared<TessarayMediaAllocator>(4096, 4096, 4);
    TessarayFrameAllocator audioAllocator{"FramePassingAudio"};
    std::vector<FakeNativeFrame> packets = std::vector<FakeNativeFrame>(kFrames / 2);
    std::atomic<uint32_t> mismatches{0};
    std::atomic<uint32_t> readersDone{0};
    // Frames in flight are bounded, as between the stages of a channel.
    std::counting_semaphore<8> inFlight{8};

    std::shared_ptr<TessarayVideoFrameBuffer> video(uint8_t value)
    {
        auto buffer = std::make_shared<TessarayVideoFrameBuffer>(videoAllocator->alloc(kLines * kPitch), kLines, kPitch,
                                                                 nullptr, true, videoAllocator);
        std::memset(buffer->data(), value, buffer->size());
        buffer->setUsedLength(buffer->size());
        return buffer;
    }

    // Even frames take audio from the frame allocator, odd ones wrap a card's audio packet.
    std::shared_ptr<TessarayAudioFrameBuffer> audio(uint32_t index)
    {
        if (index % 2 == 0) {
            TessarayAudioFrameBuffer* wrapper = audioAllocator.allocAudioFrameBuffer(2, 100);
            std::memset(wrapper->data(), uint8_t(index), wrapper->size());
            // The deleter hands the wrapper back to audioAllocator instead of deleting it. It
            // captures the fixture, which must therefore outlive every even frame.
            return {wrapper, [this](TessarayAudioFrameBuffer* buffer) { audioAllocator.releaseFrameBuffer(buffer); }};
        }
        // Shared by the odd frames at once, and large enough for 2 * 100 * 2 = 400 bytes. Nothing
        // writes it, and read() compares audio for even frames only.
        static uint8_t cardMemory[400];
        FakeNativeFrame& packet = packets[index / 2];
        return std::make_shared<TessarayAudioFrameBuffer>(cardMemory, 2, 100, 2, &packet, 0, true, nullptr);
    }

    // A filter stage: replaces the picture by a processed copy and adds the encoded form.
    void filter(std::shared_ptr<TessarayFrame> frame, TSYThreadPool& pool)
    {
        const uint8_t value = uint8_t(frame->frameId());
        // This reference keeps the first picture alive past setVideoBuffer() below; its block can
        // go back when filter() returns.
        auto original = frame->videoBuffer();
        if (!filledWith(*original, value))
            ++mismatches;
        auto copy = video(value);
        copy->copyMetadataFrom(*original);
        frame->setVideoBuffer(copy);
        auto encoded = std::make_shared<TessarayFrameBuffer>(encodedAllocator->alloc(1000), 1000, nullptr, true,
                                                             encodedAllocator);
        std::memset(encoded->data(), value, 1000);
        frame->setEncodedBuffer(encoded);
        // Posted after both setters, so the readers find the frame complete and nobody changes it
        // any more. Each job holds its own reference to the frame.
        for (uint32_t r = 0; r < kReaders; ++r)
            post(pool, [this, frame] { read(*frame); });
    }

    void read(const TessarayFrame& frame)
    {
        const uint8_t value = uint8_t(frame.frameId());
        if (!filledWith(*frame.videoBuffer(), value) || !filledWith(*frame.encodedBuffer(), value))
            ++mismatches;
        if (frame.frameId() % 2 == 0 && !filledWith(*frame.audioBuffer(), value))
            ++mismatches;
        // fetch_add gives the count before this read, so 2, 5, 8 and so on free a slot. The three
        // reads may belong to different frames, but 900 reads still give 300 releases for 300
        // acquires.
        if (readersDone.fetch_add(1) % kReaders == kReaders - 1)
            inFlight.release();
    }
};

} // namespace

TEST_F(FramePassing, EveryBufferReleasedOnceAfterItsLastHolder)
{
    {
        TSYThreadPoolImpl pool(4);
        // The producer is itself a pool job and blocks in acquire() on its worker, so filters and
        // reads need other workers to free the slots.
        post(pool, [this, &pool] {
            for (uint32_t i = 0; i < kFrames; ++i) {
                // Taken before the buffers are allocated, so a waiting producer holds no memory
                // for the next frame.
                inFlight.acquire();
                auto frame = std::make_shared<TessarayFrame>(i, video(uint8_t(i)), audio(i));
                frame->setTimecode(TimecodeSourceGen, TessarayTimecode(i, false, 25));
                post(pool, [this, frame, &pool] { filter(frame, pool); });
            }
        });
        // readersDone serves as the measure of progress while the pool drains.
        ASSERT_TRUE(waitWhileProgressing([&] { return pool.waitIdle(0); }, [&] { return readersDone.load(); }));
    }
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(readersDone, kFrames * kReaders);

    EXPECT_EQ(videoAllocator->inUseCount(), 0u);
    EXPECT_EQ(encodedAllocator->freeChunkCount(), 4u);
    EXPECT_EQ(encodedAllocator->ownBlockCount(), 0u);
    EXPECT_EQ(audioAllocator.stats().allocated, int32_t(audioAllocator.cachedCount()));
    for (const FakeNativeFrame& packet : packets)
        EXPECT_EQ(packet.refs, 0);
    // Dropping the fixture's reference destroys the allocator unless a buffer still holds it, so
    // this comes after inUseCount() and before the check that inner has no live block.
    videoAllocator.reset();
    EXPECT_EQ(inner.liveCount(), 0u);
    EXPECT_EQ(inner.badFreeCount(), 0u);
}
