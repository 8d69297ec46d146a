#pragma once
// What a partition holds after its pack: header metadata (HeaderByteCount bytes), then index
// table segments (IndexByteCount bytes), then essence. Fill items right after the pack are not
// counted; trailing fill is counted in the byte counts.

#include "mxf/IndexTableSegment.h"
#include "mxf/MxfFile.h"
#include "mxf/Partition.h"

#include <vector>

namespace mxf {

// File position of the partition's first byte after its pack and the fill that follows it;
// false when the pack cannot be read again or nothing follows it.
bool findPartitionContent(MxfFile& file, const Partition& partition, int64_t* position);

// Appends the index table segments the partition holds (none without an index byte count).
bool readPartitionIndexSegments(MxfFile& file, const Partition& partition, std::vector<IndexTableSegment>* segments);

// File position where the partition's essence starts (its stream offset is the partition's
// BodyOffset); false for a partition without essence (BodySID 0) or without content.
bool findEssenceStart(MxfFile& file, const Partition& partition, int64_t* position);

// The part of a body stream one partition holds: stream offsets from bodyOffset on lie at
// filePosition on, up to the next partition pack (fileEnd).
struct EssencePiece {
    uint32_t bodySid;
    uint64_t bodyOffset;
    int64_t filePosition;
    int64_t fileEnd;
};

// The essence pieces of the partitions (in file order, as discovery gives them).
bool listEssencePieces(MxfFile& file, const std::vector<Partition>& partitions, std::vector<EssencePiece>* pieces);
// The file position of a stream offset of body stream `bodySid`; false when no piece holds it.
bool essencePosition(const std::vector<EssencePiece>& pieces, uint32_t bodySid, uint64_t streamOffset,
                     int64_t* position);

} // namespace mxf
