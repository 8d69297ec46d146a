/*
 * Keeps a polled copy of one deck's state. A tick wakes a worker thread, which asks for the
 * current time and then runs one step of a repeating cycle: status and edit presets, in points,
 * out points or the queue. An answer is parsed into locals, stored under m_stateLock and reported
 * through the callback after the lock is released, so a callback may use the getters. The points
 * rely on the status read in earlier steps. start and stop exclude each other through m_runLock; a
 * stop made on the worker thread only signals.
 */
#include "deckctrl/TessarayDeckCtrlMaster.h"

#include "base/TessarayDbg.h"
#include "base/TessarayEventWait.h"
#include "deckctrl/TessarayDeckCtrlMasterCallback.h"
#include "deckctrl/TessarayDeckCtrlRS422Master.h"
#include "utils/PrefsFlags.h"

#include <algorithm>
#include <bit>
#include <string>

namespace {

using Parser = TessarayDeckCtrlMasterCmdParser;
using Callback = TessarayDeckCtrlMasterCallback;

// Poll steps run by force after a start, and the length of the poll cycle.
constexpr uint32_t kForcedSteps = 6;
// Has to match the cases of the switch in pollDeck. With both constants at 6, the forced steps go
// through the cycle exactly once.
constexpr uint32_t kCycleSteps = 6;

constexpr int kDeviceTypeRequest = 0x0011;
// The low nibble of 0x12 announces two data bytes, which is why requestDeviceType expects an
// answer of four bytes.
constexpr int kDeviceTypeAnswer = 0x1211;
constexpr int kSupportedSignalSense = 0x6124;
constexpr uint8_t kAudioSignals = 0x02;
constexpr int kRemainTimeSense = 0x602B;
constexpr int kEditPresetSense = 0x6130;
constexpr int kVitcBypassSense = 0x6060;
// One data byte, found at answer[2] behind the two key bytes.
constexpr int kVitcBypassStatus = 0x7160;
constexpr int kExtendedStatusSense = 0x6121;
constexpr uint8_t kExtendedStatusBytes = 0x04;
// Five data bytes, answer[2] to answer[6]; refreshExtendedStatus looks at the fourth.
constexpr int kExtendedStatusAnswer = 0x7521;

// The sense of each point and the key of its answer, by point index.
constexpr int kPointSense[] = {0x6010, 0x6011, 0x6012, 0x6013};
// This table, the sense keys and the two callback tables below share one index, which is also the
// number of the point's bit in status byte 3. Their order must stay the same: in, out, audio in,
// audio out.
constexpr int kPointAnswer[] = {0x7410, 0x7411, 0x7412, 0x7413};
using SetReport = void (Callback::*)(bool);
using ChangeReport = void (Callback::*)();
// Called with the new state when a point is set or cleared, or when a report is forced.
constexpr SetReport kPointSet[] = {&Callback::onInPointSet, &Callback::onOutPointSet, &Callback::onAudioInPointSet,
                                   &Callback::onAudioOutPointSet};
// Called when a point stays set and only its time differs.
constexpr ChangeReport kPointChanged[] = {&Callback::onInPointChanged, &Callback::onOutPointChanged,
                                          &Callback::onAudioInPointChanged, &Callback::onAudioOutPointChanged};

// The status bits reported after CUE COMPLETE and CUE, in the order they are reported.
struct WatchedBit {
    // The slot in m_lastReported, which has nothing to do with the bit's place in the status.
    DeckStatusReport report;
    // Index into the status bytes; the mask then picks a single bit of that byte.
    int byte;
    uint8_t mask;
    SetReport raise;
};

// The order is also a priority: reportStatusChanges reports at most one change a call, so when
// several bits differ the later rows wait for later steps.
constexpr WatchedBit kWatchedBits[] = {
    {kReportStatus4Bit3, 4, 0x08, &Callback::onStatus4Bit3Changed},
    {kReportAutoEdit, 4, 0x04, &Callback::onAutoEditChanged},
    {kReportStatus4Bit1, 4, 0x02, &Callback::onStatus4Bit1Changed},
    {kReportStill, 2, 0x02, &Callback::onStillChanged},
    {kReportStandby, 1, 0x80, &Callback::onStandbyChanged},
    {kReportRewind, 1, 0x08, &Callback::onRewindChanged},
    {kReportStop, 1, 0x20, &Callback::onStopChanged},
    {kReportPlay, 1, 0x01, &Callback::onPlayChanged},
    {kReportFastForward, 1, 0x04, &Callback::onFastForwardChanged},
    {kReportJog, 2, 0x10, &Callback::onJogChanged},
    {kReportShuttle, 2, 0x20, &Callback::onShuttleChanged},
    {kReportVar, 2, 0x08, &Callback::onVarChanged},
    {kReportServoLock, 2, 0x80, &Callback::onServoLockChanged},
    {kReportReverse, 2, 0x04, &Callback::onReverseChanged},
    {kReportRecord, 1, 0x02, &Callback::onRecordChanged},
    {kReportStatus2Bit6, 2, 0x40, &Callback::onStatus2Bit6Changed},
    {kReportRecordInhibit, 8, 0x01, &Callback::onRecordInhibitChanged},
    {kReportStatus4Bit6, 4, 0x40, &Callback::onStatus4Bit6Changed},
    {kReportStatus1Bit4, 1, 0x10, &Callback::onStatus1Bit4Changed},
    {kReportNearTapeEnd, 8, 0x20, &Callback::onNearTapeEndChanged},
    {kReportTapeTop, 13, 0x80, &Callback::onTapeTopChanged},
    {kReportTapeEnd, 13, 0x40, &Callback::onTapeEndChanged},
    {kReportSync, 7, 0x10, &Callback::onSyncChanged},
    {kReportStatus3Bit7, 3, 0x80, &Callback::onStatus3Bit7Changed},
    {kReportStatus0Bit0, 0, 0x01, &Callback::onStatus0Bit0Changed},
};
// The two reports without a row are cue complete and cue, which reportStatusChanges handles
// itself. A new report without a row fails to compile here.
static_assert(std::size(kWatchedBits) + 2 == kDeckStatusReportCount);

// The audio channels of a deck that does not say, by its device type.
uint8_t fallbackAudioChannels(uint32_t deviceType)
{
    // Type 0 is what requestDeviceType stores while no deck is connected, hence no channels. A
    // type that is not listed counts as four.
    switch (deviceType) {
    case 0:
        return 0;
    case 0x20A0: case 0x20A1: case 0x21A0: case 0x21A1: case 0x22A0: case 0x22A1:
        return 12;
    case 0x2126:
        return 2;
    case 0xB060: case 0xB061: case 0xB062: case 0xB160: case 0xB161: case 0xB162:
        return 8;
    default:
        return 4;
    }
}

// What a deck's time shows: the four numbers, the seconds of a continuous time, the date of an
// IRIG time.
bool sameTime(const TessarayTimecodeValue& a, const TessarayTimecodeValue& b)
{
    // Callers pass the new time as `a`, because its flags decide whether the continuous seconds or
    // the date are compared. The drop-frame flag takes no part.
    return a.hours == b.hours && a.minutes == b.minutes && a.seconds == b.seconds && a.frames == b.frames &&
           (!a.timeMode || a.timeSeconds == b.timeSeconds) &&
           (!a.irig || (a.year == b.year && a.dayOfYear == b.dayOfYear));
}

// One object serves every master made without a callback, so m_callback is not null and its calls
// need no test.
Callback& noCallback()
{
    static TessarayDeckCtrlMasterNoCallback none;
    return none;
}

} // namespace

