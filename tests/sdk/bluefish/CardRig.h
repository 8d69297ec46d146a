#pragma once
// Helpers of the Bluefish-shaped card tests: a rig of Bluefish-shaped boards on manual clocks,
// card objects, and ticking while a thread waits for the card.

#include "sdk/bluefish/BlueCardState.h"
#include "sdk/bluefish/BlueVelvet.h"
#include "sdk/vcard/Rig.h"

#include "../../support/Waiting.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>

namespace bftest {

// A 2-input 2-output board of bars at `format` on a manual clock.
inline vcard::BoardDescription cardBoard(const char* format = "1080i50", int inputs = 2, int outputs = 2)
{
    vcard::BoardDescription b;
    b.maker = "bluefish";
    b.manualClock = true;
    b.inputs.resize(static_cast<size_t>(inputs));
    for (auto& in : b.inputs)
        in.format = vcard::parseVideoFormat(format);
    b.outputs.resize(static_cast<size_t>(outputs));
    return b;
}

// Installs a rig for the life of the object.
class CardRig {
public:
    explicit CardRig(std::vector<vcard::BoardDescription> boards)
    {
        std::string error;
        rig_ = vcard::Rig::create(vcard::RigDescription{std::move(boards)}, error);
        EXPECT_TRUE(rig_) << error;
        vcard::setActiveRig(rig_);
    }
    explicit CardRig(vcard::BoardDescription board = cardBoard()) : CardRig(std::vector{std::move(board)}) {}
    ~CardRig() { vcard::setActiveRig(nullptr); }
    vcard::Board& board(size_t i = 0) const { return *rig_->boards().at(i); }

private:
    std::shared_ptr<vcard::Rig> rig_;
};

using Card = std::unique_ptr<BlueVelvet4, decltype(&BlueVelvetDestroy)>;

// A card object attached to card `number`, on input channel `inputChannel` when given.
inline Card attached(int32_t number = 1, uint32_t inputChannel = 2)
{
    Card card(BlueVelvetFactory4(), BlueVelvetDestroy);
    EXPECT_EQ(card->Attach(number, 0), BLUE_OK);
    VARIANT v;
    v.ulVal = inputChannel;
    EXPECT_EQ(card->SetCardProperty(bpDefaultInputChannel, v), BLUE_OK);
    return card;
}

inline int set(BlueVelvet4& card, int32_t property, uint32_t value)
{
    VARIANT v;
    v.ulVal = value;
    return card.SetCardProperty(property, v);
}

inline uint32_t query(BlueVelvet4& card, int32_t property, uint32_t in = 0)
{
    VARIANT v;
    v.ulVal = in;
    EXPECT_EQ(card.QueryCardProperty(property, v), BLUE_OK);
    return v.ulVal;
}

// Runs `wait` on another thread and ticks the board once that thread waits; the wait's result.
template <typename Wait>
int tickedWait(vcard::Board& board, Wait wait, size_t waiters = 1)
{
    auto result = std::async(std::launch::async, wait);
    EXPECT_TRUE(spinUntil([&] { return bluefish::syncWaiters(board) >= waiters; }));
    board.advance(1);
    return result.get();
}

} // namespace bftest
