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

} // namespace mxf
