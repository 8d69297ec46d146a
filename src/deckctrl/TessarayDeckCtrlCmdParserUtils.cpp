/*
 * Turns Sony 9-pin messages into names and log texts, and moves timecodes, strings and byte blocks
 * between the wire form and program values. The constant tables fill the maps and the key list
 * once, in the constructor; after that the lookups only read them. A message's first two bytes
 * form its key, and the key chooses the name the log formatters print. The static functions use no
 * object state: writers push bytes at the end of a buffer, readers return how many bytes they used
 * so that the caller can move on.
 */
#include "deckctrl/TessarayDeckCtrlCmdParserUtils.h"

#include "utils/TessarayTimecode.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// One table row. Several keys may share a name, but a key entered twice in one table keeps its
// first name, because the constructor fills the maps with emplace, which does not overwrite.
struct Named {
    int key;
    const char* name;
};

// Every command the system knows by name; the serial slave accepts these alone.
constexpr Named kCommands[] = {
    {0x0011, "DEVICE_TYPE_REQUEST"}, {0x000C, "LOCAL_DISABLE"}, {0x001D, "LOCAL_ENABLE"}, {0x0106, "SET_DROP_FRAME"},
    {0x1001, "ACK"}, {0x1111, "NAK"}, {0x021D, "LOCAL_ENABLE"}, {0x2054, "ANTI_CLOG_TIMER_DISABLE"},
    {0x2055, "ANTI_CLOG_TIMER_ENABLE"}, {0x2060, "EE_OFF"}, {0x2061, "EE_ON"}, {0x2063, "SELECTED_EE_ON"},
    {0xA820, "SET_DEVICE_ID"}, {0xA021, "DEVICE_ID_REQUEST"}, {0xA02C, "AMPCMD_A0_2C_DEVICE_NAME_REQUEST"},
    {0x2000, "STOP"}, {0x2400, "STOP"}, {0x2001, "PLAY"}, {0x2401, "PLAY"}, {0x2002, "RECORD"}, {0x2402, "RECORD"},
    {0x2004, "STANDBY_OFF"}, {0x2005, "STANDBY_ON"}, {0x200F, "EJECT"}, {0x2010, "FAST_FORWARD"},
    {0x2014, "FRAME_STEP_FORWARD"}, {0x2024, "FRAME_STEP_REVERSE"},
    {0x2111, "JOG_FORWARD"}, {0x2211, "JOG_FORWARD"}, {0x2411, "JOG_FORWARD"}, {0x2112, "VARIABLE_FORWARD"},
    {0x2212, "VARIABLE_FORWARD"}, {0x2113, "SHUTTLE_FORWARD"}, {0x2213, "SHUTTLE_FORWARD"}, {0x2020, "REWIND"},
    {0x2121, "JOG_REVERSE"}, {0x2221, "JOG_REVERSE"}, {0x2421, "JOG_REVERSE"}, {0x2122, "VARIABLE_REVERSE"},
    {0x2222, "VARIABLE_REVERSE"}, {0x2123, "SHUTTLE_REVERSE"}, {0x2223, "SHUTTLE_REVERSE"}, {0x2030, "PREROLL"},
    {0x2031, "CUE_UP_WITH_DATA"}, {0x2431, "CUE_UP_WITH_DATA"}, {0x2831, "CUE_UP_WITH_DATA"},
    {0x2C31, "CUE_UP_WITH_DATA"}, {0x2040, "PREVIEW"}, {0x2041, "REVIEW"}, {0x2042, "AUTO_EDIT"},
    {0x2052, "TENSION_RELEASE"}, {0x2064, "EDIT_OFF"}, {0x2065, "EDIT_ON"}, {0x4405, "USER_BITS_PRESET"},
    {0x4010, "IN_ENTRY"}, {0x4011, "OUT_ENTRY"}, {0x4012, "A_IN_ENTRY"}, {0x4013, "A_OUT_ENTRY"},
    {0x4404, "TIMECODE_PRESET"}, {0x4014, "IN_PRESET"}, {0x4214, "IN_PRESET"}, {0x4414, "IN_PRESET"},
    {0x4814, "IN_PRESET"}, {0x4A14, "IN_PRESET"}, {0x4C14, "IN_PRESET"}, {0x4E14, "IN_PRESET"},
    {0x4015, "OUT_PRESET"}, {0x4215, "OUT_PRESET"}, {0x4415, "OUT_PRESET"}, {0x4E15, "OUT_PRESET"},
    {0x4416, "AUDIO_IN_PRESET"}, {0x4417, "AUDIO_OUT_PRESET"}, {0x4020, "IN_FLAG_RESET"}, {0x4021, "OUT_FLAG_RESET"},
    {0x4022, "AUDIO_IN_FLAG_RESET"}, {0x4023, "AUDIO_OUT_FLAG_RESET"}, {0x4024, "IN_FLAG_RECALL"},
    {0x4025, "OUT_FLAG_RECALL"}, {0x4026, "AUDIO_IN_FLAG_RECALL"}, {0x4027, "AUDIO_OUT_FLAG_RECALL"},
    {0x4130, "EDIT_PRESET"}, {0x4230, "EDIT_PRESET"}, {0x4330, "EDIT_PRESET"}, {0x4431, "PREROLL_TIME_PRESET"},
    {0x4132, "TAPE_AUTO_SELECT"}, {0x4133, "SERVO_REF_SELECT"}, {0x4134, "HEAD_SELECT"},
    {0x4135, "COLOR_FRAME_SELECT"}, {0x4136, "TIMECODE_MODE_PRESET"}, {0x413A, "EDIT_FIELD_SELECT"},
    {0x413D, "PREREAD_MODE_SELECT"}, {0x4040, "AUTO_MODE_OFF"}, {0x4041, "AUTO_MODE_ON"}, {0x4044, "AUDIO_SPLIT_OFF"},
    {0x4045, "AUDIO_SPLIT_ON"}, {0x4142, "SET_LOOP_PLAY_MODE"}, {0x4160, "VITC_BYPASS"}, {0x6010, "IN_DATA_SENSE"},
    {0x6011, "OUT_DATA_SENSE"}, {0x6012, "A_IN_DATA_SENSE"}, {0x6013, "A_OUT_DATA_SENSE"},
    {0x600B, "STATE_CHANGE_LATENCY_REQUEST"}, {0x610A, "TC_GEN_DATA_SENSE"}, {0x610C, "CURRENT_TIME_SENSE"},
    {0x6120, "STATUS_SENSE"}, {0x6121, "EXTENDED_VTR_STATUS_SENSE"}, {0x6124, "SUPPORTED_SIGNAL_SENSE"},
    {0x6030, "EDIT_PRESET_SENSE"}, {0x6130, "EDIT_PRESET_SENSE"}, {0x6031, "PREROLL_TIME_SENSE"},
    {0x6036, "TIMER_MODE_SENSE"}, {0x602B, "REMAIN_TIME_SENSE"}, {0x602E, "COMMAND_SPEED_SENSE"},
    {0x603E, "RECORD_INHIBIT_SENSE"}, {0x6060, "VITC_BYPASS_SENSE"}, {0xA004, "PREVIEW_IN_PRESET"},
    {0xA204, "PREVIEW_IN_PRESET"}, {0xA404, "PREVIEW_IN_PRESET"}, {0xA804, "PREVIEW_IN_PRESET"},
    {0xAA04, "PREVIEW_IN_PRESET"}, {0xAC04, "PREVIEW_IN_PRESET"}, {0xAE04, "PREVIEW_IN_PRESET"},
    {0xA005, "PREVIEW_OUT_PRESET"}, {0xA205, "PREVIEW_OUT_PRESET"}, {0xA405, "PREVIEW_OUT_PRESET"},
    {0xAE05, "PREVIEW_OUT_PRESET"}, {0xA002, "RECORD_CUE_UP_WITH_DATA"}, {0xA402, "RECORD_CUE_UP_WITH_DATA"},
    {0xA802, "RECORD_CUE_UP_WITH_DATA"}, {0xAA02, "RECORD_CUE_UP_WITH_DATA"}, {0xAC02, "RECORD_CUE_UP_WITH_DATA"},
    {0xAE02, "RECORD_CUE_UP_WITH_DATA"}, {0xAA06, "TESSARAY_SET_TAPE_ID"}, {0xA016, "ID_LOADED_REQUEST"},
    {0xA026, "ID_COUNT_REQUEST"}, {0xA014, "LIST_FIRST_ID"}, {0xA214, "LIST_FIRST_ID"}, {0xA015, "LIST_NEXT_ID"},
    {0xA115, "LIST_NEXT_ID"}, {0xA215, "LIST_NEXT_ID"}, {0xA818, "ID_STATUS_REQUEST"}, {0xAA18, "ID_STATUS_REQUEST"},
    {0xA012, "IDS_CHANGED_LIST_REQUEST"}, {0xA810, "ERASE_ID"}, {0xAA10, "ERASE_ID"},
    {0xA01C, "TOTAL_AVAIL_STORAGE_REQUEST"}, {0xA11C, "TOTAL_AVAIL_STORAGE_REQUEST"},
    {0xA225, "ID_START_TIME_REQUEST"}, {0xA217, "ID_DURATION_REQUEST"}, {0xA42D, "STRIPE_TIMECODE"},
    {0xAA2D, "STRIPE_TIMECODE"}, {0xAA08, "SET_CLIP_DATA"}, {0xAA13, "CLIP_DATA_REQUEST"}, {0xA209, "GET_THUMBNAIL"},
    {0xA210, "GET_STILL_IMAGE"}, {0xA230, "GET_REC_FILE_LIST_XML"}, {0xA231, "GET_CONFIG_XML"},
    {0xAA32, "SET_CONFIG_XML"}, {0xAA33, "EXEC_CMD"}, {0xA234, "LIST_FIRST_PROJECT"}, {0xA235, "LIST_NEXT_PROJECT"},
    {0xAA36, "GET_PROJECT_CONFIG"}, {0xAA37, "SET_PROJECT_CONFIG"}, {0xAA38, "GET_PROJECT_CONFIG_NEXT"},
    {0xA03A, "GET_ASSIGNED_PROJECT"}, {0xA03B, "SET_ASSIGNED_PROJECT"}, {0xA23E, "GET_NUM_CHANNELS"},
    {0xA23F, "GET_ACTIVE_SIGNAL"},
};

