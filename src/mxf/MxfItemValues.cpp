#include "mxf/MxfItemValues.h"

#include "mxf/MxfFile.h"
#include "mxf/MxfLog.h"
#include "mxf/Utf16.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace mxf {

namespace {

void appendBE(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

[[noreturn]] void refuse(const char* what, ItemType type)
{
    throw MxfException::format("a %s value cannot be read or written as a %s item", what,
                               std::string(itemTypeTraits(type).name).c_str());
}

void requireSize(ItemType type, const std::vector<uint8_t>& bytes)
{
    if (!isValidValueSize(type, bytes.data(), bytes.size()))
        throw MxfException::format("a %s item holds %zu bytes, which is not a valid value",
                                   std::string(itemTypeTraits(type).name).c_str(), bytes.size());
}

// Array header and element bytes.
std::vector<uint8_t> arrayHeader(size_t count, size_t elementSize)
{
    if (count > UINT32_MAX / elementSize)
        throw MxfException::format("an array of %zu elements is too long for an item", count);
    std::vector<uint8_t> out;
    out.reserve(8 + count * elementSize);
    appendBE(out, count, 4);
    appendBE(out, elementSize, 4);
    return out;
}

bool isOneOf(ItemType type, std::initializer_list<ItemType> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

template <class T>
bool integerAccepts(ItemType type)
{
    if constexpr (std::is_same_v<T, bool>)
        return type == ItemType::Boolean;
    else if constexpr (std::is_same_v<T, uint8_t>)
        return type == ItemType::UInt8;
    else if constexpr (std::is_same_v<T, uint16_t>)
        return isOneOf(type, {ItemType::UInt16, ItemType::VersionType});
    else if constexpr (std::is_same_v<T, uint32_t>)
        return type == ItemType::UInt32;
    else if constexpr (std::is_same_v<T, uint64_t>)
        return type == ItemType::UInt64;
    else if constexpr (std::is_same_v<T, int8_t>)
        return type == ItemType::Int8;
    else if constexpr (std::is_same_v<T, int16_t>)
        return type == ItemType::Int16;
    else if constexpr (std::is_same_v<T, int32_t>)
        return type == ItemType::Int32;
    else
        return isOneOf(type, {ItemType::Int64, ItemType::Position, ItemType::Length});
}

} // namespace

// Integers and bool.
template <class T>
    requires std::is_integral_v<T>
struct IntegerCodec {
    static bool accepts(ItemType type) { return integerAccepts<T>(type); }
    static T decode(ItemType type, const std::vector<uint8_t>& bytes)
    {
        if (!accepts(type))
            refuse("integer", type);
        requireSize(type, bytes);
        const uint64_t raw = loadBE(bytes.data(), int(sizeof(T)));
        if constexpr (std::is_same_v<T, bool>)
            return raw != 0;
        else
            return static_cast<T>(raw);
    }
    static std::vector<uint8_t> encode(ItemType type, T value)
    {
        if (!accepts(type))
            refuse("integer", type);
        std::vector<uint8_t> out;
        if constexpr (std::is_same_v<T, bool>)
            out.push_back(value ? 1 : 0);
        else
            appendBE(out, static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(value)), int(sizeof(T)));
        return out;
    }
};

#define MXF_INTEGER_CODEC(T)                                                                                      \
    template <>                                                                                                   \
    bool ValueCodec<T>::accepts(ItemType type)                                                                    \
    {                                                                                                             \
        return IntegerCodec<T>::accepts(type);                                                                    \
    }                                                                                                             \
    template <>                                                                                                   \
    T ValueCodec<T>::decode(ItemType type, const std::vector<uint8_t>& bytes)                                     \
    {                                                                                                             \
        return IntegerCodec<T>::decode(type, bytes);                                                              \
    }                                                                                                             \
    template <>                                                                                                   \
    std::vector<uint8_t> ValueCodec<T>::encode(ItemType type, const T& value)                                     \
    {                                                                                                             \
        return IntegerCodec<T>::encode(type, value);                                                              \
    }
MXF_INTEGER_CODEC(bool)
MXF_INTEGER_CODEC(uint8_t)
MXF_INTEGER_CODEC(uint16_t)
MXF_INTEGER_CODEC(uint32_t)
MXF_INTEGER_CODEC(uint64_t)
MXF_INTEGER_CODEC(int8_t)
MXF_INTEGER_CODEC(int16_t)
MXF_INTEGER_CODEC(int32_t)
MXF_INTEGER_CODEC(int64_t)
#undef MXF_INTEGER_CODEC

// Fixed-size structures: the item type that holds one, and its bytes both ways.
template <class T>
struct FixedForm;

template <>
struct FixedForm<Rational> {
    static constexpr ItemType kType = ItemType::Rational;
    static Rational load(const uint8_t* p) { return {int32_t(loadBE(p, 4)), int32_t(loadBE(p + 4, 4))}; }
    static void store(std::vector<uint8_t>& out, const Rational& value)
    {
        appendBE(out, uint32_t(value.numerator), 4);
        appendBE(out, uint32_t(value.denominator), 4);
    }
};

template <>
struct FixedForm<Timestamp> {
    static constexpr ItemType kType = ItemType::Timestamp;
    static Timestamp load(const uint8_t* p) { return {int16_t(loadBE(p, 2)), p[2], p[3], p[4], p[5], p[6], p[7]}; }
    static void store(std::vector<uint8_t>& out, const Timestamp& value)
    {
        appendBE(out, uint16_t(value.year), 2);
        out.insert(out.end(),
                   {value.month, value.day, value.hour, value.minute, value.second, value.quarterMilliseconds});
    }
};

template <>
struct FixedForm<ProductVersion> {
    static constexpr ItemType kType = ItemType::ProductVersion;
    static ProductVersion load(const uint8_t* p)
    {
        return {uint16_t(loadBE(p, 2)), uint16_t(loadBE(p + 2, 2)), uint16_t(loadBE(p + 4, 2)),
                uint16_t(loadBE(p + 6, 2)), uint16_t(loadBE(p + 8, 2))};
    }
    static void store(std::vector<uint8_t>& out, const ProductVersion& value)
    {
        for (uint16_t part : {value.major, value.minor, value.patch, value.build, value.release})
            appendBE(out, part, 2);
    }
};

// The identifiers and the layout: their bytes as they are.
template <class T, ItemType type>
struct ByteForm {
    static constexpr ItemType kType = type;
    static T load(const uint8_t* p)
    {
        T value;
        std::memcpy(std::data(value.bytes), p, std::size(value.bytes));
        return value;
    }
    static void store(std::vector<uint8_t>& out, const T& value)
    {
        out.insert(out.end(), std::begin(value.bytes), std::end(value.bytes));
    }
};
template <>
struct FixedForm<Uuid> : ByteForm<Uuid, ItemType::Uuid> {};
template <>
struct FixedForm<Ul> : ByteForm<Ul, ItemType::Ul> {};
template <>
struct FixedForm<Umid> : ByteForm<Umid, ItemType::Umid> {};
template <>
struct FixedForm<RgbaLayout> : ByteForm<RgbaLayout, ItemType::RgbaLayout> {};

#define MXF_FIXED_CODEC(T)                                                                                        \
    template <>                                                                                                   \
    bool ValueCodec<T>::accepts(ItemType type)                                                                    \
    {                                                                                                             \
        return type == FixedForm<T>::kType;                                                                       \
    }                                                                                                             \
    template <>                                                                                                   \
    T ValueCodec<T>::decode(ItemType type, const std::vector<uint8_t>& bytes)                                     \
    {                                                                                                             \
        if (!accepts(type))                                                                                       \
            refuse(#T, type);                                                                                     \
        requireSize(type, bytes);                                                                                 \
        return FixedForm<T>::load(bytes.data());                                                                  \
    }                                                                                                             \
    template <>                                                                                                   \
    std::vector<uint8_t> ValueCodec<T>::encode(ItemType type, const T& value)                                     \
    {                                                                                                             \
        if (!accepts(type))                                                                                       \
            refuse(#T, type);                                                                                     \
        std::vector<uint8_t> out;                                                                                 \
        out.reserve(itemTypeTraits(type).fixedSize);                                                              \
        FixedForm<T>::store(out, value);                                                                          \
        return out;                                                                                               \
    }
MXF_FIXED_CODEC(Rational)
MXF_FIXED_CODEC(Timestamp)
MXF_FIXED_CODEC(ProductVersion)
MXF_FIXED_CODEC(Uuid)
MXF_FIXED_CODEC(Ul)
MXF_FIXED_CODEC(Umid)
MXF_FIXED_CODEC(RgbaLayout)
#undef MXF_FIXED_CODEC

// Text: UTF-8 here, UTF-16BE in the file.
template <>
bool ValueCodec<std::string>::accepts(ItemType type)
{
    return type == ItemType::Utf16String;
}
template <>
std::string ValueCodec<std::string>::decode(ItemType type, const std::vector<uint8_t>& bytes)
{
    if (!accepts(type))
        refuse("text", type);
    std::string text;
    if (!utf16BeToUtf8(bytes.data(), bytes.size(), &text))
        throw MxfException::format("a UTF-16 item of %zu bytes is not valid text", bytes.size());
    return text;
}
template <>
std::vector<uint8_t> ValueCodec<std::string>::encode(ItemType type, const std::string& value)
{
    if (!accepts(type))
        refuse("text", type);
    std::vector<uint8_t> out;
    if (!utf8ToUtf16Be(value, &out))
        throw MxfException::format("the text '%s' is not valid UTF-8", value.c_str());
    return out;
}

// AAF indirect values: the byte order (0x42 big, 0x4c little endian), the type identifier with
// its two 8-byte halves swapped as AAF stores identifiers, then the value.
template <>
bool ValueCodec<IndirectValue>::accepts(ItemType type)
{
    return type == ItemType::Indirect;
}
template <>
IndirectValue ValueCodec<IndirectValue>::decode(ItemType type, const std::vector<uint8_t>& bytes)
{
    if (!accepts(type))
        refuse("indirect", type);
    requireSize(type, bytes);
    if (bytes[0] != 0x42 && bytes[0] != 0x4c)
        throw MxfException::format("an indirect value has the byte order 0x%02x", bytes[0]);
    IndirectValue value;
    value.bigEndian = bytes[0] == 0x42;
    std::memcpy(value.type.bytes, bytes.data() + 9, 8);
    std::memcpy(value.type.bytes + 8, bytes.data() + 1, 8);
    value.value.assign(bytes.begin() + 17, bytes.end());
    return value;
}
template <>
std::vector<uint8_t> ValueCodec<IndirectValue>::encode(ItemType type, const IndirectValue& value)
{
    if (!accepts(type))
        refuse("indirect", type);
    std::vector<uint8_t> out;
    out.reserve(17 + value.value.size());
    out.push_back(value.bigEndian ? 0x42 : 0x4c);
    out.insert(out.end(), value.type.bytes + 8, value.type.bytes + 16);
    out.insert(out.end(), value.type.bytes, value.type.bytes + 8);
    out.insert(out.end(), value.value.begin(), value.value.end());
    return out;
}

// Arrays and batches: an element form with its size, the item types that hold it, and its
// bytes both ways.
template <class Element>
struct ElementForm;

template <>
struct ElementForm<Ul> {
    static constexpr size_t kSize = 16;
    static bool accepts(ItemType type) { return isOneOf(type, {ItemType::UlArray, ItemType::UlBatch}); }
    static Ul load(const uint8_t* p)
    {
        Ul ul;
        std::memcpy(ul.bytes, p, 16);
        return ul;
    }
    static void store(std::vector<uint8_t>& out, const Ul& ul) { out.insert(out.end(), ul.bytes, ul.bytes + 16); }
};

template <>
struct ElementForm<uint32_t> {
    static constexpr size_t kSize = 4;
    static bool accepts(ItemType type) { return isOneOf(type, {ItemType::UInt32Array, ItemType::UInt32Batch}); }
    static uint32_t load(const uint8_t* p) { return uint32_t(loadBE(p, 4)); }
    static void store(std::vector<uint8_t>& out, uint32_t value) { appendBE(out, value, 4); }
};

template <>
struct ElementForm<int32_t> {
    static constexpr size_t kSize = 4;
    static bool accepts(ItemType type) { return isOneOf(type, {ItemType::Int32Array, ItemType::Int32Batch}); }
    static int32_t load(const uint8_t* p) { return int32_t(loadBE(p, 4)); }
    static void store(std::vector<uint8_t>& out, int32_t value) { appendBE(out, uint32_t(value), 4); }
};

template <>
struct ElementForm<uint8_t> {
    static constexpr size_t kSize = 1;
    static bool accepts(ItemType type) { return type == ItemType::UInt8Array; }
    static uint8_t load(const uint8_t* p) { return p[0]; }
    static void store(std::vector<uint8_t>& out, uint8_t value) { out.push_back(value); }
};

template <>
struct ElementForm<ChannelStatusBlock> {
    static constexpr size_t kSize = 24;
    static bool accepts(ItemType type) { return type == ItemType::ChannelStatusArray; }
    static ChannelStatusBlock load(const uint8_t* p)
    {
        ChannelStatusBlock block;
        std::memcpy(block.data(), p, block.size());
        return block;
    }
    static void store(std::vector<uint8_t>& out, const ChannelStatusBlock& block)
    {
        out.insert(out.end(), block.begin(), block.end());
    }
};

template <class Element>
struct ArrayCodec {
    using Form = ElementForm<Element>;
    static std::vector<Element> decode(ItemType type, const std::vector<uint8_t>& bytes)
    {
        if (!Form::accepts(type))
            refuse("array", type);
        requireSize(type, bytes);
        const size_t count = loadBE(bytes.data(), 4);
        std::vector<Element> elements;
        elements.reserve(count);
        for (size_t i = 0; i < count; ++i)
            elements.push_back(Form::load(bytes.data() + 8 + i * Form::kSize));
        return elements;
    }
    static std::vector<uint8_t> encode(ItemType type, const std::vector<Element>& elements)
    {
        if (!Form::accepts(type))
            refuse("array", type);
        std::vector<uint8_t> out = arrayHeader(elements.size(), Form::kSize);
        for (const Element& element : elements)
            Form::store(out, element);
        return out;
    }
};

#define MXF_ARRAY_CODEC(Element)                                                                                  \
    template <>                                                                                                   \
    bool ValueCodec<std::vector<Element>>::accepts(ItemType type)                                                 \
    {                                                                                                             \
        return ElementForm<Element>::accepts(type);                                                               \
    }                                                                                                             \
    template <>                                                                                                   \
    std::vector<Element> ValueCodec<std::vector<Element>>::decode(ItemType type, const std::vector<uint8_t>& bytes) \
    {                                                                                                             \
        return ArrayCodec<Element>::decode(type, bytes);                                                          \
    }                                                                                                             \
    template <>                                                                                                   \
    std::vector<uint8_t> ValueCodec<std::vector<Element>>::encode(ItemType type,                                  \
                                                                  const std::vector<Element>& value)              \
    {                                                                                                             \
        return ArrayCodec<Element>::encode(type, value);                                                          \
    }
MXF_ARRAY_CODEC(Ul)
MXF_ARRAY_CODEC(uint32_t)
MXF_ARRAY_CODEC(int32_t)
MXF_ARRAY_CODEC(uint8_t)
MXF_ARRAY_CODEC(ChannelStatusBlock)
#undef MXF_ARRAY_CODEC

std::vector<uint8_t> encodeUuidArray(const std::vector<Uuid>& uids)
{
    std::vector<uint8_t> out = arrayHeader(uids.size(), 16);
    for (const Uuid& uid : uids)
        out.insert(out.end(), uid.bytes, uid.bytes + 16);
    return out;
}

std::vector<Uuid> decodeUuidArray(const std::vector<uint8_t>& bytes)
{
    requireSize(ItemType::StrongRefArray, bytes);
    std::vector<Uuid> uids(loadBE(bytes.data(), 4));
    for (size_t i = 0; i < uids.size(); ++i)
        std::memcpy(uids[i].bytes, bytes.data() + 8 + 16 * i, 16);
    return uids;
}

} // namespace mxf
