#pragma once
// Finding every partition of a file that someone else wrote, for readers.
//
// In order of preference: the random index pack; else the chain from the footer partition back
// through each PreviousPartition; else a walk over the file's KLVs from the header partition,
// which also serves files still being written. A RIP or chain that is damaged (an offset past
// the end, a pack that is not there, a chain that does not move backwards) is abandoned for the
// next way, with a warning.

#include "mxf/MxfFile.h"
#include "mxf/Partition.h"

#include <vector>

namespace mxf {

enum class PartitionSource { RandomIndexPack, FooterChain, ForwardScan };

// Partitions in file order, the header first. False only when there is no readable header
// partition pack.
bool discoverPartitions(MxfFile& file, std::vector<Partition>* partitions, PartitionSource* source = nullptr);

// Walks the KLVs from the partition pack at `offset` to the end of the file (or the first
// damaged or incomplete KLV) and lists every partition pack met, that one included.
bool scanPartitionsForward(MxfFile& file, uint64_t offset, std::vector<Partition>* partitions);

} // namespace mxf
