#include "deckctrl/TessarayDeckCtrlSystem.h"

#include "../support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(DeckCtrlSystemTest, WithoutChannelsTcpControlIsNotEnabledAndNoServerStarts)
{
    TessarayDeckCtrlSystem decks(nullptr, 1, 0);
    LogCapture log;
    decks.startTcpControl({});
    decks.enableTcpDevices();
    EXPECT_FALSE(decks.startTcpListener());
    decks.stopTcpControl();
    decks.shutdown();
    EXPECT_NE(log.text().find("Deck System: no channels, TCP control not enabled"), std::string::npos);
}

// With channels but no emulated decks, the log does not claim that TCP control is on.
TEST(DeckCtrlSystemTest, WithChannelsButNoEmulatedDecksNoServerStarts)
{
    TessarayDeckCtrlSystem decks(nullptr, 1, 0);
    const std::vector<ChannelUIManager*> channels(2, nullptr);
    LogCapture log;
    decks.startTcpControl(channels);
    EXPECT_FALSE(decks.startTcpListener());
    const std::string text = log.text();
    EXPECT_NE(text.find("TCP control not enabled"), std::string::npos);
    EXPECT_EQ(text.find("enabling deck control over TCP"), std::string::npos);
}

} // namespace
