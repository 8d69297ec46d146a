#pragma once
// Bluefish-shaped boards for the device-layer tests, and a card object attached to one of them.

#include "sdk/bluefish/BlueVelvet.h"
#include "sdk/vcard/RigDescription.h"
#include "videoio/BluefishCardProperty.h"

#include <gtest/gtest.h>

namespace videoiotest {

// A manual-clock board of maker "bluefish" with the identity given and the inputs and outputs
// of its card mode.
inline vcard::BoardDescription bluefishBoard(const vcard::CardIdentity& identity = {})
{
    static constexpr int kPorts[][2] = {{0, 0}, {2, 2}, {1, 3}, {0, 4}, {4, 0}, {0, 1}, {0, 0}};
    vcard::BoardDescription board;
    board.maker = "bluefish";
    board.manualClock = true;
    board.identity = identity;
    const int mode = identity.cardMode >= 0 && identity.cardMode <= 6 ? identity.cardMode : 0;
    board.inputs.resize(size_t(kPorts[mode][0]));
    board.outputs.resize(size_t(kPorts[mode][1]));
    return board;
}

inline vcard::CardIdentity cardOfMode(int32_t cardMode, int32_t firmwareVersion = 30)
{
    vcard::CardIdentity identity;
    identity.cardMode = cardMode;
    identity.firmwareVersion = firmwareVersion;
    return identity;
}

// A card object attached to card `cardNumber` (from 1).
inline BluefishSdk attachedCard(int32_t cardNumber = 1)
{
    BluefishSdk sdk = makeBluefishSdk();
    EXPECT_EQ(sdk->Attach(cardNumber, 0), 0);
    return sdk;
}

} // namespace videoiotest
