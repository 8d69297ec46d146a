#pragma once
// Index table segments: constant-size (CBE: an EditUnitByteCount, no entries) and
// variable-size (VBE: one index entry per edit unit) segments, with their delta entries.
//
// A writer either writes a whole segment, or the pieces when it holds the entries as raw
// bytes: the header (whose length covers the arrays announced), the delta array header and
// entries, the index entry array header, then the entries. The Avid forms: a 97-byte CBE
// segment that ends with an empty entry array, and an entry array header for arrays longer
// than a local length can state.

#include "mxf/MxfFile.h"
#include "mxf/MxfTypes.h"
#include "mxf/PrimerPack.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace mxf {

struct DeltaEntry {
    int8_t posTableIndex = 0;
    uint8_t slice = 0;
    uint32_t elementDelta = 0;
    bool operator==(const DeltaEntry&) const = default;
};

struct IndexEntry {
    int8_t temporalOffset = 0;
    int8_t keyFrameOffset = 0;
    uint8_t flags = 0;
    uint64_t streamOffset = 0;
    std::vector<uint32_t> sliceOffsets;
    std::vector<Rational> posTable;
    bool operator==(const IndexEntry&) const = default;
};

// Index entry flags.
constexpr uint8_t kIndexRandomAccess = 0x80;
constexpr uint8_t kIndexSequenceHeader = 0x40;

struct IndexTableSegment {
    Uuid instanceUid{};
    Rational indexEditRate{0, 1};
    int64_t indexStartPosition = 0;
    int64_t indexDuration = 0;
    uint32_t editUnitByteCount = 0;
    uint32_t indexSid = 0;
    uint32_t bodySid = 0;
    uint8_t sliceCount = 0;
    uint8_t posTableCount = 0;
    std::vector<DeltaEntry> deltaEntries;
    std::vector<IndexEntry> indexEntries;

    // Set by a read: file position of the first index entry and the size of each (what a
    // writer that rewrites entries in place needs); -1 and 0 without entries.
    int64_t entryArrayPosition = -1;
    uint32_t entrySize = 0;
};

// The items of an index table segment with their static local tags. Readers such as mediainfo
// resolve the segment's tags through the primer pack, so writers enter these there.
const std::vector<PrimerEntry>& indexTableSegmentItems();
bool registerIndexTableSegmentItems(PrimerPack& primer);

// 11 + 4 per slice + 8 per position table entry.
uint32_t indexEntrySize(uint8_t sliceCount, uint8_t posTableCount);

// The whole segment with its delta and index entries.
bool writeIndexTableSegment(MxfFile& file, const IndexTableSegment& segment);
// The key, a length covering `deltaCount` delta entries and `entryCount` index entries of the
// segment's entry size, and the segment's fixed items.
bool writeIndexTableSegmentHeader(MxfFile& file, const IndexTableSegment& segment, uint32_t deltaCount,
                                  uint32_t entryCount);
bool writeDeltaEntryArrayHeader(MxfFile& file, uint32_t count);
bool writeDeltaEntry(MxfFile& file, const DeltaEntry& entry);
bool writeIndexEntryArrayHeader(MxfFile& file, uint8_t sliceCount, uint8_t posTableCount, uint32_t count);
bool writeIndexEntry(MxfFile& file, const IndexEntry& entry, uint8_t sliceCount, uint8_t posTableCount);

// The Avid CBE form: value length 97, the fixed items without PosTableCount, and an empty
// index entry array of 11-byte entries.
bool writeAvidIndexTableSegmentHeader(MxfFile& file, const IndexTableSegment& segment);
// The entry array header for an Avid VBE segment, whose array may outgrow the 16-bit local
// length: the length then states 0xffff and readers go by the count.
bool writeAvidIndexEntryArrayHeader(MxfFile& file, uint8_t sliceCount, uint8_t posTableCount, uint32_t count);

// Reads a segment's value after its KL. Entries are kept in the segment, or, with `onEntry`,
// handed to it one by one (it returns false to stop the read as a failure). A segment without
// its edit rate, start position or duration (an empty one, say) is refused.
bool readIndexTableSegment(MxfFile& file, uint64_t length, IndexTableSegment* segment,
                           const std::function<bool(const IndexEntry&)>& onEntry = {});

} // namespace mxf
