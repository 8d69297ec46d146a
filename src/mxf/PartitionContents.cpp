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

} // namespace mxf
