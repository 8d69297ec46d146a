/*
 * Finds the units of Annex B or length-prefixed H.264 data and rewrites the first form as the
 * second. The units found are pointers into the caller's data, not copies, so that data must
 * outlive them. Rewriting splits the stream first, then appends each wanted unit behind its
 * length.
 */
#include "codec/NalUnits.h"

namespace {

// The index of the next 00 00 01 at or after `from`, or `size` when there is none.
size_t findStartCode(const uint8_t* data, size_t size, size_t from)
{
    // Written as a sum because `size - 3` would wrap round for fewer than three bytes.
    for (size_t i = from; i + 3 <= size; ++i)
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1)
            return i;
    return size;
}

} // namespace

std::vector<NalUnit> splitAnnexB(const uint8_t* data, size_t size)
{
    std::vector<NalUnit> units;
    if (!data)
        return units;
    size_t start = findStartCode(data, size, 0);
    while (start < size) {
        const size_t begin = start + 3;
        const size_t next = findStartCode(data, size, begin);
        size_t end = next;
        // Zero bytes before a start code belong to it (a 4-byte start code, or trailing zeros).
        while (next < size && end > begin && data[end - 1] == 0)
            --end;
        // Two start codes with nothing but zeros between them give no unit. Zeros after the last
        // unit stay in it, as no start code follows.
        if (end > begin)
            units.push_back({data + begin, end - begin});
        start = next;
    }
    return units;
}

bool splitLengthPrefixed(const uint8_t* data, size_t size, std::vector<NalUnit>& units)
{
    size_t offset = 0;
    while (offset < size) {
        if (size - offset < 4)
            return false;
        const size_t length = size_t(data[offset]) << 24 | size_t(data[offset + 1]) << 16
                              | size_t(data[offset + 2]) << 8 | data[offset + 3];
        offset += 4;
        if (length > size - offset)
            return false;
        // A length of 0 is accepted and gives an empty unit, whose type() is 0.
        units.push_back({data + offset, length});
        offset += length;
    }
    return true;
}

void appendLengthPrefixed(std::vector<uint8_t>& out, const NalUnit& unit)
{
    const uint32_t length = uint32_t(unit.size);
    out.push_back(uint8_t(length >> 24));
    out.push_back(uint8_t(length >> 16));
    out.push_back(uint8_t(length >> 8));
    out.push_back(uint8_t(length));
    out.insert(out.end(), unit.data, unit.data + unit.size);
}

void annexBToLengthPrefixed(const uint8_t* data, size_t size, KeptUnits kept, std::vector<uint8_t>& out,
                            std::vector<uint8_t>& headers)
{
    out.clear();
    // Read once before the loop: the first set appended makes `headers` non-empty, and the sets
    // after it must still be captured.
    const bool captureHeaders = headers.empty();
    for (const NalUnit& unit : splitAnnexB(data, size)) {
        const int type = unit.type();
        const bool parameterSet = type == kNalTypeSps || type == kNalTypePps;
        if (parameterSet && captureHeaders)
            appendLengthPrefixed(headers, unit);
        // Coded slices (1 and IDR 5) and SEI (6).
        if (kept == KeptUnits::All || type == 1 || type == 5 || type == 6)
            appendLengthPrefixed(out, unit);
    }
}
