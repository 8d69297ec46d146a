// The playback manager's state machine, loading and unloading, the cued playlist, the transport
// commands and the output's opening and closing.

#include "playback/TessarayPlaybackMgr.h"

#include "base/TessarayDbg.h"
#include "base/TessarayMessage.h"
#include "buffers/TessarayCachedAllocator.h"
#include "buffers/TessarayMediaAllocator.h"
#include "playback/PlaybackCodes.h"
#include "utils/FrameGeometry.h"
#include "utils/MediaCodeTexts.h"
#include "utils/PrefsFlags.h"

#include <QTimerEvent>

namespace {

using Locked = std::lock_guard<TessarayCritSec>;

// Decoded pictures up to 4096 x 2160 at three bytes a pixel, each its own locked block; audio
// buffers for reversed sound in an arena of five blocks.
constexpr size_t kPictureBlockBytes = 26542080;
// Freed pictures kept for the next frames: mapping, locking and unmapping a block for every
// frame would stall every decoder thread of the channel.
constexpr uint64_t kCachedPictures = 16;
// The arena built from these constants takes 5 x 256256 = 1281280 bytes.
constexpr size_t kAudioBlockBytes = 256256;
constexpr size_t kBlockAlignment = 4096;
// The picture allocator passes 0 in this place, so each picture gets a block of its own; audio
// shares this many blocks.
constexpr size_t kAudioBlockCount = 5;
// Upper end of the range setPlaybackSpeed accepts; the lower end is 0, since reverse play is a
// matter of direction and not of a negative speed.
constexpr float kMaxSpeed = 50.0f;
// Ticks held after a play request before the play queue is looked at.
constexpr int32_t kPlayStartDelay = 10;
// Copied into m_frameJumpWait by each successful load; armFrameJump then starts the countdown of a
// jump from it.
constexpr int32_t kFirstFrameJumpWait = 2;
// Milliseconds an unload waits for a tick before it checks the clips itself.
constexpr uint32_t kUnloadTickWaitMs = 200;

} // namespace

const char* TessarayPlaybackMgr::stateName(int32_t state)
{
    switch (state) {
    case StateUnloaded:
        return "UNLOADED";
    case StatePreroll:
        return "PREROLL";
    case StatePlayReqPending:
        return "PLAY_REQ_PENDING";
    case StatePlaying:
        return "PLAYING";
    case StatePaused:
        return "PAUSED";
    case StateUnloadReqPending:
        return "UNLOAD_REQ_PENDING";
    default:
        // Covers StateInvalid, the value before the constructor sets the first state, so with the
        // play log on the first transition reads [INVALID] ---> [UNLOADED].
        return "INVALID";
    }
}

// Any type other than the timecode jump, including the -1 a fresh AsyncEvent starts with, gives
// INVALID.
const char* TessarayPlaybackMgr::asyncEventName(int32_t type)
{
    return type == AsyncEvent::kJumpToTimecode ? "JUMP_TO_TC" : "INVALID";
}

TessarayPlaybackMgr::TessarayPlaybackMgr(uint64_t channel, QObject* parent, TSYThreadPool& pool)
    : QObject(parent)
    , m_channel(channel)
    , m_pool(pool)
    , m_frameAllocator(makeCachedAllocator(std::make_shared<TessarayMediaAllocator>(kPictureBlockBytes, kBlockAlignment, 0),
                                           kCachedPictures, "PlaybackMgr[" + std::to_string(channel) + "]"))
    , m_audioAllocator(std::make_shared<TessarayMediaAllocator>(kAudioBlockBytes, kBlockAlignment, kAudioBlockCount))
{
    // Done before the signals are connected, so the parent does not hear this first change from
    // StateInvalid to UNLOADED.
    setStateLocked(StateUnloaded);
    connectPlaybackSignals(this, parent);
}

TessarayPlaybackMgr::~TessarayPlaybackMgr()
{
    // Jobs on the pool reach the manager through a bare pointer (frameSyncJob takes a void*), so
    // the members have to stay alive until the last pending tick has counted itself out.
    std::unique_lock hold(m_tickLock);
    m_tickDone.wait(hold, [this] { return m_pendingTicks == 0; });
}

// The caller holds the playlist lock. The tests build on each other: a null or empty playlist is
// not asked for its clip, and a null clip is not asked for its frames. A clip of zero frames
// counts as nothing playable.
bool TessarayPlaybackMgr::guardHeld() const
{
    if (!m_playlist || m_playlist->isEmpty())
        return false;
    const TClip current = m_playlist->getCurrentClip();
    return current && current->getFrameCount() != 0;
}

