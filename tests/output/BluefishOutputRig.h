#pragma once
// A Bluefish-shaped board on a manual clock for the output tests, and the ticking that drives an
// output thread: the board ticks only while the thread waits for the output interrupt, so each
// tick is one pass of the thread's loop.

#include "sdk/bluefish/BlueCardState.h"
#include "sdk/vcard/MemoryCapture.h"
#include "sdk/vcard/Rig.h"

#include "../support/Waiting.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>

namespace outputtest {

class BluefishOutputRig {
public:
    // A board of `outputs` outputs (card mode 3 has four, mode 1 two) whose outputs are captured.
    explicit BluefishOutputRig(int32_t cardMode = 1, size_t outputs = 2)
    {
        vcard::BoardDescription board;
        board.maker = "bluefish";
        board.manualClock = true;
        board.identity.cardMode = cardMode;
        board.identity.firmwareVersion = 30;
        board.inputs.resize(cardMode == 1 ? 2 : 0);
        board.outputs.resize(outputs);
        std::string error;
        m_rig = vcard::Rig::create(vcard::RigDescription{{board}}, error);
        EXPECT_TRUE(m_rig) << error;
        vcard::setActiveRig(m_rig);
        for (size_t i = 0; i < outputs; ++i) {
            m_captures.push_back(std::make_shared<vcard::MemoryCapture>(16));
            this->board().output(int(i)).setSink(m_captures.back());
        }
    }
    ~BluefishOutputRig() { vcard::setActiveRig(nullptr); }

    vcard::Board& board() const { return *m_rig->boards().at(0); }
    vcard::MemoryCapture& capture(size_t output) const { return *m_captures.at(output); }

    // Once the output thread waits for the interrupt: one tick, then until it waits again (its
    // pass of that tick is done).
    void tick() const
    {
        ASSERT_TRUE(spinUntil([&] { return bluefish::syncWaiters(board()) >= 1; }));
        board().advance(1);
        ASSERT_TRUE(spinUntil([&] { return bluefish::syncWaiters(board()) >= 1; }));
    }

    // Runs `stop` while ticking whenever the thread waits, so that its loop can end.
    template <typename Stop>
    auto stopTicking(Stop stop) const
    {
        auto done = std::async(std::launch::async, stop);
        while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            if (bluefish::syncWaiters(board()) >= 1)
                board().advance(1);
            pauseBetweenPolls();
        }
        return done.get();
    }

private:
    std::shared_ptr<vcard::Rig> m_rig;
    std::vector<std::shared_ptr<vcard::MemoryCapture>> m_captures;
};

} // namespace outputtest
