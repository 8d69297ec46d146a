#include "sdk/cfhd/CfhdSample.h"

#include <algorithm>

namespace cfhd {

namespace {

struct Segment {
    int tag; // absolute
    uint16_t value;
    size_t chunkWords; // of the chunk that follows, 0 for none
};

Segment decode(uint32_t word)
{
    const int16_t signedTag = int16_t(word >> 16);
    Segment segment{signedTag < 0 ? -int(signedTag) : int(signedTag), uint16_t(word & 0xFFFF), 0};
    if (segment.tag & 0x2000)
        segment.chunkWords = size_t(segment.tag & 0xFF) << 16 | segment.value;
    else if ((segment.tag & 0x4000) || segment.tag == 2)
        segment.chunkWords = segment.value;
    return segment;
}

bool endsWalk(const Segment& segment)
{
    return segment.tag == 18 || segment.tag == 24 || (segment.tag >= 256 && !(segment.tag & 0x6000));
}

bool isContainer(int tag)
{
    return tag >= kContainerFirst && tag <= kContainerLast;
}

bool searchChunk(const uint8_t* sample, size_t size, size_t at, size_t end, uint32_t tag, MetadataItem& item)
{
    while (at + 8 <= end) {
        const uint32_t tupleTag = readWord(sample, size, at);
        const uint32_t typeAndSize = readWord(sample, size, at + 4);
        const uint32_t dataSize = typeAndSize & 0xFFFFFF;
        if (tupleTag == tag) {
            if (at + 8 + dataSize > end)
                return false;
            item = {at + 8, dataSize, uint8_t(typeAndSize >> 24)};
            return true;
        }
        at += 8 + (size_t(dataSize) + 3) / 4 * 4;
    }
    return false;
}

} // namespace

uint32_t readWord(const uint8_t* sample, size_t size, size_t offset)
{
    if (!sample || offset > size || size - offset < 4)
        return kFillerWord;
    return uint32_t(sample[offset]) << 24 | uint32_t(sample[offset + 1]) << 16 | uint32_t(sample[offset + 2]) << 8
           | sample[offset + 3];
}

bool findMetadata(const uint8_t* sample, size_t size, uint32_t tag, MetadataItem& item)
{
    size_t at = 0;
    while (at + 4 <= size) {
        const Segment segment = decode(readWord(sample, size, at));
        at += 4;
        if (endsWalk(segment))
            return false;
        if (segment.chunkWords == 0 || isContainer(segment.tag))
            continue; // a container's segments are walked in turn
        const size_t chunkBytes = segment.chunkWords * 4;
        if (chunkBytes > size - at)
            return false;
        if ((segment.tag == kMetadataChunkTag || segment.tag == 0x6000)
            && searchChunk(sample, size, at, at + chunkBytes, tag, item))
            return true;
        at += chunkBytes;
    }
    return false;
}

void appendSegment(std::vector<uint8_t>& out, int16_t tag, uint16_t value)
{
    const uint16_t rawTag = uint16_t(tag);
    out.insert(out.end(), {uint8_t(rawTag >> 8), uint8_t(rawTag), uint8_t(value >> 8), uint8_t(value)});
}

void appendMetadataChunk(std::vector<uint8_t>& out, const std::vector<MetadataTuple>& tuples)
{
    size_t bytes = 0;
    for (const MetadataTuple& tuple : tuples)
        bytes += 8 + (tuple.data.size() + 3) / 4 * 4;
    appendSegment(out, -kMetadataChunkTag, uint16_t(bytes / 4));
    for (const MetadataTuple& tuple : tuples) {
        const uint32_t size = uint32_t(tuple.data.size());
        out.insert(out.end(), {uint8_t(tuple.tag >> 24), uint8_t(tuple.tag >> 16), uint8_t(tuple.tag >> 8),
                               uint8_t(tuple.tag), tuple.type, uint8_t(size >> 16), uint8_t(size >> 8),
                               uint8_t(size)});
        out.insert(out.end(), tuple.data.begin(), tuple.data.end());
        out.insert(out.end(), (4 - size % 4) % 4, uint8_t(0));
    }
}

DeclaredSize declaredPictureSize(const uint8_t* sample, size_t size)
{
    DeclaredSize declared;
    size_t at = 0;
    while (at + 4 <= size) {
        const Segment segment = decode(readWord(sample, size, at));
        at += 4;
        if (endsWalk(segment))
            break;
        if (segment.tag == kTagImageWidth)
            declared.width = std::max<uint32_t>(declared.width, segment.value);
        else if (segment.tag == kTagImageHeight)
            declared.height = std::max<uint32_t>(declared.height, segment.value);
        if (isContainer(segment.tag))
            continue;
        if (segment.chunkWords * 4 > size - at)
            break;
        at += segment.chunkWords * 4;
    }
    return declared;
}

size_t segmentBoundaryAfter(const uint8_t* sample, size_t size, size_t minimum)
{
    size_t at = 0;
    while (at < minimum) {
        if (at + 4 > size)
            return 0;
        const Segment segment = decode(readWord(sample, size, at));
        if (endsWalk(segment) || isContainer(segment.tag))
            return 0;
        at += 4;
        if (segment.chunkWords * 4 > size - at)
            return 0;
        at += segment.chunkWords * 4;
    }
    return at;
}

} // namespace cfhd
