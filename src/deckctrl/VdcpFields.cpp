/*
 * Converts single VDCP fields between wire bytes and C++ values. readId and readTimecode return
 * the bytes they consumed, with 0 for a field they refused, so a caller can step through a frame's
 * data; writeId and writeTimecode append to the reply.
 */
#include "deckctrl/VdcpFields.h"

#include "base/TessarayDbg.h"

#include <algorithm>

namespace vdcp {

namespace {

bool isIdBlank(uint8_t byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

// The nibbles are not checked: 0x25 gives 25, and so does 0x1F as 10 + 15.
int fromBcd(uint8_t byte) { return (byte >> 4) * 10 + (byte & 0x0F); }

// Holds for 0 to 99; 25 becomes 0x25.
uint8_t toBcd(int32_t value) { return uint8_t((value / 10) << 4 | (value % 10)); }

} // namespace

uint8_t checksum(const uint8_t* bytes, size_t count)
{
    uint8_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum = uint8_t(sum + bytes[i]);
    // Bytes 0x10 and 0x01 sum to 0x11 and give 0xEF, which brings the total to 0x100, zero in 8
    // bits.
    return uint8_t(-sum);
}

int portFromByte(uint8_t byte) { return (byte & 0x80) ? -(byte & 0x7F) : (byte & 0x7F); }

// Port -1 becomes 0x81 and reads back as -1. The magnitude must stay within 127, as 128 would set
// the sign bit.
uint8_t portByte(int port) { return port >= 0 ? uint8_t(port) : uint8_t(-port | 0x80); }

size_t readId(const uint8_t* data, size_t length, std::string& id, bool extendedIds)
{
    if (extendedIds) {
        const size_t count = length > 0 ? data[0] : 0;
        // The length is tested first because length - 1 would wrap at 0. A refusal leaves id as it
        // was.
        if (length < 2 || count > length - 1) {
            TSY_LOG("VDCPCommPort: ERROR: Invalid ID length %d, should be <= %d", int(count), int(length) - 1);
            return 0;
        }
        id.assign(reinterpret_cast<const char*>(data + 1), count);
        return 1 + count;
    }
    if (length < 8) {
        TSY_LOG("VDCPCommPort: ERROR: Invalid ID length %d, should be 8", int(length));
        return 0;
    }
    id.clear();
    for (size_t i = 0; i < 8; ++i) {
        if (!isIdBlank(data[i]))
            id += char(data[i]);
    }
    return 8;
}

void writeId(std::vector<uint8_t>& reply, const std::string& id, bool extendedIds)
{
    if (extendedIds) {
        if (id.size() > kMaxExtendedId)
            TSY_LOG("VDCPCommPort: %s: ID length exceeds %d, truncating...", id.c_str(), int(kMaxExtendedId));
        const size_t count = std::min(id.size(), kMaxExtendedId);
        reply.push_back(uint8_t(count));
        reply.insert(reply.end(), id.begin(), id.begin() + ptrdiff_t(count));
        return;
    }
    const size_t count = std::min<size_t>(id.size(), 8);
    // The padding goes in front, so "CLIP1" follows three spaces, which readId drops again.
    reply.insert(reply.end(), 8 - count, uint8_t(' '));
    reply.insert(reply.end(), id.begin(), id.begin() + ptrdiff_t(count));
}

size_t readTimecode(const uint8_t* data, size_t length, TessarayTimecode& timecode)
{
    if (length < 4) {
        TSY_LOG("VDCPCommPort: ERROR: Invalid ID length %d, should be at least 4", int(length));
        return 0;
    }
    // The bytes 0x12 0x30 0x05 0x01 read as 01:05:30:12.
    timecode.frames = fromBcd(data[0]);
    timecode.seconds = fromBcd(data[1]);
    timecode.minutes = fromBcd(data[2]);
    timecode.hours = fromBcd(data[3]);
    return 4;
}

void writeTimecode(std::vector<uint8_t>& reply, const TessarayTimecodeValue& timecode)
{
    for (int32_t field : {timecode.frames, timecode.seconds, timecode.minutes, timecode.hours})
        reply.push_back(toBcd(field));
}

} // namespace vdcp
