// The queued deck commands carried out on the channel, on the GUI thread: transport, cue and
// preroll, edit points, recording and auto edit. What a command means depends on the channel's
// page: on the play page the deck is a player; on the record page transport goes to the
// playback side in insert and seek-in-file modes, and is refused with a log line otherwise.

#include "deckctrl/TessarayCtrlDevice.h"

#include "base/TessarayDbg.h"
#include "utils/ShuttleSpeed.h"

#include <algorithm>
#include <mutex>

namespace {

using Page = DeckChannel::Page;

// DATA-1 of a transport started at once, before the next status update.
void keepStandbyBitsOnly(TessarayAmpStatusBytes& status)
{
    status.setBits(1, 0x3F, false);
    status.setBits(4, 0x80, false);
}

void showRecording(TessarayAmpStatusBytes& status)
{
    status.setBits(1, 0x20 | 0x01 | 0x04 | 0x08 | 0x10, false);
    status.setBits(1, 0x02, true);
    status.setBits(4, 0x80, false);
}

} // namespace

TessarayTimecode TessarayCtrlDevice::toChannelTimecode(const TessarayTimecodeValue& value, int base)
{
    TessarayTimecodeValue scaled = value;
    if (base == 50 || base == 60)
        scaled.frames *= 2;
    return TessarayTimecode(scaled, base);
}

TessarayTimecode TessarayCtrlDevice::toCaptureTimecode(const TessarayTimecodeValue& value, const TessarayTimecode& current)
{
    TessarayTimecode timecode = toChannelTimecode(value, current.tcBase);
    timecode.dropFrame = (current.tcBase == 30 || current.tcBase == 60) && current.dropFrame;
    return timecode;
}

void TessarayCtrlDevice::processCmd(AmpDeviceCmd& cmd)
{
    switch (cmd.id) {
    case BUILD_CLIP_LIST:
        return buildClipList();
    case BUILD_VOLUME_LIST:
        return buildVolumeList();
    case SET_TAPE_ID:
        m_recordOverrides.tapeName = cmd.text1;
        return;
    case SET_PROJECT_CONFIG:
        return cmdSetProjectConfig(cmd);
    case RESTART:
        return cmdRestart(cmd);
    case SET_RECORD_NAMES_5:
    case SET_RECORD_NAMES_6:
    case RECORD_CUE_UP_WITH_DATA:
    case RECORD_CUE_UP_WITH_TIMECODE:
        return cmdSetRecordNames(cmd);
    case CUE_SELECTION:
    case LOAD_CLIP_11:
    case IN_PRESET_CLIP:
    case CUE_CLIP_AT_TIMECODE:
        return cmdLoadClip(cmd);
    case SEGMENT_BREAK:
        return cmdSegmentBreak(cmd);
    case SET_ASSIGNED_PROJECT:
        return cmdSetAssignedProject(cmd);
    case SET_LOOP_PLAY_MODE:
        return cmdLoopPlayMode(cmd);
    case CUE_UP_WITH_DATA:
        return cmdCueUpWithData(cmd);
    case PREROLL:
        return cmdPreroll(cmd);
    case PREROLL_TIME_PRESET:
        return cmdPrerollTimePreset(cmd);
    case IN_PRESET:
    case OUT_PRESET:
        return cmdPoint(cmd, cmd.id == IN_PRESET);
    case IN_FLAG_RESET:
    case OUT_FLAG_RESET:
        return cmdFlagReset(cmd.id == IN_FLAG_RESET);
    case CLEAR_IN_OUT: {
        std::lock_guard<TessarayCritSec> hold(m_statusLock);
        cmdFlagReset(true);
        cmdFlagReset(false);
        return;
    }
    case SET_AUTO_MODE:
        m_autoMode = cmd.flag;
        return;
    case AUTO_EDIT:
        return cmdAutoEdit(cmd);
    case EDIT_PRESET:
        return cmdEditPreset(cmd);
    case PLAY:
    case PLAY_AT_TIMECODE:
        return cmdPlay(cmd);
    case STOP:
    case STOP_AT_TIMECODE:
    case EDIT_OFF:
        return cmdStop(cmd);
    case PAUSE_RECORD:
        return cmdPauseRecord(cmd);
    case RECORD:
    case RECORD_AT_TIMECODE:
    case EDIT_ON:
        return cmdRecord(cmd);
    case FAST_FORWARD:
    case REWIND:
        return cmdWind(cmd, cmd.id == FAST_FORWARD);
    case SAVE_STILL:
        if (!m_channel->saveFrame())
            cmd.result = AmpDeviceCmd::kFailed;
        return;
    case EJECT:
        return cmdEject(cmd);
    case FRAME_STEP_FORWARD:
    case FRAME_STEP_REVERSE:
        return cmdFrameStep(cmd);
    case REMOTE_IN_PRESET:
    case REMOTE_OUT_PRESET:
    case REMOTE_IN_FLAG_RESET:
    case REMOTE_OUT_FLAG_RESET:
    case SET_REMOTE_AUTO:
        return cmdRemote(cmd);
    default:
        if (processTransportCmd(cmd))
            return;
        TSY_LOG("AmpDevice[%d]: TessarayCtrlDevice::processCmd: Unknown command id %d", m_channel->number(), cmd.id);
    }
}

