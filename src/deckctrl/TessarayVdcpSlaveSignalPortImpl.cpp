/*
 * Carries a controller's commands from its reader thread to the main thread and reports the
 * channel's state back. Readers queue commands under m_lock; poll takes the same lock, runs the
 * queue through the derived class's do methods, activates or deactivates the port to match the
 * bound status, then rewrites that status and the values the getters copy. The lock is held for
 * the whole tick, so a do method must not call anything here that takes m_lock again.
 */
#include "deckctrl/TessarayVdcpSlaveSignalPortImpl.h"

#include "base/TessarayDbg.h"
#include "deckctrl/TessarayVdcpPortStatus.h"
#include "deckctrl/VdcpFields.h"

#include <algorithm>

namespace {

// The command keys that execute switches on; a key it does not know is dropped without raising an
// error.
constexpr int kStop = 0x1000;
constexpr int kPlay = 0x1001;
constexpr int kRecord = 0x1002;
constexpr int kStill = 0x1004;
constexpr int kStep = 0x1005;
constexpr int kContinue = 0x1006;
constexpr int kJog = 0x1007;
constexpr int kVariPlay = 0x1008;
constexpr int kRecordInit = 0x2023;
constexpr int kPlayCue = 0x2024;
constexpr int kCueWithData = 0x2025;

// Bits in byte 0 of the state group, which updateStatus rewrites on each tick from the channel's
// record or play page. While a take runs, 0x04 is set and 0x01 is clear.
constexpr uint8_t kStopped = 0x01;
constexpr uint8_t kPlayingOrRecording = 0x04;
constexpr uint8_t kStillBit = 0x08;
constexpr uint8_t kClearedEveryTick = 0x10 | 0x20 | 0x40;

} // namespace

TessarayVdcpSlaveSignalPortImpl::TessarayVdcpSlaveSignalPortImpl(DeckChannel& channel, int portNumber)
    : m_channel(channel), m_portNumber(portNumber)
{
}

int TessarayVdcpSlaveSignalPortImpl::openHandle()
{
    std::lock_guard<std::mutex> hold(m_lock);
    // A handle of -1 means that nobody controls the port. A new opener takes over at once, and the
    // one it displaces joins the end of the waiting list.
    if (m_currentHandle != -1)
        m_waitingHandles.push_back(m_currentHandle);
    m_currentHandle = m_nextHandle++;
    return m_currentHandle;
}

void TessarayVdcpSlaveSignalPortImpl::closeHandle(int handle)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (handle == m_currentHandle) {
        m_currentHandle = -1;
        if (!m_waitingHandles.empty()) {
            // Control goes to the handle displaced longest ago, not to the latest: after A, B and
            // C open in turn, C controls and A, B wait, so closing C hands the port to A.
            m_currentHandle = m_waitingHandles.front();
            m_waitingHandles.pop_front();
        }
        return;
    }
    const auto waiting = std::find(m_waitingHandles.begin(), m_waitingHandles.end(), handle);
    if (waiting != m_waitingHandles.end())
        m_waitingHandles.erase(waiting);
}

// The caller must hold m_lock, since both the handle check and the queue depend on it.
bool TessarayVdcpSlaveSignalPortImpl::queue(int handle, const VdcpPortCmd& command)
{
    if (handle != m_currentHandle) {
        TSY_LOG("VDCPSigPort[%d]: %s, Invalid handle %d, should be %d", m_portNumber,
                "TessarayVdcpSlaveSignalPort::postCmd", handle, m_currentHandle);
        return false;
    }
    m_cmdQueue.push_back(command);
    return true;
}

void TessarayVdcpSlaveSignalPortImpl::postCmd(int handle, const VdcpPortCmd& command)
{
    std::lock_guard<std::mutex> hold(m_lock);
    queue(handle, command);
}

// The reader waits for the tick that carries the request out; a refused request, or a port
// being stopped, ends the wait at once, so no reader outlives the port's ticks.
void TessarayVdcpSlaveSignalPortImpl::waitDone(int handle, const VdcpPortCmd& command)
{
    std::unique_lock<std::mutex> hold(m_lock);
    if (m_stopping || !queue(handle, command))
        return;
    // bindStatus adds one to the count for each select or unselect it carries out: with 5 done,
    // this request waits for 6. The wait gives up m_lock, which lets poll run, and the test on the
    // count keeps a stray wake-up from ending it early.
    const uint64_t target = m_doneCount + 1;
    m_done.wait(hold, [&] { return m_stopping || m_doneCount >= target; });
}

