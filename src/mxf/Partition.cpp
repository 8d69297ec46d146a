#include "mxf/Partition.h"

#include "mxf/Klv.h"
#include "mxf/MxfLog.h"

#include <algorithm>
#include <cstring>

namespace mxf {

namespace {

// Versions, KAG, five offsets and counts, IndexSID, BodyOffset, BodySID, pattern.
constexpr uint64_t kFixedValueSize = 2 + 2 + 4 + 8 * 5 + 4 + 8 + 4 + 16;
constexpr uint64_t kBatchHeaderSize = 8;
constexpr int64_t kMaxRunIn = 65535;

} // namespace

bool Partition::isClosed() const
{
    return status == PartitionStatus::ClosedIncomplete || status == PartitionStatus::ClosedComplete;
}

bool Partition::isComplete() const
{
    return status == PartitionStatus::OpenComplete || status == PartitionStatus::ClosedComplete;
}

void Partition::appendEssenceContainer(const Ul& label)
{
    if (std::find(essenceContainers.begin(), essenceContainers.end(), label) == essenceContainers.end())
        essenceContainers.push_back(label);
}

uint64_t partitionPackValueSize(size_t essenceContainerCount)
{
    return kFixedValueSize + kBatchHeaderSize + 16 * uint64_t(essenceContainerCount);
}

bool readPartition(MxfFile& file, const Key& key, uint64_t length, Partition* partition)
{
    Partition read;
    MXF_CHECK(partitionKindOf(key, &read.kind, &read.status));
    MXF_CHECK(length >= kFixedValueSize + kBatchHeaderSize);
    MXF_CHECK(valueFits(file, length));
    MXF_CHECK(file.readUInt16(&read.majorVersion));
    MXF_CHECK(file.readUInt16(&read.minorVersion));
    MXF_CHECK(file.readUInt32(&read.kagSize));
    MXF_CHECK(file.readUInt64(&read.thisPartition));
    MXF_CHECK(file.readUInt64(&read.previousPartition));
    MXF_CHECK(file.readUInt64(&read.footerPartition));
    MXF_CHECK(file.readUInt64(&read.headerByteCount));
    MXF_CHECK(file.readUInt64(&read.indexByteCount));
    MXF_CHECK(file.readUInt32(&read.indexSid));
    MXF_CHECK(file.readUInt64(&read.bodyOffset));
    MXF_CHECK(file.readUInt32(&read.bodySid));
    MXF_CHECK(file.readUl(&read.operationalPattern));
    uint32_t count;
    uint32_t itemSize;
    MXF_CHECK(file.readUInt32(&count));
    MXF_CHECK(file.readUInt32(&itemSize));
    MXF_CHECK(count == 0 || itemSize == 16);
    const uint64_t rest = length - kFixedValueSize - kBatchHeaderSize;
    MXF_CHECK(uint64_t(count) * 16 <= rest);
    read.essenceContainers.resize(count);
    for (Ul& label : read.essenceContainers)
        MXF_CHECK(file.readUl(&label));
    // Bytes a later version may add.
    MXF_CHECK(skipValue(file, rest - uint64_t(count) * 16));
    *partition = std::move(read);
    return true;
}

bool readPartitionAt(MxfFile& file, uint64_t offset, Partition* partition)
{
    const int64_t size = file.size();
    MXF_CHECK(size > file.runIn() && offset < uint64_t(size - file.runIn()));
    MXF_CHECK(file.seek(file.runIn() + int64_t(offset)));
    Key key;
    uint8_t llen;
    uint64_t length;
    MXF_CHECK(readKl(file, &key, &llen, &length));
    MXF_CHECK(isPartitionPack(key));
    return readPartition(file, key, length, partition);
}

bool writePartition(MxfFile& file, Partition& partition)
{
    const int64_t position = file.tell();
    MXF_CHECK(position >= file.runIn());
    partition.thisPartition = static_cast<uint64_t>(position - file.runIn());
    const uint64_t valueSize = partitionPackValueSize(partition.essenceContainers.size());
    const uint8_t llen = writeLlen(file, valueSize);
    MXF_CHECK(writeFixedKl(file, partition.key(), llen, valueSize));
    MXF_CHECK(file.writeUInt16(partition.majorVersion));
    MXF_CHECK(file.writeUInt16(partition.minorVersion));
    MXF_CHECK(file.writeUInt32(partition.kagSize));
    MXF_CHECK(file.writeUInt64(partition.thisPartition));
    MXF_CHECK(file.writeUInt64(partition.previousPartition));
    MXF_CHECK(file.writeUInt64(partition.footerPartition));
    MXF_CHECK(file.writeUInt64(partition.headerByteCount));
    MXF_CHECK(file.writeUInt64(partition.indexByteCount));
    MXF_CHECK(file.writeUInt32(partition.indexSid));
    MXF_CHECK(file.writeUInt64(partition.bodyOffset));
    MXF_CHECK(file.writeUInt32(partition.bodySid));
    MXF_CHECK(file.writeUl(partition.operationalPattern));
    MXF_CHECK(file.writeUInt32(static_cast<uint32_t>(partition.essenceContainers.size())));
    MXF_CHECK(file.writeUInt32(16));
    for (const Ul& label : partition.essenceContainers)
        MXF_CHECK(file.writeUl(label));
    partition.packLlen = llen;
    partition.packEssenceContainerCount = static_cast<uint32_t>(partition.essenceContainers.size());
    return true;
}

bool readHeaderPartitionPackKl(MxfFile& file, Key* key, uint8_t* llen, uint64_t* length)
{
    // The first 13 bytes of any header partition pack key; the run-in may not contain them.
    static constexpr uint8_t kPrefix[13] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0d, 0x01, 0x02, 0x01, 0x01};
    std::vector<uint8_t> window(kMaxRunIn + 16);
    MXF_CHECK(file.seek(0));
    const size_t got = file.read(window.data(), window.size());
    for (size_t at = 0; at + 16 <= got; ++at) {
        if (window[at] != 0x06 || memcmp(window.data() + at, kPrefix, sizeof kPrefix) != 0)
            continue;
        Key candidate;
        memcpy(candidate.bytes, window.data() + at, 16);
        if (!isHeaderPartitionPack(candidate))
            continue;
        file.setRunIn(static_cast<int64_t>(at));
        MXF_CHECK(file.seek(static_cast<int64_t>(at)));
        return readKl(file, key, llen, length);
    }
    mxfLog(LogLevel::Error, "No header partition pack found in the first %lld bytes", (long long)kMaxRunIn);
    return false;
}

bool readHeaderPartition(MxfFile& file, Partition* partition)
{
    Key key;
    uint8_t llen;
    uint64_t length;
    MXF_CHECK(readHeaderPartitionPackKl(file, &key, &llen, &length));
    return readPartition(file, key, length, partition);
}

} // namespace mxf