// Opens nothing yet. The port must not be null, since start and stop use it unchecked. The
// callback is kept as a plain pointer and must outlive the worker thread.
TessarayDeckCtrlMaster::TessarayDeckCtrlMaster(size_t channelIndex, std::shared_ptr<TessarayDeckCtrlRS422Master> port,
                                               TessarayDeckCtrlMasterCallback* callback)
    : m_channelIndex(channelIndex), m_port(std::move(port)), m_callback(callback ? callback : &noCallback())
{
}

// The thread works on this object, so it has to end first. On the worker thread stop does not
// wait, so the object must not be destroyed from a callback.
TessarayDeckCtrlMaster::~TessarayDeckCtrlMaster()
{
    stop();
}

int32_t TessarayDeckCtrlMaster::start()
{
    std::lock_guard run(m_runLock);
    // A second start does nothing. After a stop from a callback this is still set, so the deck can
    // be started again only once another thread has called stop.
    if (m_started)
        return TSY_OK;
    const int32_t opened = m_port->open(&m_parser);
    // The run state is set before the thread exists, so its first step sees it: step 0, forced.
    m_tickCount = 0;
    m_force = true;
    m_quit = false;
    if (opened != TSY_OK) {
        // An open that failed may still have left the port open.
        if (m_port->isOpen())
            m_port->close();
        return opened;
    }
    // What an earlier run left set starts nothing now.
    m_stopEvent.reset();
    m_tickEvent.reset();
    const std::string name = "DeckCtrlMaster " + std::to_string(m_channelIndex);
    const TessarayResult created = m_thread.createWithCallback(&threadEntry, this, name.c_str());
    if (created != TSY_OK) {
        // Undoes the open, so that the next start begins with a closed port.
        m_port->close();
        return created;
    }
    m_started = true;
    return TSY_OK;
}