// On true the playlist lock is still held and the caller must take it over with std::adopt_lock;
// forgetting that would leave it locked and stop the ticks. On false it has been released already,
// so the caller just returns.
bool TessarayPlaybackMgr::guardLocked()
{
    m_playlistLock.lock();
    if (guardHeld())
        return true;
    m_playlistLock.unlock();
    return false;
}

// The caller holds the playlist lock (and, for a command, the state lock before it).
void TessarayPlaybackMgr::setState(int32_t state)
{
    const int32_t old = m_state.load();
    // Setting the current state again sends no signals and, for a repeated play request, does not
    // restart the stopwatch or the start delay.
    if (state == old)
        return;
    if (isPlayLogEnabled())
        TSY_LOG("PlaybackMgr[%d]: [%s] ---> [%s]", int(m_channel), stateName(old), stateName(state));
    if (state == StatePlayReqPending || state == StatePaused)
        cancelTimecodeJump();
    // The values a state depends on are set before m_state is stored, because several readers look
    // at the atomic state without a lock.
    if (state == StatePlayReqPending) {
        m_playStopwatch = tsyPerformanceCounter();
        m_playJustStarted = true;
        m_playStartDelay = kPlayStartDelay;
    } else if (state == StatePaused) {
        // Each pause starts on the first field. As the phase is set before the state, a step that
        // sees PAUSED finds it already reset.
        m_fieldPhase = 1;
    }
    m_state = state;
    if (state == StatePreroll) {
        emit clipDurationChanged();
        emit clipStartTimecodeChanged();
        emit clipEndTimecodeChanged();
    }
    // Signals follow the store, so a directly connected receiver that asks for the state gets the
    // new one. It runs with the caller's locks still held, so it must not wait for another thread
    // that needs them.
    emit playStateChanged();
    emit fastForwardChanged();
    emit rewindChanged();
}

void TessarayPlaybackMgr::setStateLocked(int32_t state)
{
    // State lock first, playlist lock second. Callers such as loadPlaylist and unload hold the
    // state lock already when they come here, so both locks must remain re-entrant for the same
    // thread.
    Locked commands(m_stateLock);
    Locked playlist(m_playlistLock);
    setState(state);
}

bool TessarayPlaybackMgr::loadPlaylist(const LoadRequest& request)
{
    if (isPlayLogEnabled())
        TSY_LOG("PlaybackMgr[%d]: %s", int(m_channel), "TessarayPlaybackMgr::loadPlaylist");
    // Held across the check, the load and the change to PREROLL, so that no play, pause, unload or
    // second load from another thread can come between them.
    Locked commands(m_stateLock);
    if (m_state.load() != StateUnloaded) {
        TSY_LOG("PlaybackMgr[%d]: load playlist called in %s state", int(m_channel), stateName(m_state.load()));
        return false;
    }
    if (loadPlaylistInternal(request) < 0) {
        TSY_LOG("PlaybackMgr[%d]: load playlist failed", int(m_channel));
        return false;
    }
    setStateLocked(StatePreroll);
    return true;
}

// Expects the previous playlist to be unloaded and the state lock to be held. The request is
// checked before any member changes; from then on each failure detaches the playlist again. The
// state is left as it is.
TessarayResult TessarayPlaybackMgr::loadPlaylistInternal(const LoadRequest& request)
{
    if (!request.playlist) {
        TSY_LOG("PlaybackMgr[%d]: playlist is NULL!", int(m_channel));
        return TSY_E_FAIL;
    }
    if (request.playlist->isEmpty()) {
        TSY_LOG("PlaybackMgr[%d]: playlist is empty, load failed!", int(m_channel));
        return TSY_E_FAIL;
    }
    if (!request.outputMgr) {
        TSY_LOG("PlaybackMgr[%d]: output mgr is NULL!", int(m_channel));
        return TSY_E_FAIL;
    }
    {
        // These are stored before the output is opened: openOutput takes the output manager from
        // m_outputMgr, and getOutputSettings reads the two parameters. Overlay texts of the
        // previous load are dropped here.
        Locked playlist(m_playlistLock);
        m_outputMgr = request.outputMgr;
        m_outputParam1 = request.outputParam1;
        m_outputParam2 = request.outputParam2;
        m_audioRouting = request.audioRouting;
        m_loadMode = request.loadMode;
        m_overlayTexts.clear();
    }
    attachPlaylist(request.playlist, request.startIndex, request.loadMode);
    // Has to follow attachPlaylist, since the settings are read from the attached playlist.
    const TessarayOutputStreamerSettings settings = getOutputSettings();
    // Asked before opening so that the operator gets the reason through loadRefused; an open that
    // fails later is only logged.
    if (const std::string why = request.outputMgr->refusal(settings); !why.empty()) {
        refuseLoad(settings, why);
        detachPlaylist();
        return TSY_E_PLAYBACK_OUTPUT;
    }
    if (!openOutput(settings)) {
        detachPlaylist();
        return TSY_E_PLAYBACK_OUTPUT;
    }
    {
        Locked playlist(m_playlistLock);
        m_frameJumpWait = kFirstFrameJumpWait;
    }
    // Sent after the playlist lock is released but before the state changes, so a receiver that
    // asks for the state during these signals still sees UNLOADED.
    emit resolutionChanged();
    emit pixelFormatChanged();
    emit frameRateChanged();
    emit videoCodecChanged();
    emit qualityChanged();
    emit numAudioChannelsChanged();
    emit wrappingFormatChanged();
    emit playlistInPointEnabledChanged();
    emit playlistOutPointEnabledChanged();
    emit playlistStartPositionChanged(true);
    emit playlistEndPositionChanged(true);
    emit fileFinished();
    return TSY_OK;
}

