// The playback manager's tick: once per output frame it moves the state machine on, sends one
// frame from the playlist to the output, carries out a queued jump to a timecode and reports
// speed, direction, position and jump completion.

#include "playback/TessarayPlaybackMgr.h"

#include "base/TSYThreadPool.h"
#include "base/TessarayDbg.h"
#include "base/TessarayMessage.h"
#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayMediaAllocator.h"
#include "utils/PrefsFlags.h"

#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {

using Locked = std::lock_guard<TessarayCritSec>;

// One tick runs and one waits for it; a third is owed and run by the running job when it ends,
// so that a slow tick cannot pile up pool threads and yet no tick is lost: the output ticks once
// for every frame it is done with, and a lost tick would leave one frame fewer in flight until
// none is left and the ticks stop. Ticks are owed up to more than an output ever holds (the
// position timer that ticks a manager without outputs has no such bound); one beyond is dropped.
constexpr int32_t kMaxPendingTicks = 2;
constexpr int32_t kMaxOwedTicks = 64;
constexpr int32_t kMaxFrameJumpWait = 7;

// The fake pre-roll ends on the clip's start timecode, compared by what the value holds.
bool reachedStart(const TessarayTimecode& running, const TessarayTimecode& start)
{
    if (running.timeMode)
        return running.timeSeconds == start.timeSeconds;
    if (running.irig)
        return running.year == start.year && running.dayOfYear == start.dayOfYear;
    return running.hours == start.hours && running.minutes == start.minutes && running.seconds == start.seconds &&
           running.frames == start.frames;
}

uint32_t framesOf(const TessarayTimecode& timecode, int32_t base)
{
    return timecode.isIrig() ? 0 : timecode.toFrames(base);
}

// Where a jump to timecode frame `t` lands, for material from `s` to `e` played from `first`
// to `last`: inside, at the same distance from the start; outside, at whichever end is nearer
// when counting round midnight (`m` frames from the target to midnight).
uint32_t choose(uint32_t t, uint32_t s, uint32_t e, uint32_t m, uint32_t first, uint32_t last)
{
    if (t > e)
        return t - e < s - m ? last : first;
    if (t < s)
        return m - e < s - t ? last : first;
    return first + (t - s);
}

std::string fileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void TessarayPlaybackMgr::frameSync()
{
    ++m_ticksReceived;
    {
        std::lock_guard hold(m_tickLock);
        if (m_pendingTicks >= kMaxPendingTicks) {
            if (m_ticksOwed < kMaxOwedTicks) {
                ++m_ticksOwed;
                return;
            }
            ++m_ticksDropped;
            TSY_LOG("PlaybackMgr[%d]: frame tick dropped, %d are owed already", int(m_channel), int(m_ticksOwed));
            return;
        }
        ++m_pendingTicks;
    }
    if (m_pool.acquire()->run(this, &TessarayPlaybackMgr::frameSyncJob) == 0) {
        TSY_LOG("PlaybackMgr[%d]: frame tick not started", int(m_channel));
        std::lock_guard hold(m_tickLock);
        ++m_ticksDropped;
        --m_pendingTicks;
        m_tickDone.notify_all();
    }
}

void TessarayPlaybackMgr::frameSyncJob(void* self)
{
    auto* manager = static_cast<TessarayPlaybackMgr*>(self);
    for (;;) {
        manager->processFrameSync();
        ++manager->m_ticksProcessed;
        std::lock_guard hold(manager->m_tickLock);
        if (manager->m_ticksOwed > 0) {
            --manager->m_ticksOwed;
            continue;
        }
        --manager->m_pendingTicks;
        manager->m_tickDone.notify_all();
        return;
    }
}

