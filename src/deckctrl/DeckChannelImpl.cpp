/*
 * Turns an emulated deck's questions and commands into calls on one channel's playback manager,
 * capture manager, settings and remote deck. Questions are answered with a fresh snapshot taken at
 * the call. Many actions pass through the small with... helpers at the end of the class, which
 * look the manager up and drop the action when the channel has none. Methods that return bool make
 * that check themselves, so that the deck learns of the failure. No state is kept here except the
 * reference to the channel, so managers are looked up again at each use.
 */
#include "deckctrl/DeckChannelImpl.h"

#include "capture/RecOverrides.h"
#include "capture/TessarayCaptureMgr.h"
#include "deckctrl/DeckPlaybackFacts.h"
#include "playback/TessarayPlaybackMgr.h"
#include "qtui/ui/channel/ChannelHost.h"
#include "qtui/ui/channel/ChannelRemoteDeck.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/record/CaptureRemote.h"
#include "settings/InsertAudioRoutingModel.h"
#include "settings/RemoteCtrlSettings.h"
#include "utils/EditList.h"
#include "videoio/TessarayInputSrc.h"

#include <QMetaObject>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// An editing controller arms at most audio tracks 1 to 12.
constexpr size_t kArmableTracks = 12;

// Lives in the unnamed namespace, so other code gets it through makeDeckChannel and sees the
// DeckChannel interface alone.
class DeckChannelImpl : public DeckChannel {
public:
    explicit DeckChannelImpl(ChannelUIManager& channel) : m_channel(channel) {}

    int number() const override { return m_channel.number(); }
    int channelCount() const override
    {
        const ChannelHost* host = m_channel.host();
        return host ? int(host->count()) : 0;
    }
    int jogSensitive() const override { return remote().jogSensitive(); }
    bool jogModeStandard() const override { return remote().jogModeStandard(); }
    // Emitted on the controller's thread; a receiver elsewhere gets it queued.
    void commandReceived() override { emit m_channel.remoteCommandReceived(); }

    Page page() const override
    {
        // States other than capture and playback fall together as Other, where deck commands that
        // need one of the two pages are turned down.
        switch (m_channel.state()) {
        case ChannelUIManager::CaptureState:
            return Page::Capture;
        case ChannelUIManager::PlaybackState:
            return Page::Playback;
        default:
            return Page::Other;
        }
    }
    std::string projectName() const override { return m_channel.projectName(); }

    PlaybackFacts playback() const override
    {
        TessarayPlaybackMgr* engine = playbackEngine();
        // Without an engine the default facts go back, whose loaded flag is false, so their other
        // values carry no meaning.
        return engine ? playbackFactsOf(*engine, m_channel.outputManager()) : PlaybackFacts{};
    }

    // The order of the steps matters: insert and seekInFile are set before segmentNaming combines
    // them, and recording is set before the file list depends on it. A channel without a record
    // side returns early with present false and the insert settings unread.
    CaptureFacts capture() const override
    {
        CaptureFacts facts;
        CaptureManager* capture = m_channel.captureManager();
        if (!capture)
            return facts;
        facts.present = true;
        facts.insert = capture->isInsertMode();
        facts.seekInFile = capture->isSeekInFileMode();
        facts.recordPaused = capture->isRecPaused();
        facts.pauseMode = capture->isPauseMode();
        // Filled by position: whether the take goes into an existing file, whether segments are
        // numbered, and the encoders in use. Insert and seek-in-file both write into an existing
        // file, so either one sets the first member.
        facts.segmentNaming = {facts.insert || facts.seekInFile, capture->numbersSegments(), capture->enabledEncoders()};
        if (TessarayCaptureMgr* engine = capture->engine()) {
            facts.loaded = engine->isLoaded();
            // The wait between two segments counts as recording, so a deck asking at that moment
            // does not see the take as ended.
            facts.recording = engine->isRecording() || engine->isWaitingNextSegment();
            if (facts.loaded) {
                // The call fills two names; the second is needed just to make the call and is
                // dropped.
                std::string secondary;
                engine->getRecordFilenames(0, facts.fileName, secondary);
            }
            engine->getCurrentTimecode(facts.current);
            engine->getElapsedTimecode(facts.elapsed);
        }
        // Without an engine recording is still false here, so the list stays empty.
        if (facts.recording)
            facts.recordFileList = capture->recordFileListXml();
        if (TessarayInputSrc* input = m_channel.inputSource()) {
            facts.streaming = input->isStreaming();
            facts.genlocked = input->isGenlocked();
        }
        // Read whether or not insert mode is on, so the deck can report the arming before an edit
        // is set up.
        const InsertModeSettings& insert = *m_channel.insertModeSettings();
        facts.insertVideo = insert.videoActive();
        facts.insertTimecode = insert.insertTC();
        facts.trackArmDisabled = insert.remoteTrackArmDisabled();
        const std::vector<bool> armed = insert.audioTrackRouting();
        // Track n lands in bit n-1, and the bound keeps both the vector and the mask in range: a
        // routing of on, off, on gives 0x5, and a sixteen-track routing is cut after the twelfth.
        for (size_t track = 0; track < std::min<size_t>(armed.size(), kArmableTracks); ++track)
            facts.armedTracks |= armed[track] ? 1u << track : 0u;
        return facts;
    }