void TessarayPlaybackMgr::refuseLoad(const TessarayOutputStreamerSettings& settings, const std::string& why)
{
    // Read through the attached playlist, so this must run before detachPlaylist; afterwards the
    // name would come back empty.
    const std::string name = readClip(std::string(), [](TessarayPlaybackClip& clip) { return clip.getName(); });
    const std::string text = "Clip '" + name + "' (" + resolutionToString(settings.resolution) + " " +
                             frameRateToString(settings.frameRate) + " " + pixelFormatToString(settings.pixelFormat) +
                             ") is not loaded: " + why;
    TSY_LOG("PlaybackMgr[%d]: %s", int(m_channel), text.c_str());
    emit loadRefused(QString::fromStdString(text));
}

// The playlist must not be null. The previous one must have gone through detachPlaylist, because
// the assignment below drops it without calling deinitPlayback.
void TessarayPlaybackMgr::attachPlaylist(TPlaylist playlist, uint64_t startIndex, int32_t loadMode)
{
    Locked held(m_playlistLock);
    m_playlist = std::move(playlist);
    m_playlist->initPlayback(m_frameAllocator, startIndex, true, loadMode == 1, m_lastDirection, m_lastSpeed);
    m_playlistAttached = true;
    // Notes of frames sent from an earlier playlist would otherwise still answer the queries for
    // position and timecode.
    forgetAired();
}

// Also serves to undo a failed load. With nothing attached it still clears the flag and flushes
// the allocator. The playlist is deinitialised before the reference goes, since others may still
// hold it.
void TessarayPlaybackMgr::detachPlaylist()
{
    Locked held(m_playlistLock);
    if (m_playlist)
        m_playlist->deinitPlayback();
    m_playlist.reset();
    m_playlistAttached = false;
    m_frameAllocator->flush();
}

TessarayOutputStreamerSettings TessarayPlaybackMgr::getOutputSettings()
{
    TessarayOutputStreamerSettings settings;
    // With nothing playable the settings keep their default values; the caller gets no error from
    // here.
    if (!guardLocked())
        return settings;
    Locked held(m_playlistLock, std::adopt_lock);
    const TessarayPlaylist& playlist = *m_playlist;
    settings.resolution = playlist.resolution;
    // Codes outside 0 to 16 are not looked up, and width, height and the interlaced flag then keep
    // their defaults.
    if (playlist.resolution >= 0 && playlist.resolution <= 16)
        getFrameGeometry(settings.width, settings.height, settings.interlaced, playlist.resolution);
    settings.frameRate = playlist.frame_rate;
    settings.pixelFormat = playlist.pixel_format;
    // Needs the width, so it has to stay below the geometry lookup.
    settings.rowBytes = getPitch(playlist.pixel_format, settings.width);
    settings.audioChannels = playlist.getMaxAudioChannels();
    settings.stereo3D = playlist.getCurrentClip()->isStereo3D();
    settings.usePsF = playlist.use_psf;
    settings.ancillaryOutput = 1;
    settings.upconvertMode = m_channelOutputOption;
    settings.option1 = m_outputParam1;
    settings.option2 = m_outputParam2;
    return settings;
}

