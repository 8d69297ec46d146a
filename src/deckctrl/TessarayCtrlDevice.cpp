// The emulated deck's queue, its enable switch and the queries answered from its state.

#include "deckctrl/TessarayCtrlDevice.h"

#include "base/TessarayDbg.h"

#include <mutex>

namespace {

// Matches exact counts only, so a count between the listed ones, such as 16, gets the default name
// just as 0 does.
std::string deviceNameFor(unsigned processors)
{
    switch (processors) {
    case 8:
        return "Tessaray VL";
    case 24:
    case 32:
    case 40:
    case 48:
        return "Tessaray VJ";
    default:
        return "Tessaray KJ";
    }
}

} // namespace

// The type is split high byte first: 0x1234 is kept as {0x12, 0x34}. The deck takes over the
// channel, but holds the drive database as a plain pointer that its destructor does not delete.
TessarayCtrlDevice::TessarayCtrlDevice(std::unique_ptr<DeckChannel> channel, TessarayDriveDB* driveDB,
                                       int interfaceKind, uint16_t deviceType, unsigned processors)
    : m_interfaceKind(interfaceKind), m_deviceType{uint8_t(deviceType >> 8), uint8_t(deviceType)},
      m_deviceName(deviceNameFor(processors)), m_channel(std::move(channel)), m_driveDB(driveDB)
{
}

TessarayCtrlDevice::~TessarayCtrlDevice()
{
    m_enabled = false;
}

// Returns 0 once the command is in the queue, the disabled result, or the result that `refuse`
// left when the command cannot act now. Each pass of the loop judges afresh, since another thread
// may have queued something while this one waited.
int32_t TessarayCtrlDevice::queue(AmpDeviceCmd cmd)
{
    // Commands still queued may change what the channel can do: a command judged as it arrives
    // waits until they have run and an update has seen what they left, so that its answer says
    // what it will do. The thread that ticks cannot wait for its own tick, nor can any before
    // the first tick; there only a command that would run next is judged now.
    const std::thread::id ticking = m_tickThread.load();
    const bool waits = isJudgedAsItArrives(cmd) && ticking != std::thread::id() && ticking != std::this_thread::get_id();
    for (;;) {
        uint64_t seen = 0;
        {
            // Held only while deciding, never across the wait below: the tick needs this lock to
            // run the very commands being waited for.
            std::lock_guard<TessarayCritSec> hold(m_queueLock);
            if (!m_enabled)
                return kDisabledResult;
            // An empty queue is not enough. A tick may have run the last commands while its
            // `updateStatus` is still to come, and the state is unknown until then.
            const bool judgedNow = m_queue.empty() && transportStateKnown();
            if (judgedNow || !waits) {
                if (m_queue.empty()) {
                    // Judged only with nothing queued ahead. Behind other commands the state seen
                    // now may be out of date by the time this one runs, so it is queued unjudged.
                    if (const char* why = transportRefusal(cmd)) {
                        refuse(cmd, why);
                        return cmd.result;
                    }
                }
                m_queue.push_back(std::move(cmd));
                return 0;
            }
            // The count is read while the queue lock is still held. Read after its release, a
            // whole tick could slip in between, and the caller would then wait for one more. The
            // lock order is queue lock, then tick mutex, as in `disable`.
            std::lock_guard<std::mutex> holdTicks(m_tickMutex);
            seen = m_ticks;
        }
        waitForTickAfter(seen);
    }
}

void TessarayCtrlDevice::waitForTickAfter(uint64_t seen)
{
    std::unique_lock<std::mutex> hold(m_tickMutex);
    // Comparing counts makes a tick that ended before the wait began count too: with `seen` 7 and
    // `m_ticks` already 8 it returns at once. The enabled test lets go a caller whose deck will
    // not be ticked again, and `queue` then returns the disabled result.
    m_tickDone.wait(hold, [&] { return m_ticks != seen || !m_enabled; });
}

