// The UI manager's operations over all channels: the settings copy and its masks, the routing
// change that stops and restarts the channels, the character-overlay requests of the routing
// page, the memory alarms without a recording, the question before the last takes go, and the
// answers to an overheating video card.

#include "ChannelSidesFake.h"
#include "GuiTestSupport.h"

#include "../support/TempFolder.h"
#include "input/TessaraySignalGeneratorSrc.h"
#include "output/NoOutputStreamer.h"
#include "qtui/ProxyLoadSettingsMode.h"
#include "qtui/SystemMonitor.h"
#include "qtui/UIManager.h"
#include "qtui/ui/PopupNotifier.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/preferences/RoutingManager.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/ProjectSettings.h"
#include "system/TessarayDriveMgr.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

// Channels are built by hand around signal generators and fake sides, so the manager's
// channel-wide operations run without cards, and a test reads the outcome from settings, recorded
// calls or the popup on show. Most tests use the shared `ui`. The two table-driven ones build a
// manager for each row instead, because what one row copies or pops up would otherwise still be
// there for the next.
class UIManagerChannelWideTest : public ::testing::Test {
protected:
    UIManagerChannelWideTest()
    {
        guiApp();
        initEnumNameTables();
    }
    // The destructor's body runs before any member is destroyed, so the channels stop while their
    // sources, outputs and working folder still exist.
    ~UIManagerChannelWideTest() override { ui.stop(); }

    // Input channels first (signal generator sources, never started), then play-only ones.
    void addChannels(int inputs, int outputsOnly)
    {
        // The index doubles as the id given to source, output and channel. addChannels(2, 2) makes
        // channels 0 and 1 with an input and channels 2 and 3 with an output alone; a channel
        // never gets both.
        for (int i = 0; i < inputs + outputsOnly; ++i) {
            TessarayInputSrc* source = nullptr;
            TessarayOutputStreamer* output = nullptr;
            if (i < inputs)
                source = sources.emplace_back(std::make_unique<TessaraySignalGeneratorSrc>(uint64_t(i), 0)).get();
            else
                output = &outputs.emplace_back(0, uint64_t(i), 0, 0);
            ui.addChannel(new ChannelUIManager(ChannelUIManager::Single, source, output, nullptr, nullptr, nullptr,
                                               uint64_t(i), &ui));
        }
    }
    ChannelSpecificSettings& settingsOf(size_t index) { return *ui.channel(index)->channelSettings(); }

    // Members are destroyed in reverse order, so `ui` has to stay last: its channels hold raw
    // pointers into `sources` and `outputs`. The folder comes first because `inFolder` takes its
    // path.
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    std::deque<std::unique_ptr<TessaraySignalGeneratorSrc>> sources;
    // A deque leaves its elements in place when it grows at the end, so the addresses already
    // given to channels stay valid. A vector could move the streamers.
    std::deque<NoOutputStreamer> outputs;
    UIManager ui;
};

// One group of the copy mask: gives the source channel a value of its own, and tells whether a
// channel holds that value.
struct Group {
    // Serves both as the mode handed to setMode() and as the group's identity when the expected
    // result is worked out.
    uint bit;
    std::function<void(ChannelSpecificSettings&)> give;
    // Must be false for a channel nobody has touched, or the checks that nothing was copied would
    // fail. A new group therefore needs a value that differs from the default.
    std::function<bool(const ChannelSpecificSettings&)> holds;
};

// The character burn entry flips its switch instead of setting it, so `give` may run only once on
// a channel; a second call would take the value away again.
const Group kGroups[] = {
    {ProxyLoadSettingsMode::AudioRouting,
     [](ChannelSpecificSettings& s) { s.audioRouting(0)->setAudioChannelDelays({3, 4}); },
     [](const ChannelSpecificSettings& s) {
         // The size is checked before the elements are read, so a channel with fewer than two
         // delays counts as not holding the value.
         const TessarayAudioDelays delays = s.audioRouting(0)->audioChannelDelays();
         return delays.size() >= 2 && delays[0] == 3 && delays[1] == 4;
     }},
    {ProxyLoadSettingsMode::DiskAssignments,
     [](ChannelSpecificSettings& s) { s.driveAssignments(0)->setSecondaryPath("\\copied\\"); },
     [](const ChannelSpecificSettings& s) { return s.driveAssignments(0)->secondaryPath() == "\\copied\\"; }},
    {ProxyLoadSettingsMode::PreviewOverlays, [](ChannelSpecificSettings& s) { s.overlay()->aspect()->setOpacity(37); },
     [](const ChannelSpecificSettings& s) { return s.overlay()->aspect()->opacity() == 37; }},
    {ProxyLoadSettingsMode::CharOut,
     [](ChannelSpecificSettings& s) { s.charOut()->setCaptureTcSource(TimecodeSourceRs422); },
     [](const ChannelSpecificSettings& s) { return s.charOut()->captureTcSource() == TimecodeSourceRs422; }},
    {ProxyLoadSettingsMode::CharBurn, [](ChannelSpecificSettings& s) { s.burnIn(0)->setEnabled(!s.burnIn(0)->enabled()); },
     [](const ChannelSpecificSettings& s) { return s.burnIn(0)->enabled(); }},
    {ProxyLoadSettingsMode::LutBurn,
     [](ChannelSpecificSettings& s) {
         s.lutBurn(0)->setEnabled(true);
         s.lutBurn(0)->assignFile("C:/luts/a.cube");
     },
     [](const ChannelSpecificSettings& s) {
         // Both halves are required: a copy that brought the switch without the file, or the file
         // without the switch, does not count.
         return s.lutBurn(0)->enabled() && s.lutBurn(0)->file() == "C:/luts/a.cube";
     }},
};

