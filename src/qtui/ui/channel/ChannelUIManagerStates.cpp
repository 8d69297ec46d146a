// The channel's view states and what each change loads and unloads. The record side and the
// playback side share the card output: leaving the record page unloads the capture side (except
// for a remote-deck view, which keeps it running), entering the play page loads the chosen
// clips, and the remote recorder switch hands the output from one side to the other.

#include "qtui/ui/playback/ChannelPlaybackSide.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/channel/ChannelRemoteDeck.h"
#include "qtui/ui/playback/PlaybackGangMember.h"
#include "qtui/ui/channel/ClipManagerView.h"
#include "qtui/ui/record/ChannelCaptureSide.h"
#include "base/TessarayDbg.h"
#include "settings/EncodeSettings.h"

#include <chrono>
#include <thread>
#include <tuple>

namespace {

// How often the end of the program looks whether a stopped take has closed its files, and how
// long it waits on one that nothing moves.
constexpr auto kStopPoll = std::chrono::milliseconds(10);
constexpr auto kStopStall = std::chrono::seconds(10);

// Waits while the stopped take closes, for as long as something moves: its frames drain to the
// files or its state changes. The engine applies a stop on the input's next frame, so a take
// whose input has stopped delivering never closes; it is given up, logged, once nothing has
// moved for a while, and left as it is.
void waitForTheTakeToClose(const ChannelCaptureSide& capture)
{
    const auto state = [&capture] {
        return std::tuple(capture.isRecording(), capture.isRecPaused(), capture.memoryBacklog());
    };
    auto last = state();
    auto moved = std::chrono::steady_clock::now();
    while (std::get<0>(last) || std::get<1>(last)) {
        std::this_thread::sleep_for(kStopPoll);
        const auto now = state();
        if (now != last) {
            last = now;
            moved = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - moved > kStopStall) {
            TSY_LOG("ChannelUIManager::stop: the take did not close, nothing moved for %lld s; it is left as it is",
                    static_cast<long long>(kStopStall.count()));
            return;
        }
    }
}

} // namespace

bool ChannelUIManager::isRemoteView(State state)
{
    return state == RemotePrerollSelectState || state == RemoteGoToTimecodeState || state == RemoteInOutTimecodeState;
}

bool ChannelUIManager::playlistLoaded() const { return m_playback && m_playback->isPlaylistLoaded(); }

bool ChannelUIManager::clipManagerOnTop() const { return m_clipManagerView && m_clipManagerView->isClipManagerOnTop(); }

void ChannelUIManager::loadCapture()
{
    if (m_capture->isLoaded()) {
        m_capture->openOutput();
        return;
    }
    m_capture->load({}, {});
    // The engine has just read the settings as they are now: a reload that a change asked for
    // before (connecting the project at start asks for one) would load the same again, which
    // costs every encoder's set-up and the input's restart.
    if (m_capture->isLoaded())
        m_inputUpdate->stop();
}

void ChannelUIManager::leaveCapture(State target)
{
    m_previousState = CaptureState;
    if (isRemoteView(target))
        return;
    if (insertMode() && playlistLoaded())
        m_playback->unload();
    if (m_capture)
        m_capture->unload();
}

void ChannelUIManager::leavePlayback(State target)
{
    m_previousState = PlaybackState;
    if ((target == CaptureState || target == InvalidState) && playlistLoaded()) {
        setShowRemoteRecorder(false);
        m_playback->unload();
    }
    if (target == InvalidState && m_capture)
        m_capture->unload();
}

void ChannelUIManager::enterCapture(State from)
{
    if (isRemoteView(from) || !m_capture)
        return;
    loadCapture();
}

void ChannelUIManager::enterPlayback(State from)
{
    if ((from != InvalidState && from != CaptureState) || clipManagerOnTop())
        return;
    if (m_capture)
        m_capture->unload();
    if (m_playback)
        m_playback->loadSelection(false);
}

void ChannelUIManager::storeState(State state)
{
    m_state = state;
    emit stateChanged();
}

void ChannelUIManager::setState(State target)
{
    if (target == m_state)
        return;
    const bool nothingToPlay = !m_playback || (!m_playback->hasContent() && !m_playback->isPlaylistCued());
    if (m_state == CaptureState && target == PlaybackState && nothingToPlay && m_capture) {
        if (m_clipManagerView)
            m_clipManagerView->switchToClipManagerViewByChannel(m_number);
        return;
    }
    const State from = m_state;
    if (from == CaptureState)
        leaveCapture(target);
    else if (from == PlaybackState)
        leavePlayback(target);
    if (target == CaptureState)
        enterCapture(from);
    else if (target == PlaybackState)
        enterPlayback(from);
    storeState(target);
}

void ChannelUIManager::start()
{
    if (m_capture) {
        if (m_state == CaptureState)
            return;
        if (m_state == PlaybackState)
            leavePlayback(CaptureState);
        enterCapture(m_state);
        storeState(CaptureState);
    } else if (m_outputStreamer) {
        if (m_state == PlaybackState)
            return;
        enterPlayback(m_state);
        storeState(PlaybackState);
    }
}

void ChannelUIManager::stop()
{
    if (m_state == InvalidState)
        return;
    // A take still running as the program ends is stopped as its stop button stops it, and its
    // files are closed before the engine is unloaded: an engine that is recording refuses to
    // unload, and the take would be left as a crash leaves it.
    if (m_capture && (m_capture->isRecording() || m_capture->isRecPaused())) {
        m_capture->stopRecord(true);
        waitForTheTakeToClose(*m_capture);
    }
    if (m_state == CaptureState)
        leaveCapture(InvalidState);
    else if (m_state == PlaybackState)
        leavePlayback(InvalidState);
    storeState(InvalidState);
}