// Unlike `queue`, this does not judge the command beforehand; the caller gets the result the
// command had when it ran.
int32_t TessarayCtrlDevice::queueAndWait(AmpDeviceCmd cmd)
{
    // Shared by this caller, the queued command and, while it runs, `m_runningWaiter`, so the wait
    // object lives until the last of them lets go.
    const auto waiter = std::make_shared<DeckCommandWait>();
    cmd.waiter = waiter;
    {
        // Under the queue lock, which `disable` takes too: a command queued here is either let
        // go by it or run by a later tick.
        std::lock_guard<TessarayCritSec> hold(m_queueLock);
        if (!m_enabled)
            return kDisabledResult;
        m_queue.push_back(std::move(cmd));
    }
    // Waits after the queue lock is released, as the tick must take that lock to run the command.
    return waiter->wait();
}

int32_t TessarayCtrlDevice::queue(int id)
{
    AmpDeviceCmd cmd;
    cmd.id = id;
    return queue(std::move(cmd));
}

// `present` tells the command's handler which fields were given, so a timecode of 00:00:00:00
// still counts as one.
int32_t TessarayCtrlDevice::queueTimecode(int id, const TessarayTimecodeValue& timecode)
{
    AmpDeviceCmd cmd;
    cmd.id = id;
    cmd.timecode1 = timecode;
    cmd.present = AmpDeviceCmd::kTimecode1;
    return queue(std::move(cmd));
}

int32_t TessarayCtrlDevice::queueSpeeds(int id, int speed1, int speed2)
{
    AmpDeviceCmd cmd;
    cmd.id = id;
    cmd.num1 = speed1;
    cmd.present = AmpDeviceCmd::kNum1;
    // A second speed of 0 is sent as absent, so speeds 64 and 0 leave only `kNum1` set.
    if (speed2 != 0) {
        cmd.num2 = speed2;
        cmd.present |= AmpDeviceCmd::kNum2;
    }
    return queue(std::move(cmd));
}

// The order matters: commands run first, the status update then sees what they left, and only
// after that is the tick counted, so that a thread woken by it finds a state it can judge by.
void TessarayCtrlDevice::tick()
{
    // Set before any command runs, so that a command queued from within this tick is not made to
    // wait for it.
    m_tickThread = std::this_thread::get_id();
    runQueuedCommands();
    updateStatus();
    {
        // Counting under the mutex keeps a waiter from missing the wake-up between testing the
        // count and going to sleep.
        std::lock_guard<std::mutex> hold(m_tickMutex);
        ++m_ticks;
    }
    m_tickDone.notify_all();
}

void TessarayCtrlDevice::runQueuedCommands()
{
    // Held for the whole batch, so other threads cannot queue until it has run. A command that
    // disables the deck makes `disable` take the same lock again on this thread, so the lock has
    // to allow that.
    std::lock_guard<TessarayCritSec> hold(m_queueLock);
    if (!m_queue.empty()) {
        // What the last update saw may no longer hold once these have run.
        std::lock_guard<TessarayCritSec> holdStatus(m_statusLock);
        m_transportState.known = false;
    }
    while (!m_queue.empty()) {
        AmpDeviceCmd cmd = m_queue.front();
        m_queue.pop_front();
        // The command has left the queue by now, so this is the only way `disable` can reach its
        // caller.
        m_runningWaiter = cmd.waiter;
        // Tested for each command, since an earlier one in the batch may have disabled the deck;
        // the rest are then taken off unrun with the disabled result.
        if (m_enabled)
            processCmd(cmd);
        else
            cmd.result = AmpDeviceCmd::kDisabled;
        if (cmd.waiter)
            cmd.waiter->finish(cmd.result);
        // Cleared so that a later `disable` does not finish a command that is already done.
        m_runningWaiter.reset();
    }
    if (m_enabled)
        updateRemoteDeck();
}

void TessarayCtrlDevice::enable()
{
    m_enabled = true;
}

// A caller that waits for a command no tick will now run is let go, and so is the caller of the
// command running now: what it does may be what disables the deck, by stopping the listener
// whose thread waits for it.
void TessarayCtrlDevice::disable()
{
    std::lock_guard<TessarayCritSec> hold(m_queueLock);
    m_enabled = false;
    // Only the callers are let go; the entries stay, and a tick that finds the deck disabled takes
    // them off without running them.
    for (const AmpDeviceCmd& cmd : m_queue) {
        if (cmd.waiter)
            cmd.waiter->finish(kDisabledResult);
    }
    if (m_runningWaiter)
        m_runningWaiter->finish(kDisabledResult);
    {
        // A command waiting to be judged goes with the disabled result.
        std::lock_guard<std::mutex> holdTicks(m_tickMutex);
    }
    // The tick mutex was taken and released after the flag was cleared, so a waiter has either
    // seen the flag or is already asleep and gets this notification.
    m_tickDone.notify_all();
}