bool TessarayCtrlDevice::processTransportCmd(AmpDeviceCmd& cmd)
{
    static constexpr struct {
        int id;
        int mode;
        bool steps;
        bool reverse;
    } kRows[] = {
        {JOG_FORWARD, TransportJog, false, false},        {JOG_FORWARD_STEPS, TransportJog, true, false},
        {SHUTTLE_FORWARD, TransportShuttle, false, false}, {VARIABLE_FORWARD, TransportVariable, false, false},
        {JOG_REVERSE, TransportJog, false, true},          {JOG_REVERSE_STEPS, TransportJog, true, true},
        {SHUTTLE_REVERSE, TransportShuttle, false, true},  {VARIABLE_REVERSE, TransportVariable, false, true},
    };
    for (const auto& row : kRows) {
        if (row.id == cmd.id) {
            cmdJog(cmd, row.mode, row.steps, row.reverse);
            return true;
        }
    }
    return false;
}

void TessarayCtrlDevice::cmdLoopPlayMode(AmpDeviceCmd& cmd)
{
    if (m_channel->page() != Page::Playback) {
        cmd.result = AmpDeviceCmd::kWrongState;
        return;
    }
    m_channel->setPlayMode(cmd.num1 == 1 || cmd.num1 == 2 ? cmd.num1 : 0);
}

void TessarayCtrlDevice::cmdCueUpWithData(AmpDeviceCmd& cmd)
{
    if (m_cueing)
        return;
    const Page page = m_channel->page();
    const DeckChannel::PlaybackFacts engine = m_channel->playback();
    if (page == Page::Playback) {
        if (!engine.loaded) {
            cmd.result = AmpDeviceCmd::kWrongState;
            return;
        }
        m_cued = false;
    } else if (page == Page::Capture) {
        const DeckChannel::CaptureFacts capture = m_channel->capture();
        // Without run control on the record side only the playback side can cue.
        if (!capture.loaded || !(capture.insert || capture.seekInFile)) {
            refuse(cmd, kWhyNoRecordSidePlayback);
            return;
        }
    } else {
        cmd.result = AmpDeviceCmd::kWrongState;
        return;
    }
    TessarayTimecode target;
    if (cmd.has(AmpDeviceCmd::kTimecode1)) {
        target = toChannelTimecode(cmd.timecode1, engine.timecodeRate);
    } else if (!m_channel->clipStartTimecode(target)) {
        cmd.result = AmpDeviceCmd::kWrongState;
        return;
    }
    // A cue stands on its target, as a deck's search ends in still: a player left running
    // would never complete it, and before the clip its black would count on.
    if (engine.playing)
        m_channel->pause();
    startCue(target, engine.current);
    m_channel->jumpToTimecode(m_cueTarget, false);
}