TEST_F(UIManagerChannelWideTest, EachBitOfTheCopyMaskCopiesItsGroupAndNoOther)
{
    for (const Group& group : kGroups) {
        // Declared in the same order as the fixture's members, so that the row's manager goes
        // before its sources and its folder.
        TempFolder rowFolder;
        WorkingFolderScope inRowFolder(rowFolder.path());
        std::deque<std::unique_ptr<TessaraySignalGeneratorSrc>> rowSources;
        UIManager rowUi;
        for (int i = 0; i < 3; ++i) {
            TessarayInputSrc* source =
                rowSources.emplace_back(std::make_unique<TessaraySignalGeneratorSrc>(uint64_t(i), 0)).get();
            rowUi.addChannel(new ChannelUIManager(ChannelUIManager::Single, source, nullptr, nullptr, nullptr, nullptr,
                                                  uint64_t(i), &rowUi));
        }
        // The source channel gets the values of all groups, not just the row's own; a group copied
        // although its bit is clear then shows up on channel 2.
        for (const Group& each : kGroups)
            each.give(*rowUi.channel(0)->channelSettings());
        ProxyLoadSettingsMode mode;
        mode.setMode(group.bit);
        // The channel mask has one bit for each channel index: 0b101 names channels 0 and 2.
        // Channel 0 is the source itself, so channel 2 is the only real target, and channel 1 is
        // left out to show that the mask is obeyed.
        rowUi.copyChannelSettingsToOtherChannels(rowUi.channel(0), 0b101, &mode);
        for (const Group& each : kGroups) {
            // An equality covers both directions: in the AudioRouting row channel 2 must hold the
            // delays and must not hold any of the other groups.
            EXPECT_EQ(each.holds(*rowUi.channel(2)->channelSettings()), each.bit == group.bit)
                << "mask " << group.bit << ", group " << each.bit;
            EXPECT_FALSE(each.holds(*rowUi.channel(1)->channelSettings())) << "mask " << group.bit;
        }
        rowUi.stop();
    }
}

TEST_F(UIManagerChannelWideTest, CopiesReachOnlyInputChannelsAndSaveEveryProjectOnce)
{
    addChannels(2, 2);
    ASSERT_EQ(ui.inputCount(), 2u);
    for (const Group& group : kGroups)
        group.give(settingsOf(0));
    ProxyLoadSettingsMode mode;
    mode.setMode(ProxyLoadSettingsMode::kAllGroups);

    // The mask's own channel, the output-only channels and an empty mask copy nothing.
    ui.copyChannelSettingsToOtherChannels(ui.channel(0), 0, &mode);
    // 0b1101 sets bits 0, 2 and 3: the source and the two channels without an input. Channel 1,
    // the one channel that could take the copy, has its bit clear.
    ui.copyChannelSettingsToOtherChannels(ui.channel(0), 0b1101, &mode);
    // Starts at 1 because channel 0 was given the values and holds them anyway.
    for (size_t i = 1; i < 4; ++i) {
        for (const Group& group : kGroups)
            EXPECT_FALSE(group.holds(settingsOf(i))) << "channel " << i << ", group " << group.bit;
    }

    // Copying from another channel takes everything but the LUT burn.
    ui.copyChannelSettings(ui.channel(0), ui.channel(1));
    for (const Group& group : kGroups)
        EXPECT_EQ(group.holds(settingsOf(1)), group.bit != ProxyLoadSettingsMode::LutBurn) << group.bit;
}