int32_t TessarayCtrlDevice::commandReceived(int, uint64_t, const uint8_t*)
{
    m_channel->commandReceived();
    return 0;
}

int TessarayCtrlDevice::channelIndex()
{
    return m_channel->number();
}

int TessarayCtrlDevice::getNumChannels()
{
    return m_channel->channelCount();
}

int32_t TessarayCtrlDevice::clearStatusErrors()
{
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    // 0x3C is the four error bits together, 0x04, 0x08, 0x10 and 0x20. The local mode bits 0 and 1
    // stay: 0x3F becomes 0x03.
    m_status.setBits(0, 0x3C, false);
    return 0;
}

int32_t TessarayCtrlDevice::getStatus(TessarayAmpStatusBytes& status)
{
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    status = m_status;
    return 0;
}

int32_t TessarayCtrlDevice::setStatusBits(int byteIndex, uint8_t mask)
{
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    m_status.setBits(byteIndex, mask, true);
    return 0;
}

int32_t TessarayCtrlDevice::clearStatusBits(int byteIndex, uint8_t mask)
{
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    m_status.setBits(byteIndex, mask, false);
    return 0;
}

int32_t TessarayCtrlDevice::setDropFrameStatus(bool dropFrame)
{
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    m_status.setBits(13, 0x04, dropFrame);
    return 0;
}

int32_t TessarayCtrlDevice::setLocalStatus(bool on, bool both)
{
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    m_status.setLocal(on, both);
    return 0;
}

int32_t TessarayCtrlDevice::deviceTypeRequest(uint8_t (&deviceType)[2])
{
    // Both bytes are copied under one lock, so a change by `setDeviceType` on another thread is
    // never seen half done.
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    deviceType[0] = m_deviceType[0];
    deviceType[1] = m_deviceType[1];
    return 0;
}

int32_t TessarayCtrlDevice::setDeviceType(const uint8_t (&deviceType)[2])
{
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    m_deviceType[0] = deviceType[0];
    m_deviceType[1] = deviceType[1];
    return 0;
}

int32_t TessarayCtrlDevice::setStandby(bool on)
{
    // Sent before the lock is taken, so directly connected slots do not run with it held; such a
    // slot still reads the old standby state.
    emit standbyChanged(on);
    // A serial and a TCP controller may switch it at once, each from its own thread.
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    m_standby = on;
    m_status.setBits(1, 0x80, on);
    return 0;
}

int32_t TessarayCtrlDevice::setData4Bit6(bool on)
{
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    m_status.setBits(4, 0x40, on);
    return 0;
}

bool TessarayCtrlDevice::getActiveSignal(uint32_t (&format)[4])
{
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    // DATA-14 bit 0 decides whether there is a format to give. While it is clear, the caller's
    // array is left untouched.
    if (!m_status.testBits(14, 0x01))
        return false;
    for (int i = 0; i < 4; ++i)
        format[i] = m_inputFormat[i];
    return true;
}

int32_t TessarayCtrlDevice::setData4Bit4(bool on)
{
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    m_status.setBits(4, 0x10, on);
    return 0;
}

int32_t TessarayCtrlDevice::setIdString(const std::string& text)
{
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    // Keeps at most 8 bytes: "TESSARAY1" is stored as "TESSARAY", and a shorter or empty text as
    // it is.
    m_idText = text.substr(0, 8);
    return 0;
}

int32_t TessarayCtrlDevice::getIdString(std::string& text)
{
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    text = m_idText;
    return 0;
}

int32_t TessarayCtrlDevice::deviceNameRequest(std::string& name)
{
    // Read without the status lock: the name is set at construction and is not among the values
    // that lock guards.
    name = m_deviceName;
    return 0;
}

int32_t TessarayCtrlDevice::idLoadedRequest(std::string& name)
{
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    name = m_currentClipName;
    return 0;
}