// The keys whose messages carry their data count in two bytes after CMD2.
constexpr int kExtendedCountKeys[] = {
    0x021D, 0x4A14, 0x4E14, 0x4E15, 0xAA04, 0xAE04, 0xAE05, 0xAA02, 0xAE02, 0xAA06, 0xA214, 0xA215, 0xAA18, 0xAA10, 0xA225,
    0xA217, 0xAA2D, 0xAA08, 0xAA13, 0xA209, 0xA230, 0xAA32, 0xAA33, 0xAA36, 0xAA37, 0xAA38, 0xA03B, 0x8010, 0x8011,
};

// The low nibble of the first byte is the data length, so an answer of variable length needs a row
// for each length: status data runs from 0x7120 to 0x7F20, 1 to 15 bytes. An answer without a row
// is logged as unknown and fails isValidResponse.
constexpr Named kResponses[] = {
    {0x1001, "10_01_ACK"}, {0x1112, "11_12_NAK"}, {0x1211, "12_11_DEVICE_TYPE"}, {0x700D, "70_0D_TIME_DATA_MISSING"},
    {0x7400, "74_00_TIMER1_DATA"}, {0x7404, "74_04_LTC_TIME_DATA"}, {0x7405, "74_05_LTC_UB_DATA"},
    {0x7804, "78_04_LTC_TIME_UB_DATA"}, {0x7814, "78_14_LTC_INTERP_TIME_UB_DATA"}, {0x7406, "74_06_VITC_TIME_DATA"},
    {0x7416, "74_16_VITC_HOLD_TIME_DATA"}, {0x7407, "74_07_VITC_UB_DATA"}, {0x7806, "78_06_VITC_TIME_UB_DATA"},
    {0x7816, "78_16_VITC_HOLD_TIME_UB_DATA"}, {0x7120, "71_20_STATUS_DATA"}, {0x7220, "72_20_STATUS_DATA"},
    {0x7320, "73_20_STATUS_DATA"}, {0x7420, "74_20_STATUS_DATA"}, {0x7520, "75_20_STATUS_DATA"},
    {0x7620, "76_20_STATUS_DATA"}, {0x7720, "77_20_STATUS_DATA"}, {0x7820, "78_20_STATUS_DATA"},
    {0x7920, "79_20_STATUS_DATA"}, {0x7A20, "7A_20_STATUS_DATA"}, {0x7B20, "7B_20_STATUS_DATA"},
    {0x7C20, "7C_20_STATUS_DATA"}, {0x7D20, "7D_20_STATUS_DATA"}, {0x7E20, "7E_20_STATUS_DATA"},
    {0x7F20, "7F_20_STATUS_DATA"}, {0x7121, "71_21_EXTENDED_VTR_STATUS"}, {0x7521, "75_21_EXTENDED_VTR_STATUS"},
    {0x7921, "79_21_EXTENDED_VTR_STATUS"}, {0x7D21, "7D_21_EXTENDED_VTR_STATUS"}, {0x7024, "70_24_SUPPORTED_SIGNAL"},
    {0x7224, "72_24_SUPPORTED_SIGNAL"}, {0x7324, "73_24_SUPPORTED_SIGNAL"}, {0x7410, "74_10_IN_DATA"},
    {0x7411, "74_11_OUT_DATA"}, {0x7412, "74_12_A_IN_DATA"}, {0x7413, "74_13_A_OUT_DATA"},
    {0x7431, "74_31_PREROLL_TIME_DATA"}, {0x762B, "76_2B_REMAIN_TIME_DATA"}, {0x7130, "71_30_EDIT_PRESET_STATUS"},
    {0x7230, "72_30_EDIT_PRESET_STATUS"}, {0x7330, "73_30_EDIT_PRESET_STATUS"}, {0x7160, "71_60_VITC_BYPASS_STATUS"},
};