void TessarayVdcpSlaveSignalPortImpl::select(int handle, TessarayVdcpPortStatus* status)
{
    VdcpPortCmd command;
    command.key = VdcpPortCmd::kSelectKey;
    command.status = status;
    waitDone(handle, command);
}

void TessarayVdcpSlaveSignalPortImpl::unselect(int handle)
{
    VdcpPortCmd command;
    command.key = VdcpPortCmd::kUnselectKey;
    waitDone(handle, command);
}

void TessarayVdcpSlaveSignalPortImpl::stop()
{
    {
        // The flag changes under the lock so that a reader between its test and its sleep cannot
        // miss the wake-up.
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
    }
    m_done.notify_all();
}

void TessarayVdcpSlaveSignalPortImpl::start()
{
    // Commands posted while the port was stopped are still queued and run on the first tick after
    // this.
    std::lock_guard<std::mutex> hold(m_lock);
    m_stopping = false;
}

std::string TessarayVdcpSlaveSignalPortImpl::getActiveId()
{
    return copyLocked(m_activeId);
}

TessarayTimecode TessarayVdcpSlaveSignalPortImpl::getRemainingTc()
{
    return copyLocked(m_remainingTc);
}

TessarayTimecode TessarayVdcpSlaveSignalPortImpl::getElapsedTc()
{
    return copyLocked(m_elapsedTc);
}

TessarayTimecode TessarayVdcpSlaveSignalPortImpl::getCurrentTc()
{
    return copyLocked(m_currentTc);
}

void TessarayVdcpSlaveSignalPortImpl::poll()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_currentHandle == -1 || m_stopping)
        return;
    runQueue();
    // The bound status is compared with m_active only once the queue is empty, so an unselect and
    // a new select within one tick leave the port active. On deactivation the status is already
    // gone, so bits set from deactivate go nowhere.
    if (!m_active && m_status) {
        activate();
        m_active = true;
    } else if (m_active && !m_status) {
        deactivate();
        m_cmdQueue.clear();
        m_active = false;
    }
    if (m_active)
        onTick();
    if (m_status)
        updateStatus();
}

void TessarayVdcpSlaveSignalPortImpl::runQueue()
{
    while (!m_cmdQueue.empty()) {
        const VdcpPortCmd command = m_cmdQueue.front();
        m_cmdQueue.pop_front();
        execute(command);
    }
}

// Select, unselect, unknown keys and a jog or vari-play without its value leave done true; only a
// do method or playCue that returns false raises the failed-command bit.
void TessarayVdcpSlaveSignalPortImpl::execute(const VdcpPortCmd& command)
{
    beforeCommand();
    bool done = true;
    switch (command.key) {
    case kStop:
        TSY_LOG("VDCPSigPort[%d]: processing STOP", m_portNumber);
        done = doStop();
        break;
    case kPlay:
        TSY_LOG("VDCPSigPort[%d]: processing PLAY", m_portNumber);
        done = doPlay();
        break;
    case kRecord:
        TSY_LOG("VDCPSigPort[%d]: processing RECORD", m_portNumber);
        done = doRecord();
        break;
    case kStill:
        TSY_LOG("VDCPSigPort[%d]: processing STILL", m_portNumber);
        done = doStill();
        break;
    case kStep:
        done = doStep();
        break;
    case kContinue:
        TSY_LOG("VDCPSigPort[%d]: processing CONT", m_portNumber);
        done = doContinue();
        break;
    case kJog:
        if (command.flags & VdcpPortCmd::kJogFramesSet)
            done = doJog(command.jogFrames);
        break;
    case kVariPlay:
        if (command.flags & VdcpPortCmd::kSpeedSet)
            done = doVariPlay(command.speed);
        break;
    case VdcpPortCmd::kSelectKey:
        TSY_LOG("VDCPSigPort[%d]: processing SELECT PORT", m_portNumber);
        bindStatus(command.status);
        break;
    case kRecordInit:
        TSY_LOG("VDCPSigPort[%d]: processing RECORD_INIT", m_portNumber);
        // RECORD_INIT carries the take's duration in the command's start field.
        done = doRecordInit(command.id, command.startTc);
        break;
    case kPlayCue:
    case kCueWithData:
        done = playCue(command);
        break;
    case VdcpPortCmd::kUnselectKey:
        TSY_LOG("VDCPSigPort[%d]: processing UNSELECT PORT", m_portNumber);
        bindStatus(nullptr);
        break;
    default:
        break;
    }
    if (!done)
        setErrorBit(0, kCommandFailed);
}