TEST_F(UIManagerChannelWideTest, ARoutingChangeReleasesAndRetakesTheCardsButLeavesRemoteViews)
{
    addChannels(0, 3);
    ChannelSidesFake capture;
    ChannelSidesFake playback;
    ChannelSidesFake remote;
    // Channels 0 and 2 both get a capture side, so what sets them apart later is their state and
    // not their equipment.
    ui.channel(0)->setCaptureSide(&capture);
    ui.channel(1)->setPlaybackSide(&playback.playback);
    ui.channel(2)->setCaptureSide(&remote);
    // The content is in place before start(), and the states are asserted before the routing
    // changes, so a channel that started differently fails there and not in the call lists.
    for (ChannelSidesFake* fake : {&capture, &playback, &remote})
        fake->content = true;
    ui.channel(0)->start();
    ui.channel(1)->start();
    ui.channel(2)->start();
    ui.channel(2)->switchToRemoteInOutTimecodeView();
    ASSERT_EQ(ui.channel(0)->state(), ChannelUIManager::CaptureState);
    ASSERT_EQ(ui.channel(1)->state(), ChannelUIManager::PlaybackState);
    ASSERT_EQ(ui.channel(2)->state(), ChannelUIManager::RemoteInOutTimecodeState);
    // Starting leaves calls of its own in the fakes; they are dropped so that the lists below hold
    // just what attach() causes.
    for (ChannelSidesFake* fake : {&capture, &playback, &remote})
        fake->calls.clear();

    ui.routingManager()->attach();
    // Whole lists are compared, so order and number count: the unload has to come before the load,
    // and an extra call fails too.
    EXPECT_EQ(capture.calls, (std::vector<std::string>{"capture.unload", "capture.load"}));
    EXPECT_EQ(playback.calls, (std::vector<std::string>{"playback.restartPositionTimer", "playback.startOutputs"}));
    EXPECT_TRUE(remote.calls.empty());
    ui.stop(); // while the fakes live
}

TEST_F(UIManagerChannelWideTest, OnlyAnActiveRequestForAnExistingChannelSwitchesItsCharOverlayOn)
{
    addChannels(0, 2);
    RoutingManager& routing = *ui.routingManager();
    // The first argument is a zero-based channel index and the last tells whether the request is
    // active. This request names a real channel but is inactive; the next is active but names
    // index 2, one past the two channels.
    emit routing.charoverlayRequest(1, true, false);
    emit routing.charoverlayRequest(2, true, true);
    EXPECT_FALSE(ui.channel(0)->charOverlayEnabled());
    EXPECT_FALSE(ui.channel(1)->charOverlayEnabled());
    // The middle argument is false here and the overlay still goes on, so it does not decide the
    // matter.
    emit routing.charoverlayRequest(1, false, true);
    EXPECT_FALSE(ui.channel(0)->charOverlayEnabled());
    EXPECT_TRUE(ui.channel(1)->charOverlayEnabled());
}

TEST_F(UIManagerChannelWideTest, MemoryAlarmsWithoutARecordingWarnOnlyOfTheBuffer)
{
    addChannels(1, 1);
    emit ui.systemMonitor()->memoryUsageFatal();
    EXPECT_EQ(ui.popupNotifier()->popup(), nullptr);
    emit ui.systemMonitor()->memoryUsageFatalContinuesGrow(); // nothing records, nothing stops
    emit ui.systemMonitor()->memoryUsageWarning();
    // Just the warning may have put up this box; its text tells it from anything the fatal alarms
    // could have raised.
    PopupBox* box = ui.popupNotifier()->popup();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->type(), PopupBox::TYPE_ERROR);
    EXPECT_EQ(box->message(), "Warning! RAM buffer is nearly full.");
    EXPECT_EQ(box->acceptButton(), PopupBox::BTN_NONE);
}

TEST_F(UIManagerChannelWideTest, WithoutRecordedTakesDeletingTheLastOnesAsksNothing)
{
    addChannels(1, 1);
    ui.deleteLastTakes();
    EXPECT_EQ(ui.popupNotifier()->popup(), nullptr);
}

