// The picture descriptors of the OP1a tracks for rasters and rates that pick different rows:
// XDCAM HD, IMX, AVC-Intra and XAVC, JPEG 2000, ProRes, DNxHD and DNxHR; and the labels and
// keys that depend on the other tracks of the file.

#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfFile.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfOpLabels.h"
#include "mxf/MxfPictureCodingLabels.h"
#include "writers/op1a/OP1AWriter.h"

#include <gtest/gtest.h>

namespace {

// The members from essenceType to force16x9 go into the writer; those from coding onward are what
// its descriptor must then say. The name becomes part of the test's name, so it has to be unique
// and made of letters, digits or underscores.
struct Expected {
    const char* name;
    int32_t essenceType;
    mxf::Rational editRate;
    // Rows with a width and height of 0 leave the raster to the essence type: type 16 is given 0 x
    // 0 and still has to come out 1920 wide.
    int32_t width, height, fieldDominance, force16x9;
    mxf::Ul coding;
    mxf::Rational sampleRate;
    // Heights are those of one field for interlaced pictures, so 1080 lines display as 540. The
    // stored height may be larger where the coding works in blocks of 16 lines: 540 becomes 34 x
    // 16 = 544.
    uint32_t storedWidth, storedHeight, displayHeight;
    // Two entries in every row; the second is 0 for progressive pictures, which have no second
    // field.
    std::vector<int32_t> lineMap;
    mxf::Rational aspect;
    uint32_t depth;
    int signalStandard; // -1: not written
};

// Some rows are close neighbours so that a single input explains the difference: the two
// Jpeg2000Pal rows differ only in force16x9, which turns the aspect from 4:3 to 16:9.
const Expected kRows[] = {
    {"Xdcam422Interlaced", 1, {25, 1}, 0, 0, 0, 0, mxf::kCodingMpeg2422pHlLongGop, {25, 1}, 1920, 544, 540, {21, 584}, {16, 9}, 8, 4},
    {"Imx30Pal", 9, {25, 1}, 0, 0, 0, 0, mxf::codingD10(0x05), {25, 1}, 720, 304, 288, {7, 320}, {4, 3}, 8, 1},
    {"AvcIntra100Interlaced25", 16, {25, 1}, 0, 0, 0, 0, mxf::codingAvcIntra(0x31, 0x02), {25, 1}, 1920, 540, 540, {21, 584}, {16, 9}, 10, 4},
    {"AvcIntra100At720p5994", 19, {60000, 1001}, 0, 0, 0, 0, mxf::codingAvcIntra(0x31, 0x08), {60000, 1001}, 1280, 720, 720, {26, 0}, {16, 9}, 10, 5},
    {"XavcInterlaced", 109, {30000, 1001}, 1920, 1080, 1, 0, mxf::codingAvcIntra(0x30, 0x01), {30000, 1001}, 1920, 540, 540, {4, 42}, {16, 9}, 10, 5},
    {"Jpeg2000PalForced16x9", 82, {25, 1}, 0, 0, 2, 1, mxf::kCodingJpeg2000, {25, 1}, 720, 288, 288, {21, 283}, {16, 9}, 8, -1},
    {"Jpeg2000Pal", 82, {25, 1}, 0, 0, 2, 0, mxf::kCodingJpeg2000, {25, 1}, 720, 288, 288, {21, 283}, {4, 3}, 8, -1},
    {"Jpeg2000LosslessTenBit720p", 94, {50, 1}, 0, 0, 0, 0, mxf::kCodingJpeg2000Unspecified, {50, 1}, 1280, 720, 720, {26, 0}, {16, 9}, 10, 5},
    {"Jpeg2000Progressive1080", 81, {25, 1}, 0, 0, 0, 0, mxf::kCodingJpeg2000, {25, 1}, 1920, 1080, 1080, {42, 0}, {16, 9}, 8, 4},
    {"ProResHq1080p", 102, {25, 1}, 1920, 1080, 0, 0, mxf::codingProRes(0x04), {25, 1}, 1920, 1080, 1080, {42, 0}, {16, 9}, 10, 4},
    {"ProRes4444Interlaced", 103, {30000, 1001}, 1920, 1080, 1, 0, mxf::codingProRes(0x05), {30000, 1001}, 1920, 540, 540, {21, 584}, {16, 9}, 10, 4},
    {"ProResProxy720p", 99, {50, 1}, 1280, 720, 0, 0, mxf::codingProRes(0x01), {50, 1}, 1280, 720, 720, {26, 0}, {16, 9}, 10, 5},
    {"DnxHd1080i", 25, {25, 1}, 1920, 1080, 1, 0, mxf::codingVc3(0x0a, 0x09), {25, 1}, 1920, 544, 540, {21, 584}, {16, 9}, 8, 4},
    {"DnxHrOwnRaster720p", 35, {50, 1}, 1280, 720, 0, 0, mxf::codingVc3(0x0d, 0x28), {50, 1}, 1280, 720, 720, {26, 0}, {16, 9}, 8, 5},
    {"DnxHrUhd", 36, {25, 1}, 3840, 2160, 0, 0, mxf::codingVc3(0x0d, 0x27), {25, 1}, 3840, 2160, 2160, {42, 0}, {16, 9}, 8, 0},
};

class PictureDescriptor : public ::testing::TestWithParam<Expected> {};

TEST_P(PictureDescriptor, CarriesTheRowOfItsTypeAndRate)
{
    const Expected& e = GetParam();
    auto file = mxf::MxfFile::openMemory();
    // The edit rate reaches the track through the writer, as the track info is given none; the
    // descriptor's sample rate must equal it.
    OP1AWriter writer(*file, e.editRate, false, false);
    OP1ATrackInfo info;
    info.essenceType = e.essenceType;
    info.width = e.width;
    info.height = e.height;
    info.fieldDominance = e.fieldDominance;
    info.force16x9 = e.force16x9;
    OP1ATrack* track = writer.addTrack(info);
    ASSERT_TRUE(track);
    ASSERT_TRUE(writer.prepareHeader());
    // The cast gives null for a descriptor of another class, and the assertion below then stops
    // the test before the pointer is used.
    auto* picture = dynamic_cast<mxf::CDCIEssenceDescriptor*>(track->descriptor);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getPictureEssenceCoding(), e.coding);
    EXPECT_EQ(picture->getSampleRate(), e.sampleRate);
    EXPECT_EQ(picture->getStoredWidth(), e.storedWidth);
    EXPECT_EQ(picture->getStoredHeight(), e.storedHeight);
    EXPECT_EQ(picture->getDisplayHeight(), e.displayHeight);
    EXPECT_EQ(picture->getVideoLineMap(), e.lineMap);
    EXPECT_EQ(picture->getAspectRatio(), e.aspect);
    EXPECT_EQ(picture->getComponentDepth(), e.depth);
    // The property is optional, so its presence is asked first. A written 0, as DnxHrUhd expects,
    // stays distinct from a missing value, which becomes -1.
    EXPECT_EQ(picture->haveSignalStandard() ? picture->getSignalStandard() : -1, e.signalStandard);
    // DNx and ProRes pictures are co-sited.
    const bool dnxOrProRes = (e.essenceType >= 21 && e.essenceType <= 39) || (e.essenceType >= 99 && e.essenceType <= 104);
    // Written as an implication: for types outside both ranges the first half is true and the
    // siting is not looked at.
    EXPECT_TRUE(!dnxOrProRes || (picture->haveColorSiting() && picture->getColorSiting() == 0));
    // Only the XAVC row expects a sub-descriptor; the AVC-Intra rows 16 and 19, though their
    // coding labels come from the same function, expect none.
    EXPECT_EQ(picture->getSubDescriptors().size(), e.essenceType == 109 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, PictureDescriptor, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Expected>& info) { return std::string(info.param.name); });

