// The command operations of the deck-control master: what each queues, and how the command
// thread sends the queue and judges the deck's answers.

#include "deckctrl/TessarayDeckCtrlMaster.h"

#include "base/TessarayDbg.h"
#include "deckctrl/TessarayDeckCtrlMasterCallback.h"

#include <array>
#include <cmath>

namespace {

using Parser = TessarayDeckCtrlMasterCmdParser;
using SpeedTable = std::array<float, TessarayDeckCtrlMaster::kSpeedSteps>;

// Keys of the commands with special handling.
constexpr int kStop = 0x2000;
// In each of these keys the low nibble of the high byte is the number of data bytes the command
// carries: none for 0x2001, one for 0x2111, four for 0x4431. The builder that execute picks for a
// key has to supply exactly that many.
constexpr int kPlay = 0x2001;
constexpr int kRecord = 0x2002;
constexpr int kStandbyOff = 0x2004;
constexpr int kStandbyOn = 0x2005;
constexpr int kEject = 0x200F;
constexpr int kFastForward = 0x2010;
constexpr int kRewind = 0x2020;
constexpr int kPreroll = 0x2030;
constexpr int kPreview = 0x2040;
constexpr int kReview = 0x2041;
constexpr int kAutoEdit = 0x2042;
constexpr int kEeOff = 0x2060;
constexpr int kEeOn = 0x2061;
// The speed keys are two runs of three, and both runs use the same last digit for jog, var and
// shuttle. isSpeedKey tests the runs as ranges and speedClass reads the digit, so renumbering one
// key breaks both.
constexpr int kJogForward = 0x2111;
constexpr int kVarForward = 0x2112;
constexpr int kShuttleForward = 0x2113;
constexpr int kJogReverse = 0x2121;
constexpr int kVarReverse = 0x2122;
constexpr int kShuttleReverse = 0x2123;
constexpr int kCueUpWithData = 0x2431;
// First of four consecutive keys for in, out, audio in and audio out. The code reaches the other
// three by adding 1 to 3, and does the same from kInFlagReset and kInPreset.
constexpr int kInEntry = 0x4010;
constexpr int kInFlagReset = 0x4020;
constexpr int kAutoModeOff = 0x4040;
constexpr int kAutoModeOn = 0x4041;
constexpr int kEditPreset1 = 0x4130;
constexpr int kEditPreset2 = 0x4230;
constexpr int kEditPreset3 = 0x4330;
constexpr int kVitcBypass = 0x4160;
constexpr int kInPreset = 0x4414;
constexpr int kPrerollTimePreset = 0x4431;
constexpr int kPrerollTimeSense = 0x6031;
constexpr int kPrerollTimeData = 0x7431;

// Edit preset bits, as in status byte S[5].
constexpr uint8_t kPresetInsert = 0x40;
constexpr uint8_t kPresetAssemble = 0x20;
constexpr uint8_t kPresetVideo = 0x10;
constexpr uint8_t kPresetTimecode = 0x04;

// Maps a speed byte to the play speed it stands for, on a logarithmic scale of 32 steps per factor
// of ten: the formula gives 0.1 at step 32 and 1.0 at step 64. The table is built once, on first
// use, and the language makes that initialisation thread-safe.
const SpeedTable& speedTable()
{
    static const SpeedTable table = [] {
        // The loop starts at 1, so step 0 keeps its zero and means standstill; the formula would
        // have given 0.01 there.
        SpeedTable steps{};
        for (size_t i = 1; i < steps.size(); ++i)
            steps[i] = float(std::round(std::pow(10.0, double(i) / 32.0 - 2.0) * 1000.0) / 1000.0);
        return steps;
    }();
    return table;
}

bool isSpeedKey(int key)
{
    // Both bounds count, so 0x2111 to 0x2113 and 0x2121 to 0x2123 pass and nothing between the two
    // runs does.
    return (key >= kJogForward && key <= kShuttleForward) || (key >= kJogReverse && key <= kShuttleReverse);
}

// 1 jog, 2 shuttle, 3 var; 0 for a speed of nothing.
int32_t speedClass(int key, uint8_t speed)
{
    // Speed zero is one class whatever the key. It is also the value execute stores for stop, play
    // and the other plain transport commands, so any non-zero speed after one of them differs from
    // the remembered class.
    if (speed == 0)
        return 0;
    switch (key & 0x0F) {
    case 0x1: return 1;
    case 0x3: return 2;
    default: return 3;
    }
}

// Audio channel c (0-based) as bit c of the first byte, or bit c - 8 of the second.
void addChannelBit(uint8_t channel, uint8_t& first, uint8_t& second)
{
    // Channel 0 gives 0x01 in the first byte and channel 9 gives 0x02 in the second. A channel of
    // 16 or more sets no bit, since the two bytes have no room for it.
    if (channel <= 7)
        first |= uint8_t(1u << channel);
    else if (channel <= 15)
        second |= uint8_t(1u << (channel - 8));
}

DeckCtrlMasterCmd commandOf(int key, uint8_t data1 = 0)
{
    DeckCtrlMasterCmd command;
    command.key = key;
    command.data1 = data1;
    return command;
}

DeckCtrlMasterCmd commandOf(int key, const TessarayTimecodeValue& timecode)
{
    DeckCtrlMasterCmd command = commandOf(key);
    command.timecode = timecode;
    return command;
}

} // namespace