// Waits without a time limit while the worker finishes its last steps and callbacks. The caller
// must not hold a lock that a callback needs, or both wait for ever.
int32_t TessarayDeckCtrlMaster::stop()
{
    if (m_commandThreadId.load() == tsyCurrentThreadId()) {
        // A callback cannot wait for its own thread: the thread ends after this step, and the
        // next stop from another thread closes the line.
        m_stopEvent.set();
        return TSY_OK;
    }
    std::lock_guard run(m_runLock);
    m_stopEvent.set();
    m_thread.wait(TSY_INFINITE, nullptr);
    // Only after the wait, when the worker can no longer be in the middle of an exchange.
    if (m_port->isOpen())
        m_port->close();
    m_started = false;
    return TSY_OK;
}

// Only wakes the worker; the exchange with the deck runs on that thread, so the caller does not
// wait for the line.
void TessarayDeckCtrlMaster::signalTick()
{
    m_tickEvent.set();
}

uint32_t TessarayDeckCtrlMaster::threadEntry(void* master, TessarayThread* /*thread*/)
{
    return static_cast<TessarayDeckCtrlMaster*>(master)->run();
}

uint32_t TessarayDeckCtrlMaster::run()
{
    // Set before the first callback and cleared after the last, so that a stop called inside
    // either one is recognised and does not wait for itself.
    m_commandThreadId = tsyCurrentThreadId();
    m_callback->onMasterStarted();
    // The order fixes the results tested below: 0 is stop, 1 is tick.
    TessarayEvent* const events[] = {&m_stopEvent, &m_tickEvent};
    while (!m_quit) {
        const TessarayResult signalled = waitForAnyEvent(events, TSY_INFINITE);
        if (signalled == 0) {
            m_quit = true;
            // A stop still runs one more step, and a second if a tick is pending, so stop returns
            // only after these exchanges.
            pollDeck();
            if (m_tickEvent.wait(0) == TSY_OK)
                pollDeck();
        } else if (signalled == 1) {
            pollDeck();
        } else {
            TSY_LOG("DECKCTRL MASTER[%d]: waiting for a tick failed, error = 0x%08X", int(m_channelIndex),
                    unsigned(signalled));
            // The thread ends here by itself, but m_started stays set until stop is called.
            m_quit = true;
        }
    }
    m_callback->onMasterStopped();
    m_commandThreadId = 0;
    return 0;
}

