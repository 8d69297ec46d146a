/*
 * Builds and searches a stream of packed ancillary packets. Packets scanned from picture lines are
 * appended at `length`, and a time packet can then replace one already there or be added. The
 * readers share one walk that steps from header to header by the data count, so a single wrong
 * count puts it out of step from there on.
 */
#include "decode/captions/AncData.h"

#include "decode/captions/V210Luma.h"

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kPackedHeader = 5; // DID, SDID, line (2), data count
constexpr uint8_t kTimeDid = 0x51, kTimeSdid = 0x03, kTimeCount = 0x11, kTimeFirstByte = 0x12;
constexpr int32_t kTimeBytesRead = 14; // through the day of year

bool ancillaryFlagAt(const std::vector<uint16_t>& luma, size_t k)
{
    return luma[k] == 0x000 && luma[k + 1] == 0x3FF && luma[k + 2] == 0x3FF;
}

// Keeps the last two decimal digits, tens in the high nibble: 347 gives 47 + 6 * 4 = 71 = 0x47.
uint8_t bcd(int value)
{
    const int v = value % 100;
    return uint8_t(v + 6 * (v / 10));
}

int fromBcd(uint8_t byte)
{
    return (byte >> 4) * 10 + (byte & 0x0F);
}

bool isTimePacket(const uint8_t* packet)
{
    return packet[0] == kTimeDid && packet[1] == kTimeSdid && packet[4] == kTimeCount && packet[5] == kTimeFirstByte;
}

// Walks the packets of a stream and returns the offset of the first for which `wanted` holds
// (given at least its header and first data byte), or -1. The packet found may be cut by the
// stream's end: callers check what they read of it.
template <class Wanted> int32_t findPacket(const uint8_t* stream, int32_t size, Wanted wanted)
{
    if (!stream)
        return -1;
    // More than five bytes must remain, so `wanted` can read up to index 5; a last packet with no
    // data is therefore not visited.
    for (int32_t at = 0; size - at > kPackedHeader; at += kPackedHeader + stream[at + 4]) {
        if (wanted(stream + at))
            return at;
    }
    return -1;
}

// The packet at `at`, when its data lies within the stream.
bool wholePacket(const uint8_t* stream, int32_t size, int32_t at)
{
    // A miss (-1), which is also the answer for a null stream, must be ruled out before indexing.
    return at >= 0 && stream[at + 4] <= size - at - kPackedHeader;
}

} // namespace

int32_t AncData::parseFromLines(const uint8_t* lines, bool forceCaptionLine)
{
    if (lineFormat != kFormatV210)
        return 0;
    if (!lines || !buffer || lineBytes <= 0)
        return length;
    std::vector<uint16_t> luma;
    for (int32_t i = 0; i < lineCount; ++i) {
        unpackV210Luma(lines + size_t(lineBytes) * size_t(i), lineBytes, luma);
        const auto samples = int32_t(luma.size());
        // Packets: flag 000 3FF 3FF, DID, SDID, data count, the data words and a checksum word.
        for (int32_t k = 0; k < samples - 6 && ancillaryFlagAt(luma, size_t(k));) {
            // The low eight bits hold the count; the upper two of the ten-bit word are parity and
            // are dropped.
            const int32_t count = luma[size_t(k) + 5] & 0xFF;
            if (k + 6 + count > samples)
                break;
            // Tested before anything is written, so the stream ends on a whole packet and
            // `lineNumber` keeps its value for the last one stored.
            if (kPackedHeader + count > capacity - length)
                return length;
            // With alternating fields, line index 3, `firstLine` 10 and an offset of 263 give 1 +
            // 10 + 263 = 274.
            lineNumber = forceCaptionLine ? kCaptionLine
                                          : (i >> fieldShift) + firstLine + (fieldShift && (i & 1) ? secondFieldOffset : 0);
            uint8_t* out = buffer + length;
            out[0] = uint8_t(luma[size_t(k) + 3]);
            out[1] = uint8_t(luma[size_t(k) + 4]);
            out[2] = uint8_t(lineNumber >> 8);
            out[3] = uint8_t(lineNumber);
            out[4] = uint8_t(count);
            for (int32_t d = 0; d < count; ++d)
                out[kPackedHeader + d] = uint8_t(luma[size_t(k + 6 + d)]);
            length += kPackedHeader + count;
            // Three flag words, three header words and the checksum make seven besides the data.
            k += count + 7;
        }
    }
    return length;
}

