// How the emulated deck's status bytes follow its channel: the update after every tick's
// commands, and the error bits the record engine's error signals set.

#include "deckctrl/TessarayCtrlDevice.h"

#include "base/TessarayDbg.h"

#include <mutex>

namespace {

// DATA-1.
constexpr uint8_t kPlay = 0x01;
constexpr uint8_t kRecord = 0x02;
constexpr uint8_t kFastForward = 0x04;
constexpr uint8_t kRewind = 0x08;
constexpr uint8_t kEject = 0x10;
constexpr uint8_t kStop = 0x20;
constexpr uint8_t kStandby = 0x80;
// DATA-2.
constexpr uint8_t kCueUp = 0x01;
constexpr uint8_t kStill = 0x02;
constexpr uint8_t kReverse = 0x04;
constexpr uint8_t kVariable = 0x08;
constexpr uint8_t kJog = 0x10;
constexpr uint8_t kShuttle = 0x20;
constexpr uint8_t kServoLock = 0x80;

} // namespace

// The four error slots all end in onEngineError, which judges by the code alone; the extra flags
// and the text play no part.
void TessarayCtrlDevice::captureError(int code)
{
    onEngineError(code);
}

void TessarayCtrlDevice::encoderError(int code, bool)
{
    onEngineError(code);
}

void TessarayCtrlDevice::writerError(int code, bool, bool, QString)
{
    onEngineError(code);
}

void TessarayCtrlDevice::writerError(int code, bool, bool)
{
    onEngineError(code);
}

// Codes without a bit of their own fall back to 0x08: 28 gives 0x04, 258 gives 0x20, and 5 gives
// 0x08. The bit is only ever added, and the page updates below leave byte 0 alone, so errors
// accumulate across ticks.
void TessarayCtrlDevice::onEngineError(int code)
{
    uint8_t bit = 0x08;
    if (code == 20 || code == 772)
        bit = 0x10;
    else if (code == 28)
        bit = 0x04;
    else if (code >= 256 && code <= 259)
        bit = 0x20;
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    m_status.setBits(0, bit, true);
}

// Both positions are counted in the target's timecode base, since frame numbers of different bases
// do not compare. With a forward cue to frame 100, a paused poll at 98 is too early and one at 103
// completes it; passing 103 while still moving does not.
bool TessarayCtrlDevice::cueReached(bool paused, const TessarayTimecode& position) const
{
    // At or past the target in the direction of the cue: a poll that misses the exact frame
    // still completes it.
    if (!m_cueing || !paused)
        return false;
    const uint32_t at = position.toFrames(m_cueTarget.tcBase);
    const uint32_t target = m_cueTarget.toFrames();
    return m_cueForward ? at >= target : at <= target;
}

// The direction is fixed here because cueReached later sees only the current position. Going from
// frame 500 to 200 makes it a backward cue, complete at 200 or below. Equal positions count as
// forward, so such a cue completes at the first paused poll there.
void TessarayCtrlDevice::startCue(const TessarayTimecode& target, const TessarayTimecode& from)
{
    m_cueing = true;
    m_cueTarget = target;
    m_cueForward = from.toFrames(target.tcBase) <= target.toFrames();
}

// Clears all three mode bits before setting one, so that a change of mode never leaves two of them
// on. Still needs both a pause and an active mode; on the play page a pause without a mode shows
// as stop instead.
void TessarayCtrlDevice::setTransportBits(bool paused)
{
    m_status.setBits(2, kVariable | kJog | kShuttle, false);
    if (m_transportMode == TransportJog)
        m_status.setBits(2, kJog, true);
    else if (m_transportMode == TransportShuttle)
        m_status.setBits(2, kShuttle, true);
    else if (m_transportMode == TransportVariable)
        m_status.setBits(2, kVariable, true);
    m_status.setBits(2, kStill, paused && m_transportMode != TransportNone);
}

void TessarayCtrlDevice::updateStatus()
{
    if (!m_enabled)
        return;
    // Held through the whole page update, whose helpers touch the shared status without locking
    // for themselves. queueRemote takes the queue lock before this one, so nothing called from
    // here may take the queue lock.
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    m_assignedProject = m_channel->projectName();
    switch (m_channel->page()) {
    case DeckChannel::Page::Playback:
        updatePlaybackStatus();
        break;
    case DeckChannel::Page::Capture:
        updateCaptureStatus();
        break;
    case DeckChannel::Page::Other:
        updateOtherStatus();
        break;
    }
    m_status.setBits(10, 0x02, false);
}

