#include "mxf/RandomIndexPack.h"

#include "mxf/Klv.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfLog.h"

namespace mxf {

namespace {
constexpr uint64_t kRipEntrySize = 4 + 8;
}

bool writeRandomIndexPack(MxfFile& file, const std::vector<RipEntry>& entries)
{
    const uint64_t valueSize = kRipEntrySize * entries.size() + 4;
    const uint8_t llen = writeLlen(file, valueSize);
    const uint64_t total = 16 + llen + valueSize;
    MXF_CHECK(total <= UINT32_MAX);
    MXF_CHECK(writeFixedKl(file, kRandomIndexPackKey, llen, valueSize));
    for (const RipEntry& entry : entries) {
        MXF_CHECK(file.writeUInt32(entry.bodySid));
        MXF_CHECK(file.writeUInt64(entry.thisPartition));
    }
    return file.writeUInt32(static_cast<uint32_t>(total));
}

bool readRandomIndexPack(MxfFile& file, std::vector<RipEntry>* entries)
{
    const int64_t size = file.size();
    // Smallest pack: key, one length byte, the overall length.
    if (size < 16 + 1 + 4 || !file.seek(size - 4))
        return false;
    uint32_t total;
    if (!file.readUInt32(&total) || total < 16 + 1 + 4 || total > size - file.runIn())
        return false;
    MXF_CHECK(file.seek(size - total));
    Key key;
    uint8_t llen;
    uint64_t length;
    if (!readKl(file, &key, &llen, &length) || !isRandomIndexPack(key))
        return false;
    MXF_CHECK(16 + llen + length == total);
    MXF_CHECK(length >= 4 && (length - 4) % kRipEntrySize == 0);
    std::vector<RipEntry> read((length - 4) / kRipEntrySize);
    for (RipEntry& entry : read) {
        MXF_CHECK(file.readUInt32(&entry.bodySid));
        MXF_CHECK(file.readUInt64(&entry.thisPartition));
        MXF_CHECK(entry.thisPartition < uint64_t(size - file.runIn()));
    }
    *entries = std::move(read);
    return true;
}

} // namespace mxf