// On success the output holds this manager as its callback and starts to clock it. The manager,
// handle and open flag are plain atomics, so no playlist lock is needed here.
bool TessarayPlaybackMgr::openOutput(const TessarayOutputStreamerSettings& settings)
{
    // A second open would overwrite m_outputHandle, and the first player could then no longer be
    // closed.
    if (m_outputOpen) {
        TSY_LOG("PlaybackMgr[%d]: Output mgr already open!", int(m_channel));
        return false;
    }
    TessarayOutputMgr* output = m_outputMgr;
    if (!output) {
        TSY_LOG("PlaybackMgr[%d]: Failed to open output", int(m_channel));
        return false;
    }
    TSY_LOG("PlaybackMgr[%d]: Opening output with settings %s %s %s...", int(m_channel),
            resolutionToString(settings.resolution).c_str(), frameRateToString(settings.frameRate).c_str(),
            pixelFormatToString(settings.pixelFormat).c_str());
    // Playback shows the timecode, the remaining time, the file name and the user text.
    const TessarayOverlaySwitches switches{.timecode = true, .remTimecode = true, .fileName = true, .userText = true};
    TessarayPlayerHandle handle = 0;
    if (output->open(settings, switches, this, handle, false) >= 0) {
        m_outputHandle = handle;
        // The two switches live in the manager, so changes made while no output was open reach the
        // new player here.
        output->setCharacterOverlayEnabled(handle, m_characterOverlayEnabled);
        output->setAudioMonitorEnabled(handle, m_audioMonitorEnabled);
        m_outputOpen = true;
        return true;
    }
    TSY_LOG("PlaybackMgr[%d]: Failed to open output", int(m_channel));
    // After a failed open the pointer is dropped, so closeOutput finds nothing to close.
    m_outputMgr = nullptr;
    m_outputOpen = false;
    return false;
}

// m_outputMgr is kept on purpose of use: startOutputs opens the same output again through it. With
// no output manager the call does nothing.
void TessarayPlaybackMgr::closeOutput()
{
    TessarayOutputMgr* output = m_outputMgr;
    if (!output)
        return;
    if (output->isOpen())
        output->close(m_outputHandle, true);
    m_outputHandle = 0;
    m_outputOpen = false;
    // Frames still on their way will not be reported as aired after the close, so the queries go
    // back to the playlist's own position.
    forgetAired();
}

// Must run on the manager's own thread, as stopOutputs must, because Qt starts and kills an
// object's timers only there. The position timer ends once the output has been opened to clock the
// manager instead.
void TessarayPlaybackMgr::startOutputs()
{
    openOutput(getOutputSettings());
    recueCurrentClip();
    TSY_LOG("PlaybackMgr[%d]: Started outputs", int(m_channel));
    if (m_positionTimerId != 0) {
        killTimer(m_positionTimerId);
        m_positionTimerId = 0;
    }
}

void TessarayPlaybackMgr::stopOutputs()
{
    closeOutput();
    // A second stop replaces the running timer; without this the old one would go on firing under
    // an id nobody remembers.
    if (m_positionTimerId != 0)
        killTimer(m_positionTimerId);
    // The division is in whole milliseconds: a rate of 25 gives 40 ms, a rate of 30 gives 33 ms.
    // Qt's default coarse timer may be off by about five percent, too much for a frame clock.
    m_positionTimerId = startTimer(1000 / getTimecodeRate(), Qt::PreciseTimer);
}

void TessarayPlaybackMgr::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_positionTimerId)
        frameSync();
    else
        QObject::timerEvent(event);
}

void TessarayPlaybackMgr::recueCurrentClip()
{
    if (!guardLocked())
        return;
    Locked held(m_playlistLock, std::adopt_lock);
    m_playlist->recueCurrentClip();
}

void TessarayPlaybackMgr::setUsePsf(bool on)
{
    if (!guardLocked())
        return;
    Locked held(m_playlistLock, std::adopt_lock);
    // Leaves early when nothing changes, because applying the switch interrupts the output.
    if (m_playlist->use_psf == on)
        return;
    // Written before the output is reopened, since getOutputSettings takes the scan from the
    // playlist. The playlist lock is held throughout and taken again inside startOutputs.
    m_playlist->use_psf = on;
    emit usePsfChanged();
    // The output is opened again with the new scan.
    stopOutputs();
    startOutputs();
}

bool TessarayPlaybackMgr::getUsePsf()
{
    if (!guardLocked())
        return false;
    Locked held(m_playlistLock, std::adopt_lock);
    return m_playlist->use_psf;
}

