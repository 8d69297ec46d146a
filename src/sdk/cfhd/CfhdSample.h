#pragma once
// The CineForm sample layout: 32-bit big-endian segments, each a signed 16-bit tag and a 16-bit
// value, a negative tag marking an optional segment. With t the absolute tag, a chunk of
// ((t & 0xFF) << 16 | value) words follows when t has bit 0x2000, else a chunk of `value` words
// when t has bit 0x4000 or is 2. Chunks 0x4002 and 0x6000 hold metadata tuples {tag, 8-bit type
// and 24-bit size, data padded to 4 bytes}; chunks 0x2100 to 0x22FF are containers walked into.
// Tags 18 and 24 end the walk, as does a plain tag of 256 or more without bits 0x6000.
// Every read stays inside the sample: words past its end read as 0x0C0C0C0C.

#include "base/FourCC.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cfhd {

constexpr uint32_t kFillerWord = 0x0C0C0C0C;
constexpr int16_t kTagImageWidth = 20;
constexpr int16_t kTagImageHeight = 21;
constexpr int16_t kTagChannelCount = -92;
constexpr int16_t kTagChannelNumber = -93;
constexpr int16_t kTagNeutral = -95;
constexpr int kMetadataChunkTag = 0x4002;
constexpr int kContainerFirst = 0x2100, kContainerLast = 0x22FF;

uint32_t readWord(const uint8_t* sample, size_t size, size_t offset);

// Where a metadata tuple's data lies in the sample.
struct MetadataItem {
    size_t dataOffset = 0;
    uint32_t size = 0;
    uint8_t type = 0;
};

// Finds the first tuple `tag` in the metadata chunks met by the walk; false when there is none.
bool findMetadata(const uint8_t* sample, size_t size, uint32_t tag, MetadataItem& item);

// Metadata tuples as the library writes them: type codes 1 text, 2 32-bit unsigned, 4 8-bit,
// 5 float, 7 GUID.
struct MetadataTuple {
    uint32_t tag = 0;
    uint8_t type = 0;
    std::vector<uint8_t> data;
};
void appendMetadataChunk(std::vector<uint8_t>& out, const std::vector<MetadataTuple>& tuples);
void appendSegment(std::vector<uint8_t>& out, int16_t tag, uint16_t value);

// The largest picture width (tag 20) and height (tag 21) the leading segments declare, 0 for one
// they do not declare.
struct DeclaredSize {
    uint32_t width = 0;
    uint32_t height = 0;
};
DeclaredSize declaredPictureSize(const uint8_t* sample, size_t size);

// Offset of the first segment boundary at or after `minimum` bytes among the leading segments
// of a sample, walking sized chunks as units; 0 when the walk ends first.
size_t segmentBoundaryAfter(const uint8_t* sample, size_t size, size_t minimum);

} // namespace cfhd
