// A channel's view states over a fake record side and playback side: what every state change
// loads and unloads, in which order, and where the channel ends up; and the character overlay,
// which either side may show.

#include "ChannelSidesFake.h"
#include "GuiTestSupport.h"

#include "../support/TempFolder.h"
#include "output/NoOutputStreamer.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/PlaybackAudioRoutingModel.h"
#include "utils/Prefs.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Channel = ChannelUIManager;
using Calls = std::vector<std::string>;

// A channel with both sides, its card output and a clip manager page, in a working folder of its
// own (the channel writes prefs.ini there).
struct ChannelRig {
    // The members' order matters: the folder exists before the scope enters it, and since
    // destruction runs in reverse, the channel goes first, while the fake and the output it points
    // to are still alive and the folder is still there.
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    // One fake stands for the record side, for the clip manager page and, through its playback
    // member, for the playback side. They all log into the same calls list, so a test can compare
    // the order of calls across the sides.
    ChannelSidesFake fake;
    NoOutputStreamer output{0, 0, 0, 0};
    std::unique_ptr<Channel> channel;

    // Without withCapture the channel can only play, and without withOutput it can only record.
    // Both flags are fixed for the life of the rig, so a test that needs another combination
    // builds another rig.
    explicit ChannelRig(bool withCapture = true, bool withOutput = true)
    {
        // The application object has to exist before the channel, because the tests later run its
        // event loop to let queued reloads through.
        guiApp();
        channel = std::make_unique<Channel>(Channel::Single, nullptr, withOutput ? &output : nullptr, nullptr, nullptr,
                                            nullptr, 0, nullptr);
        // The channel gets plain pointers to the sides and doesn't own them: the fake stays a
        // member of the rig.
        channel->setCaptureSide(withCapture ? &fake : nullptr);
        channel->setPlaybackSide(&fake.playback);
        channel->setClipManagerView(&fake);
    }
};

// The state a row's operation starts in. Invalid is a channel that was not started; the other four
// are reached from a started channel by bringTo.
enum class From { Invalid, Capture, Playback, RemoteView, AudioPopup };

// Brings a started channel into the state a row begins in, then forgets the calls made.
void bringTo(ChannelRig& rig, From from)
{
    Channel& c = *rig.channel;
    switch (from) {
    // Nothing to do: a newly built channel is already in this state.
    case From::Invalid:
        break;
    case From::Capture:
        c.start();
        break;
    case From::Playback:
        c.start();
        // This must come before the switch: with nothing to play, the switch would only open the
        // clip manager and leave the channel on the record page. The flag stays set afterwards, so
        // a row beginning here has content unless its given step takes it away.
        rig.fake.content = true;
        c.switchToPlaybackView();
        break;
    case From::RemoteView:
        c.start();
        // Entered from the record page, whose side stays loaded meanwhile. That is why the rows
        // going from here back to the record page expect no capture.load.
        c.switchToRemoteInOutTimecodeView();
        break;
    case From::AudioPopup:
        c.start();
        // Unlike the remote view, entering the popup from the record page unloads the record side,
        // so the rows that return from it to the record page expect capture.load again.
        c.switchToAudioPopupView();
        break;
    }
    // The calls made on the way here, such as the capture.load of the start, are dropped, so that
    // a row lists just what its own operation causes.
    rig.fake.calls.clear();
}