// Limits the whole text, label and name included, not the number of message bytes.
constexpr size_t kMaxLogText = 1024;

// Tens go to the high nibble and ones to the low: 29 becomes 0x29. Hundreds are dropped, so 123
// becomes 0x23.
uint8_t bcd(int32_t value) { return uint8_t(((value / 10 % 10) << 4) | (value % 10)); }

// 0x59 gives 59. The nibbles are not checked for being decimal digits: 0x1F gives 25.
int32_t fromBcd(uint8_t byte) { return (byte >> 4) * 10 + (byte & 0x0F); }

// High byte first: 01 02 is 258. It reads two bytes unchecked, so callers must test the available
// count before.
uint16_t lengthAt(const uint8_t* data) { return uint16_t((data[0] << 8) | data[1]); }

// The frames come apart from the value because appendTimecodeAtBase computes its own; the frames
// inside the value are not looked at here.
void appendFour(std::vector<uint8_t>& bytes, int32_t frames, bool dropFrame, const TessarayTimecodeValue& value)
{
    // The mask limits the tens digit to two bits and so leaves bit 6 free for the flag: 29 frames
    // are 0x29, with drop frame 0x69.
    bytes.push_back(uint8_t((bcd(frames) & 0x3F) | (dropFrame ? 0x40 : 0)));
    bytes.push_back(bcd(value.seconds));
    bytes.push_back(bcd(value.minutes));
    bytes.push_back(bcd(value.hours));
}