void TessarayCtrlDevice::cmdPreroll(AmpDeviceCmd& cmd)
{
    if (m_cueing)
        return;
    {
        std::lock_guard<TessarayCritSec> hold(m_statusLock);
        if (!m_status.isInPointSet()) {
            TSY_LOG("AmpDevice[%d]: %s: got preroll when in point is not set", m_channel->number(),
                    "TessarayCtrlDevice::processCmdPreroll");
            return;
        }
    }
    const Page page = m_channel->page();
    const DeckChannel::PlaybackFacts engine = m_channel->playback();
    bool insert = false;
    if (page == Page::Playback) {
        if (!engine.loaded) {
            cmd.result = AmpDeviceCmd::kWrongState;
            return;
        }
    } else if (page == Page::Capture) {
        insert = m_channel->capture().insert;
        if (!insert)
            return; // no run control on the record side
    } else {
        cmd.result = AmpDeviceCmd::kWrongState;
        return;
    }
    if (engine.playing)
        m_channel->pause();
    const int rate = engine.timecodeRate;
    const TessarayTimecode in = toChannelTimecode(m_inPoint, rate);
    const uint32_t inFrames = in.toFrames();
    const uint32_t preFrames = toChannelTimecode(m_prerollTime, rate).toFrames();
    uint32_t target = 0;
    if (preFrames < inFrames)
        target = inFrames - preFrames;
    else if (insert) {
        // The record side's point lies before midnight of the previous day.
        const uint32_t day = inFrames + in.framesToMidnight();
        target = day > preFrames - inFrames ? day - (preFrames - inFrames) : 0;
    }
    startCue(TessarayTimecode(target, in.dropFrame, rate), engine.current);
    m_channel->jumpToTimecode(m_cueTarget, insert);
}

void TessarayCtrlDevice::cmdPrerollTimePreset(AmpDeviceCmd& cmd)
{
    m_prerollTime = cmd.timecode1;
    const bool capture = m_channel->page() == Page::Capture;
    {
        std::lock_guard<TessarayCritSec> hold(m_statusLock);
        m_prerollSense = capture ? cmd.timecode1 : TessarayTimecodeValue{};
    }
    if (capture)
        m_channel->setInsertPreroll(m_prerollTime);
}

void TessarayCtrlDevice::cmdPoint(AmpDeviceCmd& cmd, bool in)
{
    TessarayTimecodeValue& point = in ? m_inPoint : m_outPoint;
    {
        std::lock_guard<TessarayCritSec> hold(m_statusLock);
        point = cmd.timecode1;
        m_status.setBits(3, in ? 0x01 : 0x02, true);
    }
    m_transportMode = TransportNone;
    const DeckChannel::CaptureFacts capture = m_channel->capture();
    if (!capture.present)
        return;
    m_channel->setEditPoint(in, toCaptureTimecode(point, capture.current));
}

void TessarayCtrlDevice::cmdFlagReset(bool in)
{
    {
        std::lock_guard<TessarayCritSec> hold(m_statusLock);
        (in ? m_inPoint : m_outPoint) = TessarayTimecodeValue{};
        m_status.setBits(3, in ? 0x01 : 0x02, false);
    }
    m_channel->clearEditPoint(in);
}

void TessarayCtrlDevice::cmdAutoEdit(AmpDeviceCmd& cmd)
{
    const int number = m_channel->number();
    if (m_channel->page() != Page::Capture) {
        TSY_LOG("AmpDevice[%d]:  auto edit in wrong mode, will abort!", number);
        cmd.result = AmpDeviceCmd::kWrongState;
        return;
    }
    {
        std::lock_guard<TessarayCritSec> hold(m_statusLock);
        if (!m_status.isInPointSet() || !m_status.isOutPointSet()) {
            TSY_LOG("AmpDevice[%d]: In and/or out point not set, auto edit will abort!", number);
            cmd.result = AmpDeviceCmd::kWrongState;
            return;
        }
    }
    const DeckChannel::CaptureFacts capture = m_channel->capture();
    if (capture.recording) {
        cmd.result = AmpDeviceCmd::kWrongState;
        return;
    }
    if (capture.insert) {
        const TessarayTimecode& current = capture.current;
        TessarayTimecode prerollPoint = toCaptureTimecode(m_inPoint, current);
        prerollPoint.subtractFrames(toChannelTimecode(m_prerollTime, current.tcBase).toFrames(), current.tcBase);
        if (!(current == prerollPoint)) {
            TSY_LOG("AmpDevice[%d]: current tc = %s, jumping to preroll point %s", number, current.toString().c_str(),
                    prerollPoint.toString().c_str());
            m_channel->jumpToTimecode(prerollPoint, true);
        }
        m_channel->playButtonClicked();
    }
    // The engine matches the points against its own timecode, whose frames count at 50 and 60.
    m_channel->startEditRecord(toCaptureTimecode(m_inPoint, capture.current), toCaptureTimecode(m_outPoint, capture.current));
    m_autoEditActive = true;
    m_transportMode = TransportNone;
    m_cueing = false;
}

