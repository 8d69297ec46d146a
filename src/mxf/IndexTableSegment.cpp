#include "mxf/IndexTableSegment.h"

#include "mxf/Klv.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfLog.h"

#include <algorithm>

namespace mxf {

namespace {

// Local tags of the index table segment items.
enum Tag : uint16_t {
    kInstanceUidTag = 0x3c0a,
    kEditUnitByteCountTag = 0x3f05,
    kIndexSidTag = 0x3f06,
    kBodySidTag = 0x3f07,
    kSliceCountTag = 0x3f08,
    kDeltaEntryArrayTag = 0x3f09,
    kIndexEntryArrayTag = 0x3f0a,
    kIndexEditRateTag = 0x3f0b,
    kIndexStartPositionTag = 0x3f0c,
    kIndexDurationTag = 0x3f0d,
    kPosTableCountTag = 0x3f0e,
};

constexpr uint32_t kDeltaEntrySize = 6;
constexpr uint32_t kArrayHeaderSize = 8;
// Tag and local length before every item.
constexpr uint64_t kItemHeader = 4;
// InstanceUID, IndexEditRate, IndexStartPosition, IndexDuration, EditUnitByteCount, IndexSID,
// BodySID and SliceCount with their tags.
constexpr uint64_t kFixedItemsSize = (4 + 16) + (4 + 8) * 3 + (4 + 4) * 3 + (4 + 1);

uint64_t arraySize(uint32_t count, uint32_t entrySize)
{
    return count == 0 ? 0 : kItemHeader + kArrayHeaderSize + uint64_t(count) * entrySize;
}

bool writeItemHeader(MxfFile& file, uint16_t tag, uint16_t length)
{
    return file.writeUInt16(tag) && file.writeUInt16(length);
}

bool writeFixedItems(MxfFile& file, const IndexTableSegment& segment)
{
    return writeItemHeader(file, kInstanceUidTag, 16) && file.writeUuid(segment.instanceUid)
        && writeItemHeader(file, kIndexEditRateTag, 8) && file.writeRational(segment.indexEditRate)
        && writeItemHeader(file, kIndexStartPositionTag, 8) && file.writeInt64(segment.indexStartPosition)
        && writeItemHeader(file, kIndexDurationTag, 8) && file.writeInt64(segment.indexDuration)
        && writeItemHeader(file, kEditUnitByteCountTag, 4) && file.writeUInt32(segment.editUnitByteCount)
        && writeItemHeader(file, kIndexSidTag, 4) && file.writeUInt32(segment.indexSid)
        && writeItemHeader(file, kBodySidTag, 4) && file.writeUInt32(segment.bodySid)
        && writeItemHeader(file, kSliceCountTag, 1) && file.writeUInt8(segment.sliceCount);
}

bool writeArrayHeader(MxfFile& file, uint16_t tag, uint32_t count, uint32_t entrySize, bool saturate)
{
    const uint64_t length = kArrayHeaderSize + uint64_t(count) * entrySize;
    if (!saturate)
        MXF_CHECK(length <= 0xffff);
    return writeItemHeader(file, tag, static_cast<uint16_t>(std::min<uint64_t>(length, 0xffff)))
        && file.writeUInt32(count) && file.writeUInt32(entrySize);
}

constexpr Ul itemUl(uint8_t b7, uint8_t b8, uint8_t b9, uint8_t b10, uint8_t b11, uint8_t b12, uint8_t b13,
                    uint8_t b14)
{
    return {{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, b7, b8, b9, b10, b11, b12, b13, b14, 0x00}};
}

} // namespace

const std::vector<PrimerEntry>& indexTableSegmentItems()
{
    static const std::vector<PrimerEntry> items = {
        {kInstanceUidTag, itemUl(0x01, 0x01, 0x01, 0x15, 0x02, 0x00, 0x00, 0x00)},
        {kIndexEditRateTag, itemUl(0x05, 0x05, 0x30, 0x04, 0x06, 0x00, 0x00, 0x00)},
        {kIndexStartPositionTag, itemUl(0x05, 0x07, 0x02, 0x01, 0x03, 0x01, 0x0a, 0x00)},
        {kIndexDurationTag, itemUl(0x05, 0x07, 0x02, 0x02, 0x01, 0x01, 0x02, 0x00)},
        {kEditUnitByteCountTag, itemUl(0x04, 0x04, 0x06, 0x02, 0x01, 0x00, 0x00, 0x00)},
        {kIndexSidTag, itemUl(0x04, 0x01, 0x03, 0x04, 0x05, 0x00, 0x00, 0x00)},
        {kBodySidTag, itemUl(0x04, 0x01, 0x03, 0x04, 0x04, 0x00, 0x00, 0x00)},
        {kSliceCountTag, itemUl(0x04, 0x04, 0x04, 0x04, 0x01, 0x01, 0x00, 0x00)},
        {kPosTableCountTag, itemUl(0x05, 0x04, 0x04, 0x04, 0x01, 0x07, 0x00, 0x00)},
        {kDeltaEntryArrayTag, itemUl(0x05, 0x04, 0x04, 0x04, 0x01, 0x06, 0x00, 0x00)},
        {kIndexEntryArrayTag, itemUl(0x05, 0x04, 0x04, 0x04, 0x02, 0x05, 0x00, 0x00)},
    };
    return items;
}

bool registerIndexTableSegmentItems(PrimerPack& primer)
{
    for (const PrimerEntry& item : indexTableSegmentItems())
        MXF_CHECK(primer.registerItem(item.item, item.tag) == item.tag);
    return true;
}

uint32_t indexEntrySize(uint8_t sliceCount, uint8_t posTableCount)
{
    return 11 + 4u * sliceCount + 8u * posTableCount;
}

bool writeIndexTableSegmentHeader(MxfFile& file, const IndexTableSegment& segment, uint32_t deltaCount,
                                  uint32_t entryCount)
{
    const uint64_t length = kFixedItemsSize + (segment.posTableCount ? kItemHeader + 1 : 0)
        + arraySize(deltaCount, kDeltaEntrySize)
        + arraySize(entryCount, indexEntrySize(segment.sliceCount, segment.posTableCount));
    MXF_CHECK(writeKl(file, kIndexTableSegmentKey, length));
    MXF_CHECK(writeFixedItems(file, segment));
    if (segment.posTableCount)
        MXF_CHECK(writeItemHeader(file, kPosTableCountTag, 1) && file.writeUInt8(segment.posTableCount));
    return true;
}

bool writeDeltaEntryArrayHeader(MxfFile& file, uint32_t count)
{
    return writeArrayHeader(file, kDeltaEntryArrayTag, count, kDeltaEntrySize, false);
}

bool writeDeltaEntry(MxfFile& file, const DeltaEntry& entry)
{
    return file.writeInt8(entry.posTableIndex) && file.writeUInt8(entry.slice) && file.writeUInt32(entry.elementDelta);
}

bool writeIndexEntryArrayHeader(MxfFile& file, uint8_t sliceCount, uint8_t posTableCount, uint32_t count)
{
    return writeArrayHeader(file, kIndexEntryArrayTag, count, indexEntrySize(sliceCount, posTableCount), false);
}

bool writeAvidIndexEntryArrayHeader(MxfFile& file, uint8_t sliceCount, uint8_t posTableCount, uint32_t count)
{
    return writeArrayHeader(file, kIndexEntryArrayTag, count, indexEntrySize(sliceCount, posTableCount), true);
}

bool writeIndexEntry(MxfFile& file, const IndexEntry& entry, uint8_t sliceCount, uint8_t posTableCount)
{
    MXF_CHECK(entry.sliceOffsets.size() == sliceCount && entry.posTable.size() == posTableCount);
    MXF_CHECK(file.writeInt8(entry.temporalOffset) && file.writeInt8(entry.keyFrameOffset));
    MXF_CHECK(file.writeUInt8(entry.flags) && file.writeUInt64(entry.streamOffset));
    for (uint32_t offset : entry.sliceOffsets)
        MXF_CHECK(file.writeUInt32(offset));
    for (const Rational& position : entry.posTable)
        MXF_CHECK(file.writeRational(position));
    return true;
}

bool writeIndexTableSegment(MxfFile& file, const IndexTableSegment& segment)
{
    const auto deltaCount = static_cast<uint32_t>(segment.deltaEntries.size());
    const auto entryCount = static_cast<uint32_t>(segment.indexEntries.size());
    MXF_CHECK(writeIndexTableSegmentHeader(file, segment, deltaCount, entryCount));
    if (deltaCount) {
        MXF_CHECK(writeDeltaEntryArrayHeader(file, deltaCount));
        for (const DeltaEntry& entry : segment.deltaEntries)
            MXF_CHECK(writeDeltaEntry(file, entry));
    }
    if (entryCount) {
        MXF_CHECK(writeIndexEntryArrayHeader(file, segment.sliceCount, segment.posTableCount, entryCount));
        for (const IndexEntry& entry : segment.indexEntries)
            MXF_CHECK(writeIndexEntry(file, entry, segment.sliceCount, segment.posTableCount));
    }
    return true;
}

bool writeAvidIndexTableSegmentHeader(MxfFile& file, const IndexTableSegment& segment)
{
    constexpr uint64_t kAvidLength = kFixedItemsSize + kItemHeader + kArrayHeaderSize;
    static_assert(kAvidLength == 97);
    MXF_CHECK(writeKl(file, kIndexTableSegmentKey, kAvidLength));
    MXF_CHECK(writeFixedItems(file, segment));
    return writeAvidIndexEntryArrayHeader(file, 0, 0, 0);
}

namespace {

struct ArrayPlace {
    int64_t position = -1; // of the array header
    uint64_t length = 0;   // bytes available for header and entries
};

template <typename T>
bool readItemValue(MxfFile& file, uint16_t length, T* value, bool (MxfFile::*read)(T*))
{
    MXF_CHECK(length == sizeof(T));
    return (file.*read)(value);
}

// Reads an array header at `place` and checks that its entries lie inside it.
bool readArrayHeader(MxfFile& file, const ArrayPlace& place, uint32_t minEntrySize, uint32_t* count,
                     uint32_t* entrySize)
{
    MXF_CHECK(place.length >= kArrayHeaderSize && file.seek(place.position));
    MXF_CHECK(file.readUInt32(count) && file.readUInt32(entrySize));
    if (*count == 0)
        return true;
    MXF_CHECK(*entrySize >= minEntrySize);
    MXF_CHECK(uint64_t(*count) * *entrySize <= place.length - kArrayHeaderSize);
    return true;
}

bool readDeltaEntries(MxfFile& file, const ArrayPlace& place, IndexTableSegment* segment)
{
    uint32_t count;
    uint32_t entrySize;
    MXF_CHECK(readArrayHeader(file, place, kDeltaEntrySize, &count, &entrySize));
    segment->deltaEntries.resize(count);
    for (DeltaEntry& entry : segment->deltaEntries) {
        MXF_CHECK(file.readInt8(&entry.posTableIndex) && file.readUInt8(&entry.slice));
        MXF_CHECK(file.readUInt32(&entry.elementDelta));
        MXF_CHECK(file.skip(entrySize - kDeltaEntrySize));
    }
    return true;
}

bool readIndexEntries(MxfFile& file, const ArrayPlace& place, IndexTableSegment* segment,
                      const std::function<bool(const IndexEntry&)>& onEntry)
{
    uint32_t count;
    uint32_t entrySize;
    const uint32_t minSize = indexEntrySize(segment->sliceCount, segment->posTableCount);
    MXF_CHECK(readArrayHeader(file, place, minSize, &count, &entrySize));
    if (count == 0)
        return true;
    segment->entryArrayPosition = file.tell();
    segment->entrySize = entrySize;
    if (!onEntry)
        segment->indexEntries.reserve(count);
    IndexEntry entry;
    entry.sliceOffsets.resize(segment->sliceCount);
    entry.posTable.resize(segment->posTableCount);
    for (uint32_t i = 0; i < count; ++i) {
        MXF_CHECK(file.readInt8(&entry.temporalOffset) && file.readInt8(&entry.keyFrameOffset));
        MXF_CHECK(file.readUInt8(&entry.flags) && file.readUInt64(&entry.streamOffset));
        for (uint32_t& offset : entry.sliceOffsets)
            MXF_CHECK(file.readUInt32(&offset));
        for (Rational& position : entry.posTable)
            MXF_CHECK(file.readRational(&position));
        MXF_CHECK(file.skip(entrySize - minSize));
        if (onEntry)
            MXF_CHECK(onEntry(entry));
        else
            segment->indexEntries.push_back(entry);
    }
    return true;
}

} // namespace

bool readIndexTableSegment(MxfFile& file, uint64_t length, IndexTableSegment* segment,
                           const std::function<bool(const IndexEntry&)>& onEntry)
{
    MXF_CHECK(valueFits(file, length));
    const int64_t start = file.tell();
    const int64_t end = start + static_cast<int64_t>(length);
    IndexTableSegment read;
    ArrayPlace deltas;
    ArrayPlace entries;
    // What the segment indexes must be stated; an empty or cut segment is refused.
    int required = 0;
    // The items first; the arrays after, once the slice and position table counts are known.
    while (file.tell() < end) {
        uint16_t tag;
        uint16_t itemLength;
        MXF_CHECK(end - file.tell() >= 4);
        MXF_CHECK(file.readUInt16(&tag) && file.readUInt16(&itemLength));
        const int64_t itemStart = file.tell();
        const uint64_t rest = static_cast<uint64_t>(end - itemStart);
        uint64_t itemBytes = itemLength;
        switch (tag) {
        case kInstanceUidTag:
            MXF_CHECK(itemLength == 16 && file.readUuid(&read.instanceUid));
            break;
        case kIndexEditRateTag:
            MXF_CHECK(itemLength == 8 && file.readRational(&read.indexEditRate));
            ++required;
            break;
        case kIndexStartPositionTag:
            MXF_CHECK(readItemValue(file, itemLength, &read.indexStartPosition, &MxfFile::readInt64));
            ++required;
            break;
        case kIndexDurationTag:
            MXF_CHECK(readItemValue(file, itemLength, &read.indexDuration, &MxfFile::readInt64));
            ++required;
            break;
        case kEditUnitByteCountTag:
            MXF_CHECK(readItemValue(file, itemLength, &read.editUnitByteCount, &MxfFile::readUInt32));
            break;
        case kIndexSidTag:
            MXF_CHECK(readItemValue(file, itemLength, &read.indexSid, &MxfFile::readUInt32));
            break;
        case kBodySidTag:
            MXF_CHECK(readItemValue(file, itemLength, &read.bodySid, &MxfFile::readUInt32));
            break;
        case kSliceCountTag:
            MXF_CHECK(readItemValue(file, itemLength, &read.sliceCount, &MxfFile::readUInt8));
            break;
        case kPosTableCountTag:
            MXF_CHECK(readItemValue(file, itemLength, &read.posTableCount, &MxfFile::readUInt8));
            break;
        case kDeltaEntryArrayTag:
        case kIndexEntryArrayTag: {
            ArrayPlace& place = tag == kDeltaEntryArrayTag ? deltas : entries;
            place.position = itemStart;
            place.length = itemLength;
            // An Avid array may be longer than its local length can say; it is the last item
            // then and its count and entry size fill the rest of the segment exactly.
            uint32_t count = 0;
            uint32_t size = 0;
            if (rest >= kArrayHeaderSize && file.readUInt32(&count) && file.readUInt32(&size)
                && kArrayHeaderSize + uint64_t(count) * size == rest && rest > itemLength)
                place.length = rest;
            itemBytes = place.length;
            break;
        }
        default:
            break;
        }
        MXF_CHECK(itemBytes <= rest);
        MXF_CHECK(file.seek(itemStart + static_cast<int64_t>(itemBytes)));
    }
    MXF_CHECK(required == 3);
    if (deltas.position >= 0)
        MXF_CHECK(readDeltaEntries(file, deltas, &read));
    if (entries.position >= 0)
        MXF_CHECK(readIndexEntries(file, entries, &read, onEntry));
    MXF_CHECK(file.seek(end));
    *segment = std::move(read);
    return true;
}

} // namespace mxf
