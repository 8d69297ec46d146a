#pragma once
// The value types of header-metadata items and how each is laid out in a file. Every value is
// kept as the bytes of its file form (big-endian); the typed accessors of MetadataSet convert
// and check against this table, so a value read from a file is only interpreted when asked for.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mxf {

enum class ItemType : uint8_t {
    UInt8,
    UInt16,
    UInt32,
    UInt64,
    Int8,
    Int16,
    Int32,
    Int64,
    Boolean,
    Rational,       // numerator, denominator: two Int32
    Timestamp,      // year Int16, month, day, hour, minute, second, quarter milliseconds
    Uuid,           // 16 bytes
    Ul,             // 16 bytes
    Umid,           // 32 bytes (basic UMID)
    Utf16String,    // UTF-16BE code units, no terminator required
    VersionType,    // UInt16: major << 8 | minor
    ProductVersion, // five UInt16: major, minor, patch, build, release
    Position,       // Int64 in edit units
    Length,         // Int64 in edit units
    RgbaLayout,     // eight (component code, depth) byte pairs
    StrongRef,      // InstanceUID of a set this set owns
    WeakRef,        // InstanceUID of a set held elsewhere
    StrongRefArray, // the array types: UInt32 count, UInt32 element size, elements
    StrongRefBatch,
    WeakRefArray,
    WeakRefBatch,
    UlArray,
    UlBatch,
    UInt8Array,
    UInt32Array,
    UInt32Batch,
    Int32Array,
    Int32Batch,
    ChannelStatusArray, // 24-byte AES3 channel status or user data blocks
    Indirect,           // AAF indirect value: byte order, swapped type identifier, value
    Raw,                // bytes kept as they are (streams, opaque values)
};

struct ItemTypeTraits {
    ItemType type;
    std::string_view name;
    size_t fixedSize;   // bytes of a fixed-size value; 0 when the size varies
    size_t elementSize; // bytes of one element of an array or batch type; 0 for the others
};

// The traits of a type (every enumerator has one row).
const ItemTypeTraits& itemTypeTraits(ItemType type);

// True for the array and batch types (8-byte header, then elements).
bool isArrayType(ItemType type);
// True for the types that hold InstanceUIDs of other sets.
bool isStrongRefType(ItemType type);
bool isWeakRefType(ItemType type);

// Checks that `size` bytes can be a value of the type: the fixed size, or a well-formed array
// whose header agrees with the bytes there. Variable-size types accept any size.
bool isValidValueSize(ItemType type, const uint8_t* value, size_t size);

} // namespace mxf