void TessarayPlaybackMgr::processFrameSync()
{
    if (!guardLocked())
        return;
    bool jumpDone = false;
    bool jumpMet = false;
    bool waitRaised = false;
    int32_t jumpTarget = 0;
    {
        Locked held(m_playlistLock, std::adopt_lock);
        TessarayPlaylist& playlist = *m_playlist;
        const int32_t direction = playlist.getDirection();
        const float speed = playlist.getSpeed();
        const bool speedChanged = speed != m_lastSpeed;
        const bool crossesOne = speedChanged && (m_lastSpeed == 1.0f || speed == 1.0f);
        // The direction a playlist is attached with stays the reference, so every tick of a
        // reverse play counts as a change.
        const bool directionChanged = direction != m_lastDirection;
        const bool normalPlay = direction == 1 && speed == 1.0f;
        const bool reverse = direction == -1;
        const uint32_t position = playlist.getPosition();
        const bool moved = position != m_lastPosition && m_scrubAudio;
        m_lastPosition = position;
        const bool mute = !(normalPlay || moved);

        switch (m_state.load()) {
        case StatePlayReqPending:
            if (m_playStartDelay != 0) {
                --m_playStartDelay;
                schedPlay({.mute = true, .hold = true});
            } else if (isScheduleReady()) {
                schedPlay({.mute = mute, .tag = true});
                if (m_state.load() == StatePlayReqPending)
                    setState(StatePlaying);
                m_playJustStarted = false;
            } else {
                TSY_LOG("PlaybackMgr[%d]: FrameSync: PLAY PENDING", int(m_channel));
                schedPlay({.mute = true, .hold = true});
            }
            break;
        case StatePlaying:
            schedPlay({.mute = mute, .reverse = reverse, .tag = m_playJustStarted});
            m_playJustStarted = false;
            break;
        case StatePaused:
            schedPlay({.mute = !moved, .hold = true});
            break;
        case StateUnloadReqPending:
            schedPlay({.mute = true, .hold = true});
            if (playlist.resetWhenIdle()) {
                m_unloadEvent.set();
                setState(StateUnloaded);
            }
            break;
        default: // unloaded with a playlist attached (a cued one switched in), or pre-roll
            if (isFirstFrameReady()) {
                schedPlay({.mute = true, .hold = true});
                setState(StatePaused);
            } else if (m_outputOpen) {
                tickAgainWhileCueing();
            }
            break;
        }

        std::shared_ptr<AsyncEvent> event;
        {
            std::lock_guard queue(m_asyncLock);
            if (!m_asyncEvents.empty()) {
                event = std::move(m_asyncEvents.front());
                m_asyncEvents.pop_front();
            }
        }
        if (event)
            handleAsyncEvent(*event);

        if (speedChanged) {
            emit playbackSpeedChanged();
            if (crossesOne) {
                if (playlist.getDirection() == 1)
                    emit fastForwardChanged();
                else
                    emit rewindChanged();
            }
            m_lastSpeed = playlist.getSpeed();
        }
        if (directionChanged && playlist.getSpeed() != 1.0f) {
            emit fastForwardChanged();
            emit rewindChanged();
        }
        if (speedChanged || directionChanged)
            emit playStateChanged();

        if (m_frameJumpCountdown != 0) {
            if (playlist.getPosition() == uint32_t(m_frameJumpTarget)) {
                m_frameJumpCountdown = 0;
                jumpMet = true;
            } else {
                --m_frameJumpCountdown;
            }
        }
        if (m_frameJumpCountdown == 0 && m_frameJumpPending) {
            jumpDone = true;
            jumpTarget = m_frameJumpTarget;
            m_frameJumpTarget = 0;
            m_frameJumpPending = false;
            // A jump that did not arrive in time gives the next one a tick more.
            if (!jumpMet && m_frameJumpWait < kMaxFrameJumpWait) {
                ++m_frameJumpWait;
                waitRaised = true;
            }
        }
    }
    if (!jumpDone)
        return;
    emit jumpComplete();
    if (isPlayLogEnabled()) {
        TSY_LOG(jumpMet ? "PlaybackMgr[%d]: jump to frame %d complete" : "PlaybackMgr[%d]: jump to frame %d timeout",
                int(m_channel), jumpTarget);
        if (waitRaised)
            TSY_LOG("PlaybackMgr[%d]: jump frame wait increased to %d frames", int(m_channel), m_frameJumpWait);
    }
}