// Holds the state lock to the end, so other commands that change state wait for it. With an output
// open, the clips are given time to become idle before the playlist is detached; without one, that
// wait is skipped.
void TessarayPlaybackMgr::unload()
{
    // A second unload while the first waits leaves at once instead of queueing behind it.
    if (m_state.load() == StateUnloadReqPending) {
        TSY_LOG("PlaybackMgr[%d]: Unload request while already unloading", int(m_channel));
        return;
    }
    Locked commands(m_stateLock);
    switch (m_state.load()) {
    case StateUnloaded:
        return;
    case StateUnloadReqPending:
        TSY_LOG("PlaybackMgr[%d]: Unload request while already unloading", int(m_channel));
        return;
    default:
        break;
    }
    TSY_LOG("PlaybackMgr[%d]: Unload started....", int(m_channel));
    // Remembered now because the decision is needed twice, for the wait and for the close after
    // the playlist is gone.
    const bool outputOpen = m_outputHandle != 0;
    if (outputOpen) {
        // The state must change before the wait begins: the ticks that clear an unload recognise
        // it by this state.
        setStateLocked(StateUnloadReqPending);
        waitForUnload();
    }
    detachPlaylist();
    if (outputOpen)
        closeOutput();
    setStateLocked(StateUnloaded);
    TSY_LOG("PlaybackMgr[%d]: Unload done!", int(m_channel));
}

// Sleeps on the unload event in slices of 200 ms. After each slice without a signal it takes the
// playlist lock, looks for itself and lets go again, so that a late tick can still get the lock.
// Clips that stay busy keep it waiting.
void TessarayPlaybackMgr::waitForUnload()
{
    bool checked = false;
    while (m_unloadEvent.wait(kUnloadTickWaitMs) != TSY_OK) {
        // Without a playlist that plays, no tick would ever clear the unload; without a clock,
        // none comes. Either way the clips are asked here whether they are idle.
        Locked held(m_playlistLock);
        if (!checked)
            TSY_LOG("PlaybackMgr[%d]: Unload has seen no frame tick, checking the clips itself", int(m_channel));
        // Keeps the message to one per unload, however many slices pass.
        checked = true;
        if (m_state.load() != StateUnloadReqPending || !guardHeld() || m_playlist->resetWhenIdle())
            return;
    }
}

// More than a query: it calls resetWhenIdle on the attached playlist, just as waitForUnload does.
// With no playlist the unload counts as complete.
bool TessarayPlaybackMgr::isUnloadComplete()
{
    Locked held(m_playlistLock);
    return !m_playlist || m_playlist->resetWhenIdle();
}

// A null playlist just clears the cue. The cued playlist draws its pictures from the same
// allocator as the loaded one, and starts at clip 0, forwards, at normal speed.
bool TessarayPlaybackMgr::cuePlaylist(TPlaylist playlist)
{
    Locked held(m_playlistLock);
    // Comes before initPlayback so that cueing the same playlist twice ends with it initialised;
    // in the other order the release would deinitialise it again.
    releaseCuedPlaylist();
    m_cuedPlaylist = std::move(playlist);
    if (m_cuedPlaylist)
        m_cuedPlaylist->initPlayback(m_frameAllocator, 0, false, false, 1, 1.0f);
    m_hasCuedPlaylist = m_cuedPlaylist != nullptr;
    return true;
}

// The caller holds the playlist lock.
void TessarayPlaybackMgr::releaseCuedPlaylist()
{
    if (!m_cuedPlaylist)
        return;
    m_cuedPlaylist->deinitPlayback();
    m_cuedPlaylist.reset();
    m_hasCuedPlaylist = false;
}

bool TessarayPlaybackMgr::hasCuedPlaylist() const
{
    // An atomic copy of whether the pointer is set, so that asking does not wait for a running
    // tick.
    return m_hasCuedPlaylist;
}

bool TessarayPlaybackMgr::editPlaylist(const TessarayPlaylist* playlist, const std::function<void()>& edit)
{
    Locked held(m_playlistLock);
    // The null test matters: with nothing loaded or cued, a null argument would equal the empty
    // pointers and the edit would run.
    if (!playlist || (playlist != m_playlist.get() && playlist != m_cuedPlaylist.get()))
        return false;
    // Ticks wait for the playlist lock while this runs, so a long edit delays the frames.
    edit();
    return true;
}

void TessarayPlaybackMgr::switchToCuedPlaylist()
{
    LoadRequest request;
    {
        Locked held(m_playlistLock);
        if (!m_cuedPlaylist)
            return;
        // The request keeps its own reference, and the other values are copied under the lock, so
        // they outlast the unload of the playing playlist.
        request.playlist = m_cuedPlaylist;
        request.loadMode = m_loadMode;
        request.outputParam1 = m_outputParam1;
        request.outputParam2 = m_outputParam2;
        request.audioRouting = m_audioRouting;
    }
    request.outputMgr = m_outputMgr;
    // The playlist lock was released above, which keeps the order of state lock before playlist
    // lock. unload takes the state lock again on this thread.
    Locked commands(m_stateLock);
    unload();
    if (loadPlaylistInternal(request) < 0) {
        Locked held(m_playlistLock);
        TSY_LOG("PlaybackMgr[%d]: could not load cued playlist %s", int(m_channel),
                request.playlist->hasCurrentClip() ? request.playlist->getCurrentClipName().c_str() : "");
        return;
    }
    std::string first;
    {
        Locked held(m_playlistLock);
        // Only the reference is dropped. releaseCuedPlaylist would also call deinitPlayback, and
        // this playlist is now the loaded one.
        m_cuedPlaylist.reset();
        m_hasCuedPlaylist = false;
        first = m_playlist->hasCurrentClip() ? m_playlist->getCurrentClipName() : "";
    }
    emit fileFinished();
    TSY_LOG("PlaybackMgr[%d]: Switched to cued playlist with first clip %s successfully", int(m_channel),
            first.c_str());
}

