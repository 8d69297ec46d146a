/*
 * Converts between packet structures and the receiver's bytes. Encoding and decoding share one
 * header layout: type at byte 0, id at 4 and data size at 8. The decoders check lengths first,
 * because the helpers that copy single values check nothing.
 */
#include "system/GarminPacket.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

template <typename T>
void putGarmin(std::vector<uint8_t>& bytes, size_t offset, T value)
{
    // The receiver's byte order is little-endian, as is every machine this runs on.
    static_assert(std::endian::native == std::endian::little);
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Copies instead of casting the pointer, since fields may lie at unaligned offsets, such as a
// double at 18. The caller guarantees that offset + sizeof(T) bytes exist.
template <typename T>
T getGarmin(const uint8_t* bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
}

} // namespace

std::vector<uint8_t> encodeGarminPacket(const GarminPacket& packet)
{
    // The zero fill supplies the padding byte and the header bytes not set below. A packet without
    // data takes 13 bytes.
    std::vector<uint8_t> bytes(kGarminHeaderSize + packet.data.size() + 1, 0);
    bytes[0] = packet.type;
    putGarmin<uint16_t>(bytes, 4, packet.id);
    putGarmin<uint32_t>(bytes, 8, uint32_t(packet.data.size()));
    std::copy(packet.data.begin(), packet.data.end(), bytes.begin() + kGarminHeaderSize);
    return bytes;
}

std::vector<std::vector<uint8_t>> garminReadChunks(const std::vector<uint8_t>& bytes)
{
    constexpr size_t kChunk = 64;
    std::vector<std::vector<uint8_t>> chunks;
    for (size_t at = 0; at < bytes.size(); at += kChunk)
        chunks.emplace_back(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + kChunk));
    // A chunk shorter than 64 bytes marks the end: 76 bytes go as 64 and 12, 128 bytes as 64, 64
    // and 0.
    if (bytes.size() % kChunk == 0)
        chunks.emplace_back();
    return chunks;
}

GarminPacket garminCommandPacket(uint16_t command)
{
    GarminPacket packet{kGarminApplicationLayer, kGarminCommand, std::vector<uint8_t>(4, 0)};
    putGarmin<uint16_t>(packet.data, 0, command);
    return packet;
}

std::optional<GarminPacket> decodeGarminPacket(const uint8_t* bytes, size_t size)
{
    if (size < kGarminHeaderSize)
        return std::nullopt;
    const uint32_t dataSize = getGarmin<uint32_t>(bytes, 8);
    // Subtracting from size, known to be at least 12 here, cannot wrap; adding 12 to a huge
    // dataSize could.
    if (dataSize > size - kGarminHeaderSize)
        return std::nullopt;
    const uint8_t* data = bytes + kGarminHeaderSize;
    return GarminPacket{bytes[0], getGarmin<uint16_t>(bytes, 4), std::vector<uint8_t>(data, data + dataSize)};
}

std::optional<GarminPositionRecord> decodeGarminPosition(const std::vector<uint8_t>& data)
{
    if (data.size() < kGarminPositionRecordSize)
        return std::nullopt;
    const uint8_t* bytes = data.data();
    GarminPositionRecord record;
    record.altitude = getGarmin<float>(bytes, 0);
    record.positionError = getGarmin<float>(bytes, 4);
    record.horizontalError = getGarmin<float>(bytes, 8);
    record.verticalError = getGarmin<float>(bytes, 12);
    // The fields are packed without alignment gaps: fix takes bytes 16 and 17 and the next double
    // starts at 18. The last field ends at byte 64, the record size checked above.
    record.fix = getGarmin<int16_t>(bytes, 16);
    record.timeOfWeek = getGarmin<double>(bytes, 18);
    record.latitude = getGarmin<double>(bytes, 26);
    record.longitude = getGarmin<double>(bytes, 34);
    record.eastVelocity = getGarmin<float>(bytes, 42);
    record.northVelocity = getGarmin<float>(bytes, 46);
    record.upVelocity = getGarmin<float>(bytes, 50);
    record.meanSeaLevelHeight = getGarmin<float>(bytes, 54);
    record.leapSeconds = getGarmin<int16_t>(bytes, 58);
    record.days = getGarmin<int32_t>(bytes, 60);
    return record;
}