TEST_F(UIManagerChannelWideTest, AFat32DriveArrivingIsToldByItsUpperCaseLetterAnotherIsNot)
{
    std::filesystem::create_directories(folder / "media/stick");
    std::filesystem::create_directories(folder / "media/ssd");
    // Two lines in the format of Linux's mountinfo. The file system type after the dash is what
    // differs for the test: vfat for the stick, ntfs for the other drive.
    std::ofstream(folder / "mountinfo") << "30 1 8:17 / " << (folder / "media/stick") << " rw - vfat /dev/sdb1 rw\n"
                                        << "31 1 8:0 / " << (folder / "media/ssd") << " rw - ntfs /dev/sda1 rw\n";
    TessarayDriveMgr drives(DriveSources{folder / "mountinfo", folder / "sys", {folder / "media"}});
    ASSERT_EQ(drives.rebuildDriveList(), TSY_S_DRIVES_REBUILT);
    TYDriveInfo stick, ssd;
    // Pins the letters first: the stick is D and the ssd is E. Otherwise a change in how letters
    // are given out would look like a wrong warning.
    ASSERT_EQ(drives.getDriveInfo('d', stick), TSY_OK);
    ASSERT_EQ(drives.getDriveInfo('e', ssd), TSY_OK);
    // A connection by SIGNAL and SLOT strings is matched at run time and merely returns false on a
    // mismatch, hence the assertion. Both objects live in one thread, so the slot has run when
    // emit returns.
    ASSERT_TRUE(QObject::connect(&drives, SIGNAL(driveArrived(QChar)), &ui, SLOT(driveArrived(QChar))));

    // The NTFS drive goes first, while no box is open; after the stick's warning an empty popup
    // could no longer be expected.
    emit drives.driveArrived(QChar('e'));
    EXPECT_EQ(ui.popupNotifier()->popup(), nullptr);
    emit drives.driveArrived(QChar('d'));
    ASSERT_NE(ui.popupNotifier()->popup(), nullptr);
    EXPECT_EQ(ui.popupNotifier()->popup()->message(),
              "Disk D is formatted incorrectly.\nRecording Disks must be formatted as NTFS.");
}

TEST_F(UIManagerChannelWideTest, AnOverheatedCardStopsEveryTakeAloneAndSaysWhere)
{
    // The flags go by channel index, while the message counts from 1. In "some", channels 0 and 2
    // record and channel 1 is paused, which gives "1, 2, 3"; channel 3 records as well but has no
    // input and is not named. An empty {} leaves all four flags false.
    const struct {
        const char* what;
        bool recording[4];
        bool paused[4];
        const char* message;
    } cases[] = {
        {"none", {false, false, false, true}, {}, "A video card has overheated!"},
        {"some",
         {true, false, true, true},
         {false, true, false, false},
         "A video card has overheated!\nRecording was stopped on channel(s) 1, 2, 3."},
        {"one", {false, true, false, false}, {}, "A video card has overheated!\nRecording was stopped on channel(s) 2."},
    };
    for (const auto& c : cases) {
        TempFolder rowFolder;
        WorkingFolderScope inRowFolder(rowFolder.path());
        // The sides outlive the channels, which still reach them as they go.
        ChannelSidesFake sides[4];
        std::deque<std::unique_ptr<TessaraySignalGeneratorSrc>> rowSources;
        UIManager rowUi;
        for (int i = 0; i < 4; ++i) {
            // The last channel only plays: it has no take to stop.
            TessarayInputSrc* source =
                i < 3 ? rowSources.emplace_back(std::make_unique<TessaraySignalGeneratorSrc>(uint64_t(i), 0)).get()
                      : nullptr;
            auto* channel = new ChannelUIManager(ChannelUIManager::Single, source, nullptr, nullptr, nullptr, nullptr,
                                                 uint64_t(i), &rowUi);
            rowUi.addChannel(channel);
            sides[i].recording = c.recording[i];
            sides[i].recPaused = c.paused[i];
            channel->setCaptureSide(&sides[i]);
        }
        rowUi.showPanicOverheatingMessage();
        for (int i = 0; i < 4; ++i) {
            // A paused take counts as a take to stop. In "none" the flag of channel 3 is set, yet
            // i < 3 fails, so no call is expected and the message has no second line.
            const bool stops = i < 3 && (c.recording[i] || c.paused[i]);
            EXPECT_EQ(sides[i].calls, stops ? std::vector<std::string>{"capture.stopRecord(alone)"}
                                            : std::vector<std::string>{})
                << c.what << " channel " << i;
        }
        PopupBox* box = rowUi.popupNotifier()->popup();
        ASSERT_NE(box, nullptr) << c.what;
        EXPECT_EQ(box->type(), PopupBox::TYPE_ERROR);
        EXPECT_EQ(box->message(), c.message);
        rowUi.stop();
    }
}

TEST_F(UIManagerChannelWideTest, AStandingFanWarnsWithOneBoxAtATime)
{
    addChannels(1, 0);
    ui.showOverheatingMessage();
    PopupBox* first = ui.popupNotifier()->popup();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type(), PopupBox::TYPE_NOTICE);
    EXPECT_EQ(first->message(), "Warning! A video card's fan has stopped; the card may overheat.");
    ui.showOverheatingMessage();
    // The same pointer means that the second warning neither replaced the open box nor queued
    // another in front of it.
    EXPECT_EQ(ui.popupNotifier()->popup(), first);
    first->close();
    // No event loop runs in the test, so objects given to deleteLater() would stay until this call
    // handles their deletion. `first` must not be used after it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ui.popupNotifier()->popup(), nullptr);
    // Once the box is gone the warning may come again; the limit is on open boxes, not on warnings
    // in all.
    ui.showOverheatingMessage();
    EXPECT_NE(ui.popupNotifier()->popup(), nullptr);
}

} // namespace