bool TessarayDeckCtrlMaster::exchange(const std::vector<uint8_t>& command, std::vector<uint8_t>& response)
{
    // Read once, so that a command and its response are either both logged or both left out.
    const bool logged = isDeckCtrlLogEnabled();
    if (logged)
        TSY_LOG("DECKCTRL MASTER[%d]: %s", int(m_channelIndex), m_parser.formatCmdLog(command).c_str());
    const bool sent = m_port->sendCmd(command, response);
    if (logged)
        TSY_LOG("DECKCTRL MASTER[%d]: %s", int(m_channelIndex), m_parser.formatRespLog(response).c_str());
    return sent;
}

void TessarayDeckCtrlMaster::pollDeck()
{
    // The time request doubles as the connection test: a failed exchange or an answer that is not
    // time data counts as disconnected.
    const bool connectedNow = refreshCurrentTime(m_force);
    if (connectedNow != m_connected || m_force) {
        {
            // The order matters from here: requestDeviceType and refreshAudioChannelCount look at
            // m_connected, and the channel count may fall back on the device type. After a
            // disconnect they set both to 0.
            std::lock_guard state(m_stateLock);
            m_connected = connectedNow;
        }
        m_callback->onConnectedChanged(connectedNow);
        requestDeviceType();
        refreshAudioChannelCount();
    }
    const uint32_t step = m_tickCount.load();
    // The flag now speaks for this step's points and status: steps 0 to 5 after a start are
    // forced, whatever it was on entry.
    m_force = step < kForcedSteps;
    switch (step % kCycleSteps) {
    case 0:
    case 1:
    case 2:
        refreshStatus();
        // Runs even if the status could not be read; the bytes stored last are then applied again.
        applyEditPresetStatus(m_status.byte(5), m_status.byte(12), m_status.byte(14));
        break;
    case 3:
        refreshPoint(kIn, m_force);
        refreshPoint(kAudioIn, m_force);
        break;
    case 4:
        refreshPoint(kOut, m_force);
        refreshPoint(kAudioOut, m_force);
        break;
    default:
        executeQueue();
        break;
    }
    // Called on each step though the status is read on three of six, because a call reports at
    // most one change and the other steps work off the rest.
    reportStatusChanges(m_force);
    // The next step's time and connection are thus reported only on a change, unless the flag is
    // set again before it.
    m_force = false;
    m_tickCount = step + 1;
}

bool TessarayDeckCtrlMaster::refreshCurrentTime(bool force)
{
    std::vector<uint8_t> command;
    std::vector<uint8_t> answer;
    Parser::buildCurrentTimeSense(command);
    if (!exchange(command, answer))
        return false;
    uint8_t kind = 0;
    // The parser gets copies of the present values, so what it leaves alone keeps its old content.
    // They are stored even when parsing fails, the kind then being 0 unless the parser set it.
    TessarayTimecodeValue time = m_currentTime;
    uint32_t userBits = m_userBits;
    const bool read = Parser::parseTimeData(answer, kind, time, userBits);
    const TessarayTimecodeValue previous = m_currentTime;
    {
        std::lock_guard state(m_stateLock);
        m_timeDataKind = kind;
        m_currentTime = time;
        m_userBits = userBits;
    }
    if (!read)
        return false;
    if (force || !sameTime(time, previous))
        m_callback->onCurrentTimeChanged();
    return true;
}

bool TessarayDeckCtrlMaster::refreshPoint(PointIndex point, bool force)
{
    // Whether the point is set comes from the stored status, not from the deck, so the answer is
    // as old as the last status step.
    const bool setBit = m_status.testBits(3, uint8_t(1u << point)) != 0;
    Point& stored = m_points[point];
    bool changed = false;
    TessarayTimecodeValue previous;
    {
        std::lock_guard state(m_stateLock);
        changed = stored.set != setBit;
        stored.set = setBit;
        previous = stored.value;
    }
    TessarayTimecodeValue value = previous;
    // The deck is asked for the time of a set point only; a cleared one keeps its old time in
    // store.
    if (setBit) {
        std::vector<uint8_t> command;
        std::vector<uint8_t> answer;
        Parser::buildCmd(command, kPointSense[point]);
        if (!exchange(command, answer) || !Parser::parseTimecodeResponse(kPointAnswer[point], answer, value))
            return false;
        std::lock_guard state(m_stateLock);
        stored.value = value;
    }
    // One report at most: a change of state, or force, goes before a change of time, and a cleared
    // point reports no time.
    if (changed || force)
        (m_callback->*kPointSet[point])(setBit);
    else if (setBit && !sameTime(value, previous))
        (m_callback->*kPointChanged[point])();
    return true;
}