uint8_t TessarayDeckCtrlMaster::speedByte(float speed)
{
    const SpeedTable& steps = speedTable();
    if (speed > steps.back())
        return 0x80;
    // The sign is dropped because the key, not the byte, tells the deck the direction.
    const float size = std::fabs(speed);
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        // The steps are rounded to three decimals before they become floats, so a speed such as
        // 0.1f equals its step instead of missing it by a hair. Low steps can round alike, as 2
        // and 3 both do to 0.012, and then the lower one is returned.
        if (steps[i] >= size)
            return uint8_t(i);
    }
    return uint8_t(steps.size() - 1);
}

// Appends without looking at m_started; callers that must not queue on a stopped master test it
// first.
void TessarayDeckCtrlMaster::queue(const DeckCtrlMasterCmd& command)
{
    std::lock_guard lock(m_queueLock);
    m_queue.push_back(command);
}

// TSY_OK means only that the command is in the queue. Whether the deck took it shows later, in
// m_connected and in the callbacks that executeQueue raises.
int32_t TessarayDeckCtrlMaster::queueIfStarted(DeckCtrlMasterCmd command)
{
    if (!m_started)
        return TSY_E_FAIL;
    queue(command);
    return TSY_OK;
}

int32_t TessarayDeckCtrlMaster::queueKey(int key)
{
    return queueIfStarted(commandOf(key));
}

// The speed becomes its byte here, before queueing, so execute compares and sends bytes and never
// sees the float.
int32_t TessarayDeckCtrlMaster::queueSpeed(int key, float speed)
{
    return queueIfStarted(commandOf(key, speedByte(speed)));
}

// Remembers the point at once, before the deck has answered. The matching change callback comes
// only after the acknowledgement, so a refused preset leaves the new value in m_points with no
// callback.
int32_t TessarayDeckCtrlMaster::queuePoint(PointIndex point, int key, const TessarayTimecodeValue& timecode)
{
    if (!m_started)
        return TSY_E_FAIL;
    {
        // The state lock is released before queue takes the queue lock. executeQueue takes them
        // the other way round, state inside queue, so holding both here could deadlock.
        std::lock_guard state(m_stateLock);
        m_points[point].value = timecode;
    }
    queue(commandOf(key, timecode));
    return TSY_OK;
}

// Returns a copy of what is waiting. A call made during a drain blocks until it ends, and the
// commands that were being sent are no longer in the list.
std::vector<DeckCtrlMasterCmd> TessarayDeckCtrlMaster::queuedCommands() const
{
    std::lock_guard lock(m_queueLock);
    return {m_queue.begin(), m_queue.end()};
}

