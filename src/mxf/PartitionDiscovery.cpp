#include "mxf/PartitionDiscovery.h"

#include "mxf/Klv.h"
#include "mxf/MxfLog.h"
#include "mxf/RandomIndexPack.h"

namespace mxf {

namespace {

bool readPartitionExpected(MxfFile& file, uint64_t offset, Partition* partition)
{
    MXF_CHECK(readPartitionAt(file, offset, partition));
    MXF_CHECK(partition->thisPartition == offset);
    return true;
}

bool fromRandomIndexPack(MxfFile& file, std::vector<Partition>* partitions)
{
    std::vector<RipEntry> entries;
    if (!readRandomIndexPack(file, &entries))
        return false;
    std::vector<Partition> found(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        MXF_CHECK(i == 0 || entries[i].thisPartition > entries[i - 1].thisPartition);
        MXF_CHECK(readPartitionExpected(file, entries[i].thisPartition, &found[i]));
    }
    MXF_CHECK(!found.empty() && found.front().kind == PartitionKind::Header);
    *partitions = std::move(found);
    return true;
}

bool fromFooterChain(MxfFile& file, const Partition& header, std::vector<Partition>* partitions)
{
    if (header.footerPartition == 0)
        return false;
    std::vector<Partition> found(1);
    MXF_CHECK(readPartitionExpected(file, header.footerPartition, &found.back()));
    MXF_CHECK(found.back().kind == PartitionKind::Footer);
    // Each step must move backwards, so a chain that loops ends as a failure.
    while (found.back().thisPartition != header.thisPartition) {
        const uint64_t previous = found.back().previousPartition;
        MXF_CHECK(previous < found.back().thisPartition);
        found.emplace_back();
        MXF_CHECK(readPartitionExpected(file, previous, &found.back()));
    }
    *partitions = std::vector<Partition>(found.rbegin(), found.rend());
    return true;
}

} // namespace

bool scanPartitionsForward(MxfFile& file, uint64_t offset, std::vector<Partition>* partitions)
{
    Partition first;
    MXF_CHECK(readPartitionAt(file, offset, &first));
    partitions->push_back(first);
    Key key;
    uint8_t llen;
    uint64_t length;
    for (;;) {
        const int64_t position = file.tell();
        if (!readKl(file, &key, &llen, &length) || !valueFits(file, length))
            break;
        if (!isPartitionPack(key)) {
            MXF_CHECK(skipValue(file, length));
            continue;
        }
        Partition partition;
        if (!readPartition(file, key, length, &partition))
            break;
        const uint64_t at = static_cast<uint64_t>(position - file.runIn());
        if (partition.thisPartition != at) {
            mxfLog(LogLevel::Warning, "Partition pack at %llu gives ThisPartition %llu", (unsigned long long)at,
                   (unsigned long long)partition.thisPartition);
            partition.thisPartition = at;
        }
        partitions->push_back(std::move(partition));
    }
    return true;
}

bool discoverPartitions(MxfFile& file, std::vector<Partition>* partitions, PartitionSource* source)
{
    Partition header;
    MXF_CHECK(readHeaderPartition(file, &header));
    std::vector<Partition> found;
    PartitionSource way = PartitionSource::RandomIndexPack;
    if (!fromRandomIndexPack(file, &found)) {
        way = PartitionSource::FooterChain;
        if (!fromFooterChain(file, header, &found)) {
            if (header.footerPartition != 0)
                mxfLog(LogLevel::Warning, "The footer partition chain is damaged; scanning the file");
            way = PartitionSource::ForwardScan;
            found.clear();
            MXF_CHECK(scanPartitionsForward(file, header.thisPartition, &found));
        }
    }
    *partitions = std::move(found);
    if (source)
        *source = way;
    return true;
}

} // namespace mxf
