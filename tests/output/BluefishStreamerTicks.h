#pragma once
// Driving a Bluefish444 card-output streamer on a Bluefish-shaped board with a manual clock:
// ticks while its threads wait for the card.

#include "output/BluefishBaseOutputStreamer.h"

#include "../sdk/bluefish/CardRig.h"
#include "../support/Waiting.h"

#include <chrono>
#include <future>

namespace bfoutrig {

// Ticks the board once a thread waits for the card's next interrupt.
inline void tick(vcard::Board& board)
{
    ASSERT_TRUE(spinUntil([&] { return bluefish::syncWaiters(board) >= 1; }));
    board.advance(1);
}

// Opens on another thread, ticking once for the interrupt the set-up waits for (an open that
// fails before it needs no tick).
inline int32_t openTicked(BluefishBaseOutputStreamer& streamer, vcard::Board& board,
                          const TessarayOutputStreamerSettings& settings, TessarayOutputStreamerCallback* callback)
{
    auto opened = std::async(std::launch::async, [&] { return streamer.open(settings, callback); });
    const auto done = [&] { return opened.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    if (spinUntil([&] { return bluefish::syncWaiters(board) >= 1 || done(); }) && !done())
        board.advance(1);
    return opened.get();
}

// Stops the streamer, ticking while its thread still waits for the card.
inline void stopTicked(BluefishBaseOutputStreamer& streamer, vcard::Board& board)
{
    auto stopped = std::async(std::launch::async, [&] { return streamer.stop(); });
    while (stopped.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        if (bluefish::syncWaiters(board) >= 1)
            board.advance(1);
    }
    EXPECT_EQ(stopped.get(), 0);
}

} // namespace bfoutrig