// Queues the bare key with its data left at the defaults. A key that execute has no case for, and
// that is not a speed key, is dropped there without anything being sent.
int32_t TessarayDeckCtrlMaster::postCmd(int key) { return queueKey(key); }
int32_t TessarayDeckCtrlMaster::play() { return queueKey(kPlay); }
int32_t TessarayDeckCtrlMaster::stopTransport() { return queueKey(kStop); }
int32_t TessarayDeckCtrlMaster::record() { return queueKey(kRecord); }
int32_t TessarayDeckCtrlMaster::fastForward() { return queueKey(kFastForward); }
int32_t TessarayDeckCtrlMaster::rewind() { return queueKey(kRewind); }
int32_t TessarayDeckCtrlMaster::preroll() { return queueKey(kPreroll); }
int32_t TessarayDeckCtrlMaster::preview() { return queueKey(kPreview); }
int32_t TessarayDeckCtrlMaster::review() { return queueKey(kReview); }
int32_t TessarayDeckCtrlMaster::autoEdit() { return queueKey(kAutoEdit); }
int32_t TessarayDeckCtrlMaster::eject() { return queueKey(kEject); }
int32_t TessarayDeckCtrlMaster::setStandby(bool on) { return queueKey(on ? kStandbyOn : kStandbyOff); }
int32_t TessarayDeckCtrlMaster::setEE(bool on) { return queueKey(on ? kEeOn : kEeOff); }
int32_t TessarayDeckCtrlMaster::setAutoMode(bool on) { return queueKey(on ? kAutoModeOn : kAutoModeOff); }
int32_t TessarayDeckCtrlMaster::inEntry() { return queueKey(kInEntry); }
int32_t TessarayDeckCtrlMaster::outEntry() { return queueKey(kInEntry + 1); }
int32_t TessarayDeckCtrlMaster::audioInEntry() { return queueKey(kInEntry + 2); }
int32_t TessarayDeckCtrlMaster::audioOutEntry() { return queueKey(kInEntry + 3); }
int32_t TessarayDeckCtrlMaster::resetInPoint() { return queueKey(kInFlagReset); }
int32_t TessarayDeckCtrlMaster::resetOutPoint() { return queueKey(kInFlagReset + 1); }
int32_t TessarayDeckCtrlMaster::resetAudioInPoint() { return queueKey(kInFlagReset + 2); }
int32_t TessarayDeckCtrlMaster::resetAudioOutPoint() { return queueKey(kInFlagReset + 3); }
int32_t TessarayDeckCtrlMaster::requestPrerollTime() { return queueKey(kPrerollTimeSense); }

int32_t TessarayDeckCtrlMaster::setInPoint(const TessarayTimecodeValue& timecode)
{
    return queuePoint(kIn, kInPreset, timecode);
}

int32_t TessarayDeckCtrlMaster::setOutPoint(const TessarayTimecodeValue& timecode)
{
    return queuePoint(kOut, kInPreset + 1, timecode);
}

int32_t TessarayDeckCtrlMaster::setAudioInPoint(const TessarayTimecodeValue& timecode)
{
    return queuePoint(kAudioIn, kInPreset + 2, timecode);
}

int32_t TessarayDeckCtrlMaster::setAudioOutPoint(const TessarayTimecodeValue& timecode)
{
    return queuePoint(kAudioOut, kInPreset + 3, timecode);
}

// Queued even while stopped: it goes out after the next start.
int32_t TessarayDeckCtrlMaster::cueUpWithData(const TessarayTimecodeValue& timecode)
{
    queue(commandOf(kCueUpWithData, timecode));
    return TSY_OK;
}

int32_t TessarayDeckCtrlMaster::setPrerollTime(uint16_t seconds)
{
    // The length travels in the seconds field of a timecode, the same field execute reads from the
    // deck's answer to requestPrerollTime.
    TessarayTimecodeValue preroll;
    preroll.seconds = seconds;
    return queueIfStarted(commandOf(kPrerollTimePreset, preroll));
}

int32_t TessarayDeckCtrlMaster::jogForward(float speed) { return queueSpeed(kJogForward, speed); }
int32_t TessarayDeckCtrlMaster::jogReverse(float speed) { return queueSpeed(kJogReverse, speed); }
int32_t TessarayDeckCtrlMaster::varForward(float speed) { return queueSpeed(kVarForward, speed); }
int32_t TessarayDeckCtrlMaster::varReverse(float speed) { return queueSpeed(kVarReverse, speed); }
int32_t TessarayDeckCtrlMaster::shuttleForward(float speed) { return queueSpeed(kShuttleForward, speed); }
int32_t TessarayDeckCtrlMaster::shuttleReverse(float speed) { return queueSpeed(kShuttleReverse, speed); }

int32_t TessarayDeckCtrlMaster::setAssembleEdit(bool on)
{
    if (!m_started)
        return TSY_E_FAIL;
    uint8_t first = 0;
    uint8_t second = 0;
    // With on false all three bytes stay zero, which clears the edit preset. With on true the
    // preset byte is 0x20 | 0x10 | 0x04 = 0x34, and every audio channel the two bytes can hold is
    // selected.
    if (on) {
        const uint8_t count = getAudioChannelCount();
        for (unsigned channel = 0; channel < count; ++channel)
            addChannelBit(uint8_t(channel), first, second);
    }
    return sendEditPreset(on ? uint8_t(kPresetAssemble | kPresetVideo | kPresetTimecode) : 0, first, second);
}

