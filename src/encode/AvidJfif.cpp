#include "encode/AvidJfif.h"

#include "base/TessarayDbg.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr uint8_t kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA, kDqt = 0xDB, kDht = 0xC4, kSof0 = 0xC0;

// A marker segment of the input: its marker and its payload (after the two length bytes).
struct Segment {
    uint8_t marker;
    const uint8_t* payload;
    size_t size;
};

class Writer {
public:
    Writer(uint8_t* out, size_t capacity) : m_out(out), m_capacity(capacity) {}

    void bytes(const uint8_t* data, size_t size)
    {
        if (m_failed || size > m_capacity - m_size) {
            m_failed = true;
            return;
        }
        std::memcpy(m_out + m_size, data, size);
        m_size += size;
    }
    void byte(uint8_t value) { bytes(&value, 1); }
    void be16(uint32_t value)
    {
        byte(uint8_t(value >> 8));
        byte(uint8_t(value));
    }
    void be32(uint32_t value)
    {
        be16(value >> 16);
        be16(value & 0xFFFF);
    }
    void marker(uint8_t code)
    {
        byte(0xFF);
        byte(code);
    }
    void patch32(size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_out[at + size_t(i)] = uint8_t(value >> (24 - 8 * i));
    }
    size_t size() const { return m_size; }
    bool failed() const { return m_failed; }

private:
    uint8_t* m_out;
    size_t m_capacity;
    size_t m_size = 0;
    bool m_failed = false;
};

// The segments before the start of scan, and where the scan starts; false when a segment's
// length runs past the input.
bool readHeader(const uint8_t* jpeg, size_t length, std::vector<Segment>& segments, size_t& scanAt)
{
    size_t at = 2; // after SOI
    while (at + 4 <= length) {
        if (jpeg[at] != 0xFF)
            return false;
        const uint8_t marker = jpeg[at + 1];
        if (marker == kSos) {
            scanAt = at;
            return true;
        }
        const size_t size = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (size < 2 || at + 2 + size > length)
            return false;
        segments.push_back({marker, jpeg + at + 4, size - 2});
        at += 2 + size;
    }
    scanAt = length;
    return true;
}

// The Huffman tables of all DHT payloads, ordered DC 0, DC 1, AC 0, AC 1 (class x 2 + id).
bool collectHuffmanTables(const std::vector<Segment>& segments, std::vector<uint8_t>& ordered)
{
    std::array<std::vector<uint8_t>, 4> tables;
    for (const Segment& segment : segments) {
        if (segment.marker != kDht)
            continue;
        size_t at = 0;
        while (at < segment.size) {
            if (segment.size - at < 17)
                return false;
            const uint8_t classAndId = segment.payload[at];
            size_t values = 0;
            for (int i = 1; i <= 16; ++i)
                values += segment.payload[at + size_t(i)];
            const size_t tableSize = 17 + values;
            const size_t slot = size_t(classAndId >> 4) * 2 + (classAndId & 0x0F);
            if (tableSize > segment.size - at || slot >= tables.size())
                return false;
            tables[slot].assign(segment.payload + at, segment.payload + at + tableSize);
            at += tableSize;
        }
    }
    for (const auto& table : tables)
        ordered.insert(ordered.end(), table.begin(), table.end());
    return true;
}

} // namespace

size_t writeAvidJfif(const uint8_t* jpeg, size_t length, const AvidJfifFrame& frame, uint8_t* out, size_t capacity)
{
    if (length < 2 || jpeg[0] != 0xFF || jpeg[1] != kSoi) {
        TSY_LOG("No SOI marker\n");
        return 0;
    }
    if (length < 4 || jpeg[length - 2] != 0xFF || jpeg[length - 1] != kEoi) {
        TSY_LOG("No EOI marker\n");
        return 0;
    }
    std::vector<Segment> segments;
    size_t scanAt = 0;
    std::vector<uint8_t> huffman;
    if (!readHeader(jpeg, length, segments, scanAt) || !collectHuffmanTables(segments, huffman)) {
        TSY_LOG("writeAvidJfif: a marker segment runs past the end of the frame\n");
        return 0;
    }

    Writer w(out, capacity);
    w.marker(kSoi);

    // APP0 "AVI1": the two size fields are filled in at the end.
    w.marker(0xE0);
    w.be16(16);
    w.bytes(reinterpret_cast<const uint8_t*>("AVI1"), 4);
    w.byte(0); // polarity
    w.byte(0); // reserved
    const size_t sizeFieldsAt = w.size();
    w.be32(0);
    w.be32(0);

    // COM "AVID": 59 bytes.
    w.marker(0xFE);
    w.be16(61);
    uint8_t comment[59] = {'A', 'V', 'I', 'D', 0x11, 0x00, 0x00};
    for (int i = 0; i < 4; ++i)
        comment[7 + i] = uint8_t(frame.previousFrameSize >> (24 - 8 * i));
    comment[11] = frame.resolutionId;
    comment[12] = uint8_t(1u << (frame.interlaced ? 1 : 0));
    w.bytes(comment, sizeof comment);

    // DRI: no restart interval.
    w.marker(0xDD);
    w.be16(4);
    w.be16(0);

    size_t quantBytes = 0;
    for (const Segment& s : segments)
        if (s.marker == kDqt)
            quantBytes += s.size;
    w.marker(kDqt);
    w.be16(uint32_t(2 + quantBytes));
    for (const Segment& s : segments)
        if (s.marker == kDqt)
            w.bytes(s.payload, s.size);

    w.marker(kDht);
    w.be16(uint32_t(2 + huffman.size()));
    w.bytes(huffman.data(), huffman.size());

    const auto sof = std::find_if(segments.begin(), segments.end(), [](const Segment& s) { return s.marker == kSof0; });
    if (sof != segments.end()) {
        w.marker(kSof0);
        w.be16(uint32_t(sof->size + 2));
        w.bytes(sof->payload, sof->size);
    }
    w.bytes(jpeg + scanAt, length - scanAt);

    if (w.failed()) {
        TSY_LOG("writeAvidJfif: the frame does not fit its %zu bytes\n", capacity);
        return 0;
    }
    w.patch32(sizeFieldsAt, uint32_t(w.size()));
    w.patch32(sizeFieldsAt + 4, uint32_t(w.size()));
    return w.size();
}
