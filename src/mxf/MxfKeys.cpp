#include "mxf/MxfKeys.h"

#include <cstring>

namespace mxf {

namespace {

constexpr uint8_t kPartitionPrefix[13] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0d, 0x01, 0x02, 0x01, 0x01};
// The first 12 bytes of the element keys of either family.
constexpr size_t kElementPrefixSize = 12;
constexpr Key kGcElementFamily = gcElementKey(0, 0, 0, 0);
constexpr Key kAvidElementFamily = avidElementKey(0, 0, 0, 0);
constexpr uint8_t kSmpteLabelPrefix[4] = {0x06, 0x0e, 0x2b, 0x34};
constexpr uint8_t kLocalSetDesignator[2] = {0x02, 0x53};

bool startsWith(const Key& key, const uint8_t* prefix, size_t count)
{
    return memcmp(key.bytes, prefix, count) == 0;
}

} // namespace

bool equalsPrefix(const Ul& a, const Ul& b, int count, bool ignoreVersion)
{
    for (int i = 0; i < count && i < 16; ++i) {
        if (ignoreVersion && i == kUlVersionByte)
            continue;
        if (a.bytes[i] != b.bytes[i])
            return false;
    }
    return true;
}

bool equalsIgnoringVersion(const Ul& a, const Ul& b) { return equalsPrefix(a, b, 16, true); }

Ul partitionPackKey(PartitionKind kind, PartitionStatus status)
{
    Ul key{};
    memcpy(key.bytes, kPartitionPrefix, sizeof kPartitionPrefix);
    key.bytes[13] = static_cast<uint8_t>(kind);
    key.bytes[14] = static_cast<uint8_t>(status);
    return key;
}

bool partitionKindOf(const Key& key, PartitionKind* kind, PartitionStatus* status)
{
    if (!startsWith(key, kPartitionPrefix, sizeof kPartitionPrefix) || key.bytes[15] != 0)
        return false;
    const uint8_t k = key.bytes[13];
    const uint8_t s = key.bytes[14];
    if (k < 0x02 || k > 0x04 || s < 0x01 || s > 0x04)
        return false;
    if (kind)
        *kind = static_cast<PartitionKind>(k);
    if (status)
        *status = static_cast<PartitionStatus>(s);
    return true;
}

bool isPartitionPack(const Key& key) { return partitionKindOf(key, nullptr, nullptr); }

namespace {
bool isPartitionOfKind(const Key& key, PartitionKind wanted)
{
    PartitionKind kind;
    return partitionKindOf(key, &kind, nullptr) && kind == wanted;
}
} // namespace

bool isHeaderPartitionPack(const Key& key) { return isPartitionOfKind(key, PartitionKind::Header); }
bool isBodyPartitionPack(const Key& key) { return isPartitionOfKind(key, PartitionKind::Body); }
bool isFooterPartitionPack(const Key& key) { return isPartitionOfKind(key, PartitionKind::Footer); }

bool isFill(const Key& key) { return equalsIgnoringVersion(key, kFillKey); }
bool isPrimerPack(const Key& key) { return equalsIgnoringVersion(key, kPrimerPackKey); }
bool isHeaderMetadataStart(const Key& key) { return isPrimerPack(key); }
bool isIndexTableSegment(const Key& key) { return equalsIgnoringVersion(key, kIndexTableSegmentKey); }
bool isRandomIndexPack(const Key& key) { return equalsIgnoringVersion(key, kRandomIndexPackKey); }
bool isSystemMetadataPack(const Key& key) { return equalsIgnoringVersion(key, kSystemMetadataPackKey); }

bool isLocalSet(const Key& key)
{
    return startsWith(key, kSmpteLabelPrefix, 4) && memcmp(key.bytes + 4, kLocalSetDesignator, 2) == 0;
}

bool isGcSystemItem(const Key& key)
{
    return startsWith(key, kSmpteLabelPrefix, 4) && memcmp(key.bytes + 8, kGcElementFamily.bytes + 8, 4) == 0
        && (key.bytes[12] == kGcSystemItemCp || key.bytes[12] == kGcSystemItemGc);
}

bool isGcEssenceElement(const Key& key)
{
    return startsWith(key, kGcElementFamily.bytes, kElementPrefixSize) || isGcSystemItem(key);
}

bool isAvidEssenceElement(const Key& key)
{
    return startsWith(key, kAvidElementFamily.bytes, kElementPrefixSize);
}

bool isEssenceElement(const Key& key) { return isGcEssenceElement(key) || isAvidEssenceElement(key); }

uint32_t trackNumberOfKey(const Key& key)
{
    return (uint32_t(key.bytes[12]) << 24) | (uint32_t(key.bytes[13]) << 16) | (uint32_t(key.bytes[14]) << 8)
        | key.bytes[15];
}

Key keyWithTrackNumber(const Key& prefix, uint32_t trackNumber)
{
    Key key = prefix;
    key.bytes[12] = static_cast<uint8_t>(trackNumber >> 24);
    key.bytes[13] = static_cast<uint8_t>(trackNumber >> 16);
    key.bytes[14] = static_cast<uint8_t>(trackNumber >> 8);
    key.bytes[15] = static_cast<uint8_t>(trackNumber);
    return key;
}

} // namespace mxf
