#include "mxf/PartitionList.h"

#include "mxf/Klv.h"
#include "mxf/MxfLog.h"
#include "mxf/RandomIndexPack.h"

namespace mxf {

Partition& PartitionList::append(PartitionKind kind, PartitionStatus status)
{
    Partition partition;
    if (!m_partitions.empty()) {
        const Partition& previous = m_partitions.back();
        partition.majorVersion = previous.majorVersion;
        partition.minorVersion = previous.minorVersion;
        partition.kagSize = previous.kagSize;
        partition.operationalPattern = previous.operationalPattern;
        partition.essenceContainers = previous.essenceContainers;
    }
    partition.kind = kind;
    partition.status = status;
    m_partitions.push_back(std::move(partition));
    return m_partitions.back();
}

Partition& PartitionList::append(const Partition& partition)
{
    m_partitions.push_back(partition);
    return m_partitions.back();
}

void PartitionList::dropAfter(size_t index)
{
    if (index + 1 < m_partitions.size())
        m_partitions.resize(index + 1);
}

bool PartitionList::write(MxfFile& file, Partition& partition)
{
    size_t index = 0;
    while (index < m_partitions.size() && &m_partitions[index] != &partition)
        ++index;
    MXF_CHECK(index < m_partitions.size());
    const int64_t position = file.tell();
    MXF_CHECK(position >= file.runIn());
    const uint64_t offset = static_cast<uint64_t>(position - file.runIn());
    partition.previousPartition = index > 0 ? m_partitions[index - 1].thisPartition : offset;
    if (partition.kind == PartitionKind::Footer)
        partition.footerPartition = offset;
    return writePartition(file, partition);
}

bool PartitionList::updatePacks(MxfFile& file)
{
    const int64_t resume = file.tell();
    uint64_t footer = 0;
    for (const Partition& partition : m_partitions) {
        if (partition.kind == PartitionKind::Footer)
            footer = partition.thisPartition;
    }
    for (size_t i = 0; i < m_partitions.size(); ++i) {
        Partition& partition = m_partitions[i];
        MXF_CHECK(partition.packLlen != 0);
        MXF_CHECK(partition.essenceContainers.size() == partition.packEssenceContainerCount);
        partition.previousPartition = i > 0 ? m_partitions[i - 1].thisPartition : partition.thisPartition;
        partition.footerPartition = footer;
        const uint64_t offset = partition.thisPartition;
        MXF_CHECK(file.seek(file.runIn() + int64_t(offset)));
        // The pack is written again with the llen it had: same size, same place.
        const uint8_t minLlen = file.minLlen();
        file.setMinLlen(partition.packLlen);
        const bool written = writePartition(file, partition);
        file.setMinLlen(minLlen);
        MXF_CHECK(written && partition.thisPartition == offset);
    }
    return file.seek(resume);
}

bool PartitionList::writeRandomIndexPack(MxfFile& file) const
{
    std::vector<RipEntry> entries;
    entries.reserve(m_partitions.size());
    for (const Partition& partition : m_partitions)
        entries.push_back({partition.bodySid, partition.thisPartition});
    return mxf::writeRandomIndexPack(file, entries);
}

namespace {

bool markStart(MxfFile& file, int64_t* start)
{
    *start = file.tell();
    return *start >= 0;
}

bool markEnd(MxfFile& file, int64_t start, uint64_t* byteCount)
{
    const int64_t position = file.tell();
    MXF_CHECK(start >= 0 && position >= start);
    *byteCount = static_cast<uint64_t>(position - start);
    return true;
}

} // namespace

bool markHeaderStart(MxfFile& file, Partition& partition) { return markStart(file, &partition.headerStart); }
bool markHeaderEnd(MxfFile& file, Partition& partition)
{
    return markEnd(file, partition.headerStart, &partition.headerByteCount);
}
bool markIndexStart(MxfFile& file, Partition& partition) { return markStart(file, &partition.indexStart); }
bool markIndexEnd(MxfFile& file, Partition& partition)
{
    return markEnd(file, partition.indexStart, &partition.indexByteCount);
}

} // namespace mxf