void TessarayCtrlDevice::updatePlaybackStatus()
{
    m_status.setBits(1, kRecord, false);
    m_status.setBits(14, 0x03, false);
    const DeckChannel::PlaybackFacts engine = m_channel->playback();
    // Rebuilt from defaults so that no record-page field survives a page change; transportRefusal
    // judges arriving commands by this state.
    m_transportState = TransportState();
    m_transportState.known = true;
    m_transportState.page = DeckChannel::Page::Playback;
    m_transportState.playbackLoaded = engine.loaded;
    if (!engine.loaded) {
        m_currentClipName.clear();
        m_currentTimecode.value() = TessarayTimecodeValue{};
        m_status.setBits(1, kPlay | kFastForward | kRewind | kEject, false);
        m_status.setBits(1, kStop, true);
        m_status.setBits(4, 0x01 | 0x20 | 0x80, false);
        m_status.setBits(14, 0x20, false);
        // The mask is 0xBB: everything in byte 2 is cleared, cue-up and servo lock included,
        // except 0x04 (reverse) and 0x40, which keep their last value.
        m_status.setBits(2, uint8_t(~0x44), false);
        m_status.setBits(8, 0x01, true);
    } else {
        // A completed cue stays reported through later updates until the engine plays again.
        if (engine.playing)
            m_cued = false;
        const bool none = m_transportMode == TransportNone;
        m_status.setBits(1, kPlay, engine.playing && !engine.fast && !engine.rewinding && none);
        m_status.setBits(1, kFastForward, engine.fast);
        m_status.setBits(1, kRewind, engine.rewinding);
        m_status.setBits(1, kEject, false);
        m_status.setBits(1, kStop, none && engine.paused);
        m_status.setBits(2, kReverse, engine.direction < 0 && !engine.paused);
        setTransportBits(engine.paused);
        m_status.setBits(4, 0x20, engine.playMode == 1 || engine.playMode == 5);
        m_status.setBits(4, 0x80, engine.paused);
        m_status.setBits(14, 0x20, engine.playMode == 2 || engine.playMode == 6);
        m_commandSpeed = engine.paused ? 0 : 64;
        m_currentClipName = engine.clipName;
        // The engine starts only once it is paused on its first frame: while it still prerolls
        // the clip it would ignore the start, so the flag waits for a later update.
        if (m_playWhenLoaded && engine.paused) {
            // Speed and direction are put back to normal forward before the start. The snapshot
            // was taken earlier, so this update still reports the pause and the next one can show
            // the play.
            m_channel->setPlaybackSpeed(1.0f);
            m_channel->setPlayDirection(1);
            m_channel->play();
            m_playWhenLoaded = false;
        }
        m_currentTimecode = engine.current;
        // Judged before the cue bits are written, so cue-up comes on and the cueing bit goes off
        // in the same update.
        if (cueReached(engine.paused, m_currentTimecode)) {
            m_cueing = false;
            m_cued = true;
        }
        m_status.setBits(8, 0x01, true);
        m_status.setBits(2, kCueUp, m_cued);
        m_status.setBits(4, 0x01, m_cueing);
        m_status.setBits(2, kServoLock, engine.playing && engine.speed == 1.0f);
    }
    m_status.setBits(1, kStandby, m_standby);
    m_status.setBits(13, 0x04, m_currentTimecode.dropFrame);
}

// Carries out a pending record request once. Each early return leaves the request standing for the
// next update; only an actual start clears it.
void TessarayCtrlDevice::recordWhenStreaming(const DeckChannel::CaptureFacts& capture)
{
    if (!m_recordWhenStreaming || !capture.streaming)
        return;
    if (capture.insert && !capture.recording) {
        // At or past the IN point: a poll that misses its frame still starts the recording.
        const TessarayTimecode in = toChannelTimecode(m_inPoint, capture.current.tcBase);
        // With the IN point at frame 250, an update at 249 returns and one at 252 starts the
        // recording. The IN point is first converted to the base of the current timecode so that
        // the two counts compare.
        if (capture.current.toFrames() < in.toFrames())
            return;
        TSY_LOG("AmpDevice[%d]: insert mode, reached in point", m_channel->number());
        m_channel->startRecord();
        m_channel->setPlaybackPreview(false);
    } else {
        m_channel->startRecord();
    }
    m_recordWhenStreaming = false;
}