    void setPlaybackSpeed(float speed) override { withEngine([&](TessarayPlaybackMgr& e) { e.setPlaybackSpeed(speed); }); }
    void setPlayDirection(int direction) override
    {
        withEngine([&](TessarayPlaybackMgr& e) { e.setPlayDirection(direction); });
    }
    void play() override { withEngine([](TessarayPlaybackMgr& e) { e.play(); }); }
    void pause() override { withEngine([](TessarayPlaybackMgr& e) { e.pause(); }); }
    void jumpToTimecode(const TessarayTimecode& timecode, bool preroll) override
    {
        withEngine([&](TessarayPlaybackMgr& e) { e.jumpToTimecode(timecode, preroll); });
    }
    void jumpToFrameOffset(int frames, int direction) override
    {
        withEngine([&](TessarayPlaybackMgr& e) { e.jumpToFrameOffsetPlaylist(frames, direction); });
    }
    void setPlayMode(int mode) override { withEngine([&](TessarayPlaybackMgr& e) { e.setPlayMode(mode); }); }
    void unloadPlayback() override { withPlayback([](PlaybackManager& p) { p.unload(); }); }
    bool cuePlaylist(std::shared_ptr<TessarayPlaylist> playlist) override
    {
        PlaybackManager* playback = m_channel.playback();
        if (!playback)
            return false;
        // Off the playback page the view switches even when the player refuses the playlist, so
        // the result is saved before the switch and returned after it.
        if (page() != Page::Playback) {
            const bool cued = playback->cuePlaylist(std::move(playlist));
            m_channel.switchToPlaybackView();
            return cued;
        }
        // On the playback page a refusal leaves the screen as it is; the clip manager's page
        // closes just for a clip that was accepted.
        if (!playback->cuePlaylist(std::move(playlist)))
            return false;
        // The cued clip is about to play: a clip manager open over the playback keeps its
        // choices and closes.
        if (ChannelHost* host = qobject_cast<ChannelHost*>(m_channel.parent()))
            host->closeClipManagerPage();
        return true;
    }
    void switchToCuedPlaylist() override { withPlayback([](PlaybackManager& p) { p.switchToCuedPlaylist(); }); }
    void goToAdjacentClip(bool previous) override
    {
        // The action captures previous by reference, which is fine because the helper runs it
        // before returning.
        withPlayback([&](PlaybackManager& p) {
            if (previous)
                p.goToPreviousClipClicked(false);
            else
                p.goToNextClipClicked(false);
        });
    }

    void playButtonClicked() override { withPlayback([](PlaybackManager& p) { p.playButtonClicked(false, false); }); }
    void pauseButtonClicked() override { withPlayback([](PlaybackManager& p) { p.pauseButtonClicked(false); }); }
    void fastForwardButtonClicked() override
    {
        withPlayback([](PlaybackManager& p) { p.fastForwardButtonClicked(false); });
    }
    void rewindButtonClicked() override { withPlayback([](PlaybackManager& p) { p.rewindButtonClicked(false); }); }
    void jogShuttle(float speed, bool reverse) override
    {
        withPlayback([&](PlaybackManager& p) { p.jogShuttle(speed, reverse, false); });
    }
    void stepFrame(bool reverse) override
    {
        // Goes by a jump of one frame, unlike stepShownFrame, which uses the manager's own step
        // calls.
        withPlayback([&](PlaybackManager& p) { reverse ? p.jumpReverse(1, false) : p.jumpForward(1, false); });
    }
    void stepShownFrame(bool reverse) override
    {
        withPlayback([&](PlaybackManager& p) { reverse ? p.stepReverse(false, false) : p.stepForward(false, false); });
    }

