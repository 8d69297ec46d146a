#include "writers/mov/Property.h"

#include "utils/CachedFileWriter.h"

#include <cmath>

namespace {

// Fixed point of the magnitude (no atom stores a negative value); the integer part wraps in
// 32-bit arithmetic, so 48000.0 uses all 32 bits as an unsigned rate.
uint32_t fixedPoint(double value, int fractionBits)
{
    if (!std::isfinite(value))
        return 0;
    const double magnitude = std::fabs(value);
    const double whole = std::trunc(magnitude);
    const uint64_t integer = uint64_t(std::fmod(whole, 4294967296.0));
    const uint32_t fraction = uint32_t((magnitude - whole) * double(uint64_t(1) << fractionBits));
    return uint32_t(integer << fractionBits) + fraction;
}

// The lowest `digits` decimal digits of n, two to a byte, most significant first.
uint32_t bcd(int64_t n, int digits)
{
    uint64_t value = uint64_t(n < 0 ? -n : n);
    uint32_t packed = 0;
    for (int i = 0; i < digits; ++i) {
        packed |= uint32_t(value % 10) << (4 * i);
        value /= 10;
    }
    return packed;
}

void bigEndian(uint8_t* out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) {
        out[i] = uint8_t(value);
        value >>= 8;
    }
}

} // namespace

uint32_t Property::encodedSize() const
{
    switch (m_kind) {
    case PropertyKind::Byte:
    case PropertyKind::Bcd8:
        return 1;
    case PropertyKind::Int16:
    case PropertyKind::UInt16:
    case PropertyKind::Bcd16:
        return 2;
    case PropertyKind::Int32:
    case PropertyKind::UInt32:
    case PropertyKind::Fixed16_16:
    case PropertyKind::Fixed2_30:
        return 4;
    case PropertyKind::Int64:
        return 8;
    case PropertyKind::Bytes:
        return m_length;
    case PropertyKind::Name32:
        return 32;
    }
    return 0;
}

bool Property::write(Writer& writer) const
{
    uint8_t out[32] = {};
    const uint32_t size = encodedSize();
    switch (m_kind) {
    case PropertyKind::Byte:
    case PropertyKind::Int16:
    case PropertyKind::UInt16:
    case PropertyKind::Int32:
    case PropertyKind::UInt32:
    case PropertyKind::Int64:
        bigEndian(out, uint64_t(m_integer), int(size));
        break;
    case PropertyKind::Fixed16_16:
        bigEndian(out, fixedPoint(m_real, 16), 4);
        break;
    case PropertyKind::Fixed2_30:
        bigEndian(out, fixedPoint(m_real, 30), 4);
        break;
    case PropertyKind::Bcd16:
        bigEndian(out, bcd(m_integer, 4), 2);
        break;
    case PropertyKind::Bcd8:
        bigEndian(out, bcd(m_integer, 2), 1);
        break;
    case PropertyKind::Bytes:
        return writer.write(m_data, m_length);
    case PropertyKind::Name32: {
        const size_t count = m_text.size() < 31 ? m_text.size() : 31;
        out[0] = uint8_t(count);
        m_text.copy(reinterpret_cast<char*>(out + 1), count);
        break;
    }
    default:
        return false;
    }
    return writer.write(out, size);
}