// Builds the complete insert selection, because one command carries timecode, video and audio
// together. The three setters below therefore change one part and fill in the others from the
// getters. Timecode, video and channels 0 and 9 give preset 0x54, first byte 0x01 and second byte
// 0x02.
int32_t TessarayDeckCtrlMaster::sendInsertPreset(bool timecode, bool video, const std::set<uint8_t>& channels)
{
    if (!m_started)
        return TSY_E_FAIL;
    uint8_t preset = 0;
    if (timecode)
        preset |= kPresetInsert | kPresetTimecode;
    if (video)
        preset |= kPresetInsert | kPresetVideo;
    uint8_t first = 0;
    uint8_t second = 0;
    for (const uint8_t channel : channels)
        addChannelBit(channel, first, second);
    // The insert bit is set only when something is selected, so an empty selection sends a preset
    // of 0. Channels without a bit of their own do not count as a selection.
    if (first != 0 || second != 0)
        preset |= kPresetInsert;
    return sendEditPreset(preset, first, second);
}

int32_t TessarayDeckCtrlMaster::setInsertTimecode(bool on)
{
    return sendInsertPreset(on, isInsertVideo(), getAudioChannels());
}

int32_t TessarayDeckCtrlMaster::setInsertAudio(const std::set<uint8_t>& channels)
{
    return sendInsertPreset(isInsertTimecode(), isInsertVideo(), channels);
}

int32_t TessarayDeckCtrlMaster::setInsertVideo(bool on)
{
    return sendInsertPreset(isInsertTimecode(), on, getAudioChannels());
}

// Does not test m_started, so both callers do that before they get here. The channel count picks
// the key and with it the number of data bytes: none gives 0x4130 with the preset alone, 1 to 8
// give 0x4230 with one channel byte, and more give 0x4330 with two.
int32_t TessarayDeckCtrlMaster::sendEditPreset(uint8_t preset, uint8_t channels1To8, uint8_t channels9To16)
{
    const uint8_t count = getAudioChannelCount();
    DeckCtrlMasterCmd command = commandOf(count == 0 ? kEditPreset1 : count <= 8 ? kEditPreset2 : kEditPreset3, preset);
    if (count > 0)
        command.data2 = channels1To8;
    if (count > 8)
        command.data3 = channels9To16;
    queue(command);
    return TSY_OK;
}

int32_t TessarayDeckCtrlMaster::setVitcBypass(bool on)
{
    return queueIfStarted(commandOf(kVitcBypass, on ? 1 : 0));
}

// The whole queue goes out under the queue lock, so that an operation called meanwhile waits
// for the drain; the callbacks the answers raise come after it is let go.
void TessarayDeckCtrlMaster::executeQueue()
{
    std::vector<DeferredReport> reports;
    {
        std::lock_guard lock(m_queueLock);
        std::deque<DeckCtrlMasterCmd> pending;
        // The swap takes all waiting commands in order and leaves m_queue empty. A command that
        // fails is not put back, and the ones after it are still sent.
        pending.swap(m_queue);
        for (const DeckCtrlMasterCmd& command : pending) {
            const bool acknowledged = execute(command, reports) == TSY_OK;
            // Taken only once the exchange is over, so readers of the state do not wait for the
            // serial line. Each command overwrites m_connected, so after the drain it tells how
            // the last one went; an empty queue leaves it unchanged.
            std::lock_guard state(m_stateLock);
            m_connected = acknowledged;
        }
    }
    // With the queue lock free, a callback can call play or any other operation that queues, and
    // the command goes out with a later drain.
    for (const DeferredReport& report : reports)
        raise(report);
}

// Fails alike when no answer came and when the answer is something other than an acknowledgement;
// the caller cannot tell the two apart.
bool TessarayDeckCtrlMaster::sendAcknowledged(const std::vector<uint8_t>& command)
{
    std::vector<uint8_t> answer;
    return exchange(command, answer) && Parser::isAck(answer);
}