void TessarayPlaybackMgr::tickAgainWhileCueing()
{
    // Timers start on the manager's own thread, not on the tick's.
    QMetaObject::invokeMethod(
            this,
            [this] {
                QTimer::singleShot(1000 / std::max(getTimecodeRate(), 1), Qt::PreciseTimer, this,
                                   [this] { frameSync(); });
            },
            Qt::QueuedConnection);
}

bool TessarayPlaybackMgr::isFirstFrameReady() const
{
    return m_playlist && m_playlist->hasCurrentClip() && m_playlist->getCurrentClip()->isNextFrameReady();
}

bool TessarayPlaybackMgr::isScheduleReady() const
{
    return m_playlist && m_playlist->hasCurrentClip() && m_playlist->getCurrentClip()->isSchedPlayQueueReady();
}

TessarayResult TessarayPlaybackMgr::schedPlay(SchedPlayOptions options)
{
    if (!guardHeld())
        return TSY_E_FAIL;
    TessarayFrame frame(0);
    bool clipChanged = false;
    bool endOfPlaylist = false;
    bool lastScheduled = false;
    const bool preroll = takeFakePrerollFrame(frame, options.hold);
    const bool got =
        preroll || m_playlist->getNextFrame(frame, options.hold, clipChanged, endOfPlaylist, lastScheduled);
    TessarayResult result = TSY_OK;
    if (m_outputOpen) {
        if (got) {
            frame.setAudioMuted(options.mute);
            if (options.tag) {
                TSY_LOG("PlaybackMgr[%d]: DEBUG: tagging frame %s, took %ld ms from play", int(m_channel),
                        frame.getTimecode().toString().c_str(),
                        long((tsyPerformanceCounter() - m_playStopwatch) / 1000000));
                frame.setTraceTiming(true);
                frame.markTime();
            }
            if (!options.mute && options.reverse && frame.audioBuffer())
                reverseAudio(frame);
            result = sendFrameToOutput(frame);
            if (result < 0)
                TSY_LOG("PlaybackMgr[%d]: schedPlay: sendToOutput failed - frame 0x%llx, result=0x%08X",
                        int(m_channel), static_cast<unsigned long long>(frame.frameId()), uint32_t(result));
            else
                noteSent(frame, preroll ? frame.getTimecode(TimecodeSourcePlayback)
                                        : m_playlist->getCurrentClipTimecode());
        } else {
            TSY_LOG("PlaybackMgr[%d]: schedPlay: getNextFrameToPlay FAILED!", int(m_channel));
            result = TSY_E_FAIL;
        }
    }
    if (checkTimecodeJumpComplete(frame.getTimecode()))
        emit jumpTCComplete();
    emit currentTimecodeChanged();
    if (clipChanged)
        emit fileFinished();
    // The end of the playlist, or of a clip as the end-of-clip mode says, pauses by itself; an
    // unload in progress stays one, or the tick that ends it would never come.
    const int32_t state = m_state.load();
    const bool clipEnd = (m_endOfClipMode == 0 && lastScheduled) || (m_endOfClipMode == 1 && clipChanged);
    if (((!m_playJustStarted && clipEnd) || endOfPlaylist) && state != StatePaused && state != StateUnloadReqPending) {
        // A stop at the next clip stops on the frame of it just shown: the pause holds that frame
        // and play goes on from it, where the clip's read-ahead would leave it one frame in.
        if (m_endOfClipMode == 1 && clipChanged && got)
            m_playlist->cueCurrentClipAtFrame(uint32_t(frame.frameId()));
        setState(StatePaused);
    }
    return result;
}

bool TessarayPlaybackMgr::takeFakePrerollFrame(TessarayFrame& frame, bool hold)
{
    if (!m_fakePrerollActive)
        return false;
    const TClip clip = m_playlist->getCurrentClip();
    m_playlist->cueCurrentClipAtFrame(clip->getStartFrame());
    if (reachedStart(m_fakePrerollTimecode, clip->getStartTimecode())) {
        TSY_LOG("PlaybackMgr[%d]: end of fake preroll, tc = %s", int(m_channel),
                m_fakePrerollTimecode.toString().c_str());
        m_fakePrerollActive = false;
        return false;
    }
    frame = m_holdFrame;
    frame.setTimecode(TimecodeSourcePlayback, m_fakePrerollTimecode);
    // The running timecode goes the way the player goes: a wind back counts down, away from
    // the clip, as a deck's timecode does.
    if (hold)
        return true;
    if (m_playlist->getDirection() == -1)
        --m_fakePrerollTimecode;
    else
        ++m_fakePrerollTimecode;
    return true;
}