bool TessarayDeckCtrlMaster::refreshStatus()
{
    std::vector<uint8_t> command;
    std::vector<uint8_t> answer;
    Parser::buildStatusSense(command);
    if (!exchange(command, answer) || answer.size() < 2)
        return false;
    // Parsed into a copy, so a bad answer leaves the stored status whole.
    TessarayAmpStatusBytes status = m_status;
    if (!Parser::parseStatusData(answer, status))
        return false;
    std::lock_guard state(m_stateLock);
    m_status = status;
    return true;
}

// Turns the preset bits into flags and channel numbers, for both the status bytes and the answer
// to refreshEditPreset. An assemble edit includes timecode and video: 0x20 sets all three flags,
// 0x14 only timecode and video.
bool TessarayDeckCtrlMaster::applyEditPresetStatus(uint8_t preset, uint8_t channels1To8, uint8_t channels9To12)
{
    const bool assemble = (preset & 0x20) != 0;
    const bool timecode = assemble || (preset & 0x04) != 0;
    const bool video = assemble || (preset & 0x10) != 0;
    std::set<uint8_t> channels;
    for (unsigned i = 0; i < m_audioChannelCount; ++i) {
        // Channels count from 0, eight to a byte: bit 1 of the second byte is channel 9. Bits
        // beyond the known channel count are ignored, so with a count of 0 the set stays empty.
        const bool on = i <= 7 ? (channels1To8 >> i) & 1 : i - 8 < 8 && ((channels9To12 >> (i - 8)) & 1);
        if (on)
            channels.insert(uint8_t(i));
    }
    // Has to be worked out before the set is moved into the member below.
    const bool changed = assemble != m_assemble || timecode != m_insertTimecode || video != m_insertVideo ||
                         channels != m_audioChannels;
    {
        std::lock_guard state(m_stateLock);
        m_assemble = assemble;
        m_insertTimecode = timecode;
        m_insertVideo = video;
        m_audioChannels = std::move(channels);
    }
    if (changed)
        m_callback->onEditPresetStatusChanged();
    return true;
}

bool TessarayDeckCtrlMaster::requestDeviceType()
{
    uint32_t type = 0;
    if (m_connected) {
        std::vector<uint8_t> command;
        std::vector<uint8_t> answer;
        Parser::buildCmd(command, kDeviceTypeRequest);
        int key = 0;
        if (!exchange(command, answer) || answer.size() != 4 || !Parser::getKey(answer, key) ||
            key != kDeviceTypeAnswer)
            return false;
        // High byte first: 0x21 and 0x26 give 0x2126. A failed or unexpected answer returned above
        // and kept the old type.
        type = uint32_t(answer[2]) << 8 | answer[3];
    }
    if (type != m_deviceType) {
        {
            std::lock_guard state(m_stateLock);
            m_deviceType = type;
        }
        m_callback->onDeviceTypeChanged(uint16_t(type));
    }
    return true;
}

void TessarayDeckCtrlMaster::refreshAudioChannelCount()
{
    uint8_t count = 0;
    if (m_connected) {
        std::vector<uint8_t> command;
        std::vector<uint8_t> answer;
        Parser::buildCmd(command, kSupportedSignalSense, kAudioSignals);
        const bool sent = exchange(command, answer);
        // Each set bit is one channel. The longer answer adds the low four bits of a third data
        // byte: 0xFF and 0x03 make 8 + 2 = 10. Without either answer the device type decides.
        if (sent && Parser::isResponse(0x7224, answer))
            count = uint8_t(std::popcount(answer[3]));
        else if (sent && Parser::isResponse(0x7324, answer))
            count = uint8_t(std::popcount(answer[3]) + std::popcount(uint8_t(answer[4] & 0x0F)));
        else
            count = fallbackAudioChannels(m_deviceType);
    }
    std::lock_guard state(m_stateLock);
    m_audioChannelCount = count;
}