    void startRecord() override { withCapture([](CaptureManager& c) { c.startRecord(false); }); }
    void startEditRecord(const TessarayTimecode& in, const TessarayTimecode& out) override
    {
        // The two timecodes travel as one segment, and the default timecode value passed beside it
        // stands for no preroll.
        withCapture([&](CaptureManager& c) {
            c.startRecord(TessarayEDLSegment(in.value(), out.value(), 0), TessarayTimecodeValue{});
        });
    }
    void stopRecord() override { withCapture([](CaptureManager& c) { c.stopRecord(false); }); }
    void pauseRecord() override { withCapture([](CaptureManager& c) { c.pauseRecord(false); }); }
    void resumeRecord() override { withCapture([](CaptureManager& c) { c.resumeRecord(false); }); }
    void setPlaybackPreview(bool playback) override
    {
        withCapture([&](CaptureManager& c) {
            c.setPreviewMode(playback ? ChannelCaptureSide::PBPreviewMode : ChannelCaptureSide::EEPreviewMode);
        });
    }
    bool saveFrame() override
    {
        // Checked here and not through withCapture, because the caller has to be told when there
        // is no record side.
        CaptureManager* capture = m_channel.captureManager();
        if (!capture)
            return false;
        capture->saveFrame();
        return true;
    }

    void setEditPoint(bool in, const TessarayTimecode& point) override
    {
        // The mode is asked anew for each point. Insert is tested first, so it wins if both modes
        // report on; with neither on, the point is dropped without a word.
        const CaptureFacts facts = capture();
        if (facts.insert) {
            InsertModeSettings& insert = *m_channel.insertModeSettings();
            in ? insert.setInVideoTimecode(point) : insert.setOutVideoTimecode(point);
        } else if (facts.seekInFile) {
            SeekModeSettings& seek = *m_channel.seekModeSettings();
            // Seek points are held as frame counts, not timecodes, so the point is converted; an
            // IRIG timecode is not converted and gives 0.
            const uint32_t frames = point.isIrig() ? 0 : point.toFrames();
            in ? seek.setInFrames(frames) : seek.setOutFrames(frames);
        }
    }
    void clearEditPoint(bool in) override
    {
        // Chooses the mode as setEditPoint does, so a clear reaches the settings a point set in
        // the same mode went to.
        const CaptureFacts facts = capture();
        if (facts.insert) {
            InsertModeSettings& insert = *m_channel.insertModeSettings();
            in ? insert.clearInVideo() : insert.clearOutVideo();
        } else if (facts.seekInFile) {
            SeekModeSettings& seek = *m_channel.seekModeSettings();
            in ? seek.clearIn() : seek.clearOut();
        }
    }
    // The first tracks of the insert's audio mapping take the armed bits; the others are disarmed.
    void setInsertArming(bool video, bool timecode, uint32_t tracks) override
    {
        InsertModeSettings& insert = *m_channel.insertModeSettings();
        insert.setVideoActive(video);
        insert.setInsertTC(timecode);
        insert.setAudioActive(tracks != 0);
        // Sized by the routing's channels and at most 12, so mask bits beyond the last flag are
        // ignored. With 4 channels, tracks 0x5 gives on, off, on, off.
        std::vector<bool> flags(std::min<size_t>(size_t(insert.routing()->channelCount()), kArmableTracks));
        for (size_t track = 0; track < flags.size(); ++track)
            flags[track] = (tracks >> track) & 1u;
        insert.setAudioTrackRouting(flags);
    }
    void setInsertPreroll(const TessarayTimecodeValue& preroll) override
    {
        m_channel.insertModeSettings()->setPreroll(preroll);
    }

    void switchToCaptureView() override { m_channel.switchToCaptureView(); }
    void switchToPlaybackView() override { m_channel.switchToPlaybackView(); }