void TessarayPlaybackMgr::reverseAudio(TessarayFrame& frame)
{
    const TessarayAudioFrameBuffer& audio = *frame.audioBuffer();
    const uint32_t samples = audio.sampleCount();
    const size_t sampleFrameBytes = size_t(audio.channelCount()) * audio.bytesPerSample();
    const size_t size = sampleFrameBytes * samples;
    void* block = m_audioAllocator->alloc(size);
    if (!block) {
        TSY_LOG("PlaybackMgr[%d]: cannot allocate audio buffer for reverse play (size=%zu)", int(m_channel), size);
        return;
    }
    auto reversed = std::make_shared<TessarayAudioFrameBuffer>(block, audio.channelCount(), samples,
                                                               audio.bytesPerSample(), nullptr, 0, true,
                                                               m_audioAllocator);
    const uint8_t* from = audio.data();
    uint8_t* to = reversed->data();
    for (uint32_t s = 0; s < samples; ++s)
        std::memcpy(to + size_t(s) * sampleFrameBytes, from + size_t(samples - 1 - s) * sampleFrameBytes,
                    sampleFrameBytes);
    reversed->setUsedLength(size);
    frame.setAudioBuffer(std::move(reversed));
}

TessarayResult TessarayPlaybackMgr::sendFrameToOutput(TessarayFrame& frame)
{
    TessarayOutputMgr* output = m_outputMgr;
    if (!m_outputOpen || !output)
        return TSY_E_FAIL;
    stampOverlayTexts(frame);
    frame.audioRouting() = m_audioRouting;
    const TessarayResult result = output->pushFrame(m_outputHandle, frame);
    return result < 0 ? result : TSY_OK;
}

void TessarayPlaybackMgr::handleAsyncEvent(const AsyncEvent& event)
{
    TSY_LOG("PlaybackMgr[%d]: ASYNC EVENT: [%s] <--- {%s}", int(m_channel), stateName(m_state.load()),
            asyncEventName(event.type));
    if (event.type == AsyncEvent::kJumpToTimecode)
        processJumpToTimecode(event.timecode, event.preroll);
}

TessarayResult TessarayPlaybackMgr::processJumpToTimecode(const TessarayTimecodeValue& value, bool preroll)
{
    TessarayPlaylist& playlist = *m_playlist;
    const TClip clip = playlist.getCurrentClip();
    TSY_LOG("PlaybackMgr[%d]: processing jump to timecode %s", int(m_channel),
            TessarayTimecode(value, clip->getStartTimecode().tcBase).toString().c_str());
    TessarayTimecode target;
    if (playlist.getNumClips() == 1 || (m_loadMode == 1 && preroll)) {
        target = clip->getStartTimecode();
        target.value() = value;
        const int32_t base = target.tcBase;
        target.dropFrame = clip->isDropFrame() && (base == 30 || base == 60);
        const uint32_t s = framesOf(clip->getStartTimecode(), base);
        const uint32_t e = framesOf(clip->getEndTimecode(), base);
        const uint32_t t = framesOf(target, base);
        const int32_t mode = clip->getPlayMode();
        if ((t < s && mode != kPlayModePreroll) || (e < t && preroll)) {
            m_fakePrerollActive = true;
            m_fakePrerollTimecode = target;
            if (!m_holdFrame.videoBuffer())
                m_holdFrame = clip->getBlackFrame();
            TSY_LOG("PlaybackMgr[%d]: starting fake preroll, tc = %s", int(m_channel), target.toString().c_str());
        } else if (mode == kPlayModePreroll) {
            playlist.cueCurrentClipAtFrame(t);
        } else {
            m_fakePrerollActive = false;
            m_fakePrerollTimecode = TessarayTimecode();
            playlist.cueCurrentClipAtFrame(
                choose(t, s, e, target.framesToMidnight(base), clip->getStartFrame(), clip->getEndFrame()));
        }
    } else {
        const int32_t base = playlist.getTimecodeBase();
        target = TessarayTimecode(value, base);
        target.dropFrame = playlist.drop && (base == 30 || base == 60);
        const uint32_t s = playlist.getStartTimecodeFrames();
        const uint32_t e = s + playlist.getDuration() - 1;
        const uint32_t t = framesOf(target, base);
        playlist.cueAtPosition(
            choose(t, s, e, target.framesToMidnight(base), playlist.getInPosition(), playlist.getOutPosition()));
    }
    playlist.commitCuedClip();
    m_tcJumpTarget = target;
    m_tcJumpPending = true;
    return TSY_OK;
}