// Each row is one operation in one starting state. For example "play, record page" starts on the
// play page and expects playback.unload before capture.load, then capture.previewEE, with the
// channel ending in CaptureState after a single stateChanged.
TEST(ChannelStatesTest, EveryTransitionLoadsAndUnloadsTheSidesInOrder)
{
    const std::function<void(Channel&)> toCapture = &Channel::switchToCaptureView;
    const std::function<void(Channel&)> toPlayback = &Channel::switchToPlaybackView;
    const std::function<void(Channel&)> toRemote = &Channel::switchToRemoteInOutTimecodeView;
    const std::function<void(Channel&)> toAudio = &Channel::switchToAudioPopupView;
    // Going back from the play page, the remote view or the popup ends on the record page, from
    // which bringTo entered them. Going back from the record page itself ends in InvalidState, the
    // state before the start.
    const std::function<void(Channel&)> back = &Channel::switchBack;
    const std::function<void(Channel&)> stop = &Channel::stop;
    const std::function<void(Channel&)> remoteRecorderOn = [](Channel& c) { c.setShowRemoteRecorder(true); };
    // Both switches are made in one operation, so the row's list shows the closing calls after the
    // opening ones. What follows the closing depends on the playlist: a loaded one gets its
    // outputs started again, otherwise the selection is loaded for insert.
    const std::function<void(Channel&)> remoteRecorderOnOff = [](Channel& c) {
        c.setShowRemoteRecorder(true);
        c.setShowRemoteRecorder(false);
    };
    const std::function<void(Channel&)> playNow = &Channel::switchToPlaybackViewAndPlay;
    const std::function<void(Channel&)> recordModeChanged = [](Channel& c) {
        // The slot is called by its name, so the compiler does not notice when it is renamed or is
        // no longer invokable. The call would then do nothing, and the rows using it would fail on
        // their missing calls.
        QMetaObject::invokeMethod(&c, "onRecordModeChanged");
    };
    // Only the side in use is brought up again: the play page restarts its outputs, the record
    // page loads its side, and the remote view makes no call.
    const std::function<void(Channel&)> routingRebuilt = &Channel::restartAfterRouting;
    // This starts playback on the play page; on the record page it has no effect.
    const std::function<void(Channel&)> inPointReached = &Channel::onRemoteInPointReached;
    const std::function<void(Channel&)> standby = [](Channel& c) { c.onStandbyChanged(true); };
    const std::function<void(Channel&)> current = [](Channel& c) { c.setCurrent(true); };
    const std::function<void(Channel&)> projectChosen = [](Channel& c) { c.setProjectId(1); };
    const struct {
        const char* name;
        From from;
        std::function<void(Channel&)> operation;
        // Changes the fake after the starting state is reached and before the operation. It is
        // left empty where the fake needs no change.
        std::function<void(ChannelSidesFake&)> given;
        // The complete list in order, repeats included: leaving the record page for the play page
        // with clips chosen expects capture.unload twice.
        Calls calls;
        Channel::State state;
        // True means exactly one stateChanged, not at least one, so passing through a state that
        // is announced on the way would fail the row.
        bool emitted;
    } rows[] = {
        {"invalid, record page", From::Invalid, toCapture, {}, {"capture.load", "capture.previewEE"},
         Channel::CaptureState, true},
        {"invalid, play page", From::Invalid, toPlayback, {}, {"capture.unload", "playback.loadSelection"},
         Channel::PlaybackState, true},
        {"invalid, play page under the clip manager", From::Invalid, toPlayback,
         [](ChannelSidesFake& f) { f.clipManagerOnTop = true; }, {}, Channel::PlaybackState, true},
        {"invalid, remote view", From::Invalid, toRemote, {}, {}, Channel::RemoteInOutTimecodeState, true},
        {"invalid, audio popup", From::Invalid, toAudio, {}, {}, Channel::AudioPopupState, true},
        {"invalid, back", From::Invalid, back, {}, {}, Channel::InvalidState, false},
        {"invalid, stop", From::Invalid, stop, {}, {}, Channel::InvalidState, false},

        {"record, record page again", From::Capture, toCapture, {}, {"capture.previewEE"}, Channel::CaptureState,
         false},
        {"record, play page with nothing to play", From::Capture, toPlayback, {}, {"clipManager.open"},
         Channel::CaptureState, false},
        {"record, play page with a cued playlist", From::Capture, toPlayback,
         [](ChannelSidesFake& f) { f.playlistCued = true; }, {"capture.unload", "capture.unload", "playback.loadSelection"},
         Channel::PlaybackState, true},
        {"record, play page with clips chosen", From::Capture, toPlayback,
         [](ChannelSidesFake& f) { f.content = true; }, {"capture.unload", "capture.unload", "playback.loadSelection"},
         Channel::PlaybackState, true},
        {"record, play and press play with nothing to play", From::Capture, playNow, {}, {"clipManager.open"},
         Channel::CaptureState, false},
        {"record, remote view", From::Capture, toRemote, {}, {}, Channel::RemoteInOutTimecodeState, true},
        {"record, audio popup", From::Capture, toAudio, {}, {"capture.unload"}, Channel::AudioPopupState, true},
        {"record, back before leaving", From::Capture, back, {}, {"capture.unload"}, Channel::InvalidState, true},
        {"record, stop", From::Capture, stop, {}, {"capture.unload"}, Channel::InvalidState, true},
        {"record in insert mode with a clip loaded, stop", From::Capture, stop,
         [](ChannelSidesFake& f) { f.insert = f.playlistLoaded = true; }, {"playback.unload", "capture.unload"},
         Channel::InvalidState, true},

        {"play, record page", From::Playback, toCapture, {},
         {"playback.unload", "capture.load", "capture.previewEE"}, Channel::CaptureState, true},
        {"play, play page again", From::Playback, toPlayback, {}, {}, Channel::PlaybackState, false},
        {"play, remote view", From::Playback, toRemote, {}, {}, Channel::RemoteInOutTimecodeState, true},
        {"play, audio popup", From::Playback, toAudio, {}, {}, Channel::AudioPopupState, true},
        {"play, back to record", From::Playback, back, {}, {"playback.unload", "capture.load"},
         Channel::CaptureState, true},
        {"play, stop", From::Playback, stop, {}, {"playback.unload", "capture.unload"}, Channel::InvalidState, true},
        {"play, remote recorder on", From::Playback, remoteRecorderOn, {},
         {"playback.restartPositionTimer", "capture.load", "capture.openOutput"}, Channel::PlaybackState, false},
        {"play, remote recorder on and off", From::Playback, remoteRecorderOnOff, {},
         {"playback.restartPositionTimer", "capture.load", "capture.openOutput", "capture.closeOutput",
          "playback.startOutputs"},
         Channel::PlaybackState, false},
        {"play with nothing loaded, remote recorder on and off", From::Playback, remoteRecorderOnOff,
         [](ChannelSidesFake& f) { f.playlistLoaded = false; },
         {"playback.restartPositionTimer", "capture.load", "capture.openOutput", "capture.closeOutput",
          "playback.loadSelection(insert)"},
         Channel::PlaybackState, false},

        {"play, record mode changed", From::Playback, recordModeChanged, {},
         {"playback.clearContent", "capture.previewEE", "capture.load"}, Channel::CaptureState, true},
        {"play, seek record mode chosen", From::Playback, recordModeChanged,
         [](ChannelSidesFake& f) { f.seek = true; }, {"playback.clearContent", "capture.load"}, Channel::CaptureState,
         true},
        {"record, record mode changed", From::Capture, recordModeChanged, {},
         {"playback.clearContent", "capture.previewEE"}, Channel::CaptureState, false},
        {"play, card routing rebuilt", From::Playback, routingRebuilt, {}, {"playback.startOutputs"},
         Channel::PlaybackState, false},
        {"record, card routing rebuilt", From::Capture, routingRebuilt, {}, {"capture.load"}, Channel::CaptureState,
         false},
        {"remote view, card routing rebuilt", From::RemoteView, routingRebuilt, {}, {}, Channel::RemoteInOutTimecodeState,
         false},
        {"play, remote deck at its in point", From::Playback, inPointReached, {}, {"playback.play"},
         Channel::PlaybackState, false},
        {"record, remote deck at its in point", From::Capture, inPointReached, {}, {}, Channel::CaptureState, false},
        {"record, emulated deck in standby", From::Capture, standby, {}, {"capture.previewPB"}, Channel::CaptureState,
         false},
        {"record, made current", From::Capture, current, {}, {"playthrough.on", "playback.playthrough.on"},
         Channel::CaptureState, false},

        // Connecting the project asks every listener to re-read it: the record side reloads.
        {"play in insert mode, project chosen", From::Playback, projectChosen,
         [](ChannelSidesFake& f) { f.insert = true; },
         {"playback.unload", "capture.load", "capture.unload", "capture.load"}, Channel::CaptureState, true},
        {"play, project chosen", From::Playback, projectChosen, {}, {"capture.unload", "capture.load"},
         Channel::PlaybackState, false},

        {"remote view, record page", From::RemoteView, toCapture, {}, {"capture.previewEE"}, Channel::CaptureState,
         true},
        {"remote view, play page", From::RemoteView, toPlayback, {}, {}, Channel::PlaybackState, true},
        {"remote view, audio popup", From::RemoteView, toAudio, {}, {}, Channel::AudioPopupState, true},
        {"remote view, back", From::RemoteView, back, {}, {}, Channel::CaptureState, true},
        {"remote view, stop", From::RemoteView, stop, {}, {}, Channel::InvalidState, true},

        {"audio popup, record page", From::AudioPopup, toCapture, {}, {"capture.load", "capture.previewEE"},
         Channel::CaptureState, true},
        {"audio popup, play page", From::AudioPopup, toPlayback, {}, {}, Channel::PlaybackState, true},
        {"audio popup, remote view", From::AudioPopup, toRemote, {}, {}, Channel::RemoteInOutTimecodeState, true},
        {"audio popup, audio popup again", From::AudioPopup, toAudio, {}, {}, Channel::AudioPopupState, false},
        {"audio popup, back", From::AudioPopup, back, {}, {"capture.load"}, Channel::CaptureState, true},
        {"audio popup, stop", From::AudioPopup, stop, {}, {}, Channel::InvalidState, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row gets a new channel, fake and folder, so no flag, loaded side or stored
        // preference carries over from the row before.
        ChannelRig rig;
        bringTo(rig, row.from);
        // An empty std::function tests false, and calling one would throw. Running this after
        // bringTo lets a row undo what the way there needed: "play with nothing loaded" clears
        // playlistLoaded only once the play page is reached.
        if (row.given)
            row.given(rig.fake);
        // The spy is created after bringTo, so the state changes of the start and of the first
        // switch are not counted.
        QSignalSpy stateChanges(rig.channel.get(), &Channel::stateChanged);
        row.operation(*rig.channel);
        // A reload the change asked for runs once the event loop comes round.
        QCoreApplication::processEvents();
        EXPECT_EQ(rig.fake.calls, row.calls);
        EXPECT_EQ(rig.channel->state(), row.state);
        EXPECT_EQ(stateChanges.count(), row.emitted ? 1 : 0);
    }
}

// With the clip manager on top the play page is still entered, but the selection is not loaded;
// the last row therefore expects PlaybackState with no calls.
TEST(ChannelStatesTest, StartPicksTheRecordPageWithARecordSideAndThePlayPageWithout)
{
    const struct {
        bool capture;
        bool clipManagerOnTop;
        Calls calls;
        Channel::State state;
    } rows[] = {
        {true, false, {"capture.load"}, Channel::CaptureState},
        {false, false, {"playback.loadSelection"}, Channel::PlaybackState},
        {false, true, {}, Channel::PlaybackState},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.capture ? "record side" : row.clipManagerOnTop ? "play only, clip manager" : "play only");
        ChannelRig rig(row.capture);
        // Set before the start, since the start itself decides whether to load the selection.
        rig.fake.clipManagerOnTop = row.clipManagerOnTop;
        rig.channel->start();
        EXPECT_EQ(rig.fake.calls, row.calls);
        EXPECT_EQ(rig.channel->state(), row.state);
    }
}

