// The jog/shuttle keypad over a scripted HID device: its event table by the channel's state and
// deck-control role, the shift and lock keys, the lamps, the jog wheel through the speedometer,
// and the reader's handling of odd reports and failing reads, down to stopping with reports
// still queued.

#include "ChannelSidesFake.h"
#include "GuiTestSupport.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "input/GeneratorClock.h"
#include "input/TessaraySignalGeneratorSrc.h"
#include "output/NoOutputStreamer.h"
#include "qtui/ChannelController.h"
#include "qtui/TessarayJogShuttle.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelLogger.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/models/LogEntryModel.h"
#include "qtui/ui/playback/PlaybackManager.h"
#include "qtui/ui/record/CaptureManager.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/RemoteCtrlSettings.h"
#include "system/ScriptedHidDevice.h"
#include "utils/Prefs.h"

#include <QMetaMethod>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Reports = std::vector<std::vector<unsigned char>>;

enum class State { Capture, Recording, Playback };

// One channel over fake record and playback sides in an interface of its own, in the state
// asked for, with the keypad open on a scripted device. Every command the keypad emits is seen.
struct JogRig {
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    ChannelSidesFake fake;
    NoOutputStreamer output{0, 0, 0, 0};
    std::shared_ptr<ManualGeneratorClock> clock = std::make_shared<ManualGeneratorClock>();
    TessaraySignalGeneratorSrc source{0, 0};
    UIManager ui;
    ChannelUIManager* channel = nullptr;
    ScriptedHidDevice* device = nullptr;
    // The keypads the next looks find, in order; a look finds none when there is none left.
    std::mutex plugged;
    std::deque<std::unique_ptr<ScriptedHidDevice>> toFind;
    int looks = 0;
    std::unique_ptr<TessarayJogShuttle> jog;
    std::map<std::string, std::unique_ptr<QSignalSpy>> spies;

    // `channels`: how many channels the interface has; those after the first have no sides.
    // With `programOpener` the keypad is found as the program finds it, and not opened yet. With
    // `withInput` the first channel has an input, and so a capture manager of its own.
    explicit JogRig(State state, bool deckMaster = false, int channels = 1, bool programOpener = false,
                    bool withInput = false)
    {
        guiApp();
        initEnumNameTables();
        source.setClock(clock);
        channel = new ChannelUIManager(ChannelUIManager::Single, withInput ? &source : nullptr, &output, nullptr,
                                       nullptr, nullptr, 0, &ui);
        channel->setCaptureSide(&fake);
        channel->setPlaybackSide(&fake.playback);
        channel->setClipManagerView(&fake);
        ui.addChannel(channel);
        for (int i = 1; i < channels; ++i)
            ui.addChannel(new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               uint64_t(i), &ui));
        if (deckMaster)
            channel->channelSettings()->remoteCtrl()->setRs422Mode(RemoteCtrlSettings::Master);
        ui.start();
        if (state == State::Playback) {
            fake.content = true;
            channel->switchToPlaybackView();
        }
        fake.recording = state == State::Recording;
        HidDeviceOpener scripted = [this](unsigned short vendorId, unsigned short productId) {
            EXPECT_EQ(vendorId, 0x0461);
            EXPECT_EQ(productId, 0x0020);
            std::lock_guard lock(plugged);
            ++looks;
            std::unique_ptr<HidDevice> found;
            if (!toFind.empty()) {
                found = std::move(toFind.front());
                toFind.pop_front();
            }
            return found;
        };
        device = plugIn();
        jog = std::make_unique<TessarayJogShuttle>(&ui, programOpener ? HidDeviceOpener() : scripted);
        const QMetaObject& meta = TessarayJogShuttle::staticMetaObject;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod method = meta.method(i);
            if (method.methodType() == QMetaMethod::Signal)
                spies[method.name().toStdString()] = std::make_unique<QSignalSpy>(jog.get(), method);
        }
        spies["ui.showLockMessage"] = std::make_unique<QSignalSpy>(&ui, &UIManager::showLockMessage);
        if (!programOpener) {
            EXPECT_EQ(jog->open(), TSY_OK);
        }
    }
    ~JogRig()
    {
        jog.reset();
        ui.stop();
    }

    // A keypad that the next look finds.
    ScriptedHidDevice* plugIn()
    {
        auto made = std::make_unique<ScriptedHidDevice>(std::vector<HidRead>{}, L"maker", L"jog", L"");
        ScriptedHidDevice* keypad = made.get();
        std::lock_guard lock(plugged);
        toFind.push_back(std::move(made));
        return keypad;
    }
    int looksSoFar()
    {
        std::lock_guard lock(plugged);
        return looks;
    }

    // The commands emitted since the last call, by name with their argument, sorted.
    Lines take()
    {
        Lines seen;
        for (auto& [name, spy] : spies) {
            for (const QList<QVariant>& arguments : *spy)
                seen.push_back(arguments.isEmpty() ? name
                                                   : name + " " + QString::number(arguments[0].toDouble()).toStdString());
            spy->clear();
        }
        std::sort(seen.begin(), seen.end());
        return seen;
    }
    Lines press(const std::vector<uint8_t>& events)
    {
        take();
        for (uint8_t event : events)
            jog->handleEvent(event);
        return take();
    }
    // The lamp commands written since open.
    Reports lampsSinceOpen() const
    {
        Reports writes = device->writes();
        // The lamp test puts each of the ten lamps on and off; the channel, view and record
        // lamps follow.
        return {writes.begin() + std::min<long>(20, long(writes.size())), writes.end()};
    }
};

} // namespace

