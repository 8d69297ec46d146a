// The sense commands of the deck-command handler: the status bytes, the points and timecodes
// and a few fixed answers, each answered with one reply from the deck's state. A sense command
// that needs one data byte and has another count is refused before the deck is asked.

#include "deckctrl/TessarayAmpCmdHandlerImpl.h"

#include "base/TessarayDbg.h"
#include "deckctrl/TessarayAmpDevice.h"
#include "deckctrl/TessarayAmpStatusBytes.h"
#include "utils/PrefsFlags.h"
#include "utils/TessarayTimecode.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// The block of ID_LOADED_REQUEST counts the name's own two-byte length too, in 16 bits.
constexpr size_t kMaxLoadedNameLength = 0xFFFF - 2;

// One sense command as its row sees it; a row that needs its data byte only runs with it.
struct SenseCall {
    TessarayAmpDevice& device;
    const uint8_t* data;
    std::vector<uint8_t>& reply;

    void append(std::initializer_list<uint8_t> bytes) { reply.insert(reply.end(), bytes); }

    void appendPoint(uint8_t cmd2, TessarayAmpCmdHandlerImpl::PointRead read)
    {
        TessarayAmpCmdHandlerImpl::appendPointData(reply, cmd2, device, read);
    }

    // The data byte of STATUS SENSE and EDIT PRESET SENSE: the first position wanted in the
    // high nibble and the number of bytes in the low one; 70 + n and `cmd2` head the reply.
    int firstPosition() const { return data[0] >> 4; }
    int positionCount() const { return data[0] & 0x0F; }
    void appendRangeHeader(uint8_t cmd2) { append({uint8_t(0x70 + positionCount()), cmd2}); }
};

using SenseAction = void (*)(SenseCall&);

struct SenseRow {
    int keys[3]; // 0 for none
    bool needsDataByte;
    SenseAction action;
};

void appendStatusData(SenseCall& c)
{
    TessarayAmpStatusBytes status;
    c.device.getStatus(status);
    c.appendRangeHeader(0x20);
    for (int position = c.firstPosition(); position < c.firstPosition() + c.positionCount(); ++position) {
        c.reply.push_back(status.byte(position));
        // Errors and cue complete are reported once: the deck clears them as DATA-0 goes out.
        if (position == 0) {
            c.device.clearStatusErrors();
            c.device.clearStatusBits(2, 0x01);
        }
    }
    if (isDeckCtrlLogEnabled())
        TSY_LOG("DECKCTRL[%d]: status = [%s]", c.device.channelIndex(), status.statusWords().c_str());
}

void appendEditPresetData(SenseCall& c)
{
    TessarayAmpStatusBytes status;
    c.device.getStatus(status);
    c.appendRangeHeader(0x30);
    constexpr int kEditPresetBytes[] = {5, 12, 14};
    for (int position = c.firstPosition(); position < c.firstPosition() + c.positionCount(); ++position)
        c.reply.push_back(position < 3 ? status.byte(kEditPresetBytes[position]) : 0);
    if (isDeckCtrlLogEnabled())
        TSY_LOG("DECKCTRL[%d]: edit preset status = [%s]", c.device.channelIndex(), status.editPresetWords().c_str());
}

void appendGeneratorTime(SenseCall& c)
{
    const bool userBits = (c.data[0] & 0x10) != 0;
    TessarayTimecode timecode;
    c.device.getTimecode(timecode, 5);
    c.append({uint8_t(userBits ? 0x78 : 0x74), 0x08});
    if (timecode.tcBase == 50 || timecode.tcBase == 60) {
        timecode.frames /= 2;
        timecode.irig = false;
    }
    TessarayDeckCtrlCmdParserUtils::appendTimecode(c.reply, timecode);
    if (userBits)
        c.append({0, 0, 0, 0});
}

// A date timecode carries its date in the user bits: the year's two digits, then the month and
// the day, each digit in the high nibble but the month's units.
void appendDateUserBits(SenseCall& c, const TessarayTimecode& timecode)
{
    if (!timecode.isIrig()) {
        c.append({0, 0, 0, 0});
        return;
    }
    const int year = timecode.year % 100;
    c.append({uint8_t(year / 10 * 16), uint8_t(year % 10 * 16),
              uint8_t(timecode.month / 10 * 64 + timecode.day / 10 * 16 + timecode.month % 10),
              uint8_t(timecode.day % 10 * 16)});
}

