/*
 * Checks that frames given to pooled LUT jobs come out in the order they went in, although the
 * jobs end in another order. Each job blocks at a gate keyed by its picture's address, so the test
 * thread decides which job may end next. It opens the gate for the later frames first and then
 * collects what the job queue releases.
 */
#include "output/OutputLutJobs.h"

#include "base/TSYThreadPoolImpl.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"

#include "../support/Waiting.h"

#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <mutex>
#include <set>

namespace {

// LUT instances whose work on a picture ends only when the test lets it.
class PictureGate {
public:
    void allow(const uint8_t* picture)
    {
        std::lock_guard hold(m_lock);
        m_allowed.insert(picture);
        m_changed.notify_all();
    }
    void pass(const uint8_t* picture)
    {
        std::unique_lock hold(m_lock);
        // Permissions stay in the set, so a picture allowed before its job arrives passes at once.
        // The condition is tested again after each wakeup because allow() wakes the waiters of
        // other pictures too.
        m_changed.wait(hold, [&] { return m_allowed.count(picture) != 0; });
        // Counted before apply() returns, so passed() tells how many jobs have left the gate, not
        // how many have finished.
        ++m_passed;
    }
    int passed()
    {
        std::lock_guard hold(m_lock);
        return m_passed;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::set<const uint8_t*> m_allowed;
    int m_passed = 0;
};

class GatedLut final : public LUTProcessor {
public:
    explicit GatedLut(PictureGate& gate) : m_gate(gate) {}
    bool apply(const LutImage& image, int32_t) override
    {
        m_gate.pass(image.source);
        return true;
    }
    const uint16_t* getTable() const override { return nullptr; }
    int32_t getTableSize() const override { return 0; }
    int32_t getGridSize() const override { return 2; }
    bool isValid() const override { return false; }

private:
    PictureGate& m_gate;
};

TEST(OutputLutJobs, FramesLeaveInSubmissionOrderWhateverOrderTheirJobsEnd)
{
    TSYThreadPoolImpl pool(4);
    TessarayEvent done;
    PictureGate gate;
    OutputLutJobs jobs(pool, done, std::make_shared<TessarayMediaAllocator>(64, 64, 8));
    ASSERT_EQ(jobs.create("gated", 16, 2, [&](const std::string&) { return std::make_shared<GatedLut>(gate); }),
              OutputLutJobs::kInstances);

    std::array<std::array<uint8_t, 64>, 4> pictures{};
    for (uint64_t id = 0; id < 5; ++id) {
        auto frame = std::make_shared<TessarayFrame>(id);
        if (id < 4) // the last has no picture: it passes through in its turn
            frame->setVideoBuffer(
                std::make_shared<TessarayVideoFrameBuffer>(pictures[id].data(), 2, 32, nullptr, false, nullptr));
        ASSERT_TRUE(jobs.submit(frame));
    }
    const auto ids = [&] {
        std::string text;
        for (const auto& frame : jobs.takeFinished())
            text += std::to_string(frame->frameId());
        return text;
    };

    gate.allow(pictures[2].data());
    gate.allow(pictures[1].data());
    ASSERT_TRUE(spinUntil([&] { return gate.passed() == 2; }));
    EXPECT_EQ(ids(), "") << "frames 1 and 2 wait for frame 0";
    gate.allow(pictures[0].data());
    // Frame 3 found no free instance at submission; a job that ended took it up.
    gate.allow(pictures[3].data());
    ASSERT_TRUE(spinUntil([&] { return gate.passed() == 4; }));
    std::string all;
    // The last jobs may still be ending when the gate count reaches 4, so one call can return just
    // part of the frames. The pieces are joined until the five one-digit ids are there.
    ASSERT_TRUE(spinUntil([&] {
        all += ids();
        return all.size() == 5;
    }));
    EXPECT_EQ(all, "01234");
    EXPECT_EQ(done.wait(0), TSY_OK) << "every job end is signalled";
}

} // namespace
