#pragma once
// The partitions a writer has written to a file, in file order, and what it needs to finish
// them: marks of where header metadata and index segments start and end (for the byte counts),
// the rewrite of every pack in place once the footer is known, and the random index pack.

#include "mxf/MxfFile.h"
#include "mxf/Partition.h"

#include <cstddef>
#include <vector>

namespace mxf {

// A reference to a partition of the list stays valid until the next append.
class PartitionList {
public:
    // A new partition of `kind` and `status` that starts from the previous pack's versions,
    // KAG, operational pattern and essence container labels (defaults for the first one).
    Partition& append(PartitionKind kind, PartitionStatus status);
    // A copy of a partition, e.g. one read from another file.
    Partition& append(const Partition& partition);
    // Drops every partition after the one at `index`.
    void dropAfter(size_t index);

    size_t size() const { return m_partitions.size(); }
    bool empty() const { return m_partitions.empty(); }
    Partition& operator[](size_t index) { return m_partitions[index]; }
    const Partition& operator[](size_t index) const { return m_partitions[index]; }
    Partition& back() { return m_partitions.back(); }
    const std::vector<Partition>& partitions() const { return m_partitions; }

    // Writes `partition` (one of this list) at the current position with PreviousPartition set
    // from the partition before it and, for a footer, FooterPartition set to itself.
    bool write(MxfFile& file, Partition& partition);

    // Updates every pack in place: PreviousPartition, FooterPartition (the last footer's
    // offset, 0 without one), the byte counts and the keys as the partitions hold them now.
    // A pack whose label count changed since it was written no longer fits and is refused.
    // The file position is left where it was.
    bool updatePacks(MxfFile& file);

    // Writes the random index pack of these partitions at the current position.
    bool writeRandomIndexPack(MxfFile& file) const;

private:
    std::vector<Partition> m_partitions;
};

// Marks for the byte counts: header metadata and index segments start at the current position;
// the end marks set HeaderByteCount and IndexByteCount to the bytes since (fill included).
bool markHeaderStart(MxfFile& file, Partition& partition);
bool markHeaderEnd(MxfFile& file, Partition& partition);
bool markIndexStart(MxfFile& file, Partition& partition);
bool markIndexEnd(MxfFile& file, Partition& partition);

} // namespace mxf