// Acts in PAUSED; in any other state, PREROLL included, the request is ignored and not remembered.
// It sets PLAY_REQ_PENDING, and the ticks carry the start on from there.
int TessarayPlaybackMgr::play()
{
    if (isPlayLogEnabled())
        TSY_LOG("PlaybackMgr[%d]: %s", int(m_channel), "TessarayPlaybackMgr::play");
    Locked commands(m_stateLock);
    if (m_state.load() == StatePaused)
        setStateLocked(StatePlayReqPending);
    return 0;
}

bool TessarayPlaybackMgr::pause()
{
    if (isPlayLogEnabled())
        TSY_LOG("PlaybackMgr[%d]: %s", int(m_channel), "TessarayPlaybackMgr::pause");
    Locked commands(m_stateLock);
    // isPlaying includes a play request that is still pending, so a pause also calls off a start
    // that has not happened yet.
    if (isPlaying())
        setStateLocked(StatePaused);
    return false;
}

bool TessarayPlaybackMgr::isPlaying() const
{
    const int32_t state = m_state.load();
    return state == StatePlayReqPending || state == StatePlaying;
}

// The speed is held between 0 and 50: 80 becomes 50, and -2 becomes 0. Direction is not touched.
bool TessarayPlaybackMgr::setPlaybackSpeed(float speed)
{
    if (!guardLocked())
        return false;
    Locked held(m_playlistLock, std::adopt_lock);
    // Not a number fails the comparison and counts as stopped.
    m_playlist->setSpeed(speed > kMaxSpeed ? kMaxSpeed : speed >= 0.0f ? speed : 0.0f);
    return true;
}

float TessarayPlaybackMgr::getPlaybackSpeed()
{
    // Gives 0 when nothing playable is loaded, the same answer as for a clip at speed 0.
    return readClip(0.0f, [](TessarayPlaybackClip& clip) { return clip.getSpeed(); });
}

bool TessarayPlaybackMgr::setPlayDirection(int32_t direction)
{
    if (!guardLocked())
        return false;
    Locked held(m_playlistLock, std::adopt_lock);
    const int32_t old = m_playlist->getDirection();
    m_playlist->setDirection(direction);
    if (direction != old) {
        if (m_playlist->getSpeed() != 1.0f) {
            emit fastForwardChanged();
            emit rewindChanged();
        }
        emit playStateChanged();
    }
    return true;
}

int32_t TessarayPlaybackMgr::getPlayDirection()
{
    // With nothing playable the answer is 1, the direction isTrickPlay treats as normal.
    if (!guardLocked())
        return 1;
    Locked held(m_playlistLock, std::adopt_lock);
    return m_playlist->getDirection();
}

bool TessarayPlaybackMgr::setPlayMode(int32_t mode)
{
    if (!guardLocked())
        return false;
    Locked held(m_playlistLock, std::adopt_lock);
    m_playlist->setPlayMode(mode);
    emit playModeChanged();
    return true;
}

int32_t TessarayPlaybackMgr::getPlayMode()
{
    if (!guardLocked())
        return 0;
    Locked held(m_playlistLock, std::adopt_lock);
    return m_playlist->getPlayMode();
}

bool TessarayPlaybackMgr::setPlaylistMode(bool on)
{
    // Takes the plain lock instead of the guard, so the mode can also be set on a playlist that is
    // empty or whose current clip has no frames. With no playlist it still returns true.
    Locked held(m_playlistLock);
    if (m_playlist)
        m_playlist->setPlaylistMode(on);
    return true;
}

bool TessarayPlaybackMgr::isPlaylistMode()
{
    Locked held(m_playlistLock);
    return m_playlist && m_playlist->isPlaylistMode();
}

bool TessarayPlaybackMgr::isTrickPlay()
{
    Locked held(m_playlistLock);
    return m_playlist && (m_playlist->getDirection() != 1 || m_playlist->getSpeed() != 1.0f);
}

