#include "mxf/PartitionContents.h"

#include "mxf/Klv.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfLog.h"

namespace mxf {

bool findPartitionContent(MxfFile& file, const Partition& partition, int64_t* position)
{
    Partition again;
    MXF_CHECK(readPartitionAt(file, partition.thisPartition, &again));
    Key key;
    uint8_t llen;
    uint64_t length;
    if (!readNextNonFillerKl(file, &key, &llen, &length))
        return false;
    *position = file.tell() - 16 - llen;
    return true;
}

bool readPartitionIndexSegments(MxfFile& file, const Partition& partition, std::vector<IndexTableSegment>* segments)
{
    if (partition.indexByteCount == 0)
        return true;
    int64_t content;
    MXF_CHECK(findPartitionContent(file, partition, &content));
    const int64_t size = file.size();
    MXF_CHECK(partition.headerByteCount <= uint64_t(size - content));
    const int64_t start = content + int64_t(partition.headerByteCount);
    MXF_CHECK(partition.indexByteCount <= uint64_t(size - start));
    const int64_t end = start + int64_t(partition.indexByteCount);
    MXF_CHECK(file.seek(start));
    Key key;
    uint8_t llen;
    uint64_t length;
    while (file.tell() < end) {
        // Trailing fill may end exactly at the end of the file.
        if (!readNextNonFillerKl(file, &key, &llen, &length))
            break;
        MXF_CHECK(length <= uint64_t(end - file.tell()));
        if (!isIndexTableSegment(key)) {
            MXF_CHECK(skipValue(file, length));
            continue;
        }
        IndexTableSegment segment;
        MXF_CHECK(readIndexTableSegment(file, length, &segment));
        segments->push_back(std::move(segment));
    }
    return true;
}

bool findEssenceStart(MxfFile& file, const Partition& partition, int64_t* position)
{
    int64_t content;
    if (partition.bodySid == 0 || !findPartitionContent(file, partition, &content))
        return false;
    const int64_t size = file.size();
    const uint64_t skipped = partition.headerByteCount + partition.indexByteCount;
    MXF_CHECK(partition.headerByteCount <= uint64_t(size) && partition.indexByteCount <= uint64_t(size));
    MXF_CHECK(skipped < uint64_t(size - content));
    *position = content + int64_t(skipped);
    return true;
}

bool listEssencePieces(MxfFile& file, const std::vector<Partition>& partitions, std::vector<EssencePiece>* pieces)
{
    const int64_t size = file.size();
    MXF_CHECK(size >= 0);
    for (size_t i = 0; i < partitions.size(); ++i) {
        int64_t start;
        if (!findEssenceStart(file, partitions[i], &start))
            continue;
        const int64_t end = i + 1 < partitions.size() ? file.runIn() + int64_t(partitions[i + 1].thisPartition) : size;
        MXF_CHECK(end >= start);
        pieces->push_back({partitions[i].bodySid, partitions[i].bodyOffset, start, end});
    }
    return true;
}

bool essencePosition(const std::vector<EssencePiece>& pieces, uint32_t bodySid, uint64_t streamOffset,
                     int64_t* position)
{
    for (const EssencePiece& piece : pieces) {
        if (piece.bodySid != bodySid || streamOffset < piece.bodyOffset)
            continue;
        const uint64_t into = streamOffset - piece.bodyOffset;
        if (into < uint64_t(piece.fileEnd - piece.filePosition)) {
            *position = piece.filePosition + int64_t(into);
            return true;
        }
    }
    return false;
}

} // namespace mxf
