#pragma once
// The plain value types of MXF: 16-byte universal labels and keys, UUIDs, 32-byte UMIDs,
// rationals and timestamps. They are compared byte for byte and ordered so they can be map keys.

#include <compare>
#include <cstdint>
#include <string>

namespace mxf {

// A SMPTE universal label; every KLV key is one.
struct Ul {
    uint8_t bytes[16];
    auto operator<=>(const Ul&) const = default;
};
using Key = Ul;

struct Uuid {
    uint8_t bytes[16];
    auto operator<=>(const Uuid&) const = default;
};

struct Umid {
    uint8_t bytes[32];
    auto operator<=>(const Umid&) const = default;
};

struct Rational {
    int32_t numerator;
    int32_t denominator;
    auto operator<=>(const Rational&) const = default;
};

// Year as a signed 16-bit value, then month, day, hour, minute, second and quarter milliseconds
// (0-249), as stored: 8 bytes.
struct Timestamp {
    int16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t quarterMilliseconds;
    auto operator<=>(const Timestamp&) const = default;
};

// "06.0e.2b.34...." for messages and tests.
std::string toHex(const uint8_t* bytes, size_t count);
inline std::string toString(const Ul& ul) { return toHex(ul.bytes, 16); }
inline std::string toString(const Uuid& uuid) { return toHex(uuid.bytes, 16); }
inline std::string toString(const Umid& umid) { return toHex(umid.bytes, 32); }

} // namespace mxf