// As with the other queued commands, 0 means accepted into the queue, not carried out; what
// happens when it runs does not come back to this caller.
int32_t TessarayCtrlDevice::cueUpWithData(const TessarayTimecodeValue& timecode)
{
    return queueTimecode(CUE_UP_WITH_DATA, timecode);
}

int32_t TessarayCtrlDevice::prerollTimePreset(const TessarayTimecodeValue& timecode)
{
    return queueTimecode(PREROLL_TIME_PRESET, timecode);
}

// Reads the stored value at once, so a preset that is still queued does not show yet.
int32_t TessarayCtrlDevice::prerollTimeSense(TessarayTimecodeValue& timecode)
{
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    timecode = m_prerollSense;
    return 0;
}

int32_t TessarayCtrlDevice::preroll()
{
    return queue(PREROLL);
}

int32_t TessarayCtrlDevice::inPreset(const TessarayTimecodeValue& timecode)
{
    return queueTimecode(IN_PRESET, timecode);
}

int32_t TessarayCtrlDevice::outPreset(const TessarayTimecodeValue& timecode)
{
    return queueTimecode(OUT_PRESET, timecode);
}

int32_t TessarayCtrlDevice::inDataSense(TessarayTimecodeValue& timecode)
{
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    timecode = m_inPoint;
    return 0;
}

int32_t TessarayCtrlDevice::outDataSense(TessarayTimecodeValue& timecode)
{
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    timecode = m_outPoint;
    return 0;
}

int32_t TessarayCtrlDevice::clearInOutPoints()
{
    return queue(CLEAR_IN_OUT);
}

int32_t TessarayCtrlDevice::inFlagReset()
{
    return queue(IN_FLAG_RESET);
}

int32_t TessarayCtrlDevice::outFlagReset()
{
    return queue(OUT_FLAG_RESET);
}

int32_t TessarayCtrlDevice::setAutoMode(bool on)
{
    AmpDeviceCmd cmd;
    cmd.id = SET_AUTO_MODE;
    // The flag has no `present` bit, as false is a meaningful value here.
    cmd.flag = on;
    return queue(std::move(cmd));
}

int32_t TessarayCtrlDevice::editPreset(const std::vector<uint8_t>& bytes)
{
    // The first byte is required, so an empty preset is turned away before anything is queued.
    if (bytes.empty())
        return -1;
    AmpDeviceCmd cmd;
    cmd.id = EDIT_PRESET;
    cmd.num1 = bytes[0];
    cmd.present = AmpDeviceCmd::kNum1;
    // An optional byte of 0 counts as absent, but the others keep their places: {0x10, 0, 0x03}
    // gives `num1` 0x10 and `num3` 3, with `num2` unset. Bytes after the third are ignored.
    if (bytes.size() > 1 && bytes[1] != 0) {
        cmd.num2 = bytes[1];
        cmd.present |= AmpDeviceCmd::kNum2;
    }
    if (bytes.size() > 2 && bytes[2] != 0) {
        cmd.num3 = bytes[2];
        cmd.present |= AmpDeviceCmd::kNum3;
    }
    return queue(std::move(cmd));
}

int32_t TessarayCtrlDevice::autoEdit()
{
    return queue(AUTO_EDIT);
}

int32_t TessarayCtrlDevice::setLoopPlayMode(int mode)
{
    AmpDeviceCmd cmd;
    cmd.id = SET_LOOP_PLAY_MODE;
    cmd.num1 = mode;
    // Marked present whatever its value, so mode 0 reaches the handler as a real setting.
    cmd.present = AmpDeviceCmd::kNum1;
    return queue(std::move(cmd));
}

int32_t TessarayCtrlDevice::stopAtTimecode(const TessarayTimecodeValue& timecode)
{
    return queueTimecode(STOP_AT_TIMECODE, timecode);
}

int32_t TessarayCtrlDevice::stop()
{
    return queue(STOP);
}

int32_t TessarayCtrlDevice::pauseRecord()
{
    return queue(PAUSE_RECORD);
}

int32_t TessarayCtrlDevice::playAtTimecode(const TessarayTimecodeValue& timecode)
{
    return queueTimecode(PLAY_AT_TIMECODE, timecode);
}

int32_t TessarayCtrlDevice::play()
{
    return queue(PLAY);
}

