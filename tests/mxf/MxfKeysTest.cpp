#include "mxf/AvidLabels.h"
#include "mxf/MxfDataDefinitions.h"
#include "mxf/MxfDataModel.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfOpLabels.h"
#include "mxf/MxfPictureCodingLabels.h"

#include <gtest/gtest.h>

using namespace mxf;

namespace {

Ul withByte(Ul ul, int index, uint8_t value)
{
    ul.bytes[index] = value;
    return ul;
}

TEST(MxfKeys, PartitionPackKeysCarryKindAndStatus)
{
    const Ul key = partitionPackKey(PartitionKind::Body, PartitionStatus::ClosedComplete);
    EXPECT_EQ(key, (Ul{{0x06, 0x0e, 0x2b, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0d, 0x01, 0x02, 0x01, 0x01, 0x03, 0x04, 0x00}}));
    PartitionKind kind;
    PartitionStatus status;
    ASSERT_TRUE(partitionKindOf(key, &kind, &status));
    EXPECT_EQ(kind, PartitionKind::Body);
    EXPECT_EQ(status, PartitionStatus::ClosedComplete);
    EXPECT_TRUE(isBodyPartitionPack(key));
    EXPECT_FALSE(isHeaderPartitionPack(key));
    EXPECT_FALSE(isPartitionPack(withByte(key, 13, 0x05)));
    EXPECT_FALSE(isPartitionPack(withByte(key, 14, 0x00)));
    EXPECT_FALSE(isPartitionPack(kPrimerPackKey));
}

TEST(MxfKeys, StructuralKeyTests)
{
    EXPECT_TRUE(isFill(kFillKey));
    EXPECT_TRUE(isFill(kFillKeyV1));
    EXPECT_FALSE(isFill(withByte(kFillKey, 12, 0x02)));
    EXPECT_TRUE(isPrimerPack(kPrimerPackKey) && isHeaderMetadataStart(kPrimerPackKey));
    EXPECT_TRUE(isIndexTableSegment(kIndexTableSegmentKey) && isLocalSet(kIndexTableSegmentKey));
    EXPECT_TRUE(isRandomIndexPack(kRandomIndexPackKey));
    EXPECT_TRUE(isSystemMetadataPack(kSystemMetadataPackKey));
    EXPECT_TRUE(isGcSystemItem(kSystemMetadataPackKey) && isGcEssenceElement(kSystemMetadataPackKey));
    EXPECT_FALSE(isGcEssenceElement(kPrimerPackKey));
}

TEST(MxfKeys, EssenceElementKeysAndTrackNumbers)
{
    const Key picture = gcElementKey(kGcPictureItem, 1, 0x05, 1);
    EXPECT_EQ(picture, (Key{{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01, 0x15, 0x01, 0x05, 0x01}}));
    EXPECT_TRUE(isGcEssenceElement(picture) && isEssenceElement(picture));
    EXPECT_FALSE(isAvidEssenceElement(picture));
    EXPECT_EQ(trackNumberOfKey(picture), 0x15010501u);
    EXPECT_EQ(keyWithTrackNumber(picture, 0x16020103), gcElementKey(kGcSoundItem, 2, 0x01, 3));
    const Key avid = {{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0e, 0x04, 0x03, 0x01, 0x15, 0x01, 0x06, 0x01}};
    EXPECT_TRUE(isAvidEssenceElement(avid) && isEssenceElement(avid));
    EXPECT_FALSE(isGcEssenceElement(avid));
}

TEST(MxfKeys, OperationalPatternTestsIgnoreQualifiersAndVersion)
{
    EXPECT_TRUE(isOp1a(kOp1aSingleTrack) && isOp1a(kOp1aMultiTrack) && isOp1a(withByte(kOp1aMultiTrack, 7, 0x02)));
    EXPECT_FALSE(isOp1a(kOp1bExternalMultiTrack));
    EXPECT_TRUE(isOp1b(kOp1bExternalMultiTrack));
    EXPECT_TRUE(isOpAtom(kOpAtomSingleTrack) && isOpAtom(kOpAtomMultiTrack) && isOpAtom(withByte(kOpAtomSingleTrack, 7, 0x01)));
    EXPECT_FALSE(isOpAtom(kOp1aSingleTrack));
    EXPECT_FALSE(isOp1a(withByte(kOp1aSingleTrack, 12, 0x02)));
}

TEST(MxfKeys, EssenceContainerLabelsAndDataDefinitions)
{
    EXPECT_EQ(kEcVc3FrameWrapped,
              (Ul{{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x0a, 0x0d, 0x01, 0x03, 0x01, 0x02, 0x11, 0x01, 0x00}}));
    EXPECT_EQ(ecD10(0x01, 0x01).bytes[14], 0x01);
    EXPECT_EQ(codingVc3(0x0d, 0x28),
              (Ul{{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x0d, 0x04, 0x01, 0x02, 0x02, 0x71, 0x28, 0x00, 0x00}}));
    EXPECT_EQ(kCodingMpeg2422pHlLongGop,
              (Ul{{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x03, 0x04, 0x01, 0x02, 0x02, 0x01, 0x04, 0x03, 0x00}}));
    EXPECT_EQ(dataKindOf(kDataDefPicture), DataKind::Picture);
    EXPECT_EQ(dataKindOf(withByte(kDataDefSound, 7, 0x05)), DataKind::Sound);
    EXPECT_EQ(dataKindOf(kLegacyDataDefSound), DataKind::Sound);
    EXPECT_EQ(dataKindOf(kLegacyDataDefTimecode), DataKind::Timecode);
    EXPECT_EQ(dataKindOf(kEcVc3FrameWrapped), DataKind::Other);
    EXPECT_EQ(toSmpteDataDefinition(kLegacyDataDefPicture), kDataDefPicture);
    EXPECT_EQ(toSmpteDataDefinition(kDataDefData), kDataDefData);
}

// The labels built from a family and a few bytes, as the files that carry them print them.
TEST(MxfKeys, BuiltLabelsHoldTheBytesOfTheFiles)
{
    const struct {
        Ul built;
        Ul printed;
    } cases[] = {
        {kElementD10Picture, ulFromText("06.0e.2b.34.01.02.01.01.0d.01.03.01.05.01.01.01")},
        {kAvidElementDnxhd, ulFromText("06.0e.2b.34.01.02.01.01.0e.04.03.01.15.00.06.00")},
        {avidDnxhdClipWrapped(0x02, 0x03), ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.06.02.03")},
        {avidCodingJfif(0x04, 0x02), ulFromText("06.0e.2b.34.04.01.01.01.0e.04.02.01.02.01.04.02")},
        {kAvidCodingH264, ulFromText("06.0e.2b.34.04.01.01.03.0e.04.02.01.02.03.01.02")},
        {kPrimariesBt2020, ulFromText("06.0e.2b.34.04.01.01.0d.04.01.01.01.03.04.00.00")},
        {kGammaPq, ulFromText("06.0e.2b.34.04.01.01.0d.04.01.01.01.01.0a.00.00")},
        {kGammaHlg, ulFromText("06.0e.2b.34.04.01.01.0d.04.01.01.01.01.0b.00.00")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toString(c.built), toString(c.printed));
}

} // namespace
