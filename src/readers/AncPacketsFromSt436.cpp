/*
 * Walks the length-prefixed packets of an ANC element and rewrites each in a compact form with a
 * five-byte header. Sizes are checked against the bytes left before they are used, and the first
 * packet that fails ends the walk, keeping those already unpacked.
 */
#include "readers/AncPacketsFromSt436.h"

namespace {

constexpr size_t kPacketCountBytes = 2;
// Line (2), wrapping type, sample coding, sample count (2), array count (4), element size (4).
constexpr size_t kWrappedHeaderBytes = 14;
constexpr size_t kArrayCountAt = 6;
// DID, SDID and data count at the start of the payload.
constexpr size_t kPayloadHeaderBytes = 3;
constexpr size_t kPackedHeaderBytes = 5;

uint32_t big32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

} // namespace

std::vector<uint8_t> unpackAncPacketsSt436(std::span<const uint8_t> element, size_t limit)
{
    std::vector<uint8_t> packed;
    if (element.size() < kPacketCountBytes)
        return packed;
    const size_t count = size_t(element[0]) << 8 | element[1];
    size_t at = kPacketCountBytes;
    for (size_t packet = 0; packet < count && element.size() - at >= kWrappedHeaderBytes; ++packet) {
        const uint8_t* header = element.data() + at;
        const size_t arrayBytes = big32(header + kArrayCountAt);
        // The loop condition guarantees a whole header here, so the subtraction cannot wrap below
        // zero.
        if (arrayBytes > element.size() - at - kWrappedHeaderBytes || arrayBytes < kPayloadHeaderBytes)
            break;
        const uint8_t* payload = header + kWrappedHeaderBytes;
        const size_t dataCount = payload[2];
        if (kPayloadHeaderBytes + dataCount > arrayBytes || packed.size() + kPackedHeaderBytes + dataCount > limit)
            break;
        packed.insert(packed.end(), {payload[0], payload[1], header[0], header[1], payload[2]});
        packed.insert(packed.end(), payload + kPayloadHeaderBytes, payload + kPayloadHeaderBytes + dataCount);
        // The step uses the array size, not the data count, so padding is skipped: with 8 array
        // bytes and 4 data words, 7 are read, 9 are written and the position moves by 22.
        at += kWrappedHeaderBytes + arrayBytes;
    }
    return packed;
}

void attachAncPacketsSt436(std::span<const uint8_t> element, TessarayFrameBuffer& picture)
{
    // Using the block size as the limit ensures that the copy below fits.
    const std::vector<uint8_t> packets = unpackAncPacketsSt436(element, kAncillaryBlockSize);
    if (packets.empty())
        return;
    // Starting from the picture's present metadata preserves its other fields.
    FrameBufferMetadata metadata = picture.metadata();
    metadata.ancillaryData.reset(new uint8_t[kAncillaryBlockSize]);
    std::copy(packets.begin(), packets.end(), metadata.ancillaryData.get());
    metadata.ancillaryLength = packets.size();
    picture.setMetadata(metadata);
}
