// The UI manager's channels: registration, the current channel, start with and without
// channels, the channels page's shortcuts to a channel, and the notifier and log they share.

#include "GuiTestSupport.h"

#include "output/NoOutputStreamer.h"
#include "qtui/ChannelController.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/models/LogEntryModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <deque>

namespace {

// A channel with a card output and no input. The outputs are never opened and live as long as
// the test program.
ChannelUIManager* addPlayOnlyChannel(UIManager& ui)
{
    // A deque never moves its existing elements when emplace_back adds one, so the pointers
    // already handed to channels stay valid while later channels and later tests add outputs.
    static std::deque<NoOutputStreamer> outputs;
    // The count is read before addChannel, so the first channel is built with 0 and the second
    // with 1, here and in the channel's own constructor. Building two channels before registering
    // either would give both the same number.
    NoOutputStreamer* output = &outputs.emplace_back(0, ui.count(), 0, 0);
    auto* channel = new ChannelUIManager(ChannelUIManager::Single, nullptr, output, nullptr, nullptr, nullptr,
                                         ui.count(), &ui);
    ui.addChannel(channel);
    return channel;
}

TEST(UIManagerTest, StartWithoutChannelsShowsTheNoCardPage)
{
    guiApp();
    UIManager ui;
    // A null channel must not be registered: after start() there is still no current channel and
    // the no-card page is on top.
    ui.addChannel(nullptr);
    ui.start();
    EXPECT_EQ(ui.top(), ui.noCardView());
    EXPECT_EQ(ui.currentChannel(), nullptr);
}

TEST(UIManagerTest, StartShowsTheChannelsWithTheFirstCurrent)
{
    guiApp();
    UIManager ui;
    ChannelUIManager* first = addPlayOnlyChannel(ui);
    addPlayOnlyChannel(ui);
    EXPECT_EQ(ui.count(), 2u);
    // The helper passes no input streamer, so both channels count as channels but neither counts
    // as an input.
    EXPECT_EQ(ui.inputCount(), 0u);
    ui.start();
    EXPECT_EQ(ui.top(), ui.channelView());
    EXPECT_TRUE(ui.channelView()->isMultiView());
    EXPECT_EQ(ui.currentChannel(), first);
    EXPECT_TRUE(first->isCurrent());
    EXPECT_EQ(first->state(), ChannelUIManager::PlaybackState);
    // start() has put the channel, which can only play, into playback; stop() must take it out of
    // that state again.
    ui.stop();
    EXPECT_EQ(first->state(), ChannelUIManager::InvalidState);
}

TEST(UIManagerTest, SelectingTheCurrentOrAMissingChannelEmitsNothing)
{
    guiApp();
    UIManager ui;
    addPlayOnlyChannel(ui);
    ChannelUIManager* second = addPlayOnlyChannel(ui);
    ui.start();
    QSignalSpy aboutToChange(&ui, &UIManager::currentChannelAboutToBeChanged);
    QSignalSpy changed(&ui, &UIManager::currentChannelChanged);
    // Index 0 is already current and 2 is one past the last of the two channels. With a 64-bit
    // size_t, 1 << 32 also lies far beyond the end although its low 32 bits are all 0.
    for (size_t index : {size_t(0), size_t(2), size_t(1) << 32})
        ui.setCurrentChannelByIndex(index);
    EXPECT_EQ(changed.count(), 0);

    ui.setCurrentChannelByIndex(1);
    // This count is first looked at here, so a 1 also proves that none of the three calls in the
    // loop announced a coming change.
    EXPECT_EQ(aboutToChange.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(ui.currentChannel(), second);
    EXPECT_FALSE(ui.channel(0)->isCurrent());
    EXPECT_TRUE(second->isCurrent());
}

TEST(UIManagerTest, APageThatRefusesChannelSwitchingKeepsTheSelectionButExpandStillShowsOne)
{
    guiApp();
    UIManager ui;
    addPlayOnlyChannel(ui);
    ChannelUIManager* second = addPlayOnlyChannel(ui);
    ui.start();
    ASSERT_TRUE(ui.messageLogView()->open());
    QSignalSpy changed(&ui, &UIManager::currentChannelChanged);
    // With the log page on top, activate() leaves channel 0 current. expand() still turns the
    // channels page to its single view, again without moving the selection.
    second->activate();
    second->expand();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(ui.currentChannel(), ui.channel(0));
    EXPECT_TRUE(ui.channelView()->isSingleView());

    // The same activate() works once the log page is closed, so the refusal came from the page on
    // top and not from the channel.
    ui.switchBack();
    second->activate();
    EXPECT_EQ(ui.currentChannel(), second);
}

TEST(UIManagerTest, SwitchBackAnnouncesSaveAndTheOtherCancelBeforeClosing)
{
    guiApp();
    UIManager ui;
    // Started without channels, the manager has the no-card page under the log page, and that is
    // where both ways of leaving must end.
    ui.start();
    QSignalSpy save(&ui, &UIManager::save);
    QSignalSpy cancel(&ui, &UIManager::cancel);
    ASSERT_TRUE(ui.messageLogView()->open());
    ui.switchBack();
    ASSERT_TRUE(ui.messageLogView()->open());
    ui.switchBackWithoutSaving();
    // The log page is left once with and once without saving, and over both visits each signal is
    // counted exactly once.
    EXPECT_EQ(save.count(), 1);
    EXPECT_EQ(cancel.count(), 1);
    EXPECT_EQ(ui.top(), ui.noCardView());
}

TEST(UIManagerTest, AddedChannelsShareTheNotifier)
{
    guiApp();
    UIManager ui;
    auto* channel = new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr, nullptr, 0, &ui);
    EXPECT_EQ(channel->popupNotifier(), nullptr);
    // The spy is attached while the notifier is still null, so the one change it counts is the one
    // addChannel() makes.
    QSignalSpy changed(channel, &ChannelUIManager::popupNotifierChanged);
    ui.addChannel(channel);
    EXPECT_EQ(channel->popupNotifier(), ui.popupNotifier());
    // Reading through the property system checks that pages bound to the name get the same object
    // as C++ callers.
    EXPECT_EQ(ui.property("popupNotifier").value<PopupNotifier*>(), ui.popupNotifier());
    channel->setPopupNotifier(ui.popupNotifier());
    EXPECT_EQ(changed.count(), 1); // an unchanged notifier is not announced again
}

TEST(UIManagerTest, ASystemMessageIsOneEntryInEveryChannelsLog)
{
    guiApp();
    UIManager ui;
    LogEntryModel* first = addPlayOnlyChannel(ui)->loggerModel();
    LogEntryModel* second = addPlayOnlyChannel(ui)->loggerModel();
    ui.systemError("disk full");
    ui.systemWarning("disk slow");
    for (LogEntryModel* model : {first, second}) {
        // Two messages make two rows in each model, and unread() gives the newer one first: "disk
        // slow" came after "disk full".
        ASSERT_EQ(model->rowCount(), 2);
        ASSERT_NE(model->unread(), nullptr);
        EXPECT_EQ(model->unread()->message(), "disk slow");
        EXPECT_EQ(model->unread()->type(), LogEntry::Warning);
    }
    // Marking the newer entry through the first model moves the second model's unread() on to the
    // older one. That works only because the read mark is shared between the logs.
    first->unread()->markRead();
    EXPECT_EQ(second->unread()->message(), "disk full"); // read on one channel, read on all
    EXPECT_EQ(second->unread()->type(), LogEntry::Error);
}

} // namespace