void TessarayCtrlDevice::recordFinished(QString)
{
    if (!m_autoEditActive)
        return;
    m_autoEditActive = false;
    if (m_channel->capture().insert) {
        m_channel->pauseButtonClicked();
        m_parkAtOut = true;
    }
}

void TessarayCtrlDevice::cmdEditPreset(AmpDeviceCmd& cmd)
{
    const DeckChannel::CaptureFacts capture = m_channel->capture();
    if (capture.insert && !capture.trackArmDisabled) {
        const int bits = cmd.num1;
        if (bits & 0x20)
            return; // ASSEMBLE
        if (!(bits & 0x40)) {
            m_channel->setInsertArming(false, false, 0);
            return;
        }
        uint32_t tracks = uint32_t(bits & 0x03);
        if (cmd.has(AmpDeviceCmd::kNum2))
            tracks = uint32_t(cmd.num2);
        if (cmd.has(AmpDeviceCmd::kNum3))
            tracks |= uint32_t(cmd.num3 & 0x0F) << 8;
        m_channel->setInsertArming((bits & 0x10) != 0, (bits & 0x04) != 0, tracks);
    }
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    m_status.setBits(5, 0xFF, false);
    m_status.setBits(5, uint8_t(cmd.num1), true);
}

void TessarayCtrlDevice::cmdPlay(AmpDeviceCmd& cmd)
{
    const Page page = m_channel->page();
    if (page == Page::Playback) {
        const DeckChannel::PlaybackFacts engine = m_channel->playback();
        if (!engine.loaded) {
            cmd.result = AmpDeviceCmd::kWrongState;
            return;
        }
        m_channel->setPlaybackSpeed(1.0f);
        m_channel->setPlayDirection(1);
        if (!engine.playing) {
            if (cmd.id == PLAY_AT_TIMECODE)
                m_channel->jumpToTimecode(toChannelTimecode(cmd.timecode1, engine.timecodeRate), false);
            // A clip just loaded still prerolls and would drop the start: the status update
            // starts it once it is paused on its first frame.
            if (engine.paused)
                m_channel->play();
            else
                m_playWhenLoaded = true;
        }
        m_cueing = false;
        m_transportMode = TransportNone;
        std::lock_guard<TessarayCritSec> hold(m_statusLock);
        keepStandbyBitsOnly(m_status);
        return;
    }
    if (page != Page::Capture) {
        cmd.result = AmpDeviceCmd::kWrongState;
        return;
    }
    const DeckChannel::CaptureFacts capture = m_channel->capture();
    if (capture.recording) {
        refuse(cmd, kWhyRecording);
        return;
    }
    if (capture.insert || capture.seekInFile) {
        m_cueing = false;
        m_transportMode = TransportNone;
        m_channel->playButtonClicked();
    } else if (m_interfaceKind == TcpInterface) {
        m_channel->switchToPlaybackView();
        // A channel with nothing to play stays on its record page.
        if (m_channel->page() != Page::Playback) {
            TSY_LOG("AmpDevice[%d]: PLAY: nothing to play on the play page", m_channel->number());
            cmd.result = AmpDeviceCmd::kWrongState;
            return;
        }
        m_playWhenLoaded = true;
    } else {
        refuse(cmd, kWhyNoRecordSidePlayback);
    }
}