// Connecting the project asks for a reload, which the start's load does: the record side loads
// once, and a change made after it reloads it.
TEST(ChannelStatesTest, AChannelStartedOnItsProjectLoadsTheRecordSideOnce)
{
    ChannelRig rig;
    rig.channel->setProjectId(0);
    // Drops whatever connecting the project called directly; a reload it queued is still pending
    // and would show up below.
    rig.fake.calls.clear();
    rig.channel->start();
    // Runs the queue before the check: a reload left over from connecting the project would appear
    // here as further calls after the first load.
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.fake.calls, Calls{"capture.load"});
    rig.channel->updateInput();
    QCoreApplication::processEvents();
    // The list was not cleared in between, so it still begins with the load of the start, followed
    // by the one reload that updateInput queued.
    EXPECT_EQ(rig.fake.calls, (Calls{"capture.load", "capture.unload", "capture.load"}));
}

// A side that is recording or paused gets neither the insert settings nor the reload, not even
// once the event loop has run. The channel is not started here, so the idle row's reload begins
// with an unload that has no load before it.
TEST(ChannelStatesTest, TheRecordSideIsKeptCurrentOnlyWhileItDoesNotRecord)
{
    const struct {
        bool recording;
        bool paused;
        Calls calls;
    } rows[] = {
        {false, false, {"capture.updateInsertSettings", "capture.unload", "capture.load"}},
        {true, false, {}},
        {false, true, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.recording) + std::to_string(row.paused));
        ChannelRig rig;
        rig.fake.recording = row.recording;
        rig.fake.recPaused = row.paused;
        // The changes one choice makes reload the record side once, when the event loop comes round.
        for (int change = 0; change < 3; ++change)
            rig.channel->updateInput();
        // This reaches the side at once while the reload waits for the event loop, so
        // capture.updateInsertSettings comes first in the expected list although updateInput was
        // called earlier.
        rig.channel->updateInsertSettings();
        QCoreApplication::processEvents();
        EXPECT_EQ(rig.fake.calls, row.calls);
    }
}

