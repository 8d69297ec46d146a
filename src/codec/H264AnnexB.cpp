/*
 * Rewrites H.264 parameter sets and samples from their length-prefixed movie forms as Annex B
 * bytes, and builds the header a decoder restarts from. Both converters walk the input with an
 * offset that never passes the end, and hand each unit to one helper that puts a start code before
 * it. Output is appended to the caller's vector, and a refused record is rolled back to what the
 * vector held before.
 */
#include "codec/H264AnnexB.h"

#include "codec/NalUnits.h"

namespace {

constexpr uint8_t kStartCode[] = {0, 0, 0, 1};
constexpr uint8_t kAccessUnitDelimiter[] = {0, 0, 0, 1, 9, 0};

void appendUnit(std::vector<uint8_t>& out, const uint8_t* unit, size_t size)
{
    out.insert(out.end(), std::begin(kStartCode), std::end(kStartCode));
    out.insert(out.end(), unit, unit + size);
}

// Copies `count` sets of 2-byte length + bytes from `record` at `offset`; false when one runs
// past the end.
bool copySets(const uint8_t* record, size_t size, size_t& offset, int count, std::vector<uint8_t>& out)
{
    for (int i = 0; i < count; ++i) {
        // `offset` is at most `size` here, so the unsigned difference cannot wrap.
        if (size - offset < 2)
            return false;
        const size_t length = size_t(record[offset]) << 8 | record[offset + 1];
        offset += 2;
        if (length > size - offset)
            return false;
        appendUnit(out, record + offset, length);
        offset += length;
    }
    return true;
}

} // namespace

bool avcConfigToAnnexB(const uint8_t* config, int configSize, std::vector<uint8_t>& out)
{
    constexpr size_t kFirstSet = 6;
    if (!config || configSize < int(kFirstSet) || config[0] != 1)
        return false;
    const size_t size = size_t(configSize);
    const size_t before = out.size();
    size_t offset = kFirstSet;
    // The count is in the low five bits of the sixth byte: E1 means one set.
    if (!copySets(config, size, offset, config[5] & 0x1F, out)) {
        out.resize(before);
        return false;
    }
    // A record may end right after its sequence parameter sets.
    const int pictureSets = offset < size ? config[offset++] : 0;
    // Growth of four bytes or less means no set at all or a single empty one, and neither is of
    // use to a decoder.
    if (!copySets(config, size, offset, pictureSets, out) || out.size() - before <= sizeof(kStartCode)) {
        out.resize(before);
        return false;
    }
    return true;
}

void lengthPrefixedToAnnexB(const uint8_t* data, size_t size, std::vector<uint8_t>& out)
{
    if (!data)
        return;
    size_t offset = 0;
    // Five bytes are a length and at least one byte of unit: 00 00 00 02 65 88 becomes 00 00 00 01
    // 65 88.
    while (size - offset >= 5) {
        const size_t length = size_t(data[offset]) << 24 | size_t(data[offset + 1]) << 16
                              | size_t(data[offset + 2]) << 8 | data[offset + 3];
        if (length > size - offset - 4)
            break;
        appendUnit(out, data + offset + 4, length);
        offset += 4 + length;
    }
    out.insert(out.end(), data + offset, data + size);
}

bool buildH264Header(bool annexB, const uint8_t* config, int configSize, const uint8_t* firstFrame,
                     int firstFrameSize, std::vector<uint8_t>& header)
{
    // Bytes already in `header` take precedence, and the record is then not read.
    if (!annexB && header.empty() && !avcConfigToAnnexB(config, configSize, header))
        return false;
    if (annexB && firstFrame && firstFrameSize > 0)
        for (const NalUnit& unit : splitAnnexB(firstFrame, size_t(firstFrameSize)))
            if (unit.type() == kNalTypeSps || unit.type() == kNalTypePps)
                appendUnit(header, unit.data, unit.size);
    header.insert(header.end(), std::begin(kAccessUnitDelimiter), std::end(kAccessUnitDelimiter));
    return true;
}