void appendCurrentTime(SenseCall& c)
{
    const uint8_t wanted = c.data[0];
    TessarayTimecode timecode;
    uint8_t cmd2 = 0x00;
    bool userBits = false;
    if (wanted & 0x01) {
        c.device.getTimecode(timecode, 2);
        cmd2 = 0x04;
        userBits = (wanted & 0x10) != 0;
    } else if (wanted & 0x02) {
        c.device.getTimecode(timecode, 0);
        cmd2 = 0x06;
        userBits = (wanted & 0x20) != 0;
    } else if (wanted & 0x04) {
        c.device.getTimecode(timecode, 1);
    }
    c.append({uint8_t(userBits ? 0x78 : 0x74), cmd2});
    TessarayDeckCtrlCmdParserUtils::appendTimecodeAtBase(c.reply, timecode);
    if (userBits)
        appendDateUserBits(c, timecode);
    if (isDeckCtrlLogEnabled())
        TSY_LOG("DECKCTRL[%d]: tc = %s", c.device.channelIndex(), timecode.toString().c_str());
}

void appendLoadedId(SenseCall& c)
{
    std::string name;
    if (c.device.idLoadedRequest(name) != 0) {
        c.append({0x80, 0x16});
        return;
    }
    const size_t length = std::min(name.size(), kMaxLoadedNameLength);
    const size_t blockLength = length + 2;
    c.append({0x82, 0x16, uint8_t(blockLength >> 8), uint8_t(blockLength), uint8_t(length >> 8), uint8_t(length)});
    c.reply.insert(c.reply.end(), name.begin(), name.begin() + std::ptrdiff_t(length));
}

const SenseRow kSenseRows[] = {
    {{0x6010}, false, [](SenseCall& c) { c.appendPoint(0x10, &TessarayAmpDevice::inDataSense); }},
    {{0x6011}, false, [](SenseCall& c) { c.appendPoint(0x11, &TessarayAmpDevice::outDataSense); }},
    // The audio points are the video points.
    {{0x6012}, false, [](SenseCall& c) { c.appendPoint(0x12, &TessarayAmpDevice::inDataSense); }},
    {{0x6013}, false, [](SenseCall& c) { c.appendPoint(0x13, &TessarayAmpDevice::outDataSense); }},
    {{0x602B}, false, [](SenseCall& c) { c.append({0x76, 0x2B, 0, 0, 0, 0, 0, 0}); }},
    {{0x602E}, false,
     [](SenseCall& c) {
         uint8_t speed = 0;
         c.device.commandSpeedSense(speed);
         c.append({0x71, 0x2E, speed});
     }},
    {{0x6030, 0x6130}, true, appendEditPresetData},
    {{0x6031}, false, [](SenseCall& c) { c.appendPoint(0x31, &TessarayAmpDevice::prerollTimeSense); }},
    {{0x6036}, false, [](SenseCall& c) { c.append({0x71, 0x36, 0x00}); }},
    {{0x603E}, false, [](SenseCall& c) { c.append({0x72, 0x3E, 0xFF, 0xFF}); }},
    {{0x6060, 0x6121, 0x6124}, false, [](SenseCall& c) { TessarayAmpCmdHandler::appendNak(c.reply); }},
    {{0x610A}, true, appendGeneratorTime},
    {{0x610C}, true, appendCurrentTime},
    {{0x6120}, true, appendStatusData},
    {{0xA016}, false, appendLoadedId},
};

const std::map<int, const SenseRow*>& senseRows()
{
    static const std::map<int, const SenseRow*> rows = [] {
        std::map<int, const SenseRow*> byKey;
        for (const SenseRow& row : kSenseRows) {
            for (int key : row.keys) {
                if (key != 0)
                    byKey.emplace(key, &row);
            }
        }
        return byKey;
    }();
    return rows;
}

} // namespace

bool TessarayAmpCmdHandlerImpl::isSenseCommand(int key)
{
    return senseRows().count(key) != 0;
}

int32_t TessarayAmpCmdHandlerImpl::appendPointData(std::vector<uint8_t>& reply, uint8_t cmd2,
                                                   TessarayAmpDevice& device, PointRead read)
{
    TessarayTimecodeValue point;
    const int32_t result = (device.*read)(point);
    if (result < 0)
        return result;
    reply.insert(reply.end(), {0x74, cmd2});
    appendTimecode(reply, point);
    return result;
}

void TessarayAmpCmdHandlerImpl::processSenseCommand(int key, uint64_t byteCount, const uint8_t* data,
                                                    std::vector<uint8_t>& reply)
{
    const auto found = senseRows().find(key);
    if (found == senseRows().end()) {
        TSY_LOG("AMP cmd handler: unknown sense cmd 0x%04X", unsigned(key));
        return;
    }
    if (found->second->needsDataByte && byteCount != 1) {
        appendNak(reply);
        return;
    }
    SenseCall call{m_device, data, reply};
    found->second->action(call);
}
