#pragma once
// The deck-control master's side of the 9-pin messages: the commands it sends to an external
// deck and how it reads the deck's answers. A message is CMD1, CMD2 and the data bytes without
// the checksum; its key is CMD1 << 8 | CMD2 with the byte-count nibble. The builders empty the
// message first. The readers read only the bytes the message holds and never trust the
// byte-count nibble beyond them.

#include "deckctrl/TessarayDeckCtrlCmdParserUtils.h"

#include <cstdint>
#include <vector>

class TessarayAmpStatusBytes;
struct TessarayTimecodeValue;

// What a time-data answer carried: which timecode and which user bits.
enum DeckTimeDataKind : uint8_t {
    kDeckTimeMissing = 0x00,
    kDeckTimeLtc = 0x01,
    kDeckTimeVitc = 0x02,
    kDeckTimeTimer1 = 0x04,
    kDeckTimeLtcUserBits = 0x10,
    kDeckTimeVitcUserBits = 0x20,
    kDeckTimeLtcAndUserBits = 0x11,
    kDeckTimeVitcAndUserBits = 0x22,
};

class TessarayDeckCtrlMasterCmdParser : public TessarayDeckCtrlCmdParserUtils {
public:
    using Message = std::vector<uint8_t>;

    static void buildCmd(Message& message, int key);
    static void buildCmd(Message& message, int key, uint8_t d1);
    static void buildCmd(Message& message, int key, uint8_t d1, uint8_t d2);
    static void buildCmd(Message& message, int key, uint8_t d1, uint8_t d2, uint8_t d3);
    // The key followed by the timecode's hours, minutes, seconds, frames and drop flag.
    static void buildTimecodeCmd(Message& message, int key, const TessarayTimecodeValue& timecode);
    // CURRENT_TIME_SENSE for every time source (61.0C 33) and STATUS_SENSE of all 15 bytes
    // (61.20 0E).
    static void buildCurrentTimeSense(Message& message);
    static void buildStatusSense(Message& message);

    // CMD1 << 8 | CMD2; false for a message shorter than two bytes.
    static bool getKey(const Message& message, int& key);
    // Starts 10.01.
    static bool isAck(const Message& message);
    // Has the key and exactly the data its byte-count nibble gives.
    static bool isResponse(int key, const Message& message);
    // The timecode in bytes 2 to 5, the unused high bits of each byte masked off, into a value
    // whose other fields are cleared: 4, or 0 for a message shorter than 6 bytes.
    static size_t parseMessageTimecode(const Message& message, TessarayTimecodeValue& value);
    // The message has the key and carries a timecode.
    static bool parseTimecodeResponse(int key, const Message& message, TessarayTimecodeValue& value);
    // An answer to CURRENT_TIME_SENSE: its kind, and the timecode and user bits (most
    // significant byte first) when it carries them; what it does not carry is left as it was.
    // False for any other answer or one too short for what its key says it carries.
    static bool parseTimeData(const Message& message, uint8_t& kind, TessarayTimecodeValue& value,
                              uint32_t& userBits);
    // The data bytes of any message of two or more bytes into S[0] onwards (at most 15); false
    // when the message holds fewer data bytes than its byte-count nibble says.
    static bool parseStatusData(const Message& message, TessarayAmpStatusBytes& status);
};
