#include "mxf/Klv.h"

#include "mxf/MxfKeys.h"
#include "mxf/MxfLog.h"

#include <algorithm>
#include <cstdint>

namespace mxf {

uint8_t minBerLlen(uint64_t length)
{
    if (length < 0x80)
        return 1;
    uint8_t bytes = 1;
    while (bytes < 8 && (length >> (8 * bytes)) != 0)
        ++bytes;
    return static_cast<uint8_t>(1 + bytes);
}

bool encodeBer(uint64_t length, uint8_t llen, uint8_t* out)
{
    if (llen < 1 || llen > kMaxLlen || minBerLlen(length) > llen)
        return false;
    if (llen == 1) {
        out[0] = static_cast<uint8_t>(length);
        return true;
    }
    out[0] = static_cast<uint8_t>(0x80 | (llen - 1));
    storeBE(out + 1, length, llen - 1);
    return true;
}

bool decodeBer(const uint8_t* data, size_t available, uint64_t* length, uint8_t* llen)
{
    if (available < 1)
        return false;
    if (data[0] < 0x80) {
        *length = data[0];
        *llen = 1;
        return true;
    }
    const int count = data[0] & 0x7f;
    if (count == 0 || count > 8 || available < size_t(1 + count))
        return false;
    const uint64_t value = loadBE(data + 1, count);
    if (value >> 63)
        return false;
    *length = value;
    *llen = static_cast<uint8_t>(1 + count);
    return true;
}

bool decodeKl(const uint8_t* data, size_t available, Key* key, uint8_t* llen, uint64_t* length)
{
    if (available < 17)
        return false;
    std::copy(data, data + 16, key->bytes);
    return decodeBer(data + 16, available - 16, length, llen);
}

bool readKl(MxfFile& file, Key* key, uint8_t* llen, uint64_t* length)
{
    uint8_t field[kMaxLlen];
    if (!file.readUl(key) || !file.readExact(field, 1))
        return false;
    const int count = field[0] < 0x80 ? 0 : field[0] & 0x7f;
    MXF_CHECK(count <= 8);
    MXF_CHECK(count == 0 || file.readExact(field + 1, count));
    MXF_CHECK(decodeBer(field, 1 + count, length, llen));
    return true;
}

bool readNextNonFillerKl(MxfFile& file, Key* key, uint8_t* llen, uint64_t* length)
{
    while (readKl(file, key, llen, length)) {
        if (!isFill(*key))
            return true;
        if (!skipValue(file, *length))
            return false;
    }
    return false;
}

bool skipValue(MxfFile& file, uint64_t length)
{
    MXF_CHECK(length < (uint64_t(1) << 62));
    return file.skip(static_cast<int64_t>(length));
}

bool valueFits(MxfFile& file, uint64_t length)
{
    const int64_t position = file.tell();
    return position >= 0 && length <= uint64_t(INT64_MAX - position) && file.holdsUpTo(position + int64_t(length));
}

uint8_t writeLlen(const MxfFile& file, uint64_t length)
{
    return std::max(file.minLlen(), minBerLlen(length));
}

bool writeBer(MxfFile& file, uint64_t length, uint8_t llen)
{
    uint8_t field[kMaxLlen];
    MXF_CHECK(encodeBer(length, llen, field));
    return file.write(field, llen);
}

bool writeKl(MxfFile& file, const Key& key, uint64_t length)
{
    return file.writeUl(key) && writeBer(file, length, writeLlen(file, length));
}

bool writeFixedKl(MxfFile& file, const Key& key, uint8_t llen, uint64_t length)
{
    return file.writeUl(key) && writeBer(file, length, llen);
}

bool writeFill(MxfFile& file, uint64_t totalSize)
{
    // The smallest llen from the file's minimum up that holds the rest of the item.
    for (uint8_t llen = file.minLlen(); llen <= kMaxLlen; ++llen) {
        if (totalSize < 16u + llen)
            break;
        const uint64_t value = totalSize - 16 - llen;
        if (minBerLlen(value) <= llen)
            return writeFixedKl(file, kFillKey, llen, value) && file.writeZeros(value);
    }
    MXF_CHECK(totalSize >= 16u + file.minLlen());
    return false;
}

namespace {

// Bytes from `position` up to the next KAG boundary counted from `partitionStart`, grown by
// whole KAGs until a fill item fits.
uint64_t gapToKag(const MxfFile& file, int64_t position, int64_t partitionStart, uint32_t kagSize)
{
    const uint64_t into = static_cast<uint64_t>(position - partitionStart) % kagSize;
    uint64_t gap = into == 0 ? 0 : kagSize - into;
    if (gap == 0)
        return 0;
    while (gap < 16u + file.minLlen())
        gap += kagSize;
    return gap;
}

} // namespace

bool fillToKag(MxfFile& file, int64_t partitionStart, uint32_t kagSize)
{
    if (kagSize <= 1)
        return true;
    const int64_t position = file.tell();
    MXF_CHECK(position >= partitionStart);
    const uint64_t gap = gapToKag(file, position, partitionStart, kagSize);
    return gap == 0 || writeFill(file, gap);
}

bool fillToPosition(MxfFile& file, int64_t position)
{
    const int64_t here = file.tell();
    MXF_CHECK(here >= 0 && here <= position);
    if (here == position)
        return true;
    return writeFill(file, static_cast<uint64_t>(position - here));
}

bool allocateSpaceToKag(MxfFile& file, int64_t partitionStart, uint32_t kagSize, uint64_t size)
{
    const int64_t position = file.tell();
    MXF_CHECK(position >= partitionStart);
    uint64_t total = std::max<uint64_t>(size, 16u + file.minLlen());
    if (kagSize > 1) {
        const uint64_t into = static_cast<uint64_t>(position - partitionStart + total) % kagSize;
        if (into != 0)
            total += kagSize - into;
    }
    return writeFill(file, total);
}

} // namespace mxf