int64_t TessarayCtrlDevice::restartPauseStopwatch()
{
    const auto now = std::chrono::steady_clock::now();
    const int64_t elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_pausedAt).count();
    m_pausedAt = now;
    return elapsed;
}

void TessarayCtrlDevice::pauseRecording()
{
    m_channel->pauseRecord();
    restartPauseStopwatch();
}

void TessarayCtrlDevice::cmdStop(AmpDeviceCmd& cmd)
{
    // A STOP before the play page has started the clip keeps it stopped.
    m_playWhenLoaded = false;
    const Page page = m_channel->page();
    if (page == Page::Playback) {
        const DeckChannel::PlaybackFacts engine = m_channel->playback();
        if (!engine.loaded) {
            cmd.result = AmpDeviceCmd::kWrongState;
            return;
        }
        if (engine.playing)
            m_channel->pause();
        m_cueing = false;
        m_transportMode = TransportNone;
        return;
    }
    if (page != Page::Capture) {
        cmd.result = AmpDeviceCmd::kWrongState;
        return;
    }
    m_autoEditActive = false;
    const DeckChannel::CaptureFacts capture = m_channel->capture();
    if (capture.insert) {
        if (capture.recording)
            m_channel->stopRecord();
        if (cmd.id != EDIT_OFF)
            m_channel->pauseButtonClicked();
        return;
    }
    if (capture.pauseMode || capture.seekInFile) {
        // A second STOP soon after the one that paused ends the recording.
        if (capture.recordPaused) {
            m_channel->pauseButtonClicked();
            const int64_t elapsed = restartPauseStopwatch();
            if (elapsed > 60 && elapsed < 1000)
                m_channel->stopRecord();
            return;
        }
        if (capture.recording) {
            pauseRecording();
            return;
        }
    }
    m_channel->stopRecord();
    m_cueing = false;
}

void TessarayCtrlDevice::cmdPauseRecord(AmpDeviceCmd& cmd)
{
    if (m_channel->page() != Page::Capture) {
        cmd.result = AmpDeviceCmd::kWrongState;
        return;
    }
    if (m_channel->capture().recording)
        pauseRecording();
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    showRecording(m_status);
    m_status.setBits(4, 0x80, true);
}

void TessarayCtrlDevice::cmdRecord(AmpDeviceCmd& cmd)
{
    const Page page = m_channel->page();
    if (page == Page::Playback) {
        if (!m_recordWhenStreaming) {
            m_channel->switchToCaptureView();
            m_recordWhenStreaming = true;
        }
    } else if (page == Page::Capture) {
        const DeckChannel::CaptureFacts capture = m_channel->capture();
        if (!capture.streaming) {
            m_recordWhenStreaming = true;
        } else {
            if (capture.recordPaused)
                m_channel->resumeRecord();
            else if (!recordWithOverrides(capture.recording) && !capture.recording)
                m_channel->startRecord();
            m_transportMode = TransportNone;
            m_cueing = false;
        }
    } else {
        cmd.result = AmpDeviceCmd::kWrongState;
        return;
    }
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    showRecording(m_status);
}

void TessarayCtrlDevice::cmdWind(AmpDeviceCmd& cmd, bool forward)
{
    const Page page = m_channel->page();
    if (page == Page::Playback) {
        const DeckChannel::PlaybackFacts engine = m_channel->playback();
        if (!engine.loaded) {
            cmd.result = AmpDeviceCmd::kWrongState;
            return;
        }
        m_channel->setPlaybackSpeed(4.0f);
        m_channel->setPlayDirection(forward ? 1 : -1);
        if (!engine.playing)
            m_channel->play();
    } else if (page == Page::Capture) {
        const DeckChannel::CaptureFacts capture = m_channel->capture();
        if (!(capture.insert || capture.seekInFile)) {
            refuse(cmd, kWhyNoRecordSidePlayback);
            return;
        }
        if (forward)
            m_channel->fastForwardButtonClicked();
        else
            m_channel->rewindButtonClicked();
        return;
    } else {
        cmd.result = AmpDeviceCmd::kWrongState;
        return;
    }
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    m_status.setBits(1, 0x20 | 0x04 | 0x08, false);
    m_status.setBits(4, 0x80, false);
}

