#include "mxf/MxfItemTypes.h"

#include <array>

namespace mxf {

namespace {

constexpr std::array<ItemTypeTraits, 36> kTypes{{
    {ItemType::UInt8, "UInt8", 1, 0},
    {ItemType::UInt16, "UInt16", 2, 0},
    {ItemType::UInt32, "UInt32", 4, 0},
    {ItemType::UInt64, "UInt64", 8, 0},
    {ItemType::Int8, "Int8", 1, 0},
    {ItemType::Int16, "Int16", 2, 0},
    {ItemType::Int32, "Int32", 4, 0},
    {ItemType::Int64, "Int64", 8, 0},
    {ItemType::Boolean, "Boolean", 1, 0},
    {ItemType::Rational, "Rational", 8, 0},
    {ItemType::Timestamp, "Timestamp", 8, 0},
    {ItemType::Uuid, "UUID", 16, 0},
    {ItemType::Ul, "UL", 16, 0},
    {ItemType::Umid, "UMID", 32, 0},
    {ItemType::Utf16String, "UTF16String", 0, 0},
    {ItemType::VersionType, "VersionType", 2, 0},
    {ItemType::ProductVersion, "ProductVersion", 10, 0},
    {ItemType::Position, "Position", 8, 0},
    {ItemType::Length, "Length", 8, 0},
    {ItemType::RgbaLayout, "RGBALayout", 16, 0},
    {ItemType::StrongRef, "StrongRef", 16, 0},
    {ItemType::WeakRef, "WeakRef", 16, 0},
    {ItemType::StrongRefArray, "StrongRefArray", 0, 16},
    {ItemType::StrongRefBatch, "StrongRefBatch", 0, 16},
    {ItemType::WeakRefArray, "WeakRefArray", 0, 16},
    {ItemType::WeakRefBatch, "WeakRefBatch", 0, 16},
    {ItemType::UlArray, "ULArray", 0, 16},
    {ItemType::UlBatch, "ULBatch", 0, 16},
    {ItemType::UInt8Array, "UInt8Array", 0, 1},
    {ItemType::UInt32Array, "UInt32Array", 0, 4},
    {ItemType::UInt32Batch, "UInt32Batch", 0, 4},
    {ItemType::Int32Array, "Int32Array", 0, 4},
    {ItemType::Int32Batch, "Int32Batch", 0, 4},
    {ItemType::ChannelStatusArray, "ChannelStatusArray", 0, 24},
    {ItemType::Indirect, "Indirect", 0, 0},
    {ItemType::Raw, "Raw", 0, 0},
}};

constexpr bool rowsFollowTheEnumeration()
{
    for (size_t i = 0; i < kTypes.size(); ++i) {
        if (static_cast<size_t>(kTypes[i].type) != i)
            return false;
    }
    return true;
}
static_assert(rowsFollowTheEnumeration());

uint32_t readUInt32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

} // namespace

const ItemTypeTraits& itemTypeTraits(ItemType type)
{
    return kTypes[static_cast<size_t>(type)];
}

bool isArrayType(ItemType type)
{
    return itemTypeTraits(type).elementSize != 0;
}

bool isStrongRefType(ItemType type)
{
    return type == ItemType::StrongRef || type == ItemType::StrongRefArray || type == ItemType::StrongRefBatch;
}

bool isWeakRefType(ItemType type)
{
    return type == ItemType::WeakRef || type == ItemType::WeakRefArray || type == ItemType::WeakRefBatch;
}

bool isValidValueSize(ItemType type, const uint8_t* value, size_t size)
{
    const ItemTypeTraits& traits = itemTypeTraits(type);
    if (traits.fixedSize != 0)
        return size == traits.fixedSize;
    if (traits.elementSize == 0)
        return type != ItemType::Indirect || size >= 17;
    if (size < 8)
        return false;
    const uint64_t count = readUInt32(value);
    const uint64_t elementSize = readUInt32(value + 4);
    // Some writers put a zero element size in an empty array.
    if (count == 0)
        return size == 8;
    return elementSize == traits.elementSize && 8 + count * elementSize == size;
}

} // namespace mxf
