#pragma once
// The packets a Garmin USB receiver exchanges: a 12-byte little-endian header (type, id, data
// size) followed by the data, and the position record the receiver sends for a position request.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

constexpr uint8_t kGarminUsbLayer = 0;
constexpr uint8_t kGarminApplicationLayer = 20;

constexpr uint16_t kGarminDataAvailable = 2;
constexpr uint16_t kGarminStartSession = 5;
constexpr uint16_t kGarminSessionStarted = 6;
constexpr uint16_t kGarminCommand = 10;
constexpr uint16_t kGarminPositionData = 51;
constexpr uint16_t kGarminSatelliteData = 114;

constexpr uint16_t kGarminCommandNone = 0;
constexpr uint16_t kGarminCommandStartPositionData = 49;

constexpr size_t kGarminHeaderSize = 12;
constexpr size_t kGarminSatelliteDataSize = 84;
constexpr size_t kGarminPositionRecordSize = 64;

struct GarminPacket {
    uint8_t type = 0;
    uint16_t id = 0;
    std::vector<uint8_t> data;
};

// The bytes to write for `packet`: header, data and one padding byte.
std::vector<uint8_t> encodeGarminPacket(const GarminPacket& packet);
// How the receiver delivers the packet `bytes` through its asynchronous reads: in chunks of 64
// bytes, a packet that fills its last chunk ended by an empty one.
std::vector<std::vector<uint8_t>> garminReadChunks(const std::vector<uint8_t>& bytes);
// The command packet (application layer, id 10) carrying `command`.
GarminPacket garminCommandPacket(uint16_t command);
// The packet in `bytes`, or none when the bytes are shorter than its header or than the data
// size the header gives. Bytes past the data are ignored.
std::optional<GarminPacket> decodeGarminPacket(const uint8_t* bytes, size_t size);

struct GarminPositionRecord {
    float altitude = 0;
    float positionError = 0;
    float horizontalError = 0;
    float verticalError = 0;
    int16_t fix = 0;
    double timeOfWeek = 0;
    double latitude = 0; // radians
    double longitude = 0; // radians
    float eastVelocity = 0;
    float northVelocity = 0;
    float upVelocity = 0;
    float meanSeaLevelHeight = 0;
    int16_t leapSeconds = 0;
    int32_t days = 0; // since 31 December 1989
};

// The record in the data of a position packet, or none when the data is shorter than a record.
std::optional<GarminPositionRecord> decodeGarminPosition(const std::vector<uint8_t>& data);
