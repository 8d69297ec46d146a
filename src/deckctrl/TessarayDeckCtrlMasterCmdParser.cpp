/*
 * Turns command keys and their data into byte messages for the deck and takes the deck's answers
 * apart again. A message is two key bytes followed by the data, and the low nibble of the first
 * byte counts the data bytes. The builders fill a buffer the caller owns, while the parsers check
 * lengths before reading data and return false or 0 when an answer doesn't fit. No state is kept
 * between calls, so pairing an answer with its command is up to the caller.
 */
#include "deckctrl/TessarayDeckCtrlMasterCmdParser.h"

#include "deckctrl/TessarayAmpStatusBytes.h"
#include "utils/TessarayTimecode.h"

#include <algorithm>

namespace {

using Message = TessarayDeckCtrlMasterCmdParser::Message;

constexpr int kCurrentTimeSense = 0x610C;
constexpr int kStatusSense = 0x6120;
// Every time source, and all 15 status bytes from S[0].
constexpr uint8_t kAllTimeSources = 0x33;
constexpr uint8_t kAllStatusBytes = 0x0E;

// The high byte goes first: 0x610C becomes 61 0C. Clearing first lets a caller reuse one buffer.
// The count nibble is sent as the key has it, so the key must already match the number of data
// bytes appended.
void startCmd(Message& message, int key)
{
    message.clear();
    message.push_back(uint8_t(key >> 8));
    message.push_back(uint8_t(key & 0xFF));
}

// Packed decimal with `tensMask` of the high nibble in use.
int32_t bcd(uint8_t byte, uint8_t tensMask)
{
    // The mask drops flag bits that share the tens digit's nibble: 0x69 with mask 0x3 gives (6 &
    // 3) * 10 + 9 = 29, leaving the 0x40 flag out.
    return int32_t((byte >> 4) & tensMask) * 10 + (byte & 0x0F);
}

struct TimeDataRow {
    int key;
    uint8_t kind;
    bool timecode;
    bool userBits;
};

// 0x700D carries no data but is still a known answer, so it parses successfully and changes only
// the kind.
constexpr TimeDataRow kTimeData[] = {
    {0x700D, kDeckTimeMissing, false, false},         {0x7400, kDeckTimeTimer1, true, false},
    {0x7404, kDeckTimeLtc, true, false},              {0x7405, kDeckTimeLtcUserBits, false, true},
    {0x7406, kDeckTimeVitc, true, false},             {0x7416, kDeckTimeVitc, true, false},
    {0x7407, kDeckTimeVitcUserBits, false, true},     {0x7804, kDeckTimeLtcAndUserBits, true, true},
    {0x7814, kDeckTimeLtcAndUserBits, true, true},    {0x7806, kDeckTimeVitcAndUserBits, true, true},
    {0x7816, kDeckTimeVitcAndUserBits, true, true},
};

} // namespace

void TessarayDeckCtrlMasterCmdParser::buildCmd(Message& message, int key)
{
    startCmd(message, key);
}

void TessarayDeckCtrlMasterCmdParser::buildCmd(Message& message, int key, uint8_t d1)
{
    startCmd(message, key);
    message.push_back(d1);
}

void TessarayDeckCtrlMasterCmdParser::buildCmd(Message& message, int key, uint8_t d1, uint8_t d2)
{
    buildCmd(message, key, d1);
    message.push_back(d2);
}

void TessarayDeckCtrlMasterCmdParser::buildCmd(Message& message, int key, uint8_t d1, uint8_t d2, uint8_t d3)
{
    buildCmd(message, key, d1, d2);
    message.push_back(d3);
}

void TessarayDeckCtrlMasterCmdParser::buildTimecodeCmd(Message& message, int key,
                                                       const TessarayTimecodeValue& timecode)
{
    startCmd(message, key);
    appendTimecode(message, timecode);
}

void TessarayDeckCtrlMasterCmdParser::buildCurrentTimeSense(Message& message)
{
    buildCmd(message, kCurrentTimeSense, kAllTimeSources);
}