// The caller holds the playlist lock. A new jump replaces the target and restarts the countdown of
// one still pending.
void TessarayPlaybackMgr::armFrameJump(int32_t target)
{
    m_frameJumpTarget = target;
    m_frameJumpPending = true;
    m_frameJumpCountdown = m_frameJumpWait;
}

TessarayResult TessarayPlaybackMgr::stepForward(bool stepField)
{
    return step(1, stepField);
}

TessarayResult TessarayPlaybackMgr::stepReverse(bool stepField)
{
    return step(-1, stepField);
}

TessarayResult TessarayPlaybackMgr::step(int32_t delta, bool stepField)
{
    if (m_state.load() != StatePaused) {
        TSY_LOG(delta > 0 ? "PlaybackMgr[%d]: got STEP FWD when not paused"
                          : "PlaybackMgr[%d]: got STEP REVERSE when not paused",
                int(m_channel));
        return TSY_E_FAIL;
    }
    // A field step forward from the first field (back from the second) stays on the frame and
    // only changes the field.
    if (stepField) {
        // Fields are numbered 1 and 2, so 3 - from is the other one. Forward in phase 1 goes to
        // phase 2 and returns on the same frame. Forward again in phase 2 fails the exchange, sets
        // phase 1 and moves on a frame. Backwards it mirrors this: 2 goes to 1, then 1 goes to 2
        // on the previous frame.
        const int32_t from = delta > 0 ? 1 : 2;
        int32_t expected = from;
        if (m_fieldPhase.compare_exchange_strong(expected, 3 - from))
            return TSY_OK;
        m_fieldPhase = from;
    }
    if (!guardLocked())
        return TSY_E_FAIL;
    bool clipChanged = false;
    {
        Locked held(m_playlistLock, std::adopt_lock);
        cancelTimecodeJump();
        const uint32_t position = m_playlist->getPosition();
        // The position is unsigned, so a step back from 0 stays at 0 instead of wrapping round to
        // the largest value.
        const uint32_t target = delta > 0 ? position + 1 : position == 0 ? 0 : position - 1;
        const uint64_t index = m_playlist->getCurrentIndex();
        m_playlist->jumpToPosition(target);
        clipChanged = m_playlist->getCurrentIndex() != index;
        armFrameJump(int32_t(target));
    }
    // Sent after the lock is released, so a receiver does not hold up the next tick. A step within
    // the same clip does not send it.
    if (clipChanged)
        emit fileFinished();
    return TSY_OK;
}

bool TessarayPlaybackMgr::jumpToFrameClip(int32_t frame)
{
    if (!m_playlistAttached)
        return false;
    if (isPlayLogEnabled())
        TSY_LOG("PlaybackMgr[%d]: %s frame=%d", int(m_channel), "TessarayPlaybackMgr::jumpToFrameClip", frame);
    return cueClipFrame(frame) >= 0;
}

TessarayResult TessarayPlaybackMgr::cueClipFrame(int32_t frame)
{
    if (!guardLocked())
        return TSY_E_FAIL;
    Locked held(m_playlistLock, std::adopt_lock);
    // The cue is committed under the same lock, so a tick cannot see it half made.
    m_playlist->cueCurrentClipAtFrame(uint32_t(frame));
    m_playlist->commitCuedClip();
    return TSY_OK;
}

bool TessarayPlaybackMgr::jumpToFramePlaylist(int32_t frame, bool notify)
{
    if (!m_playlistAttached)
        return false;
    if (isPlayLogEnabled())
        TSY_LOG("PlaybackMgr[%d]: %s frame=%d, notify=%d", int(m_channel), "TessarayPlaybackMgr::jumpToFramePlaylist",
                frame, int(notify));
    return handleJumpToFrame(frame, notify) >= 0;
}

TessarayResult TessarayPlaybackMgr::handleJumpToFrame(int32_t frame, bool notify)
{
    TSY_LOG("PlaybackMgr[%d]: handling jump to frame %d", int(m_channel), frame);
    if (!guardLocked())
        return TSY_E_FAIL;
    bool clipChanged = false;
    {
        Locked held(m_playlistLock, std::adopt_lock);
        cancelTimecodeJump();
        const uint64_t index = m_playlist->getCurrentIndex();
        m_playlist->jumpToPosition(uint32_t(frame));
        // Armed under the same lock as the jump itself, so no tick sees the target armed while the
        // playlist is still at its old place.
        if (notify)
            armFrameJump(frame);
        clipChanged = m_playlist->getCurrentIndex() != index;
    }
    if (clipChanged)
        emit fileFinished();
    return TSY_OK;
}

