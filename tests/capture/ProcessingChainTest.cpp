/*
 * Runs the encode stage with workers of uneven speed and checks that frames still leave it in the
 * order they entered. Two tests push frames straight into a stage and play the encode thread
 * themselves: wait for a worker's event, complete that worker, then pop what is finished. The
 * other two put the slow stage inside a manager and go through open, queueFrame, close and
 * waitClosed, judging the result by the handler's events and, in one, by the written file. The
 * slow workers draw on seeded generators, so their delays repeat from run to run although thread
 * scheduling does not.
 */
#include "RecordTestSupport.h"

#include "../support/SeededRandom.h"
#include "../support/TempFolder.h"

#include "capture/CaptureResults.h"
#include "capture/ProcessingChain.h"
#include "capture/TessarayEncodeMgrImpl.h"
#include "base/TessarayEventWait.h"
#include "encode/EncoderFactory.h"
#include "encode/TessarayVideoEncoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace {

using EncodeFrame = TessarayEncodeMgrImpl::EncodeFrame;

// A codec worker that takes a random while and passes the picture on as its encoded form; with
// a gate it waits until the gate opens.
class SlowWorker final : public TessarayEncodeMgrImpl::Processor {
public:
    // The gate is borrowed, not owned, so it has to outlive the worker; null means the worker
    // never waits.
    SlowWorker(uint32_t seed, const std::atomic<bool>* gate = nullptr)
        : Processor(EncodeStage::CodecBusy, EncodeStage::CodecDone)
        , m_random(seed)
        , m_gate(gate)
    {
    }

    bool init() override { return true; }
    void process() override
    {
        while (m_gate && !m_gate->load())
            std::this_thread::yield();
        // The delay is 0 to 2999 microseconds, enough for a later frame to overtake an earlier one
        // in the other worker.
        std::this_thread::sleep_for(std::chrono::microseconds(m_random() % 3000));
        TessarayFrame& frame = *currentFrame()->frame;
        // The encoded buffer is the picture's own buffer, unchanged, which is what lets a test
        // compare MD5s of written and queued pictures.
        frame.setEncodedBuffer(frame.videoBuffer());
        currentFrame()->resultCode = EncodeFrame::kEncoded;
    }

private:
    std::mt19937 m_random; // this worker's own
    const std::atomic<bool>* m_gate;
};

std::shared_ptr<TessarayEncodeMgrImpl::ProcessorMgr> twoSlowWorkers(SeededRandom& random, TSYThreadPool& pool,
                                                                    const std::atomic<bool>* gate = nullptr)
{
    auto stage = std::make_shared<TessarayEncodeMgrImpl::ProcessorMgr>(EncodeStage::CodecDone,
                                                                        pool);
    // Each call to random() yields the next value, so the two workers get separate seeds and drift
    // apart in speed.
    stage->addWorker(std::make_shared<SlowWorker>(random(), gate));
    stage->addWorker(std::make_shared<SlowWorker>(random(), gate));
    return stage;
}

std::unique_ptr<TessarayEncodeMgrImpl> managerWith(std::shared_ptr<TessarayEncodeMgrImpl::ProcessorMgr> chain,
                                                   const RecordParams& params, RecordingHandler& handler)
{
    // The manager takes over the chain but gets the handler as a plain pointer, so callers declare
    // the handler before the manager.
    return std::make_unique<TessarayEncodeMgrImpl>(0, params, &handler, 1, "Slow",
                                                   TessarayEncodeMgrImpl::makeAllocators(0, 1), std::move(chain));
}

} // namespace

TEST(ProcessingChain, WorkersThatFinishOutOfOrderHandFramesOnInOrder)
{
    // Declared ahead of the stage so that the thread pool is destroyed after it.
    FakeCaptureSystem system;
    SeededRandom random(20261217);
    auto stage = twoSlowWorkers(random, system.threadPool());
    for (uint32_t i = 0; i < 60; ++i) {
        auto frame = std::make_shared<TessarayFrame>(i);
        stage->push(std::make_shared<EncodeFrame>(frame));
    }
    // The encode thread's part: wait for workers, complete them, take finished frames.
    std::vector<uint64_t> order;
    while (order.size() < 60) {
        // The result is an index into workerHandles(); a negative one is a failure and must be
        // ruled out before the cast to size_t.
        const TessarayResult signalled = waitForAnyEvent(stage->workerHandles(), kMustSucceedMs);
        ASSERT_GE(signalled, 0);
        stage->complete(stage->workerHandles()[size_t(signalled)]);
        // One completion can release no frame or several: if frame 1 is done before frame 0,
        // nothing may come out until frame 0 completes, and then both do.
        while (auto finished = stage->popFinished())
            order.push_back(finished->frame->frameId());
    }
    for (uint64_t i = 0; i < order.size(); ++i)
        ASSERT_EQ(order[i], i);
    EXPECT_TRUE(stage->isIdle());
}