TEST(OP1ATrackLabels, ImxSoundSharesTheD10LabelAndTwoPicturesCountEachOther)
{
    auto file = mxf::MxfFile::openMemory();
    OP1AWriter imx(*file, {25, 1}, false, false);
    imx.addTrack({.essenceType = 13});
    OP1ATrack* sound = imx.addTrack({.essenceType = 107, .aes3ChannelCount = 4, .samplingRate = 48000});
    ASSERT_TRUE(sound);
    ASSERT_TRUE(imx.prepareHeader());
    EXPECT_EQ(sound->getEssenceContainerLabel(), mxf::ecD10(0x01, 0x01));
    // Both tracks carry the same label, and the preface must list it once, not once per track.
    EXPECT_EQ(imx.headerMetadata().preface()->getEssenceContainers(), std::vector<mxf::Ul>{mxf::ecD10(0x01, 0x01)});
    EXPECT_EQ(imx.headerMetadata().preface()->getOperationalPattern(), mxf::kOp1aSingleTrack);

    // A second file and writer keep the IMX tracks out of the element counts checked below.
    auto other = mxf::MxfFile::openMemory();
    OP1AWriter two(*other, {25, 1}, false, false);
    OP1ATrack* first = two.addTrack({.essenceType = 2});
    OP1ATrack* second = two.addTrack({.essenceType = 2});
    ASSERT_TRUE(two.prepareHeader());
    // The second byte is the number of picture elements and the last byte the element's own index:
    // 02 with 00 here, 02 with 01 for the other track. The first track's number depends on a track
    // added after it, so it is read once both are added and the header is prepared.
    EXPECT_EQ(first->trackNumber, 0x15020500u);
    EXPECT_EQ(second->trackNumber, 0x15020501u);
}

} // namespace