// While the eject runs the deck shows its medium out (DATA-0 bit 5), the bit edit controllers
// read for a deck whose cassette is leaving; a media error the record engine set before stays.
void TessarayCtrlDevice::cmdEject(AmpDeviceCmd& cmd)
{
    bool mediaErrorBefore = false;
    {
        std::lock_guard<TessarayCritSec> hold(m_statusLock);
        mediaErrorBefore = m_status.isMediaOutError();
        m_status.setMediaOutError(true);
    }
    const Page page = m_channel->page();
    if (page == Page::Playback) {
        m_channel->unloadPlayback();
        m_channel->switchToCaptureView();
    } else if (page == Page::Capture) {
        if (m_channel->capture().recording)
            m_channel->stopRecord();
    } else {
        cmd.result = AmpDeviceCmd::kWrongState;
    }
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    m_status.setMediaOutError(mediaErrorBefore);
    if (cmd.result == AmpDeviceCmd::kWrongState)
        return;
    keepStandbyBitsOnly(m_status);
    m_status.setBits(1, 0x10, true);
}

// A frame step leaves the player paused on the next or the previous frame. The record side
// steps only the playback of its insert or seek-in-file mode.
void TessarayCtrlDevice::cmdFrameStep(AmpDeviceCmd& cmd)
{
    const bool reverse = cmd.id == FRAME_STEP_REVERSE;
    const Page page = m_channel->page();
    const bool stepsPlayback = page == Page::Playback
                                   ? m_channel->playback().loaded
                                   : page == Page::Capture &&
                                         (m_channel->capture().insert || m_channel->capture().seekInFile);
    if (!stepsPlayback) {
        TSY_LOG("AmpDevice[%d]: FRAME STEP: no playback to step", m_channel->number());
        cmd.result = AmpDeviceCmd::kWrongState;
        return;
    }
    if (m_channel->playback().playing)
        m_channel->pause();
    m_cueing = false;
    m_transportMode = TransportJog;
    m_channel->stepShownFrame(reverse);
}

void TessarayCtrlDevice::cmdJog(AmpDeviceCmd& cmd, int mode, bool steps, bool reverse)
{
    m_transportMode = mode;
    const bool stopping = cmd.num1 == 0 && !cmd.has(AmpDeviceCmd::kNum2);
    const Page page = m_channel->page();
    const uint8_t speedByte = uint8_t(std::clamp(cmd.num1, 0, 255));
    if (page == Page::Playback) {
        const DeckChannel::PlaybackFacts engine = m_channel->playback();
        if (!engine.loaded) {
            cmd.result = AmpDeviceCmd::kWrongState;
            return;
        }
        if (steps) {
            m_channel->jumpToFrameOffset(cmd.num1, reverse ? -1 : 1);
            if (!engine.playing)
                m_channel->play();
        } else if (stopping) {
            m_channel->pauseButtonClicked();
        } else if (mode == TransportVariable || cmd.num1 == 0 || m_channel->jogModeStandard()) {
            float speed = shuttleSpeedFromData(speedByte, 0);
            if (mode == TransportJog)
                speed = std::min(speed, 1.0f);
            m_channel->jogShuttle(speed, reverse);
        } else {
            m_channel->stepFrame(reverse);
        }
        return;
    }
    if (page != Page::Capture) {
        cmd.result = AmpDeviceCmd::kWrongState;
        return;
    }
    const DeckChannel::CaptureFacts capture = m_channel->capture();
    if (!(capture.insert || capture.seekInFile)) {
        refuse(cmd, kWhyNoRecordSidePlayback);
        return;
    }
    if (stopping) {
        cmdStop(cmd);
        return;
    }
    if (capture.recording) {
        refuse(cmd, kWhyRecording);
        return;
    }
    if (mode != TransportVariable && cmd.num1 == 16)
        m_channel->stepFrame(reverse);
    else
        m_channel->jogShuttle(shuttleSpeedFromData(speedByte, uint8_t(std::clamp(cmd.num2, 0, 255))), reverse);
}