void ChannelUIManager::switchToCaptureView()
{
    if (!m_capture)
        return;
    if (m_state != CaptureState)
        setState(CaptureState);
    m_capture->setPreviewMode(ChannelCaptureSide::EEPreviewMode);
}

void ChannelUIManager::switchToPlaybackView()
{
    if (m_state != PlaybackState)
        setState(PlaybackState);
}

void ChannelUIManager::switchToPlaybackViewAndPlay()
{
    if (!m_outputStreamer)
        return;
    switchToPlaybackView();
    if (m_state == PlaybackState && m_playback)
        m_playback->playButtonClicked(false, false);
}

void ChannelUIManager::switchToRemoteView(State view)
{
    if (m_state == view)
        return;
    if (m_state == CaptureState || m_state == PlaybackState)
        m_previousState = m_state;
    storeState(view);
}

void ChannelUIManager::switchToRemotePrerollSelectView() { switchToRemoteView(RemotePrerollSelectState); }

void ChannelUIManager::switchToRemoteGoToTimecodeView() { switchToRemoteView(RemoteGoToTimecodeState); }

void ChannelUIManager::switchToRemoteInOutTimecodeView() { switchToRemoteView(RemoteInOutTimecodeState); }

void ChannelUIManager::switchToAudioPopupView()
{
    if (m_state == AudioPopupState)
        return;
    if (m_state == CaptureState)
        leaveCapture(AudioPopupState);
    else if (m_state == PlaybackState)
        m_previousState = PlaybackState;
    storeState(AudioPopupState);
}

void ChannelUIManager::switchBack() { setState(m_previousState); }

void ChannelUIManager::setCurrent(bool current)
{
    m_current = current;
    if (m_capture) {
        if (current)
            m_capture->enableAudioPlaythrough();
        else
            m_capture->disableAudioPlaythrough();
    }
    if (m_outputStreamer && m_playback) {
        if (current)
            m_playback->enableAudioPlaythrough();
        else
            m_playback->disableAudioPlaythrough();
    }
}

void ChannelUIManager::setShowRemoteRecorder(bool show)
{
    if (show == m_showRemoteRecorder)
        return;
    m_showRemoteRecorder = show;
    if (m_state == PlaybackState) {
        if (show && m_capture) {
            if (m_playback)
                m_playback->restartPositionTimer();
            if (!m_capture->isLoaded())
                m_capture->load({}, {});
            m_capture->openOutput();
        } else if (!show) {
            if (m_capture)
                m_capture->closeOutput();
            if (playlistLoaded())
                m_playback->startOutputs();
            else if (m_playback)
                m_playback->loadSelection(true);
        }
    }
    emit showRemoteRecorderChanged();
}

void ChannelUIManager::restartAfterRouting()
{
    if (m_state == PlaybackState && m_outputStreamer && m_playback)
        m_playback->startOutputs();
    else if (m_state == CaptureState && m_capture)
        m_capture->load({}, {});
}

void ChannelUIManager::onStandbyChanged(bool on)
{
    if (m_capture)
        m_capture->setPreviewMode(on ? ChannelCaptureSide::PBPreviewMode : ChannelCaptureSide::EEPreviewMode);
}

void ChannelUIManager::reloadCaptureManager()
{
    if (!m_capture)
        return;
    m_capture->unload();
    m_capture->load({}, {});
}

void ChannelUIManager::onDeleteFinished()
{
    if (m_capture)
        m_capture->load({}, {});
}

void ChannelUIManager::forceInputRun(size_t index)
{
    if (index == m_number && m_capture)
        m_capture->load({}, {});
}

void ChannelUIManager::updateInput() { m_inputUpdate->start(); }

void ChannelUIManager::updateInsertSettings()
{
    if (m_capture && !m_capture->isRecording() && !m_capture->isRecPaused())
        m_capture->updateInsertSettings();
}

void ChannelUIManager::onRecordModeChanged()
{
    if (m_playback)
        m_playback->clearContent();
    if (!m_capture)
        return;
    if (insertMode() && m_projectSettings->numEncoders() >= 2)
        m_projectSettings->encode(1)->setEnabled(false);
    if (!m_capture->isSeekInFileMode())
        m_capture->setPreviewMode(ChannelCaptureSide::EEPreviewMode);
    if (m_state != CaptureState)
        setState(CaptureState);
}

void ChannelUIManager::onRemoteInPointReached()
{
    if (m_state != PlaybackState)
        return;
    setShowRemoteRecorder(false);
    if (m_playback)
        m_playback->playButtonClicked(false, false);
}

void ChannelUIManager::onRemoteAutoEditStarted()
{
    if (m_state != PlaybackState || !m_playbackGangMember)
        return;
    if (isPlaying())
        m_playbackGangMember->pauseButtonClicked(false);
    m_playbackGangMember->goToInPoint(false);
}

void ChannelUIManager::onRemoteOutPointReached()
{
    if (m_state != PlaybackState)
        return;
    if (m_playbackGangMember) {
        m_playbackGangMember->pauseButtonClicked(false);
        m_playbackGangMember->goToOutPoint(false);
    }
    setShowRemoteRecorder(true);
}

void ChannelUIManager::setRemoteDeck(ChannelRemoteDeck* remote)
{
    if (remote == m_remoteDeck)
        return;
    m_remoteDeck = remote;
    emit remoteChanged();
}

QObject* ChannelUIManager::remote() const { return m_remoteDeck ? m_remoteDeck->remoteObject() : nullptr; }