void TessarayDeckCtrlMaster::reportStatusChanges(bool force)
{
    // Locks for the one write only, so the lock is free again when the callback runs.
    const auto store = [this](DeckStatusReport bit, bool value) {
        std::lock_guard state(m_stateLock);
        m_lastReported[bit] = value;
    };
    const bool cueComplete = m_status.testBits(2, 0x01) != 0;
    const bool cueCompleteBefore = m_lastReported[kReportCueComplete];
    store(kReportCueComplete, cueComplete);
    // Only the rise is reported; the fall is just recorded, and the call goes on to the other
    // bits.
    if (cueComplete && (!cueCompleteBefore || force)) {
        m_callback->onCueComplete();
        m_callback->onStatusChanged();
        return;
    }
    const bool cue = m_status.testBits(4, 0x01) != 0;
    // A forced call ends here at the latest, so the bits in the table are reported by unforced
    // calls only.
    if (cue != m_lastReported[kReportCue] || force) {
        store(kReportCue, cue);
        m_callback->onCueChanged(cue);
        m_callback->onStatusChanged();
        return;
    }
    for (const WatchedBit& watched : kWatchedBits) {
        const bool bit = m_status.testBits(watched.byte, watched.mask) != 0;
        // Compared with the last report, not the last status: a bit that flips back before its
        // turn is not reported.
        if (bit == m_lastReported[watched.report])
            continue;
        // Stored before the callback, so that getLastReported already gives the new value inside
        // it.
        store(watched.report, bit);
        (m_callback->*watched.raise)(bit);
        m_callback->onStatusChanged();
        return;
    }
}

bool TessarayDeckCtrlMaster::refreshRemainingTime(bool force)
{
    std::vector<uint8_t> command;
    std::vector<uint8_t> answer;
    Parser::buildCmd(command, kRemainTimeSense);
    TessarayTimecodeValue remaining;
    if (!exchange(command, answer) || answer.size() < 2 || answer[0] != 0x76 || answer[1] != 0x2B ||
        Parser::parseMessageTimecode(answer, remaining) != 4)
        return false;
    const bool changed = !sameTime(remaining, m_remainingTime);
    {
        std::lock_guard state(m_stateLock);
        m_remainingTime = remaining;
    }
    if (changed || force)
        m_callback->onRemainingTimeChanged();
    return true;
}

bool TessarayDeckCtrlMaster::refreshEditPreset()
{
    const uint8_t count = m_audioChannelCount;
    // Asks for just the bytes the channels need: 0 channels take 1, 8 take 2, 12 take 3. The
    // answer's key carries the same number, so 2 expects 0x7230.
    const uint8_t asked = count == 0 ? 1 : count <= 8 ? 2 : 3;
    std::vector<uint8_t> command;
    std::vector<uint8_t> answer;
    Parser::buildCmd(command, kEditPresetSense, asked);
    if (!exchange(command, answer) || !Parser::isResponse(0x7030 + (asked << 8), answer))
        return false;
    // Bytes the answer does not have read as 0, so a short answer means no channels there.
    const auto data = [&](size_t i) { return 2 + i < answer.size() ? answer[2 + i] : uint8_t(0); };
    return applyEditPresetStatus(data(0), data(1), data(2));
}

bool TessarayDeckCtrlMaster::refreshVitcBypass()
{
    std::vector<uint8_t> command;
    std::vector<uint8_t> answer;
    Parser::buildCmd(command, kVitcBypassSense);
    if (!exchange(command, answer) || !Parser::isResponse(kVitcBypassStatus, answer))
        return false;
    // Only the value 1 means bypass; the callback comes only when the state changes.
    const bool bypass = answer[2] == 1;
    if (bypass == m_vitcBypass)
        return true;
    {
        std::lock_guard state(m_stateLock);
        m_vitcBypass = bypass;
    }
    m_callback->onVitcBypassChanged(bypass);
    return true;
}

