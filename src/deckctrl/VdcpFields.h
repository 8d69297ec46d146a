#pragma once
// The bytes of VDCP as both directions carry them. A frame is STX, a byte count BC (CMD1 to the
// last data byte), CMD1, CMD2, the data and a checksum that makes CMD1 + CMD2 + data + checksum
// zero modulo 256; ACK and NAK go out bare. A command's key is its type (bits 6..4 of CMD1)
// times 256 plus CMD2; bit 7 of CMD1 says that the frame's IDs carry a length byte.
//
// The field readers read at most the `length` bytes they are given and log what they refuse.

#include "utils/TessarayTimecode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vdcp {

constexpr uint8_t kStx = 0x02;
constexpr uint8_t kAck = 0x04;
constexpr uint8_t kNak[] = {0x05, 0x01};
// Requests (type 3) are answered with a reply frame, every other command with ACK.
constexpr int kRequestType = 0x3000;
// The most characters an ID with a length byte carries.
constexpr size_t kMaxExtendedId = 96;

constexpr int commandKey(uint8_t cmd1, uint8_t cmd2) { return ((cmd1 << 8) | cmd2) & 0x70FF; }
constexpr bool hasExtendedIds(uint8_t cmd1) { return (cmd1 & 0x80) != 0; }
constexpr bool isRequest(int key) { return (key & 0x7000) == kRequestType; }

// The two's complement of the 8-bit sum of the bytes.
uint8_t checksum(const uint8_t* bytes, size_t count);

// Signal port numbers on the wire: bit 7 the sign, bits 6..0 the magnitude.
int portFromByte(uint8_t byte);
uint8_t portByte(int port);

// An ID: with `extendedIds` a length byte and that many characters as they are; without, 8
// bytes whose white space is dropped. The bytes consumed, 0 when no ID could be read.
size_t readId(const uint8_t* data, size_t length, std::string& id, bool extendedIds);
// Extended: the length byte and at most 96 characters; standard: right-aligned in 8 bytes,
// cut to the first 8.
void writeId(std::vector<uint8_t>& reply, const std::string& id, bool extendedIds);

// Frames, seconds, minutes, hours, two decimal digits a byte. Reading takes each nibble as it
// is; 4, or 0 when fewer than 4 bytes are there.
size_t readTimecode(const uint8_t* data, size_t length, TessarayTimecode& timecode);
void writeTimecode(std::vector<uint8_t>& reply, const TessarayTimecodeValue& timecode);

} // namespace vdcp