// A select writes the port's number into the connection's status, an unselect clears it; either
// wakes the reader that waits for it.
void TessarayVdcpSlaveSignalPortImpl::bindStatus(TessarayVdcpPortStatus* status)
{
    if (m_status && !status)
        m_status->setByte(TessarayVdcpPortStatus::kStateGroup, 1, 0);
    m_status = status;
    if (m_status)
        m_status->setByte(TessarayVdcpPortStatus::kStateGroup, 1, vdcp::portByte(m_portNumber));
    // The woken reader needs m_lock to go on, so it returns only after poll has ended: by then the
    // port has been activated or deactivated and a newly bound status holds its first state.
    ++m_doneCount;
    m_done.notify_all();
}

void TessarayVdcpSlaveSignalPortImpl::setStateBits(uint8_t mask, bool set)
{
    if (m_status)
        m_status->setBits(TessarayVdcpPortStatus::kStateGroup, 0, mask, set);
}

void TessarayVdcpSlaveSignalPortImpl::setErrorBit(unsigned byte, uint8_t mask)
{
    if (m_status)
        m_status->setBits(TessarayVdcpPortStatus::kErrorGroup, byte, mask, true);
}

// True when at least one bit of the mask is set; without a bound status it is false, so no cue
// counts as complete.
bool TessarayVdcpSlaveSignalPortImpl::stateBitSet(uint8_t mask)
{
    return m_status && (m_status->getByte(TessarayVdcpPortStatus::kStateGroup, 0) & mask) != 0;
}

void TessarayVdcpSlaveSignalPortImpl::updateStatus()
{
    switch (m_channel.page()) {
    case DeckChannel::Page::Capture: {
        const DeckChannel::CaptureFacts capture = m_channel.capture();
        setStateBits(kStopped, !capture.recording);
        setStateBits(kPlayingOrRecording, capture.recording);
        setStateBits(kStillBit | kClearedEveryTick, false);
        m_activeId = capture.fileName;
        m_elapsedTc = capture.elapsed;
        m_currentTc = capture.current;
        // Remaining time reads zero on the record page, even for a take that was given a duration.
        m_remainingTc = TessarayTimecode(0, false, capture.current.tcBase);
        break;
    }
    case DeckChannel::Page::Playback: {
        const DeckChannel::PlaybackFacts playback = m_channel.playback();
        // A loaded clip that is neither paused nor playing, as during preroll, shows none of these
        // three bits.
        setStateBits(kStopped, !playback.loaded);
        setStateBits(kStillBit, playback.loaded && playback.paused);
        setStateBits(kPlayingOrRecording, playback.loaded && playback.playing);
        setStateBits(kClearedEveryTick, false);
        m_activeId = playback.clipName;
        m_currentTc = playback.clipCurrent;
        // The frame on air can lie outside the clip's points, as a run-up before the clip or
        // the clip before it in the playlist does: the times within the clip then stop at its
        // points rather than wrap past them.
        const TessarayTimecode& fromIn = playback.clipCurrent < playback.clipIn ? playback.clipIn : playback.clipCurrent;
        const TessarayTimecode& inClip = playback.clipOut < fromIn ? playback.clipOut : fromIn;
        // With in point 100 and out point 299, a frame at 50 counts as 100 and gives 0 elapsed and
        // 199 remaining; one at 350 counts as 299 and gives 199 and 0.
        m_elapsedTc = inClip;
        m_elapsedTc -= playback.clipIn;
        m_remainingTc = playback.clipOut;
        m_remainingTc -= inClip;
        break;
    }
    // The bits, the ID and the times keep what the last record or play page gave them.
    case DeckChannel::Page::Other:
        break;
    }
}
