#include "writers/op1a/AncPacketsSt436.h"

#include <cstring>

namespace {

constexpr size_t kPacketHeaderBytes = 5; // DID, SDID, line (2), data count
constexpr size_t kPacketCountBytes = 2;
constexpr size_t kWrappedHeaderBytes = 14; // line, wrapping, coding, sample count, array header
constexpr uint16_t kLastFieldOneLine = 41;
constexpr uint8_t kWrapFieldOne = 2;
constexpr uint8_t kWrapFieldTwo = 3;
constexpr uint8_t kCoding8BitLuma = 4;
constexpr uint8_t kWrapVbiFrame = 1;
constexpr size_t kMaxPackets = 0xFFFF;
constexpr size_t kVbiRecordHeaderBytes = 5; // unused, count high, line (2), count low

uint8_t* put16(uint8_t* out, uint32_t value)
{
    out[0] = static_cast<uint8_t>(value >> 8);
    out[1] = static_cast<uint8_t>(value);
    return out + 2;
}

uint8_t* put32(uint8_t* out, uint32_t value)
{
    return put16(put16(out, value >> 16), value & 0xFFFF);
}

// DID, SDID and the data count come before the user data; the array holds whole 4-byte words.
uint32_t payloadSamples(uint32_t dataCount) { return dataCount + 3; }
uint32_t payloadElements(uint32_t dataCount) { return (payloadSamples(dataCount) + 3) & ~3u; }

// Calls `visit(record)` for every record that lies whole in the block, up to the count's limit:
// `headerBytes` of header, then `bodyBytes(record)` more.
template <class BodyBytes, class Visit>
void forEachRecord(const uint8_t* block, size_t length, size_t headerBytes, BodyBytes bodyBytes, Visit visit)
{
    size_t count = 0;
    for (size_t offset = 0; count < kMaxPackets && offset + headerBytes <= length; ++count) {
        const uint8_t* record = block + offset;
        const size_t end = offset + headerBytes + bodyBytes(record);
        if (end > length)
            break;
        visit(record);
        offset = end;
    }
}

template <class Visit>
void forEachPacket(const uint8_t* block, size_t length, Visit visit)
{
    forEachRecord(block, length, kPacketHeaderBytes, [](const uint8_t* packet) { return packet[4]; }, visit);
}

uint32_t vbiSampleCount(const uint8_t* record)
{
    return uint32_t{record[1]} << 8 | record[4];
}

template <class Visit>
void forEachVbiLine(const uint8_t* block, size_t length, Visit visit)
{
    forEachRecord(block, length, kVbiRecordHeaderBytes, vbiSampleCount, visit);
}

} // namespace

std::vector<uint8_t> packAncPacketsSt436(const uint8_t* block, size_t length)
{
    if (!block || length == 0)
        return std::vector<uint8_t>(4, 0);
    size_t count = 0;
    size_t size = kPacketCountBytes;
    forEachPacket(block, length, [&](const uint8_t* packet) {
        ++count;
        size += kWrappedHeaderBytes + payloadElements(packet[4]);
    });
    std::vector<uint8_t> out(size, 0);
    uint8_t* at = put16(out.data(), static_cast<uint32_t>(count));
    forEachPacket(block, length, [&](const uint8_t* packet) {
        const uint32_t dataCount = packet[4];
        const uint16_t line = static_cast<uint16_t>(packet[2] << 8 | packet[3]);
        at = put16(at, line);
        *at++ = line > kLastFieldOneLine ? kWrapFieldTwo : kWrapFieldOne;
        *at++ = kCoding8BitLuma;
        at = put16(at, payloadSamples(dataCount));
        at = put32(at, payloadElements(dataCount));
        at = put32(at, 1);
        *at++ = packet[0];
        *at++ = packet[1];
        *at++ = packet[4];
        std::memcpy(at, packet + kPacketHeaderBytes, dataCount);
        at += payloadElements(dataCount) - 3;
    });
    return out;
}

std::vector<uint8_t> packVbiLinesSt436(const uint8_t* block, size_t length)
{
    if (!block || length == 0)
        return std::vector<uint8_t>(4, 0);
    size_t count = 0;
    size_t size = kPacketCountBytes;
    forEachVbiLine(block, length, [&](const uint8_t* record) {
        ++count;
        size += kWrappedHeaderBytes + ((vbiSampleCount(record) + 3) & ~3u);
    });
    std::vector<uint8_t> out(size, 0);
    uint8_t* at = put16(out.data(), static_cast<uint32_t>(count));
    forEachVbiLine(block, length, [&](const uint8_t* record) {
        const uint32_t samples = vbiSampleCount(record);
        at = put16(at, uint32_t{record[2]} << 8 | record[3]);
        *at++ = kWrapVbiFrame;
        *at++ = kCoding8BitLuma;
        at = put16(at, samples);
        at = put32(at, (samples + 3) & ~3u);
        at = put32(at, 1);
        std::memcpy(at, record + kVbiRecordHeaderBytes, samples);
        at += (samples + 3) & ~3u;
    });
    return out;
}