bool TessarayDeckCtrlMaster::refreshExtendedStatus()
{
    std::vector<uint8_t> command;
    std::vector<uint8_t> answer;
    Parser::buildCmd(command, kExtendedStatusSense, kExtendedStatusBytes);
    if (!exchange(command, answer) || !Parser::isResponse(kExtendedStatusAnswer, answer))
        return false;
    const bool extended = (answer[5] & 0x80) != 0;
    if (extended == m_extendedStatus)
        return true;
    {
        std::lock_guard state(m_stateLock);
        m_extendedStatus = extended;
    }
    // There is no callback of its own for this flag, so the general status report announces it.
    m_callback->onStatusChanged();
    return true;
}

// Leaves `value` untouched when the status says the point is not set. Bit and time are read under
// one lock, so the worker cannot change either in between.
bool TessarayDeckCtrlMaster::readPoint(PointIndex point, TessarayTimecodeValue& value) const
{
    std::lock_guard state(m_stateLock);
    if (!m_status.testBits(3, uint8_t(1u << point)))
        return false;
    value = m_points[point].value;
    return true;
}

bool TessarayDeckCtrlMaster::getInPoint(TessarayTimecodeValue& value) const { return readPoint(kIn, value); }
bool TessarayDeckCtrlMaster::getOutPoint(TessarayTimecodeValue& value) const { return readPoint(kOut, value); }
bool TessarayDeckCtrlMaster::getAudioInPoint(TessarayTimecodeValue& value) const { return readPoint(kAudioIn, value); }
bool TessarayDeckCtrlMaster::getAudioOutPoint(TessarayTimecodeValue& value) const
{
    return readPoint(kAudioOut, value);
}

void TessarayDeckCtrlMaster::getCurrentTime(TessarayTimecodeValue& value) const
{
    std::lock_guard state(m_stateLock);
    value = m_currentTime;
}

void TessarayDeckCtrlMaster::getRemainingTime(TessarayTimecodeValue& value) const
{
    std::lock_guard state(m_stateLock);
    value = m_remainingTime;
}

// Defines a getter that returns a copy, made before the lock is released. A type with a comma in
// it would be split into two macro arguments.
#define TSY_MASTER_READ(type, name, field)                                                                          \
    type TessarayDeckCtrlMaster::name() const                                                                       \
    {                                                                                                               \
        std::lock_guard state(m_stateLock);                                                                         \
        return field;                                                                                               \
    }
TSY_MASTER_READ(uint8_t, getTimeDataKind, m_timeDataKind)
TSY_MASTER_READ(uint32_t, getUserBits, m_userBits)
TSY_MASTER_READ(uint8_t, getAudioChannelCount, m_audioChannelCount)
TSY_MASTER_READ(TessarayAmpStatusBytes, getStatusBytes, m_status)
TSY_MASTER_READ(bool, isConnected, m_connected)
TSY_MASTER_READ(bool, isAssembleEdit, m_assemble)
TSY_MASTER_READ(bool, isInsertTimecode, m_insertTimecode)
TSY_MASTER_READ(bool, isInsertVideo, m_insertVideo)
TSY_MASTER_READ(std::set<uint8_t>, getAudioChannels, m_audioChannels)
TSY_MASTER_READ(uint32_t, getDeviceType, m_deviceType)
TSY_MASTER_READ(bool, isVitcBypass, m_vitcBypass)
TSY_MASTER_READ(bool, isExtendedStatus, m_extendedStatus)
#undef TSY_MASTER_READ

uint8_t TessarayDeckCtrlMaster::getStatusByte(int index) const
{
    std::lock_guard state(m_stateLock);
    return m_status.byte(index);
}

bool TessarayDeckCtrlMaster::getLastReported(DeckStatusReport bit) const
{
    std::lock_guard state(m_stateLock);
    // The range is tested before the array is read, so an index outside it gives false.
    return bit >= 0 && bit < kDeckStatusReportCount && m_lastReported[bit];
}