bool TessarayPlaybackMgr::checkTimecodeJumpComplete(const TessarayTimecode& timecode)
{
    if (!m_tcJumpPending)
        return false;
    // The jumped-to frame needs a few ticks to come through the clip's queue.
    if (m_tcJumpSettle > 0 && --m_tcJumpSettle > 0)
        return false;
    bool sameKind = false;
    if (timecode.timeMode)
        sameKind = m_tcJumpTarget.timeMode;
    else if (timecode.irig)
        sameKind = m_tcJumpTarget.irig;
    else
        sameKind = timecode.dropFrame == m_tcJumpTarget.dropFrame && timecode.tcBase == m_tcJumpTarget.tcBase;
    if (!sameKind || timecode != m_tcJumpTarget)
        return false;
    cancelTimecodeJump();
    return true;
}

void TessarayPlaybackMgr::stampOverlayTexts(TessarayFrame& frame)
{
    // Built by appending: g++ 12 at -O3 reports a false overlap in a string's replace.
    std::string transport(1, 'P');
    transport += std::to_string(m_channel + 1);
    transport += ' ';
    transport += getTransportText();
    m_overlayTexts[1] = std::move(transport);
    m_overlayTexts[2] = frame.getTimecode(m_overlayTimecodeSource).toString({.halveFrames = true});
    m_overlayTexts[3] = remainingTimecode(m_playlist->getPosition()).toString({.halveFrames = true});
    m_overlayTexts[4] = fileNameOf(m_playlist->getCurrentClipName());
    frame.textLines() = m_overlayTexts;
}

std::string TessarayPlaybackMgr::getTransportText()
{
    switch (m_state.load()) {
    case StateUnloaded:
    case StateUnloadReqPending:
        return "<UNLOAD>";
    case StatePreroll:
    case StatePlayReqPending:
    case StatePaused:
        return "<PAUSE>";
    case StatePlaying:
        break;
    default:
        return "";
    }
    if (!guardLocked())
        return "";
    Locked held(m_playlistLock, std::adopt_lock);
    const TClip clip = m_playlist->getCurrentClip();
    const float speed = clip->getSpeed();
    const char* way = clip->getDirection() == 1 ? "<PLAY" : "<REW";
    if (speed == 0.0f)
        return "<PAUSE>";
    if (speed == 1.0f)
        return std::string(way) + " 1X>";
    char text[32];
    std::snprintf(text, sizeof text, "%s %.1fX>", way, double(speed));
    return text;
}

TessarayTimecode TessarayPlaybackMgr::playlistTimecode(uint32_t frames) const
{
    const int32_t base = m_playlist->getTimecodeBase();
    return TessarayTimecode(frames, m_playlist->drop && (base == 30 || base == 60), base);
}

TessarayTimecode TessarayPlaybackMgr::remainingTimecode(uint32_t position) const
{
    const TessarayPlaylist& playlist = *m_playlist;
    const int64_t end =
        playlist.isOutPointEnabled() ? int64_t(playlist.getOutPoint()) : int64_t(playlist.getDuration()) - 1;
    return playlistTimecode(uint32_t(std::max<int64_t>(end - int64_t(position), 0)));
}