int32_t TessarayDeckCtrlMaster::execute(const DeckCtrlMasterCmd& command, std::vector<DeferredReport>& reports)
{
    const int key = command.key;
    std::vector<uint8_t> message;
    switch (key) {
    case kStop:
    case kPlay:
    case kRecord:
    case kFastForward:
    case kRewind:
    case kPreroll:
        // Forgets the last speed class even before the deck answers. Otherwise jog at 1.0, play,
        // jog at 1.0 could drop the second jog as a repeat and leave the deck playing.
        m_lastSpeedClass = 0;
        [[fallthrough]];
    case kStandbyOff:
    case kStandbyOn:
    case kEject:
    case kPreview:
    case kReview:
    case kAutoEdit:
    case kEeOff:
    case kEeOn:
    case kInEntry:
    case kInEntry + 1:
    case kInEntry + 2:
    case kInEntry + 3:
    case kInFlagReset:
    case kInFlagReset + 1:
    case kInFlagReset + 2:
    case kInFlagReset + 3:
    case kAutoModeOff:
    case kAutoModeOn:
        Parser::buildCmd(message, key);
        return sendAcknowledged(message) ? TSY_OK : TSY_E_FAIL;
    case kCueUpWithData:
    case kInPreset:
    case kInPreset + 1:
    case kInPreset + 2:
    case kInPreset + 3:
    case kPrerollTimePreset:
        Parser::buildTimecodeCmd(message, key, command.timecode);
        if (!sendAcknowledged(message))
            return TSY_E_FAIL;
        // Relies on the first four Deferred values being in the order of the preset keys: 0x4416 -
        // 0x4414 = 2 is the audio in point. The cue-up and preroll presets share this case but
        // report nothing.
        if (key >= kInPreset && key <= kInPreset + 3)
            reports.push_back({Deferred(key - kInPreset), 0});
        return TSY_OK;
    case kEditPreset1:
    case kVitcBypass:
        Parser::buildCmd(message, key, command.data1);
        return sendAcknowledged(message) ? TSY_OK : TSY_E_FAIL;
    case kEditPreset2:
        Parser::buildCmd(message, key, command.data1, command.data2);
        return sendAcknowledged(message) ? TSY_OK : TSY_E_FAIL;
    case kEditPreset3:
        Parser::buildCmd(message, key, command.data1, command.data2, command.data3);
        return sendAcknowledged(message) ? TSY_OK : TSY_E_FAIL;
    // The deck answers this sense command with data, not with an acknowledgement, so it calls
    // exchange itself and accepts only a 74.31 answer that holds a timecode.
    case kPrerollTimeSense: {
        Parser::buildCmd(message, key);
        std::vector<uint8_t> answer;
        TessarayTimecodeValue preroll;
        if (!exchange(message, answer) || !Parser::parseTimecodeResponse(kPrerollTimeData, answer, preroll))
            return TSY_E_FAIL;
        reports.push_back({Deferred::PrerollTime, uint16_t(preroll.seconds)});
        return TSY_OK;
    }
    default:
        break;
    }
    if (!isSpeedKey(key))
        return TSY_OK;
    const int32_t speedKind = speedClass(key, command.data1);
    const bool reverse = (key & 0xFFF0) == 0x2120;
    // A repeat of the speed already in force is not sent again. Class and byte are those last
    // acknowledged, but the direction is the one last reported, so jog forward at 1.0 goes out
    // again as long as reverse is what is reported.
    if (speedKind == m_lastSpeedClass && command.data1 == m_lastSpeedByte && reverse == m_lastReported[kReportReverse])
        return TSY_OK;
    TSY_LOG("DeckCtrlMaster %d: cmd=%s speed=0x%02X", int(m_channelIndex), m_parser.cmdName(key).c_str(),
            command.data1);
    Parser::buildCmd(message, key, command.data1);
    if (!sendAcknowledged(message))
        return TSY_E_FAIL;
    // Stored only after the acknowledgement, so a speed the deck refused is sent again when it is
    // asked for again.
    m_lastSpeedClass = speedKind;
    m_lastSpeedByte = command.data1;
    return TSY_OK;
}

void TessarayDeckCtrlMaster::raise(const DeferredReport& report)
{
    switch (report.what) {
    case Deferred::InPoint: m_callback->onInPointChanged(); break;
    case Deferred::OutPoint: m_callback->onOutPointChanged(); break;
    case Deferred::AudioInPoint: m_callback->onAudioInPointChanged(); break;
    case Deferred::AudioOutPoint: m_callback->onAudioOutPointChanged(); break;
    case Deferred::PrerollTime: m_callback->onPrerollTimeReceived(report.seconds); break;
    }
}