int32_t AncData::setTimePacket(int32_t end, int hours, int minutes, int seconds, int milliseconds, int dayOfYear)
{
    if (!buffer || end < 0 || end > capacity)
        return length;
    const int32_t found = findPacket(buffer, end, [](const uint8_t* packet) { return isTimePacket(packet); });
    const int32_t at = found < 0 ? end : found;
    if (kTimePacketBytes > capacity - at)
        return length;
    uint8_t* packet = buffer + at;
    // The unlisted bytes 14 to 21 start as zero. Milliseconds and day split into a hundreds byte
    // and a BCD byte: day 365 becomes 3, 0x65.
    const uint8_t bytes[kTimePacketBytes] = {
        kTimeDid, kTimeSdid, uint8_t(lineNumber >> 8), uint8_t(lineNumber), kTimeCount, kTimeFirstByte, 0x0D,
        bcd(hours), bcd(minutes), bcd(seconds), uint8_t(milliseconds / 100 % 10), bcd(milliseconds),
        uint8_t(dayOfYear / 100 % 10), bcd(dayOfYear)};
    std::memcpy(packet, bytes, sizeof bytes);
    // Covers the header and ten data bytes, the zero at index 14 included, so it must follow the
    // copy.
    const uint16_t crc = timePacketCrc(packet, 15);
    packet[20] = uint8_t(crc >> 8);
    packet[21] = uint8_t(crc);
    length = at + kTimePacketBytes;
    return length;
}

AncTime readTimePacket(const uint8_t* stream, int32_t size)
{
    const int32_t at = findPacket(stream, size, [](const uint8_t* packet) { return isTimePacket(packet); });
    // Fourteen bytes suffice, so a packet cut after the day still gives its time.
    if (at < 0 || size - at < kTimeBytesRead)
        return {};
    const uint8_t* p = stream + at;
    return {fromBcd(p[7]), fromBcd(p[8]), fromBcd(p[9]), (p[10] & 0x0F) * 100 + fromBcd(p[11]),
            (p[12] & 0x0F) * 100 + fromBcd(p[13])};
}

uint16_t timePacketCrc(const uint8_t* bytes, size_t count)
{
    uint32_t crc = 0xFFFF;
    const auto shiftIn = [&crc](int bit) {
        const bool out = crc & 0x8000;
        crc = (crc << 1 | uint32_t(bit)) & 0xFFFF;
        if (out)
            crc ^= 0x1021;
    };
    for (size_t i = 0; i < count; ++i) {
        for (int b = 7; b >= 0; --b)
            shiftIn(bytes[i] >> b & 1);
    }
    // Message bits enter at the low end, so sixteen more shifts carry the last of them through the
    // register.
    for (int b = 0; b < 16; ++b)
        shiftIn(0);
    return uint16_t(crc);
}

bool findCaptionPacket(const uint8_t* stream, int32_t size, AncPacketSpan& found)
{
    const int32_t at = findPacket(stream, size, [](const uint8_t* packet) {
        return (packet[0] == 0x61 && (packet[1] == 1 || packet[1] == 2)) || packet[0] == 0x80;
    });
    if (!wholePacket(stream, size, at))
        return false;
    found = {at + kPackedHeader, stream[at + 4]};
    return true;
}

bool findPacketWithDidF0(const uint8_t* stream, int32_t size, AncPacketSpan& found)
{
    const int32_t at = findPacket(stream, size, [](const uint8_t* packet) { return packet[0] == 0xF0; });
    if (!wholePacket(stream, size, at))
        return false;
    found = {at, stream[at + 4] + 3};
    return true;
}