// "<label>=cc.cc [<name>]<gap>DATA=0x" and every byte, cut to the log's length.
std::string logText(const char* label, const std::string& name, const char* gap, const std::vector<uint8_t>& message)
{
    // Must come before the key is printed, which reads the first byte.
    if (message.empty())
        return {};
    char key[8];
    std::snprintf(key, sizeof key, "%02x.%02x", message[0], message.size() > 1 ? message[1] : 0);
    std::string text = std::string(label) + "=" + key + " [" + name + "]" + gap + "DATA=0x";
    for (uint8_t byte : message) {
        // Tested before two digits are added, so a text of 1023 characters still grows to 1025;
        // the resize below brings it back to 1024 and may cut a byte in half.
        if (text.size() >= kMaxLogText)
            break;
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    text.resize(std::min(text.size(), kMaxLogText));
    return text;
}

// The message must not be empty. A lone byte takes 0 as its second, so a message of just 0x20 gets
// the key 0x2000 and is named STOP.
int keyOfMessage(const std::vector<uint8_t>& message)
{
    return sony9pin::keyOf(message[0], message.size() > 1 ? message[1] : 0);
}

} // namespace

uint8_t sony9pin::checksum(const uint8_t* bytes, size_t count)
{
    uint8_t sum = 0;
    // The cast wraps the sum at 256 on each step: 0xFF + 0x02 leaves 0x01. A count of 0 reads
    // nothing and gives 0.
    for (size_t i = 0; i < count; ++i)
        sum = uint8_t(sum + bytes[i]);
    return sum;
}

// Copies the tables into the members the lookups use. The key list is separate from the names:
// 0x8010 and 0x8011 are in it but have no command name, so isValidCommand is false for them while
// hasExtendedByteCount is true.
TessarayDeckCtrlCmdParserUtils::TessarayDeckCtrlCmdParserUtils()
    : extendedCountKeys(std::begin(kExtendedCountKeys), std::end(kExtendedCountKeys))
{
    for (const Named& command : kCommands)
        cmdNameMap.emplace(command.key, command.name);
    for (const Named& response : kResponses)
        respNameMap.emplace(response.key, response.name);
}

std::string TessarayDeckCtrlCmdParserUtils::cmdName(int key) const
{
    const auto found = cmdNameMap.find(key);
    return found == cmdNameMap.end() ? "UNKNOWN CMD" : found->second;
}

std::string TessarayDeckCtrlCmdParserUtils::respName(int key) const
{
    const auto found = respNameMap.find(key);
    return found == respNameMap.end() ? "UNKNOWN RESP" : found->second;
}