void TessarayDeckCtrlMasterCmdParser::buildStatusSense(Message& message)
{
    buildCmd(message, kStatusSense, kAllStatusBytes);
}

bool TessarayDeckCtrlMasterCmdParser::getKey(const Message& message, int& key)
{
    if (message.size() < 2)
        return false;
    key = sony9pin::keyOf(message[0], message[1]);
    return true;
}

bool TessarayDeckCtrlMasterCmdParser::isAck(const Message& message)
{
    return message.size() >= 2 && message[0] == 0x10 && message[1] == 0x01;
}

// The length must match exactly: a first byte of 0x74 requires 4 + 2 = 6 bytes.
bool TessarayDeckCtrlMasterCmdParser::isResponse(int key, const Message& message)
{
    int found = 0;
    return getKey(message, found) && found == key && message.size() == size_t(message[0] & 0x0F) + 2;
}

// Returns the data bytes used, 4 or 0; a short message leaves the value as it was. Frames come
// first and hours last.
size_t TessarayDeckCtrlMasterCmdParser::parseMessageTimecode(const Message& message, TessarayTimecodeValue& value)
{
    if (message.size() < 6)
        return 0;
    value = TessarayTimecodeValue{};
    value.frames = bcd(message[2], 0x3);
    value.dropFrame = (message[2] & 0x40) != 0;
    value.seconds = bcd(message[3], 0x7);
    value.minutes = bcd(message[4], 0x7);
    value.hours = bcd(message[5], 0x3);
    return 4;
}

bool TessarayDeckCtrlMasterCmdParser::parseTimecodeResponse(int key, const Message& message,
                                                            TessarayTimecodeValue& value)
{
    int found = 0;
    return getKey(message, found) && found == key && parseMessageTimecode(message, value) == 4;
}

// Once the key can be read, the kind is reset to missing even if parsing then fails. The value and
// user bits change only after every length check has passed, and only if the answer carries them.
bool TessarayDeckCtrlMasterCmdParser::parseTimeData(const Message& message, uint8_t& kind,
                                                    TessarayTimecodeValue& value, uint32_t& userBits)
{
    int key = 0;
    if (!getKey(message, key))
        return false;
    kind = kDeckTimeMissing;
    const auto row = std::find_if(std::begin(kTimeData), std::end(kTimeData),
                                  [key](const TimeDataRow& known) { return known.key == key; });
    if (row == std::end(kTimeData))
        return false;
    size_t next = 2;
    TessarayTimecodeValue timecode;
    if (row->timecode) {
        if (parseMessageTimecode(message, timecode) != 4)
            return false;
        next += 4;
    }
    if (row->userBits && message.size() < next + 4)
        return false;
    kind = row->kind;
    if (row->timecode)
        value = timecode;
    // User bits start at index 2 alone or at 6 after a timecode, most significant byte first: 12
    // 34 56 78 gives 0x12345678.
    if (row->userBits)
        userBits = uint32_t(message[next]) << 24 | uint32_t(message[next + 1]) << 16 |
                   uint32_t(message[next + 2]) << 8 | message[next + 3];
    return true;
}

// The key isn't checked here. Bytes beyond the count are ignored, and status bytes the answer
// doesn't reach keep their old values.
bool TessarayDeckCtrlMasterCmdParser::parseStatusData(const Message& message, TessarayAmpStatusBytes& status)
{
    if (message.size() < 2)
        return false;
    const size_t count = message[0] & 0x0F;
    if (message.size() - 2 < count)
        return false;
    for (size_t i = 0; i < std::min<size_t>(count, TessarayAmpStatusBytes::kCount); ++i) {
        // Clear, then set: setting alone would leave stale ones, turning an old 0x81 and a new
        // 0x01 into 0x81.
        status.setBits(int(i), 0xFF, false);
        status.setBits(int(i), message[2 + i], true);
    }
    return true;
}
