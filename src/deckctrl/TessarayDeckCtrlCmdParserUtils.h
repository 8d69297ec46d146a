#pragma once
// What every part of deck control does with Sony 9-pin bytes: the names of the commands and
// responses by key (CMD1 << 8 | CMD2, the byte-count nibble included, so that one command with
// different data lengths has several keys), the keys whose messages carry a two-byte data count
// after CMD2, the BCD timecodes, strings and byte blocks inside the data, and the texts that log
// a message. The command-name table is also the set of commands the serial slave accepts.
// Immutable after construction; the parsers read at most the bytes they are told are there.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TessarayTimecode;
struct TessarayTimecodeValue;

namespace sony9pin {

// The low 8 bits of the sum of the bytes: a message's last byte, over the bytes before it.
uint8_t checksum(const uint8_t* bytes, size_t count);

constexpr int keyOf(uint8_t cmd1, uint8_t cmd2) { return (cmd1 << 8) | cmd2; }

} // namespace sony9pin

class TessarayDeckCtrlCmdParserUtils {
public:
    TessarayDeckCtrlCmdParserUtils();
    virtual ~TessarayDeckCtrlCmdParserUtils() = default;

    bool isValidCommand(int key) const { return cmdNameMap.count(key) != 0; }
    bool isValidResponse(int key) const { return respNameMap.count(key) != 0; }
    // "UNKNOWN CMD" and "UNKNOWN RESP" for keys not in the tables.
    std::string cmdName(int key) const;
    std::string respName(int key) const;
    bool hasExtendedByteCount(int key) const;

    // "CMD=20.01 [PLAY]  DATA=0x2001" and "RESP=10.01 [10_01_ACK] DATA=0x1001": the key, its
    // name and every byte of the message, cut to 1024 characters; empty for an empty message.
    std::string formatCmdLog(const std::vector<uint8_t>& message) const;
    std::string formatRespLog(const std::vector<uint8_t>& message) const;

    // Frames, seconds, minutes, hours as packed decimal; the frames byte keeps its low six bits
    // and carries the drop-frame flag in bit 6. No range is checked.
    static void appendTimecode(std::vector<uint8_t>& bytes, const TessarayTimecodeValue& value);
    // The same with the frames of the timecode's base: derived from the milliseconds in the
    // date form, and halved at 50 and 60, so that the wire carries 0 to 24 and 0 to 29 there.
    static void appendTimecodeAtBase(std::vector<uint8_t>& bytes, const TessarayTimecode& timecode);
    // Reads the four bytes `appendTimecode` writes (the caller checks they are there) into a
    // value whose other fields are cleared; returns 4.
    static size_t parseTimecode(const uint8_t* data, TessarayTimecodeValue& value);
    // A block of a two-byte length L and its bytes: appends the L - 1 bytes after the length
    // and returns L + 2; 0 when L is 0 or more than the bytes available after the length.
    static size_t parseByteBlock(const uint8_t* data, size_t available, std::vector<uint8_t>& block);
    // A string of a two-byte length L and its L bytes: returns L + 2, or 0 when fewer than
    // three bytes are available, L is 0 or fewer than L bytes follow.
    static size_t parseString16(const uint8_t* data, size_t available, std::string& text, bool append);
    // Copies `count` bytes of `source` into `text`, after what it held when `append` is set;
    // 0 and nothing copied when fewer than `count` are available.
    static size_t appendStringBytes(const uint8_t* source, size_t available, size_t count, std::string& text,
                                    bool append);

protected:
    std::map<int, std::string> cmdNameMap;
    std::map<int, std::string> respNameMap;
    std::vector<int> extendedCountKeys;
};