void TessarayCtrlDevice::updateCaptureStatus()
{
    const DeckChannel::CaptureFacts capture = m_channel->capture();
    // A record break counts as refused only while recording with override names waiting that would
    // not open new files; transportRefusal turns RECORD down on it.
    m_transportState = {.known = true,
                        .page = DeckChannel::Page::Capture,
                        .captureLoaded = capture.loaded,
                        .recordSidePlayback = capture.insert || capture.seekInFile,
                        .recording = capture.recording,
                        .segmentNaming = capture.segmentNaming,
                        .recordBreakRefused = capture.recording && m_recordOverrides.hasContent() &&
                                              !capture.segmentNaming.breakOpensFiles(m_recordOverrides)};
    m_currentTimecode = capture.current;
    if (capture.loaded)
        m_currentClipName = capture.fileName;
    m_status.setBits(14, 0x01, capture.streaming);
    m_status.setBits(14, 0x02, capture.genlocked);
    // May start the recording, but the bits below still come from the snapshot taken before, so
    // the start shows from the next update on.
    recordWhenStreaming(capture);
    {
        // Taken inside the status lock; code that needs both must keep this order or risk a
        // deadlock.
        std::lock_guard<TessarayCritSec> holdList(m_recFileListLock);
        m_recFileList = capture.recordFileList;
    }
    m_commandSpeed = capture.recording ? 64 : 0;
    m_status.setBits(8, 0x01, false);
    if (capture.insert) {
        m_status.setBits(12, 0xFF, false);
        // The track mask spans two bytes: bits 0 to 7 go to byte 12 and bits 8 to 11 to the low
        // half of byte 14. A mask of 0x305 gives 0x05 and 0x03.
        m_status.setBits(12, uint8_t(capture.armedTracks), true);
        m_status.setBits(14, 0xFF, false);
        m_status.setBits(14, uint8_t((capture.armedTracks >> 8) & 0x0F), true);
        m_status.setBits(5, 0x10, capture.insertVideo);
        m_status.setBits(5, 0x04, capture.insertTimecode);
        m_status.setBits(5, 0x40, (capture.armedTracks & 0xFFF) != 0 || capture.insertVideo || capture.insertTimecode);
    }

    // Both stay false outside insert mode, where the stop bit then depends on recording alone.
    bool playing = false;
    bool still = false;
    if (!capture.insert) {
        // No run control on the record side: the transport bits stay as the commands left them.
        m_status.setBits(4, 0x01, false);
        m_status.setBits(2, kCueUp, false);
    } else {
        const DeckChannel::PlaybackFacts engine = m_channel->playback();
        still = engine.paused && m_transportMode != TransportNone;
        if (cueReached(engine.paused, engine.current)) {
            m_cueing = false;
            m_status.setBits(2, kCueUp, true);
        }
        // The jump waits for the engine to pause, and the flag is dropped first so that it happens
        // once.
        if (m_parkAtOut && engine.paused) {
            m_parkAtOut = false;
            m_channel->jumpToTimecode(toChannelTimecode(m_outPoint, engine.timecodeRate), false);
        }
        setTransportBits(engine.paused);
        playing = engine.playing && m_transportMode == TransportNone;
        m_status.setBits(1, kPlay, playing || capture.recording);
        m_status.setBits(2, kReverse, false);
        m_status.setBits(4, 0x01, capture.recording);
    }
    m_status.setBits(1, kFastForward | kRewind | kEject, false);
    m_status.setBits(1, kRecord, capture.recording);
    m_status.setBits(4, 0x04, m_autoEditActive);
    m_status.setBits(3, 0x80, m_autoMode);
    // Worked out after the insert branch has settled `playing` and `still`: a pause in jog mode
    // keeps stop off, while an idle record side turns it on.
    m_status.setBits(1, kStop, !(capture.recording || playing || still));
    m_status.setBits(4, 0x80, capture.recordPaused);
    m_status.setBits(13, 0x04, false);
    m_status.setBits(2, kServoLock, true);
    m_status.setBits(1, kStandby, m_standby);
}

void TessarayCtrlDevice::updateOtherStatus()
{
    m_transportState = TransportState();
    // Marks the state as judged; while it is unknown, transportRefusal lets every command pass.
    m_transportState.known = true;
    m_currentTimecode.value() = TessarayTimecodeValue{};
    m_status.setBits(1, kPlay | kRecord | kStop, false);
    m_status.setBits(1, kEject, true);
    m_status.setBits(4, 0x01 | 0x80, false);
    m_status.setBits(13, 0x04, false);
    m_status.setBits(2, kCueUp, true);
    m_status.setBits(2, kServoLock, false);
    m_status.setBits(8, 0x01, true);
}