// A linear search, enough for a list this short; the list needs no particular order.
bool TessarayDeckCtrlCmdParserUtils::hasExtendedByteCount(int key) const
{
    return std::find(extendedCountKeys.begin(), extendedCountKeys.end(), key) != extendedCountKeys.end();
}

// The empty test has to stand here as well as in logText, because the key is computed first and
// reads the message's first byte.
std::string TessarayDeckCtrlCmdParserUtils::formatCmdLog(const std::vector<uint8_t>& message) const
{
    return message.empty() ? std::string() : logText("CMD", cmdName(keyOfMessage(message)), "  ", message);
}

std::string TessarayDeckCtrlCmdParserUtils::formatRespLog(const std::vector<uint8_t>& message) const
{
    return message.empty() ? std::string() : logText("RESP", respName(keyOfMessage(message)), " ", message);
}

// Writes the frames as they are, with no regard to a frame base; for 50 or 60 frames a second use
// appendTimecodeAtBase.
void TessarayDeckCtrlCmdParserUtils::appendTimecode(std::vector<uint8_t>& bytes, const TessarayTimecodeValue& value)
{
    appendFour(bytes, value.frames, value.dropFrame, value);
}

void TessarayDeckCtrlCmdParserUtils::appendTimecodeAtBase(std::vector<uint8_t>& bytes, const TessarayTimecode& timecode)
{
    // The division cuts off the fraction: 999 ms at base 25 is 24975 / 1000 = 24, so a time below
    // one second cannot reach the base itself.
    int32_t frames = timecode.irig ? timecode.tcBase * timecode.milliseconds / 1000 : timecode.frames;
    // Comes after the conversion from milliseconds, so that both forms are halved alike: 990 ms at
    // base 50 is frame 49 and goes out as 24; frame 59 at base 60 goes out as 29.
    if (timecode.tcBase == 50 || timecode.tcBase == 60)
        frames /= 2;
    appendFour(bytes, frames, timecode.dropFrame, timecode);
}

// The inverse of appendFour, without the halving undone: a time written at base 50 or 60 comes
// back with the halved frames.
size_t TessarayDeckCtrlCmdParserUtils::parseTimecode(const uint8_t* data, TessarayTimecodeValue& value)
{
    value = TessarayTimecodeValue{};
    // Only two bits of the tens digit count, since bit 6 is the flag: 0x69 reads as 29 frames with
    // drop frame set.
    value.frames = (data[0] & 0x0F) + 10 * ((data[0] >> 4) & 0x03);
    value.dropFrame = (data[0] & 0x40) != 0;
    value.seconds = fromBcd(data[1]);
    value.minutes = fromBcd(data[2]);
    value.hours = fromBcd(data[3]);
    return 4;
}

// The length counts one byte more than is kept: 00 03 AA BB CC appends AA BB and returns 5, so the
// caller steps over CC too. What the block already held stays.
size_t TessarayDeckCtrlCmdParserUtils::parseByteBlock(const uint8_t* data, size_t available,
                                                      std::vector<uint8_t>& block)
{
    if (available < 2)
        return 0;
    const size_t length = lengthAt(data);
    // The subtraction cannot wrap, because at least two bytes were found above.
    if (length == 0 || length > available - 2)
        return 0;
    // With a length of 1 the range is empty: nothing is appended, yet 3 is returned, so that is no
    // failure.
    block.insert(block.end(), data + 2, data + 2 + length - 1);
    return length + 2;
}

// Unlike parseByteBlock it keeps all the counted bytes: 00 03 61 62 63 yields "abc" and returns 5.
size_t TessarayDeckCtrlCmdParserUtils::parseString16(const uint8_t* data, size_t available, std::string& text,
                                                     bool append)
{
    if (available <= 2)
        return 0;
    const size_t length = lengthAt(data);
    // A zero length is refused before the call, so the text is not cleared for it; the call itself
    // compares the length with the bytes that follow.
    if (length == 0 || appendStringBytes(data + 2, available - 2, length, text, append) == 0)
        return 0;
    return length + 2;
}

// A count of 0 also returns 0, which a caller cannot tell from too few bytes; without append the
// text is then cleared all the same.
size_t TessarayDeckCtrlCmdParserUtils::appendStringBytes(const uint8_t* source, size_t available, size_t count,
                                                         std::string& text, bool append)
{
    if (available < count)
        return 0;
    if (!append)
        text.clear();
    // The count is given explicitly, so zero bytes inside the data are kept and no terminator is
    // needed.
    text.append(reinterpret_cast<const char*>(source), count);
    return count;
}
