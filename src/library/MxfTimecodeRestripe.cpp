// The MXF method: the header metadata is read in one block, its timecode items are patched and
// the block is written back. Items are found by walking the sets, through the local tags the
// primer pack gives the two items, so no byte outside those items can change.

#include "library/TimecodeRestripe.h"

#include "mxf/Klv.h"
#include "mxf/MxfDataModel.h"
#include "mxf/MxfFile.h"
#include "mxf/MxfKeys.h"
#include "mxf/Partition.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The label of a timecode component's item, as the baseline data model holds it.
mxf::Ul timecodeItemKey(std::string_view item)
{
    const std::shared_ptr<mxf::DataModel> model = mxf::sharedBaselineModel();
    return model->findItemDef(*model->findSetDef("TimecodeComponent"), item)->key;
}

uint32_t big32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

uint16_t big16(const uint8_t* bytes) { return uint16_t(bytes[0] << 8 | bytes[1]); }

struct ItemTags {
    std::optional<uint16_t> startTimecode;
    std::optional<uint16_t> dropFrame;
};

// The primer's value: entry count, entry size (18), then tag and label per entry.
void readPrimer(const uint8_t* value, uint64_t length, ItemTags& tags)
{
    static const mxf::Ul kStartTimecodeItem = timecodeItemKey("StartTimecode");
    static const mxf::Ul kDropFrameItem = timecodeItemKey("DropFrame");
    if (length < 8 || big32(value + 4) != 18)
        return;
    const uint64_t entries = std::min<uint64_t>(big32(value), (length - 8) / 18);
    for (uint64_t i = 0; i < entries; ++i) {
        const uint8_t* entry = value + 8 + i * 18;
        mxf::Ul label;
        std::copy(entry + 2, entry + 18, label.bytes);
        if (label == kStartTimecodeItem)
            tags.startTimecode = big16(entry);
        else if (label == kDropFrameItem)
            tags.dropFrame = big16(entry);
    }
}

// Overwrites the items of one local set (2-byte tags, 2-byte lengths).
void patchSet(uint8_t* value, uint64_t length, const ItemTags& tags, uint64_t startFrames, bool dropFrame)
{
    for (uint64_t at = 0; at + 4 <= length;) {
        const uint16_t tag = big16(value + at);
        const uint16_t size = big16(value + at + 2);
        uint8_t* item = value + at + 4;
        if (at + 4 + size > length)
            return;
        if (tags.startTimecode == tag && size == 8) {
            for (int i = 0; i < 8; ++i)
                item[i] = uint8_t(startFrames >> (56 - 8 * i));
        } else if (tags.dropFrame == tag && size == 1) {
            item[0] = dropFrame ? 1 : 0;
        }
        at += 4 + size;
    }
}

void patchHeaderMetadata(std::vector<uint8_t>& block, uint64_t startFrames, bool dropFrame)
{
    ItemTags tags;
    for (size_t at = 0; at < block.size();) {
        mxf::Key key;
        uint8_t llen = 0;
        uint64_t length = 0;
        if (!mxf::decodeKl(block.data() + at, block.size() - at, &key, &llen, &length))
            return;
        const size_t valueAt = at + 16 + llen;
        if (length > block.size() - valueAt)
            return;
        if (mxf::isPrimerPack(key))
            readPrimer(block.data() + valueAt, length, tags);
        else if (mxf::isLocalSet(key) && (tags.startTimecode || tags.dropFrame))
            patchSet(block.data() + valueAt, length, tags, startFrames, dropFrame);
        at = valueAt + length;
    }
}

} // namespace

bool restripeMxfHeader(const std::string& path, uint64_t startFrames, bool dropFrame)
{
    auto file = mxf::MxfFile::openModify(path);
    if (!file)
        return false;
    mxf::Partition header;
    if (!mxf::readHeaderPartition(*file, &header))
        return false;
    const int64_t start = file->tell();
    const int64_t size = file->size();
    if (start < 0 || size < start || header.headerByteCount > uint64_t(size - start))
        return false;
    std::vector<uint8_t> block(header.headerByteCount);
    if (file->readAt(start, block.data(), block.size()) != block.size())
        return false;
    patchHeaderMetadata(block, startFrames, dropFrame);
    return file->seek(start) && file->write(block.data(), block.size()) && file->flush();
}
