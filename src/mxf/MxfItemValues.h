#pragma once
// The C++ forms of item values that MxfTypes.h does not hold, and the conversion of every
// value form to and from its file bytes. A conversion refuses an item of another type and
// bytes of the wrong size with MxfException.

#include "mxf/MxfItemTypes.h"
#include "mxf/MxfTypes.h"

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace mxf {

struct ProductVersion {
    uint16_t major = 0;
    uint16_t minor = 0;
    uint16_t patch = 0;
    uint16_t build = 0;
    uint16_t release = 0;
    auto operator<=>(const ProductVersion&) const = default;
};

// Up to eight (component code, depth) pairs; unused pairs are zero.
struct RgbaLayout {
    std::array<uint8_t, 16> bytes{};
    auto operator<=>(const RgbaLayout&) const = default;
};

// One 24-byte AES3 channel status (or user data) block.
using ChannelStatusBlock = std::array<uint8_t, 24>;

// An AAF indirect value: the type of the value and its bytes (as the byte order says).
struct IndirectValue {
    bool bigEndian = true;
    Ul type{};
    std::vector<uint8_t> value;
    auto operator<=>(const IndirectValue&) const = default;
};

// ValueCodec<T>::accepts(type), decode(bytes) and encode(value) for every value form the
// typed accessors offer: the integer types, bool, Rational, Timestamp, Uuid, Ul, Umid,
// std::string (UTF-16 items, UTF-8 here), ProductVersion, RgbaLayout, IndirectValue,
// std::vector<Ul>, std::vector<uint32_t>, std::vector<int32_t>, std::vector<uint8_t> and
// std::vector<ChannelStatusBlock>.
template <class T>
struct ValueCodec {
    static bool accepts(ItemType type);
    static T decode(ItemType type, const std::vector<uint8_t>& bytes);
    static std::vector<uint8_t> encode(ItemType type, const T& value);
};

// The file form of an array or batch of InstanceUIDs, and back.
std::vector<uint8_t> encodeUuidArray(const std::vector<Uuid>& uids);
std::vector<Uuid> decodeUuidArray(const std::vector<uint8_t>& bytes);

} // namespace mxf