TEST(TessarayJogShuttleTest, EachEventCommandsTheDeckOrThePlaybackByTheChannelsStateAndRole)
{
    struct Row {
        const char* name;
        State state;
        bool deckMaster;
        std::vector<uint8_t> events;
        Lines emitted;
        bool remoteRecorder = false; // the channel shows its remote recorder
    };
    const Row rows[] = {
        {"shuttle on playback", State::Playback, false, {0x06}, {"shuttleForward 4"}},
        {"reverse shuttle on playback", State::Playback, false, {0xFA}, {"shuttleReverse 4"}},
        {"last reverse positions", State::Playback, false, {0xF9, 0xF8}, {"shuttleReverse 20", "shuttleReverse 20"}},
        {"shuttle centre pauses", State::Playback, false, {0x01, 0xFF}, {"pauseButtonClicked", "pauseButtonClicked"}},
        {"transport keys", State::Playback, false, {0x4A, 0x4B, 0x4D, 0x4E, 0x51, 0x53},
         {"fastForwardButtonClicked", "playButtonClicked", "reversePlayButtonClicked", "rewindButtonClicked",
          "stepForwardSingle", "stepReverseSingle"}},
        {"loop key", State::Playback, false, {0x47}, {"setLoopMode"}},
        {"shifted loop key", State::Playback, false, {0x41, 0x47}, {"setRLoopMode"}},
        {"no input to go back to", State::Playback, false, {0x49, 0x48}, {}},
        {"unknown event", State::Playback, false, {0x99, 0x41, 0x99}, {}},
        {"page keys", State::Playback, false, {0x41, 0x51, 0x41, 0x53},
         {"switchToClipManagerView", "switchToPlaylistManagerView"}},
        {"a deck master's own playback", State::Playback, true, {0x06, 0x4D}, {"playButtonClicked", "shuttleForward 4"}},
        {"a deck master's remote recorder", State::Playback, true, {0x06, 0x4D, 0x41, 0x55},
         {"remotePlayButtonClicked", "remoteResetOutButtonClicked", "remoteShuttleForward 10"}, true},
        {"shuttle drives the deck", State::Capture, true, {0x06, 0xFA},
         {"remoteShuttleForward 10", "remoteShuttleReverse 8"}},
        {"deck transport", State::Capture, true, {0x4D, 0x4C, 0x01},
         {"remotePauseButtonClicked", "remotePlayButtonClicked", "remoteShuttleForward 0"}},
        {"deck edit points", State::Capture, true, {0x4F, 0x55, 0x41, 0x4F},
         {"remoteResetInButtonClicked", "remoteSetInButtonClicked", "remoteSetOutButtonClicked"}},
        {"cue keys on playback", State::Playback, false, {0x50, 0x54}, {"cued", "cued"}},
        {"no local cue while the deck is driven", State::Playback, true, {0x50, 0x54}, {}, true},
        {"no cue on capture", State::Capture, false, {0x50, 0x54}, {}},
        {"record needs a channel key first", State::Capture, false, {0x49}, {}},
        {"channel key then record", State::Capture, false, {0x42, 0x49}, {"setCurrentChannelByIndex 0", "startRecord"}},
        {"channel key then play shows playback", State::Capture, false, {0x42, 0x4D},
         {"setCurrentChannelByIndex 0", "switchToPlaybackView"}},
        {"capture is no playback target", State::Capture, false, {0x4C, 0x06, 0x4D}, {}},
        {"channel key then pause stops the recording", State::Recording, false, {0x43, 0x4C},
         {"setCurrentChannelByIndex 1", "stopRecord"}},
        {"no second recording", State::Recording, false, {0x42, 0x49}, {"setCurrentChannelByIndex 0"}},
        {"a recording channel stays on", State::Recording, false, {0x42, 0x4D}, {"setCurrentChannelByIndex 0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        JogRig rig(row.state, row.deckMaster);
        rig.channel->setShowRemoteRecorder(row.remoteRecorder);
        // The cue keys act on the playback itself, which says so.
        QSignalSpy cues(rig.channel->playback(), &PlaybackManager::playbackAction);
        Lines seen = rig.press(row.events);
        seen.insert(seen.end(), size_t(cues.size()), "cued");
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, row.emitted);
    }
}

// A channel with an input goes from playback to its capture view with the back and record keys.
// On its capture view, an insert that previews the playback it records into is the playback's to
// drive until it records; with the input previewed, or without an insert, the transport does
// nothing.
TEST(TessarayJogShuttleTest, AnInsertPreviewingItsPlaybackTakesTheTransportUntilItRecords)
{
    struct Row {
        const char* name;
        State state;
        bool insert;
        bool previewsPlayback;
        std::vector<uint8_t> events;
        Lines emitted;
    };
    const Row rows[] = {
        {"back key on playback", State::Playback, false, false, {0x48}, {"switchToCaptureView"}},
        {"record key on playback", State::Playback, false, false, {0x49}, {"switchToCaptureView"}},
        {"insert previewing playback", State::Capture, true, true, {0x06, 0x4B, 0x4F},
         {"reversePlayButtonClicked", "shuttleForward 4"}},
        {"insert previewing the input", State::Capture, true, false, {0x06, 0x4B}, {}},
        {"assemble previewing playback", State::Capture, false, true, {0x06, 0x4B}, {}},
        {"insert recording", State::Recording, true, true, {0x06, 0x4B}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        JogRig rig(row.state, false, 1, false, true);
        ASSERT_NE(rig.channel->captureManager(), nullptr);
        rig.fake.insert = row.insert;
        rig.channel->captureManager()->setPreviewMode(row.previewsPlayback ? CaptureManager::PBPreviewMode
                                                                           : CaptureManager::EEPreviewMode);
        EXPECT_EQ(rig.press(row.events), row.emitted);
    }
}

TEST(TessarayJogShuttleTest, TheLockKeyAloneWorksWhileLockedAndTheShiftLampFollowsShift)
{
    JogRig rig(State::Playback);
    EXPECT_EQ(rig.press({0x41, 0x52}), Lines{});
    EXPECT_TRUE(rig.ui.locked());
    EXPECT_EQ(rig.press({0x4D, 0x06}), (Lines{"ui.showLockMessage", "ui.showLockMessage"}));
    EXPECT_EQ(rig.press({0x41, 0x52, 0x4D}), Lines{"playButtonClicked"});
    EXPECT_FALSE(rig.ui.locked());
    // The on-air key flips the interface's on-air lock.
    rig.press({0x41, 0x42});
    EXPECT_TRUE(rig.ui.onAir());
    rig.press({0x41, 0x42});
    EXPECT_FALSE(rig.ui.onAir());
    // The shifted view key flips the channel's full screen.
    QSignalSpy fullscreen(rig.channel, &ChannelUIManager::fullscreenChanged);
    rig.press({0x41, 0x46});
    EXPECT_TRUE(rig.channel->fullscreen());
    EXPECT_EQ(fullscreen.size(), 1);

    // Away from the channels page neither lock goes on, and the back key leaves the page.
    rig.ui.switchToRewrapView();
    ASSERT_NE(rig.ui.top(), rig.ui.channelView());
    EXPECT_EQ(rig.press({0x41, 0x52, 0x41, 0x42, 0x48}), Lines{"switchBack"});
    EXPECT_FALSE(rig.ui.locked());
    EXPECT_FALSE(rig.ui.onAir());
    ASSERT_TRUE(processUntil([&] { return rig.ui.top() == rig.ui.channelView(); }));

    // Shift twice stays shifted; the next key is shifted and puts the shift lamp out.
    const size_t before = rig.device->writes().size();
    EXPECT_EQ(rig.press({0x41, 0x41, 0x47}), Lines{"setRLoopMode"});
    const Reports writes = rig.device->writes();
    EXPECT_EQ(Reports(writes.begin() + long(before), writes.end()),
              (Reports{{0x00, 0x11}, {0x00, 0x11}, {0x00, 0x10}}));
}

TEST(TessarayJogShuttleTest, TheLampsShowTheChannelTheViewAndTheRecording)
{
    JogRig rig(State::Capture);
    const Reports all = rig.device->writes();
    ASSERT_GE(all.size(), 20u);
    // The lamp test lights every lamp, then puts each out.
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(all[i], (std::vector<unsigned char>{0x00, uint8_t(0x10 * (i + 1) + 1)}));
        EXPECT_EQ(all[10 + i], (std::vector<unsigned char>{0x00, uint8_t(0x10 * (i + 1))}));
    }
    // Channel 1's lamp, the single view, and the idle record lamp.
    const Reports shown = rig.lampsSinceOpen();
    for (const std::vector<unsigned char>& lamp : {std::vector<unsigned char>{0x00, 0x21}, {0x00, 0x61}, {0x00, 0xA1}})
        EXPECT_NE(std::find(shown.begin(), shown.end(), lamp), shown.end());
    rig.fake.recording = true;
    rig.jog->captureStateChanged();
    EXPECT_EQ(rig.device->writes().back(), (std::vector<unsigned char>{0x00, 0x93}));

    // The keypad has lamps for four channels: the fifth lights none and puts the last one out.
    JogRig five(State::Capture, false, 5);
    const size_t before = five.device->writes().size();
    five.ui.setCurrentChannelByIndex(1);
    five.ui.setCurrentChannelByIndex(4);
    Reports lamps = five.device->writes();
    lamps.erase(lamps.begin(), lamps.begin() + long(before));
    const auto channelLamp = [](const std::vector<unsigned char>& w) { return w[1] >= 0x20 && w[1] < 0x60; };
    lamps.erase(std::remove_if(lamps.begin(), lamps.end(), [&](const auto& w) { return !channelLamp(w); }), lamps.end());
    EXPECT_EQ(lamps, (Reports{{0x00, 0x20}, {0x00, 0x31}, {0x00, 0x30}}));

    // A lamp that cannot be written is reported and the keypad goes on.
    rig.device->setWritesFail(true);
    EXPECT_EQ(rig.jog->setLed(0x70, 1), TSY_E_FAIL);
    EXPECT_EQ(rig.press({0x47}), Lines{"setLoopMode"});
}

TEST(TessarayJogShuttleTest, JogWheelStepsBecomeAJogSpeedAndAQuietWheelPauses)
{
    JogRig rig(State::Playback);
    rig.press({0x81, 0x81, 0x81});
    Lines seen;
    ASSERT_TRUE(processUntil([&] {
        const Lines more = rig.take();
        seen.insert(seen.end(), more.begin(), more.end());
        return seen.size() >= 2;
    }));
    EXPECT_EQ(seen, (Lines{"jogForward 1", "pauseButtonClicked"}));
}

// The reader reports a run of failures once; the next good event re-arms the report. Reports
// still unread when the keypad is closed do not hold the close up.
TEST(TessarayJogShuttleTest, TheReaderSkipsEmptyReportsAndReportsEachRunOfFailuresOnce)
{
    JogRig rig(State::Playback);
    LogEntryModel& log = *rig.channel->logger()->model();
    const int entriesBefore = log.rowCount();
    rig.take();
    rig.device->feed({{{0x00}}, {{0x00, 0x4D, 0x4E}}, {{}, true}, {{0x00, 0x4D}}, {{}, true}, {{0x00, 0x06}}});
    ASSERT_TRUE(processUntil([&] { return log.rowCount() == entriesBefore + 2 && rig.spies["shuttleForward"]->size() == 1; }));
    EXPECT_EQ(rig.take(), (Lines{"playButtonClicked", "shuttleForward 4"}));
    ASSERT_NE(log.unread(), nullptr);
    EXPECT_EQ(log.unread()->message(), "JogShuttle controller failure detected!");

    std::vector<HidRead> many(500, HidRead{{0x00, 0x4D}});
    rig.device->feed(many);
    rig.jog.reset();
}

// On a machine without the keypad, prefs.ini may name a replay file of its reports, here written by
// Python from the record layout alone: a count byte, then the report's bytes. The file is followed
// as Python appends to it; a record cut short waits for its rest, and reading goes on after a
// failed read. Removed, the file is a keypad unplugged; put back, the keypad found again goes on
// with the records after the last one taken.
TEST(TessarayJogShuttleTest, AReplayFileNamedInPrefsStandsInForTheKeypad)
{
    JogRig rig(State::Playback, false, 1, true);
    const std::string replay = rig.folder / "jog.bin";
    // Appends what the Python expression makes: record(...) is one report, FAILED a failed read.
    const auto append = [&](const std::string& expression) {
        int status = -1;
        runTool("python3 -c " +
                        shellQuote("import sys\n"
                                   "def record(*report): return bytes([len(report), *report])\n"
                                   "FAILED = bytes([0xff])\n"
                                   "open(sys.argv[1], 'ab').write(" + expression + ")\n") +
                        " " + shellQuote(replay),
                &status);
        return status == 0;
    };
    ASSERT_TRUE(append("record(0x00, 0x04) + record(0x00) + record(0x00, 0x4d)"));
    writePrefsValue("jog_shuttle_replay", QString::fromStdString(replay));
    ASSERT_EQ(rig.jog->open(), TSY_OK);
    ASSERT_TRUE(processUntil([&] { return rig.spies["playButtonClicked"]->size() == 1; }));
    EXPECT_EQ(rig.take(), (Lines{"playButtonClicked", "shuttleForward 1"}));

    // A record's count comes alone, then its bytes; then a failed read and a report after it.
    ASSERT_TRUE(append("bytes([2])"));
    ASSERT_TRUE(append("bytes([0x00, 0x4e])"));
    ASSERT_TRUE(processUntil([&] { return rig.spies["fastForwardButtonClicked"]->size() == 1; }));
    ASSERT_TRUE(append("FAILED + record(0x00, 0x4b)"));
    ASSERT_TRUE(processUntil([&] { return rig.spies["reversePlayButtonClicked"]->size() == 1; }));
    EXPECT_EQ(rig.take(), (Lines{"fastForwardButtonClicked", "reversePlayButtonClicked"}));
    const std::string moved = rig.folder / "away.bin";
    ASSERT_EQ(std::rename(replay.c_str(), moved.c_str()), 0);
    LogEntryModel& log = *rig.channel->logger()->model();
    const int entriesBefore = log.rowCount();
    ASSERT_TRUE(processUntil([&] { return log.rowCount() > entriesBefore; }));
    ASSERT_EQ(std::rename(moved.c_str(), replay.c_str()), 0);
    ASSERT_TRUE(append("record(0x00, 0x4e)"));
    ASSERT_TRUE(processUntil([&] { return rig.spies["fastForwardButtonClicked"]->size() == 1; }));
    EXPECT_EQ(rig.take(), (Lines{"fastForwardButtonClicked"}));

    // A file that is not there finds no keypad.
    writePrefsValue("jog_shuttle_replay", QString::fromStdString(rig.folder / "none.bin"));
    TessarayJogShuttle second(&rig.ui);
    EXPECT_EQ(second.open(), TSY_E_FAIL);
}

// A keypad whose reads keep failing is taken for unplugged: the loss is reported once however long it
// stays away, the keypad is looked for again, and once it is back its lamps show the channel as
// it is then and its events come through; a second loss is reported again.
TEST(TessarayJogShuttleTest, AnUnpluggedKeypadIsFoundAgainWithItsLampsInStep)
{
    JogRig rig(State::Playback);
    LogEntryModel& log = *rig.channel->logger()->model();
    const int entriesBefore = log.rowCount();
    for (int loss = 1; loss <= 2; ++loss) {
        SCOPED_TRACE("loss " + std::to_string(loss));
        const int looksBefore = rig.looksSoFar();
        rig.device->feed({{{}, true}, {{}, true}, {{}, true}});
        // Looked for twice in vain: still one report of the loss.
        ASSERT_TRUE(processUntil([&] { return rig.looksSoFar() >= looksBefore + 2; }));
        ASSERT_TRUE(processUntil([&] { return log.rowCount() == entriesBefore + loss; }));
        EXPECT_EQ(log.unread()->message(), "JogShuttle controller failure detected!");

        // The view changes while the keypad is away; the keypad found again shows the new one.
        rig.ui.channelView()->toggleView();
        const bool single = rig.ui.channelView()->isSingleView();
        ScriptedHidDevice* back = rig.plugIn();
        const Reports wanted = {{0x00, 0x21}, {0x00, uint8_t(single ? 0x61 : 0x60)}, {0x00, 0x70}, {0x00, 0xA1}};
        ASSERT_TRUE(processUntil([&] {
            const Reports writes = back->writes();
            return writes.size() >= 10 + wanted.size();
        }));
        Reports shown = back->writes();
        // Every lamp goes out first; then those the channel's state lights.
        for (size_t i = 0; i < 10; ++i)
            EXPECT_EQ(shown[i], (std::vector<unsigned char>{0x00, uint8_t(0x10 * (i + 1))}));
        shown.erase(shown.begin(), shown.begin() + 10);
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, wanted);
        rig.device = back;
        rig.take();
        back->feed({{{0x00, 0x4D}}});
        ASSERT_TRUE(processUntil([&] { return rig.spies["playButtonClicked"]->size() == 1; }));
    }
    EXPECT_EQ(log.rowCount(), entriesBefore + 2);
}
