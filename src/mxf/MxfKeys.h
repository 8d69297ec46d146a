#pragma once
// The structural keys of an MXF file (partition packs, primer, fill, index segment, random
// index pack, system item), the essence element keys of the generic container and of Avid's
// family, and the tests readers make on keys. Label families live in their own headers:
// MxfOpLabels.h, MxfEssenceContainerLabels.h, MxfPictureCodingLabels.h, MxfColourLabels.h,
// MxfDataDefinitions.h, AvidLabels.h.

#include "mxf/MxfTypes.h"

namespace mxf {

// Byte 7 of a label is its registry version; "any version" comparisons leave it out.
constexpr int kUlVersionByte = 7;

bool equalsIgnoringVersion(const Ul& a, const Ul& b);
// The first `count` bytes agree (byte 7 left out when `ignoreVersion`).
bool equalsPrefix(const Ul& a, const Ul& b, int count, bool ignoreVersion = false);

enum class PartitionKind : uint8_t { Header = 0x02, Body = 0x03, Footer = 0x04 };
enum class PartitionStatus : uint8_t {
    OpenIncomplete = 0x01,
    ClosedIncomplete = 0x02,
    OpenComplete = 0x03,
    ClosedComplete = 0x04,
};

// Partition pack keys: 06.0e.2b.34.02.05.01.01.0d.01.02.01.01.<kind>.<status>.00.
Ul partitionPackKey(PartitionKind kind, PartitionStatus status);
bool isPartitionPack(const Key& key);
bool isHeaderPartitionPack(const Key& key);
bool isBodyPartitionPack(const Key& key);
bool isFooterPartitionPack(const Key& key);
// Kind and status of a partition pack key; false when it is not one.
bool partitionKindOf(const Key& key, PartitionKind* kind, PartitionStatus* status);

// ST 377-1 fill item key (version 2) and the older version-1 form some writers still use.
constexpr Key kFillKey = {{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x02, 0x03, 0x01, 0x02, 0x10, 0x01, 0x00, 0x00, 0x00}};
constexpr Key kFillKeyV1 = {{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x01, 0x03, 0x01, 0x02, 0x10, 0x01, 0x00, 0x00, 0x00}};
constexpr Key kPrimerPackKey = {{0x06, 0x0e, 0x2b, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0d, 0x01, 0x02, 0x01, 0x01, 0x05, 0x01, 0x00}};
constexpr Key kIndexTableSegmentKey = {{0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0d, 0x01, 0x02, 0x01, 0x01, 0x10, 0x01, 0x00}};
constexpr Key kRandomIndexPackKey = {{0x06, 0x0e, 0x2b, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0d, 0x01, 0x02, 0x01, 0x01, 0x11, 0x01, 0x00}};
constexpr Key kSystemMetadataPackKey = {{0x06, 0x0e, 0x2b, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01, 0x04, 0x01, 0x01, 0x00}};

bool isFill(const Key& key);
bool isPrimerPack(const Key& key);
// Header metadata starts with the primer pack.
bool isHeaderMetadataStart(const Key& key);
// A local set of the metadata registries (06.0e.2b.34.02.53...): header metadata sets.
bool isLocalSet(const Key& key);
bool isIndexTableSegment(const Key& key);
bool isRandomIndexPack(const Key& key);
bool isSystemMetadataPack(const Key& key);

// Generic-container element: 06.0e.2b.34.01.02.01.01.0d.01.03.01 and the system items of the
// generic container (item type 0x04 or 0x14 in byte 12, any registry in byte 4).
bool isGcEssenceElement(const Key& key);
bool isGcSystemItem(const Key& key);
// The Avid essence element family: 06.0e.2b.34.01.02.01.01.0e.04.03.01.
bool isAvidEssenceElement(const Key& key);
// Either family.
bool isEssenceElement(const Key& key);

// Generic-container item types (byte 12).
constexpr uint8_t kGcPictureItem = 0x15;
constexpr uint8_t kGcSoundItem = 0x16;
constexpr uint8_t kGcDataItem = 0x17;
constexpr uint8_t kGcCompoundItem = 0x18;
constexpr uint8_t kGcSystemItemCp = 0x04;
constexpr uint8_t kGcSystemItemGc = 0x14;
// The content package's picture item (D-10 and other SDTI-CP pictures).
constexpr uint8_t kCpPictureItem = 0x05;

// 06.0e.2b.34.01.02.01.01.0d.01.03.01.<itemType>.<count>.<elementType>.<number>.
constexpr Key gcElementKey(uint8_t itemType, uint8_t elementCount, uint8_t elementType, uint8_t elementNumber)
{
    return {{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01, itemType, elementCount, elementType,
             elementNumber}};
}
// 06.0e.2b.34.01.02.01.01.0e.04.03.01.<itemType>.<count>.<elementType>.<number>.
constexpr Key avidElementKey(uint8_t itemType, uint8_t elementCount, uint8_t elementType, uint8_t elementNumber)
{
    return {{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0e, 0x04, 0x03, 0x01, itemType, elementCount, elementType,
             elementNumber}};
}

// The one clip-wrapped element of an OP-Atom file, by its essence.
constexpr Key kElementMpegClipWrapped = gcElementKey(kGcPictureItem, 0x01, 0x06, 0x01);
constexpr Key kElementUncompressedClipWrapped = gcElementKey(kGcPictureItem, 0x01, 0x03, 0x01);
constexpr Key kElementVc3ClipWrapped = gcElementKey(kGcPictureItem, 0x01, 0x0d, 0x01);
constexpr Key kElementD10Picture = gcElementKey(kCpPictureItem, 0x01, 0x01, 0x01);
constexpr Key kElementDvClipWrapped = gcElementKey(kGcCompoundItem, 0x01, 0x02, 0x01);
constexpr Key kElementBwfClipWrapped = gcElementKey(kGcSoundItem, 0x01, 0x02, 0x01);
constexpr Key kAvidElementJfif = avidElementKey(kGcPictureItem, 0x01, 0x01, 0x01);
constexpr Key kAvidElementDnxhd = avidElementKey(kGcPictureItem, 0x00, 0x06, 0x00);
constexpr Key kAvidElementProRes = avidElementKey(kGcPictureItem, 0x01, 0x06, 0x01);
constexpr Key kAvidElementRgb10 = avidElementKey(kGcPictureItem, 0x01, 0x08, 0x01);
constexpr Key kAvidElementVc3 = avidElementKey(kGcPictureItem, 0x01, 0x0d, 0x01);

// The track number of an essence element: key bytes 12-15 big-endian.
uint32_t trackNumberOfKey(const Key& key);
// An element key with its last four bytes set from a track number.
Key keyWithTrackNumber(const Key& prefix, uint32_t trackNumber);

} // namespace mxf