int32_t TessarayCtrlDevice::recordAtTimecode(const TessarayTimecodeValue& timecode)
{
    return queueTimecode(RECORD_AT_TIMECODE, timecode);
}

int32_t TessarayCtrlDevice::record()
{
    return queue(RECORD);
}

int32_t TessarayCtrlDevice::editOn()
{
    return queue(EDIT_ON);
}

int32_t TessarayCtrlDevice::editOff()
{
    return queue(EDIT_OFF);
}

int32_t TessarayCtrlDevice::eject()
{
    return queue(EJECT);
}

int32_t TessarayCtrlDevice::fastForward()
{
    return queue(FAST_FORWARD);
}

int32_t TessarayCtrlDevice::rewind()
{
    return queue(REWIND);
}

int32_t TessarayCtrlDevice::frameStep(bool reverse)
{
    return queue(reverse ? FRAME_STEP_REVERSE : FRAME_STEP_FORWARD);
}

// Only queues the saving of a still; no picture is handed back to the caller.
int32_t TessarayCtrlDevice::getStillImage()
{
    return queue(SAVE_STILL);
}

int32_t TessarayCtrlDevice::jogForward(int speed1, int speed2)
{
    return queueSpeeds(JOG_FORWARD, speed1, speed2);
}

// The frame count travels in the first speed's field, and the command id tells the handler to read
// it as steps. The 0 leaves the second field absent.
int32_t TessarayCtrlDevice::jogForwardSteps(uint32_t frameCount)
{
    return queueSpeeds(JOG_FORWARD_STEPS, int(frameCount), 0);
}

int32_t TessarayCtrlDevice::shuttleForward(int speed1, int speed2)
{
    return queueSpeeds(SHUTTLE_FORWARD, speed1, speed2);
}

int32_t TessarayCtrlDevice::variableForward(int speed1, int speed2)
{
    // Logged on the caller's thread before queueing, so commands that are then refused appear too.
    TSY_LOG("AmpDevice[%d]: VAR FWD rate1=%d, rate2=%d", channelIndex(), speed1, speed2);
    return queueSpeeds(VARIABLE_FORWARD, speed1, speed2);
}

int32_t TessarayCtrlDevice::jogReverse(int speed1, int speed2)
{
    return queueSpeeds(JOG_REVERSE, speed1, speed2);
}

int32_t TessarayCtrlDevice::jogReverseSteps(uint32_t frameCount)
{
    return queueSpeeds(JOG_REVERSE_STEPS, int(frameCount), 0);
}

int32_t TessarayCtrlDevice::shuttleReverse(int speed1, int speed2)
{
    return queueSpeeds(SHUTTLE_REVERSE, speed1, speed2);
}

int32_t TessarayCtrlDevice::variableReverse(int speed1, int speed2)
{
    TSY_LOG("AmpDevice[%d]: VAR REV rate1=%d, rate2=%d", channelIndex(), speed1, speed2);
    return queueSpeeds(VARIABLE_REVERSE, speed1, speed2);
}

int TessarayCtrlDevice::getJogSensitive()
{
    return m_channel->jogSensitive();
}

int32_t TessarayCtrlDevice::getTimecode(TessarayTimecode& timecode, int source)
{
    // Source 3 reads as zero; every other source gets the same current timecode.
    if (source == 3) {
        timecode.value() = TessarayTimecodeValue{};
        return 0;
    }
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    // At 50 and 60 the internal count runs twice as fast as the protocol's frame numbers, so two
    // frames share one number: 36 and 37 at base 60 both read 18. At base 25, frame 24 stays 24.
    const bool halve = m_currentTimecode.tcBase == 50 || m_currentTimecode.tcBase == 60;
    // Copied field by field, so the caller's `tcBase` is not overwritten with the doubled base.
    timecode.hours = m_currentTimecode.hours;
    timecode.minutes = m_currentTimecode.minutes;
    timecode.seconds = m_currentTimecode.seconds;
    timecode.frames = halve ? m_currentTimecode.frames / 2 : m_currentTimecode.frames;
    timecode.dropFrame = m_currentTimecode.dropFrame;
    return 0;
}

int32_t TessarayCtrlDevice::commandSpeedSense(uint8_t& speed)
{
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    speed = m_commandSpeed;
    return 0;
}
