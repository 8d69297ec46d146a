#include "writers/op1a/OP1AIntraTracks.h"

#include "mxf/MxfColourLabels.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfPictureCodingLabels.h"
#include "writers/op1a/OP1AWriter.h"

#include <algorithm>
#include <iterator>

using namespace mxf;

namespace {

constexpr uint8_t kAvcElementType = 0x05;
constexpr uint8_t kJ2kElementType = 0x08;

// AVC-Intra rasters; the first label and rate apply at r <= 24 or r >= 29 (r >= 59 for 720p),
// the second at the 25 Hz family.
struct AvciRow {
    int32_t type;
    uint8_t classByte;
    uint8_t formatHigh;
    uint8_t formatLow;
    Rational rateHigh;
    Rational rateLow;
    uint8_t signalStandard;
    uint32_t height;
    int32_t firstLine;
    int32_t secondLine;
    uint32_t verticalSubsampling;
    uint8_t frameLayout;
};
constexpr AvciRow kAvciRows[] = {
    {15, 0x31, 0x03, 0x04, {0, 0}, {25, 1}, 4, 1080, 42, 0, 1, 0},
    {16, 0x31, 0x01, 0x02, {30000, 1001}, {25, 1}, 4, 540, 21, 584, 1, 1},
    {17, 0x21, 0x03, 0x04, {30000, 1001}, {25, 1}, 4, 1080, 42, 0, 1, 0},
    {18, 0x21, 0x01, 0x02, {30000, 1001}, {25, 1}, 4, 540, 21, 584, 2, 1},
    {19, 0x31, 0x08, 0x09, {60000, 1001}, {50, 1}, 5, 720, 26, 0, 1, 0},
    {20, 0x21, 0x08, 0x09, {60000, 1001}, {50, 1}, 5, 720, 26, 0, 2, 0},
};

// JPEG 2000 rasters by (type - 79) modulo 5.
struct J2kRaster {
    uint32_t width;
    uint32_t height;
    uint8_t frameLayout;
    bool standardDefinition;
    uint8_t signalStandard; // 0: not set
};
constexpr J2kRaster kJ2kRasters[] = {
    {1280, 720, 0, false, 5}, {1920, 540, 1, false, 4}, {1920, 1080, 0, false, 4}, {720, 288, 1, true, 0}, {720, 243, 1, true, 0},
};

float rateOf(const Rational& rate)
{
    return rate.denominator ? static_cast<float>(rate.numerator) / static_cast<float>(rate.denominator) : 0.0f;
}

} // namespace

// --- AVC-Intra / XAVC ---

void OP1AAVCITrack::setup(OP1AWriter& writer)
{
    m_writer = &writer;
    setElementKey(kGcPictureItem, static_cast<uint8_t>(writer.pictureCount()), kAvcElementType, elementNumber);
    writer.contentPackages().registerElement(elementIndex, elementKey);
    writer.indexTable().addConstantVideoElement(elementIndex);
}

Ul OP1AAVCITrack::getEssenceContainerLabel() const { return kEcAvcFrameWrapped; }

FileDescriptor* OP1AAVCITrack::createDescriptor(HeaderMetadata& header)
{
    const Rational editRate = m_writer->editRate();
    const float r = rateOf(editRate);
    CDCIEssenceDescriptor* cdci = nullptr;
    uint32_t width = 1920;
    uint32_t height = 0;
    if (m_type == 109) {
        cdci = header.create<CDCIEssenceDescriptor>();
        cdci->setSampleRate(editRate);
        cdci->setPictureEssenceCoding(codingAvcIntra(0x30, 0x01));
        cdci->setSignalStandard(5);
        width = static_cast<uint32_t>(m_width);
        height = static_cast<uint32_t>(m_fieldDominance ? m_height / 2 : m_height);
        cdci->setVideoLineMap({4, 42});
        cdci->setVerticalSubsampling(1);
        cdci->setFrameLayout(static_cast<uint8_t>(m_fieldDominance));
        auto* avc = header.create<AVCSubDescriptor>();
        avc->setAVCProfile(122);
        avc->setAVCLevel(52);
        avc->setAVCPictureParameterSetFlag(1);
        avc->setAVCSequenceParameterSetFlag(1);
        cdci->appendSubDescriptors(avc);
    } else {
        cdci = header.create<MPEGVideoDescriptor>();
        cdci->setSampleRate(editRate);
        const auto* row = std::find_if(std::begin(kAvciRows), std::end(kAvciRows), [this](const AvciRow& a) { return a.type == m_type; });
        if (row != std::end(kAvciRows)) {
            const bool is720 = row->height == 720;
            const bool low = is720 ? r < 59 : r > 24 && r < 29;
            cdci->setPictureEssenceCoding(codingAvcIntra(row->classByte, low ? row->formatLow : row->formatHigh));
            cdci->setSampleRate(low ? row->rateLow : row->rateHigh.denominator ? row->rateHigh : editRate);
            cdci->setSignalStandard(row->signalStandard);
            width = is720 ? 1280 : 1920;
            height = row->height;
            cdci->setVideoLineMap({row->firstLine, row->secondLine});
            cdci->setVerticalSubsampling(row->verticalSubsampling);
            cdci->setFrameLayout(row->frameLayout);
        }
    }
    cdci->setEssenceContainer(getEssenceContainerLabel());
    cdci->setAspectRatio({16, 9});
    cdci->setStoredWidth(width);
    cdci->setStoredHeight(height);
    cdci->setHorizontalSubsampling(2);
    cdci->setComponentDepth(10);
    cdci->setBlackRefLevel(64);
    cdci->setWhiteReflevel(940);
    cdci->setColorRange(897);
    cdci->setColorSiting(0);
    setColourLabels(*cdci, m_height);
    cdci->setDisplayWidth(width);
    cdci->setSampledWidth(width);
    cdci->setDisplayHeight(height);
    cdci->setSampledHeight(height);
    cdci->setActiveFormatDescriptor(84);
    return cdci;
}