    void setPlaylistClip(const TYDbTakeInfo& take, const std::string& fileName) override
    {
        // The take and its name go in as two lists of one element, matched by position.
        withPlayback([&](PlaybackManager& p) { p.setPlaylistTakes({take}, {fileName}); });
    }
    void loadPlaylistSelection() override { withPlayback([](PlaybackManager& p) { p.loadSelection(false); }); }
    void recordWithOverrides(const RecOverrides& overrides) override
    {
        // Goes straight to the engine, while the plain segmentBreak goes through the capture
        // manager, which can pass it on to ganged channels.
        withCaptureEngine([&](TessarayCaptureMgr& e) { e.recordWithOverrides(overrides); });
    }
    void segmentBreakWithOverrides(const RecOverrides& overrides) override
    {
        withCaptureEngine([&](TessarayCaptureMgr& e) { e.segmentBreakWithOverrides(overrides); });
    }
    void segmentBreak() override { withCapture([](CaptureManager& c) { c.segmentBreak(false); }); }
    bool clipStartTimecode(TessarayTimecode& start) const override
    {
        // On false, start keeps whatever value the caller gave it.
        TessarayPlaybackMgr* engine = playbackEngine();
        if (!engine)
            return false;
        start = engine->getClipStartTimecode();
        return true;
    }
    // The switch rebuilds the channel's deck control, the deck that asks for it included: it
    // runs once the deck's tick, which runs the command, has returned.
    void setProjectId(int64_t id) override
    {
        // The lambda copies the channel pointer and the id instead of capturing this, since this
        // object may be gone when it runs. With the channel as context object, Qt drops the call
        // if the channel is destroyed first.
        QMetaObject::invokeMethod(
            &m_channel, [channel = &m_channel, id] { channel->setProjectId(int(id)); }, Qt::QueuedConnection);
    }
    bool updateProject(const std::string& name, const std::string& json) override
    {
        // The cast gives null when the channel's parent is not a ChannelHost, and the && then
        // returns false without converting or applying the text.
        ChannelHost* host = qobject_cast<ChannelHost*>(m_channel.parent());
        return host && host->updateProjectFromJSONString(QString::fromStdString(name), QString::fromStdString(json));
    }
    bool restartProgram() override
    {
        ChannelHost* host = qobject_cast<ChannelHost*>(m_channel.parent());
        if (!host)
            return false;
        // True means that the host was asked to restart, not that the restart has finished.
        host->restart();
        return true;
    }
    bool saveLivePicture(QIODevice& device) override
    {
        CaptureManager* capture = m_channel.captureManager();
        // Either the capture manager or its output may be missing; both cases end as a null output
        // and return false.
        TessarayOutputMgr* output = capture ? capture->getOutputMgr() : nullptr;
        return output && output->saveThumbnail(&device);
    }

    bool hasRemoteDeck() const override
    {
        // A remote deck object alone is not enough: its capture remote must exist and have a
        // running master, or the answer is false.
        ChannelRemoteDeck* deck = m_channel.remoteDeck();
        CaptureRemote* control = deck ? deck->captureRemote() : nullptr;
        return control && control->hasDeckControlMaster();
    }
    TessarayTimecodeValue remotePoint(bool in) const override
    {
        ChannelRemoteDeck* deck = m_channel.remoteDeck();
        // Without a remote deck the default value is returned, the same type of answer as for a
        // point that is not held.
        return deck ? deck->heldEditPoint(in) : TessarayTimecodeValue{};
    }
    void presetRemotePoint(bool in, const TessarayTimecodeValue& point) override
    {
        withRemoteDeck([&](ChannelRemoteDeck& deck) { deck.presetEditPoint(in, point); });
    }
    void resetRemotePoint(bool in) override
    {
        withRemoteDeck([in](ChannelRemoteDeck& deck) { deck.resetEditPoint(in); });
    }
    void setRemoteAuto(bool on) override
    {
        withRemoteDeck([on](ChannelRemoteDeck& deck) { deck.setAutoOn(on); });
    }

private:
    // The five helpers of this kind run the action at once on the calling thread, or not at all,
    // and return nothing, so a dropped action is invisible to the caller.
    template <typename Action> void withRemoteDeck(Action action) const
    {
        if (ChannelRemoteDeck* deck = m_channel.remoteDeck())
            action(*deck);
    }
    const RemoteCtrlSettings& remote() const { return *m_channel.channelSettings()->remoteCtrl(); }
    TessarayPlaybackMgr* playbackEngine() const
    {
        // The manager hands out its engine by reference, so the manager is the one thing that can
        // be missing.
        PlaybackManager* playback = m_channel.playback();
        return playback ? &playback->engine() : nullptr;
    }
    template <typename Action> void withEngine(Action action) const
    {
        if (TessarayPlaybackMgr* engine = playbackEngine())
            action(*engine);
    }
    template <typename Action> void withPlayback(Action action) const
    {
        if (PlaybackManager* playback = m_channel.playback())
            action(*playback);
    }
    // Two checks in one: a capture manager can exist without an engine, and the action then is
    // dropped as well.
    template <typename Action> void withCaptureEngine(Action action) const
    {
        CaptureManager* capture = m_channel.captureManager();
        if (TessarayCaptureMgr* engine = capture ? capture->engine() : nullptr)
            action(*engine);
    }
    template <typename Action> void withCapture(Action action) const
    {
        if (CaptureManager* capture = m_channel.captureManager())
            action(*capture);
    }

    // Not owned: the channel must outlive this object.
    ChannelUIManager& m_channel;
};

} // namespace

// The caller owns the returned face, but not the channel beneath it.
std::unique_ptr<DeckChannel> makeDeckChannel(ChannelUIManager& channel)
{
    return std::make_unique<DeckChannelImpl>(channel);
}
