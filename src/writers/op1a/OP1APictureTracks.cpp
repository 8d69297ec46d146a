#include "writers/op1a/OP1APictureTracks.h"

#include "mxf/MxfPictureColour.h"
#include "mxf/MxfDataDefinitions.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfPictureCodingLabels.h"
#include "writers/op1a/OP1AWriter.h"

#include <algorithm>
#include <iterator>

using namespace mxf;

namespace {

constexpr Ul kDnxContainer = essenceContainerLabel(0x0a, 0x11, 0x01, 0x00);
constexpr Ul kProResContainer = essenceContainerLabel(0x0d, 0x1c, 0x01, 0x00);

constexpr uint8_t kDnxElementType = 0x0c;
constexpr uint8_t kProResElementType = 0x17;

struct DnxRow {
    int32_t type;
    bool rgba;
    uint8_t version;
    uint8_t compression;
    // 0: the picture's own raster.
    uint32_t width;
    uint32_t height;
    uint32_t depth;
};
// VC-3 compression IDs (SMPTE ST 2019-4) by essence type.
constexpr DnxRow kDnxRows[] = {
    {21, true, 0x0d, 0x16, 1920, 1080, 0}, {22, false, 0x0a, 0x03, 1920, 1080, 8}, {23, false, 0x0a, 0x03, 1920, 1080, 8},
    {24, false, 0x0a, 0x04, 1920, 1080, 8}, {25, false, 0x0a, 0x09, 1920, 540, 8},  {26, false, 0x0a, 0x11, 1280, 720, 8},
    {27, false, 0x0a, 0x01, 1920, 1080, 10}, {28, false, 0x0a, 0x07, 1920, 540, 10}, {29, false, 0x0a, 0x10, 1280, 720, 10},
    {30, false, 0x0a, 0x03, 1920, 1080, 8}, {31, false, 0x0a, 0x08, 1920, 540, 8},  {32, false, 0x0a, 0x12, 1280, 720, 8},
    {33, false, 0x0d, 0x19, 1440, 1080, 8}, {34, false, 0x0a, 0x13, 1920, 1080, 8}, {35, false, 0x0d, 0x28, 0, 0, 8},
    {36, false, 0x0d, 0x27, 0, 0, 8},       {37, false, 0x0d, 0x26, 0, 0, 8},       {38, false, 0x0d, 0x25, 0, 0, 10},
    {39, true, 0x0d, 0x24, 0, 0, 0},
};

const DnxRow* findDnxRow(int32_t type)
{
    const auto* row = std::find_if(std::begin(kDnxRows), std::end(kDnxRows), [type](const DnxRow& r) { return r.type == type; });
    return row == std::end(kDnxRows) ? nullptr : row;
}

uint32_t roundUp16(uint32_t value) { return (value + 15) / 16 * 16; }

} // namespace

std::vector<int32_t> videoLineMapOf(int32_t height, bool interlaced)
{
    int32_t first = 0;
    int32_t second = 0;
    if (height == 480 || height == 486) {
        first = 20;
        second = 283;
    } else if (height == 576) {
        first = 23;
        second = 336;
    } else if (height >= 1080) {
        first = 21;
        second = 584;
    } else if (height == 720) {
        return {26, 0};
    }
    if (!interlaced)
        return {first * 2, 0};
    return {first, second};
}

uint8_t signalStandardOf(int32_t width, int32_t height)
{
    if (width <= 720 && (height == 480 || height == 486 || height == 576))
        return 1; // ITU-R BT.601
    if (width <= 1280 && height == 720)
        return 5; // SMPTE 296M
    if (width <= 1920 && height == 1080)
        return 4; // SMPTE 274M (1440 wide pictures are subsampled from it)
    return 0; // none of the listed interfaces
}

Ul OP1APictureTrack::getDataDefinition() const { return kDataDefPicture; }

void OP1APictureTrack::setColourLabels(GenericPictureEssenceDescriptor& picture, int32_t frameHeight) const
{
    setPictureColour(picture, givenOrRasterColour(m_colour, frameHeight));
}

bool OP1APictureTrack::writeConstantSizeFrame(const uint8_t* data, uint32_t size)
{
    if (m_padded.empty()) {
        m_padded.assign(size, 0);
    } else if (size < m_padded.size()) {
        std::copy(data, data + size, m_padded.begin());
        std::fill(m_padded.begin() + size, m_padded.end(), uint8_t{0});
        return addAndWrite(m_padded.data(), static_cast<uint32_t>(m_padded.size()), 1);
    }
    const bool fits = size <= m_padded.size();
    return addAndWrite(data, size, 1) && fits;
}

// --- DNxHD / DNxHR ---

void OP1ADNXTrack::setup(OP1AWriter& writer)
{
    m_writer = &writer;
    setElementKey(kGcPictureItem, 1, kDnxElementType, 0);
    writer.contentPackages().registerElement(elementIndex, elementKey);
    writer.indexTable().addConstantVideoElement(elementIndex);
}

Ul OP1ADNXTrack::getEssenceContainerLabel() const { return kDnxContainer; }