// The engine reads the routing its preview plays as it loads, before the project's input has
// given the routing its channel count: a routing that changes later must reach it.
TEST(ChannelStatesTest, EveryChangeOfARoutingThePreviewMayPlayReachesTheRecordSide)
{
    using Routing = PlaybackAudioRoutingModel* (ChannelSpecificSettings::*)() const;
    for (const Routing routing : {Routing(&ChannelSpecificSettings::playthroughAudioRouting),
                                  Routing(&ChannelSpecificSettings::playbackAudioRouting)}) {
        // A new rig for each routing, so that each has to reach the record side by itself.
        ChannelRig rig;
        rig.channel->setProjectId(0);
        rig.fake.calls.clear();
        (rig.channel->channelSettings()->*routing)()->setChannelCount(16);
        // No events are processed before this check: the call has to come directly from the
        // change, and exactly once.
        EXPECT_EQ(rig.fake.calls, Calls{"capture.updatePlaythroughAudioRouting"});
    }
}

// The overlay counts as on when either side shows it, except that without an output only the
// record side counts. In the fourth row the playback side shows it, yet the channel reports it
// off.
TEST(ChannelStatesTest, TheCharacterOverlayIsOnWhereverASideOfTheChannelShowsIt)
{
    const struct {
        bool capture;
        bool output;
        bool captureOn;
        bool playbackOn;
        bool enabled;
    } rows[] = {
        {true, true, false, false, false}, {true, true, true, false, true}, {true, true, false, true, true},
        {true, false, false, true, false}, // a record-only channel ignores the playback side
        {false, true, false, true, true},
    };
    for (const auto& row : rows) {
        // The trace gives the four inputs as digits in the order of the fields; the record-only
        // row reads 1001.
        SCOPED_TRACE(std::to_string(row.capture) + std::to_string(row.output) + std::to_string(row.captureOn) +
                     std::to_string(row.playbackOn));
        ChannelRig rig(row.capture, row.output);
        rig.fake.captureOverlay = row.captureOn;
        rig.fake.playbackOverlay = row.playbackOn;
        EXPECT_EQ(rig.channel->charOverlayEnabled(), row.enabled);
        QSignalSpy changes(rig.channel.get(), &Channel::charOverlayEnabledChanged);
        // The toggle turns around the combined value, not each side's own. In the third row only
        // the playback side shows the overlay, so the channel counts as on and the toggle switches
        // it off, storing 0 for the record side too.
        rig.channel->toggleCharOverlayEnabled();
        EXPECT_EQ(rig.channel->charOverlayEnabled(), !row.enabled);
        // One signal for one toggle, even when the channel has both sides.
        EXPECT_EQ(changes.count(), 1);
        if (row.capture) {
            // The default of -1 differs from both stored values, so a preference that was not
            // written fails the check instead of passing as off. The file lies in this rig's own
            // folder, so a value from an earlier row cannot be read.
            EXPECT_EQ(readPrefsInt("rec_char_out_1", -1), row.enabled ? 0 : 1);
        }
    }
}

} // namespace