bool TessarayPlaybackMgr::jumpToFrameOffsetPlaylist(int32_t offset, int32_t direction)
{
    if (isPlayLogEnabled())
        TSY_LOG("PlaybackMgr[%d]: %s frame offset=%d, dir=%d", int(m_channel),
                "TessarayPlaybackMgr::jumpToFrameOffsetPlaylist", offset, direction);
    if (!guardLocked())
        return false;
    int64_t position = 0;
    {
        Locked held(m_playlistLock, std::adopt_lock);
        position = m_playlist->getPosition();
    }
    // Backwards the result stops at 0: from position 10, an offset of 4 gives 6, and an offset of
    // 25 keeps this 0. Forwards, an offset of 4 gives 14.
    int64_t target = 0;
    if (direction == 1)
        target = position + offset;
    else if (offset < position)
        target = position - offset;
    return handleJumpToFrame(int32_t(target), false) >= 0;
}

// Takes neither the state lock nor the playlist lock, so the caller does not wait for a running
// tick. The result is known once a tick has handled the event.
void TessarayPlaybackMgr::jumpToTimecode(const TessarayTimecode& timecode, bool preroll)
{
    TSY_LOG("PlaybackMgr[%d]: %s tc=%s, preroll=%d", int(m_channel), "TessarayPlaybackMgr::jumpToTimecode",
            timecode.toString().c_str(), int(preroll));
    auto event = std::make_shared<AsyncEvent>();
    event->type = AsyncEvent::kJumpToTimecode;
    event->timecode = timecode;
    event->preroll = preroll;
    queueAsyncEvent(std::move(event));
}

void TessarayPlaybackMgr::queueAsyncEvent(std::shared_ptr<AsyncEvent> event)
{
    std::lock_guard held(m_asyncLock);
    // Requests keep their order and are not merged. As a tick carries out at most one, three jumps
    // in a row need at least three ticks.
    m_asyncEvents.push_back(std::move(event));
}

// Resets the jump already under way, with the settle count back at its starting value of 3.
// Requests still waiting in m_asyncEvents are untouched.
void TessarayPlaybackMgr::cancelTimecodeJump()
{
    m_tcJumpPending = false;
    m_tcJumpTarget = TessarayTimecode();
    m_tcJumpSettle = 3;
}

// Shared body of the simple moves: go is the playlist method to run under the guard, and name is
// used for the log alone.
bool TessarayPlaybackMgr::navigate(const char* name, void (TessarayPlaylist::*go)())
{
    if (isPlayLogEnabled())
        TSY_LOG("PlaybackMgr[%d]: %s", int(m_channel), name);
    if (!guardLocked())
        return false;
    Locked held(m_playlistLock, std::adopt_lock);
    cancelTimecodeJump();
    ((*m_playlist).*go)();
    return true;
}

bool TessarayPlaybackMgr::skipToStartPlaylist()
{
    return navigate("TessarayPlaybackMgr::skipToStartPlaylist", &TessarayPlaylist::skipToStart);
}

bool TessarayPlaybackMgr::skipToEndPlaylist()
{
    return navigate("TessarayPlaybackMgr::skipToEndPlaylist", &TessarayPlaylist::skipToEnd);
}

bool TessarayPlaybackMgr::goToInPoint()
{
    return navigate("TessarayPlaybackMgr::goToInPoint", &TessarayPlaylist::goToInPoint);
}

bool TessarayPlaybackMgr::goToOutPoint()
{
    return navigate("TessarayPlaybackMgr::goToOutPoint", &TessarayPlaylist::goToOutPoint);
}

// Unlike step, this sends its signals with the playlist lock still held, and sends fileFinished
// without checking whether the clip has changed.
bool TessarayPlaybackMgr::cueClip(void (TessarayPlaylist::*byClip)(), void (TessarayPlaylist::*byEdge)())
{
    if (!guardLocked())
        return false;
    Locked held(m_playlistLock, std::adopt_lock);
    cancelTimecodeJump();
    ((*m_playlist).*(m_clipNavigationMode == 1 ? byClip : byEdge))();
    emit fileFinished();
    emit playlistInPointEnabledChanged();
    emit playlistOutPointEnabledChanged();
    emit playlistStartPositionChanged(true);
    emit playlistEndPositionChanged(true);
    return true;
}

bool TessarayPlaybackMgr::cuePreviousClip()
{
    return cueClip(&TessarayPlaylist::goToPreviousClip, &TessarayPlaylist::goToClipStartOrPrevious);
}

bool TessarayPlaybackMgr::cueNextClip()
{
    return cueClip(&TessarayPlaylist::goToNextClip, &TessarayPlaylist::goToClipEndOrNext);
}