// --- JPEG 2000 ---

OP1AJ2KTrack::OP1AJ2KTrack(int32_t type, int32_t force16x9, int32_t fieldDominance)
    : m_type(type), m_force16x9(force16x9), m_fieldDominance(fieldDominance)
{
}

bool OP1AJ2KTrack::writeData(const uint8_t* data, uint32_t size)
{
    m_writer->contentPackages().addElementData(elementIndex, data, size, 1);
    m_writer->indexTable().setEntry(elementIndex, m_frame++, 0, 0, kIndexRandomAccess);
    return m_writer->writeContentPackages(false);
}

void OP1AJ2KTrack::setup(OP1AWriter& writer)
{
    m_writer = &writer;
    setElementKey(kGcPictureItem, static_cast<uint8_t>(writer.pictureCount()), kJ2kElementType, elementNumber);
    writer.contentPackages().registerElement(elementIndex, elementKey);
    writer.indexTable().addVariableElement(elementIndex);
}

Ul OP1AJ2KTrack::getEssenceContainerLabel() const { return kEcJpeg2000FrameWrapped; }

FileDescriptor* OP1AJ2KTrack::createDescriptor(HeaderMetadata& header)
{
    auto* cdci = header.create<CDCIEssenceDescriptor>();
    const J2kRaster& raster = kJ2kRasters[(m_type - 79) % 5];
    cdci->setEssenceContainer(getEssenceContainerLabel());
    cdci->setSampleRate(m_writer->editRate());
    setColourLabels(*cdci, raster.frameLayout == 1 ? 2 * int32_t(raster.height) : int32_t(raster.height));
    cdci->setVerticalSubsampling(1);
    cdci->setHorizontalSubsampling(2);
    cdci->setFrameLayout(raster.frameLayout);
    cdci->setDisplayWidth(raster.width);
    cdci->setDisplayHeight(raster.height);
    cdci->setStoredWidth(raster.width);
    cdci->setStoredHeight(raster.height);
    if (raster.frameLayout == 1 && !raster.standardDefinition) {
        cdci->setSampledWidth(raster.width);
        cdci->setSampledHeight(raster.height);
        cdci->setFieldDominance(1);
    }
    if (raster.signalStandard)
        cdci->setSignalStandard(raster.signalStandard);
    const bool tenBit = (m_type >= 84 && m_type <= 88) || m_type >= 94;
    cdci->setComponentDepth(tenBit ? 10 : 8);
    cdci->setBlackRefLevel(tenBit ? 64 : 16);
    cdci->setWhiteReflevel(tenBit ? 940 : 235);
    cdci->setColorRange(tenBit ? 897 : 225);
    cdci->setAspectRatio(m_force16x9 || !raster.standardDefinition ? Rational{16, 9} : Rational{4, 3});
    cdci->setPictureEssenceCoding(m_type >= 89 ? kCodingJpeg2000Unspecified : kCodingJpeg2000);
    if (m_fieldDominance) {
        cdci->setFieldDominance(static_cast<uint8_t>(m_fieldDominance));
        cdci->setVideoLineMap({21, 285 - m_fieldDominance});
    } else {
        const bool fields = raster.frameLayout == 1;
        cdci->setVideoLineMap(videoLineMapOf(static_cast<int32_t>(fields ? 2 * raster.height : raster.height), fields));
    }
    return cdci;
}