TEST(ProcessingChain, StopWithFramesInsideDeliversEveryOneInOrder)
{
    FakeCaptureSystem system;
    SeededRandom random(4711);
    TempFolder folder;
    const RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 2, folder / "take.avi");
    MediaFixtures media(TsyResolution::PAL, 2);
    RecordingHandler handler;
    QueuedMedia queued;
    {
        // The inner scope destroys the manager before the file is read back.
        auto manager = managerWith(twoSlowWorkers(random, system.threadPool()), params, handler);
        ASSERT_EQ(manager->open(params), TSY_OK);
        for (uint32_t i = 0; i < 20; ++i)
            ASSERT_EQ(manager->queueFrame(inputFrame(media, params, i, &queued)), TSY_OK);
        manager->close(false);
        manager->waitClosed();
    }
    std::vector<uint32_t> expected(20);
    // Written frames are expected to count from 0, whereas the input frame for index i carries the
    // id 1000 + i.
    for (uint32_t i = 0; i < 20; ++i)
        expected[i] = i;
    EXPECT_EQ(handler.ids("frameWritten"), expected);
    EXPECT_EQ(pictureMd5s(params.primaryPath), queued.pictureMd5s);
}

TEST(ProcessingChain, AFrameBeyondTheLimitIsDroppedAndReported)
{
    FakeCaptureSystem system;
    SeededRandom random(99);
    TempFolder folder;
    const RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 0, folder / "take.avi");
    MediaFixtures media(TsyResolution::PAL, 0);
    RecordingHandler handler;
    std::atomic<bool> gate{false};
    auto manager = managerWith(twoSlowWorkers(random, system.threadPool(), &gate), params, handler);
    ASSERT_EQ(manager->open(params), TSY_OK);
    // With the gate shut no worker can finish, so these frames fill the manager exactly to its
    // limit and the next one must be refused.
    for (uint32_t i = 0; i < TessarayEncodeMgr::kQueueLimit; ++i)
        ASSERT_EQ(manager->queueFrame(inputFrame(media, params, i)), TSY_OK);
    EXPECT_EQ(manager->queueFrame(inputFrame(media, params, 77)), TSY_E_QUEUE_FULL);
    // Index 77 gives the id 1077, which tells the refused frame apart from those accepted.
    EXPECT_EQ(handler.ids("frameEncodeDropped"), std::vector<uint32_t>{1077});
    EXPECT_EQ(manager->droppedFrames(), 1u);
    // Must come before waitClosed: the workers spin until the gate opens, so the accepted frames
    // could not finish otherwise.
    gate = true;
    manager->close(false);
    manager->waitClosed();
    EXPECT_EQ(handler.count("frameWritten"), TessarayEncodeMgr::kQueueLimit);
}

// A ProRes frame spends part of its coding on one thread, between its passes over the rows: the
// stage gives the next frame to an encoder of its own at once rather than behind the first, and
// each frame comes out as the one encoder alone codes it.
TEST(ProcessingChain, AProResStageCodesTheNextFrameWhileTheFirstIsInItsEncoder)
{
    FakeCaptureSystem system;
    TempFolder folder;
    RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 0, folder / "take.mov");
    params.encoderParams.codec = TsyCodec::ProRes;
    params.encoderParams.quality = 103; // HQ
    params.encoderParams.wrapper = TsyWrapper::MOV;
    const auto allocators = TessarayEncodeMgrImpl::makeAllocators(0, 1);
    auto chain = TessarayEncodeMgrImpl::buildChain(params, allocators, "ProRes", system.threadPool());
    // Both the result and the stage it holds are checked, since the next line dereferences twice.
    ASSERT_TRUE(chain && *chain);
    TessarayEncodeMgrImpl::ProcessorMgr& stage = **chain;
    MediaFixtures media(TsyResolution::PAL, 0);
    constexpr uint32_t kFrames = 2;
    for (uint32_t i = 0; i < kFrames; ++i)
        stage.push(std::make_shared<EncodeFrame>(inputFrame(media, params, i)));
    // A worker stays busy until the encode thread's part completes it, which nothing does yet.
    const auto busy = std::count_if(stage.workers().begin(), stage.workers().end(),
                                    [&](const auto& worker) { return stage.isBusy(worker.get()); });
    // Had the second frame queued behind the first, only one worker would be busy here.
    EXPECT_EQ(busy, long(kFrames)) << "a frame waits behind another";

    std::vector<std::shared_ptr<EncodeFrame>> coded;
    while (coded.size() < kFrames) {
        const TessarayResult signalled = waitForAnyEvent(stage.workerHandles(), kMustSucceedMs);
        ASSERT_GE(signalled, 0);
        stage.complete(stage.workerHandles()[size_t(signalled)]);
        while (auto finished = stage.popFinished())
            coded.push_back(std::move(finished));
    }
    const auto alone = createEncoder(params.encoderParams, false, "Alone");
    ASSERT_TRUE(alone && alone->open(false));
    for (uint32_t i = 0; i < kFrames; ++i) {
        ASSERT_EQ(coded[i]->frame->frameId(), 1000u + i);
        ASSERT_EQ(coded[i]->resultCode, EncodeFrame::kEncoded);
        TessarayFrameBuffer expected(nullptr, 0, nullptr, true, allocators.encoded);
        uint32_t size = 0;
        ASSERT_EQ(alone->encode(media.picture(i), expected, size, int32_t(i), std::string(), 0), 1);
        const TessarayFrameBuffer& got = *coded[i]->frame->encodedBuffer();
        // Stops the test on a length mismatch, because std::equal below reads as many bytes from
        // expected as got holds.
        ASSERT_EQ(got.usedLength(), expected.usedLength()) << i;
        EXPECT_TRUE(std::equal(got.data(), got.data() + got.usedLength(), expected.data())) << i;
    }
    EXPECT_TRUE(stage.isIdle());
}
