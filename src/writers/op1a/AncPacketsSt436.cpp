#include "writers/op1a/AncPacketsSt436.h"

namespace {

constexpr size_t kPacketHeaderBytes = 5; // DID, SDID, line (2), data count
constexpr uint16_t kLastFieldOneLine = 41;
constexpr uint8_t kWrapFieldOne = 2;
constexpr uint8_t kWrapFieldTwo = 3;
constexpr uint8_t kCoding8BitLuma = 4;
constexpr size_t kMaxPackets = 0xFFFF;

void put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void put32(std::vector<uint8_t>& out, uint32_t value)
{
    put16(out, value >> 16);
    put16(out, value & 0xFFFF);
}

} // namespace

std::vector<uint8_t> packAncPacketsSt436(const uint8_t* block, size_t length)
{
    std::vector<uint8_t> out(2, 0);
    if (!block || length == 0) {
        out.resize(4, 0);
        return out;
    }
    size_t count = 0;
    size_t offset = 0;
    while (count < kMaxPackets && offset + kPacketHeaderBytes <= length) {
        const uint8_t* packet = block + offset;
        const uint32_t dataCount = packet[4];
        if (offset + kPacketHeaderBytes + dataCount > length)
            break;
        const uint16_t line = static_cast<uint16_t>(packet[2] << 8 | packet[3]);
        const uint32_t samples = dataCount + 3;
        const uint32_t elements = (samples + 3) & ~3u;
        put16(out, line);
        out.push_back(line > kLastFieldOneLine ? kWrapFieldTwo : kWrapFieldOne);
        out.push_back(kCoding8BitLuma);
        put16(out, samples);
        put32(out, elements);
        put32(out, 1);
        out.push_back(packet[0]);
        out.push_back(packet[1]);
        out.push_back(packet[4]);
        out.insert(out.end(), packet + kPacketHeaderBytes, packet + kPacketHeaderBytes + dataCount);
        out.resize(out.size() + (elements - samples), 0);
        offset += kPacketHeaderBytes + dataCount;
        ++count;
    }
    out[0] = static_cast<uint8_t>(count >> 8);
    out[1] = static_cast<uint8_t>(count);
    return out;
}