FileDescriptor* OP1ADNXTrack::createDescriptor(HeaderMetadata& header)
{
    const DnxRow* row = findDnxRow(m_type);
    const bool interlaced = m_fieldDominance != 0;
    uint32_t width = static_cast<uint32_t>(m_width);
    uint32_t height = static_cast<uint32_t>(interlaced ? m_height / 2 : m_height);
    if (row && row->width) {
        width = row->width;
        height = row->height;
    }
    GenericPictureEssenceDescriptor* picture = nullptr;
    if (row && row->rgba) {
        auto* rgba = header.create<RGBAEssenceDescriptor>();
        rgba->setPixelLayout(RgbaLayout{{'R', 10, 'G', 10, 'B', 10, 'F', 2}});
        picture = rgba;
    } else {
        auto* cdci = header.create<CDCIEssenceDescriptor>();
        const uint32_t depth = row ? row->depth : 8;
        const uint32_t scale = 1u << (depth - 8);
        cdci->setComponentDepth(depth);
        cdci->setBlackRefLevel(16 * scale);
        cdci->setWhiteReflevel(235 * scale);
        cdci->setColorRange(225 * scale);
        cdci->setHorizontalSubsampling(2);
        cdci->setVerticalSubsampling(1);
        cdci->setAlphaTransparency(0);
        setColourLabels(*cdci, m_height);
        cdci->setImageAlignmentOffset(0);
        cdci->setImageStartOffset(0);
        cdci->setImageEndOffset(0);
        cdci->setColorSiting(0);
        cdci->setPaddingBits(0);
        cdci->setReversedByteOrder(false);
        picture = cdci;
    }
    if (row)
        picture->setPictureEssenceCoding(codingVc3(row->version, row->compression));
    picture->setEssenceContainer(getEssenceContainerLabel());
    picture->setSampleRate(m_writer->editRate());
    picture->setVideoLineMap(videoLineMapOf(m_height, interlaced));
    // The HD rows give field heights for the interlaced compressions.
    const int32_t frameHeight = row && row->width ? static_cast<int32_t>(row->height == 540 ? 1080 : row->height) : m_height;
    picture->setSignalStandard(signalStandardOf(static_cast<int32_t>(width), frameHeight));
    picture->setFrameLayout(interlaced ? 1 : 0);
    picture->setSampledXOffset(0);
    picture->setSampledYOffset(0);
    picture->setDisplayXOffset(0);
    picture->setDisplayYOffset(0);
    picture->setAspectRatio({16, 9});
    picture->setDisplayWidth(width);
    picture->setStoredWidth(width);
    picture->setSampledWidth(width);
    picture->setDisplayHeight(height);
    picture->setStoredHeight(roundUp16(height));
    picture->setSampledHeight(roundUp16(height));
    picture->setContainerDuration(0);
    return picture;
}

// --- ProRes ---

OP1AProResTrack::OP1AProResTrack(int32_t type, int32_t width, int32_t height, int32_t fieldDominance,
                                 const PictureColour& colour)
    : OP1APictureTrack(colour),
      m_type(type),
      m_width(width),
      m_frameHeight(height),
      m_storedHeight(fieldDominance ? height / 2 : height),
      m_fieldDominance(fieldDominance)
{
}

bool OP1AProResTrack::writeData(const uint8_t* data, uint32_t size)
{
    m_writer->contentPackages().addElementData(elementIndex, data, size, 1);
    m_writer->indexTable().setEntry(elementIndex, m_frame, 0, 0, kIndexRandomAccess);
    ++m_frame;
    return m_writer->writeContentPackages(false);
}

void OP1AProResTrack::setup(OP1AWriter& writer)
{
    m_writer = &writer;
    setElementKey(kGcPictureItem, static_cast<uint8_t>(writer.pictureCount()), kProResElementType, elementNumber);
    writer.contentPackages().registerElement(elementIndex, elementKey);
    writer.indexTable().addVariableElement(elementIndex);
}

Ul OP1AProResTrack::getEssenceContainerLabel() const { return kProResContainer; }

FileDescriptor* OP1AProResTrack::createDescriptor(HeaderMetadata& header)
{
    auto* cdci = header.create<CDCIEssenceDescriptor>();
    const auto width = static_cast<uint32_t>(m_width);
    const auto height = static_cast<uint32_t>(m_storedHeight);
    const bool interlaced = m_fieldDominance != 0;
    cdci->setEssenceContainer(getEssenceContainerLabel());
    cdci->setSampleRate(m_writer->editRate());
    cdci->setVerticalSubsampling(1);
    cdci->setHorizontalSubsampling(m_type >= 103 ? 1 : 2);
    // The registered label, one per profile, so that readers know the track as ProRes.
    cdci->setPictureEssenceCoding(codingProRes(static_cast<uint8_t>(m_type - 98)));
    // ProRes pictures decode to 10-bit video-range components, chroma co-sited.
    cdci->setComponentDepth(10);
    cdci->setBlackRefLevel(64);
    cdci->setWhiteReflevel(940);
    cdci->setColorRange(897);
    cdci->setColorSiting(0);
    cdci->setDisplayWidth(width);
    cdci->setStoredWidth(width);
    cdci->setSampledWidth(width);
    cdci->setDisplayHeight(height);
    cdci->setStoredHeight(height);
    cdci->setSampledHeight(height);
    cdci->setDisplayXOffset(0);
    cdci->setDisplayYOffset(0);
    cdci->setFrameLayout(interlaced ? 1 : 0);
    cdci->setVideoLineMap(videoLineMapOf(m_frameHeight, interlaced));
    if (interlaced)
        cdci->setFieldDominance(width == 720 ? 2 : 1);
    cdci->setSignalStandard(signalStandardOf(m_width, m_frameHeight));
    cdci->setAspectRatio(width == 720 ? Rational{4, 3} : Rational{16, 9});
    setColourLabels(*cdci, m_frameHeight);
    return cdci;
}
