#pragma once
// One field of a QuickTime atom: a typed value and its big-endian encoding on disk.

#include <cstdint>
#include <string>

class Writer;

enum class PropertyKind : uint8_t {
    Byte = 0,
    Int16 = 1,
    UInt16 = 2,
    Int32 = 3,
    UInt32 = 4,
    Int64 = 5,
    Fixed16_16 = 6,
    Fixed2_30 = 7,
    Bytes = 8,
    Bcd16 = 9,
    Bcd8 = 10,
    Name32 = 11,
};

class Property {
public:
    // Every kind but Bytes, Fixed16_16, Fixed2_30 and Name32 holds an integer.
    Property(PropertyKind kind, int64_t value) : m_kind(kind), m_integer(value) {}
    static Property fixed16(double value) { return Property(PropertyKind::Fixed16_16, Real{value}); }
    static Property fixed30(double value) { return Property(PropertyKind::Fixed2_30, Real{value}); }
    // The bytes are not copied: whoever builds the atom keeps them alive while it can be written.
    static Property bytes(const uint8_t* data, uint32_t length) { return Property(data, length); }
    // A counted 32-byte name; the text is copied.
    static Property name32(const std::string& text) { return Property(text); }

    PropertyKind kind() const { return m_kind; }
    uint32_t encodedSize() const;
    // Hands the encoded value to the writer in one call; what that call returns.
    bool write(Writer& writer) const;

private:
    struct Real {
        double value;
    };
    Property(PropertyKind kind, Real real) : m_kind(kind), m_real(real.value) {}
    Property(const uint8_t* data, uint32_t length) : m_kind(PropertyKind::Bytes), m_data(data), m_length(length) {}
    explicit Property(const std::string& text) : m_kind(PropertyKind::Name32), m_text(text) {}

    PropertyKind m_kind;
    int64_t m_integer = 0;
    double m_real = 0;
    const uint8_t* m_data = nullptr;
    uint32_t m_length = 0;
    std::string m_text;
};

// Shorthands for the kinds atoms are built from.
inline Property byteField(uint8_t v) { return Property(PropertyKind::Byte, v); }
inline Property int16Field(int16_t v) { return Property(PropertyKind::Int16, v); }
inline Property uint16Field(uint16_t v) { return Property(PropertyKind::UInt16, v); }
inline Property int32Field(int32_t v) { return Property(PropertyKind::Int32, v); }
inline Property uint32Field(uint32_t v) { return Property(PropertyKind::UInt32, v); }
inline Property int64Field(int64_t v) { return Property(PropertyKind::Int64, v); }
// A four-character code as an Int32 field ("moov" is written 6D 6F 6F 76).
inline Property typeField(uint32_t code) { return Property(PropertyKind::Int32, int32_t(code)); }
