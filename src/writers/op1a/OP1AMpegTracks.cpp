#include "writers/op1a/OP1AMpegTracks.h"

#include "mxf/MxfColourLabels.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfPictureCodingLabels.h"
#include "writers/op1a/OP1AWriter.h"

#include <algorithm>
#include <iterator>

using namespace mxf;

namespace {

constexpr uint8_t kMpegElementType = 0x05;

struct XdcamRow {
    int32_t type;
    uint32_t width;
    uint32_t height; // display height; stored rounded up to 16
    bool interlaced;
    bool chroma422;
    uint8_t signalStandard;
};
constexpr XdcamRow kXdcamRows[] = {
    {1, 1920, 540, true, true, 4},    {2, 1920, 1080, false, true, 4},  {3, 1280, 720, false, true, 5},
    {4, 1920, 540, true, false, 4},   {5, 1920, 1080, false, false, 4}, {6, 1440, 540, true, false, 4},
    {7, 1440, 1080, false, false, 4}, {8, 1280, 720, false, false, 5},
};

struct ImxRow {
    int32_t type;
    uint8_t rate; // the D-10 byte of coding and container labels
    uint32_t storedHeight;
    uint32_t displayHeight;
    int32_t secondField;
    uint32_t frameBytes;
};
constexpr ImxRow kImxRows[] = {
    {9, 0x05, 304, 288, 320, 151552},  {10, 0x06, 256, 243, 270, 125125}, {11, 0x03, 304, 288, 320, 200000},
    {12, 0x04, 256, 243, 270, 166833}, {13, 0x01, 304, 288, 320, 250000}, {14, 0x02, 256, 243, 270, 208541},
};

template <class Row, size_t N>
const Row* findRow(const Row (&rows)[N], int32_t type)
{
    const auto* row = std::find_if(std::begin(rows), std::end(rows), [type](const Row& r) { return r.type == type; });
    return row == std::end(rows) ? nullptr : row;
}

} // namespace

// --- XDCAM HD ---

OP1AXDCAMTrack::OP1AXDCAMTrack(int32_t type) : m_type(type) { initMpeg2IndexState(m_state, 0); }

bool OP1AXDCAMTrack::writeData(const uint8_t* data, uint32_t size)
{
    analyseMpeg2Frame(m_state, data, size);
    const int64_t count = m_state.position;
    // A B picture learns its display slot only when the picture shown after it arrives.
    if (m_state.patchEarlier && m_state.patchValue <= count - 1)
        m_writer->indexTable().updateTemporalOffset(elementIndex, count - m_state.patchValue - 1, m_state.patchValue);
    m_writer->contentPackages().addElementData(elementIndex, data, size, 1);
    m_writer->indexTable().setEntry(elementIndex, count - 1, m_state.temporalOffset, m_state.keyFrameOffset, m_state.flags);
    return m_writer->writeContentPackages(false);
}

void OP1AXDCAMTrack::seekToFrame(int64_t frame)
{
    // The stream statistics of the whole take stay; the pictures from `frame` on start a GOP.
    m_state.position = frame;
    m_state.gopStartPosition = frame;
}

void OP1AXDCAMTrack::setup(OP1AWriter& writer)
{
    m_writer = &writer;
    setElementKey(kGcPictureItem, static_cast<uint8_t>(writer.pictureCount()), kMpegElementType, elementNumber);
    writer.contentPackages().registerElement(elementIndex, elementKey);
    writer.indexTable().addVariableElement(elementIndex);
}

Ul OP1AXDCAMTrack::getEssenceContainerLabel() const { return kEcMpegEsFrameWrapped; }

FileDescriptor* OP1AXDCAMTrack::createDescriptor(HeaderMetadata& header)
{
    auto* mpeg = header.create<MPEGVideoDescriptor>();
    mpeg->setEssenceContainer(getEssenceContainerLabel());
    mpeg->setSampleRate(m_writer->editRate());
    mpeg->setAspectRatio({16, 9});
    mpeg->setHorizontalSubsampling(2);
    mpeg->setComponentDepth(8);
    mpeg->setBlackRefLevel(16);
    mpeg->setWhiteReflevel(235);
    mpeg->setColorRange(225);
    mpeg->setSingleSequence(true);
    mpeg->setBPictureCount(2);
    mpeg->setStoredF2Offset(0);
    mpeg->setDisplayF2Offset(0);
    mpeg->setSampledXOffset(0);
    mpeg->setSampledYOffset(0);
    mpeg->setDisplayXOffset(0);
    mpeg->setDisplayYOffset(0);
    mpeg->setImageAlignmentOffset(0);
    mpeg->setImageStartOffset(0);
    mpeg->setImageEndOffset(0);
    mpeg->setPaddingBits(0);
    mpeg->setReversedByteOrder(false);
    const XdcamRow* row = findRow(kXdcamRows, m_type);
    if (!row)
        return mpeg;
    const uint32_t stored = (row->height + 15) / 16 * 16;
    mpeg->setStoredWidth(row->width);
    mpeg->setStoredHeight(stored);
    mpeg->setSampledWidth(row->width);
    mpeg->setSampledHeight(row->height);
    mpeg->setDisplayWidth(row->width);
    mpeg->setDisplayHeight(row->height);
    // An interlaced row is a field high: its colour is that of the frame.
    setColourLabels(*mpeg, int32_t(row->interlaced ? 2 * row->height : row->height));
    mpeg->setVideoLineMap(row->width == 1280 ? std::vector<int32_t>{26, 0}
                                             : row->interlaced ? std::vector<int32_t>{21, 584} : std::vector<int32_t>{42, 0});
    mpeg->setFrameLayout(row->interlaced ? 1 : 0);
    mpeg->setCodedContentType(row->interlaced ? 2 : 1);
    if (row->interlaced)
        mpeg->setFieldDominance(1);
    mpeg->setSignalStandard(row->signalStandard);
    mpeg->setColorSiting(row->chroma422 ? 0 : 6);
    mpeg->setVerticalSubsampling(row->chroma422 ? 1 : 2);
    mpeg->setProfileAndLevel(row->chroma422 ? 0x82 : 0x44);
    mpeg->setBitRate(row->chroma422 ? 50000000 : 35000000);
    mpeg->setPictureEssenceCoding(row->chroma422 ? kCodingMpeg2422pHlLongGop : kCodingMpeg2MpHlLongGop);
    return mpeg;
}

void OP1AXDCAMTrack::finish()
{
    auto* mpeg = dynamic_cast<MPEGVideoDescriptor*>(descriptor);
    if (!mpeg)
        return;
    if (m_state.maxGopLength)
        mpeg->setMaxGOP(m_state.maxGopLength);
    if (m_state.bitRate)
        mpeg->setBitRate(m_state.bitRate);
    if (m_state.lastBRun)
        mpeg->setBPictureCount(m_state.lastBRun);
    mpeg->setSingleSequence(m_state.sequenceHeaderCount == 1);
    mpeg->setConstantBFrames(false);
    mpeg->setIdenticalGOP(false);
    mpeg->setLowDelay(false);
    mpeg->setClosedGOP(false);
}

// --- D-10 (IMX) ---

OP1AIMXTrack::OP1AIMXTrack(int32_t type) : m_type(type) {}

bool OP1AIMXTrack::writeData(const uint8_t* data, uint32_t size)
{
    const ImxRow* row = findRow(kImxRows, m_type);
    const bool exact = !row || size == row->frameBytes;
    return addAndWrite(data, size, 1) && exact;
}

void OP1AIMXTrack::setup(OP1AWriter& writer)
{
    m_writer = &writer;
    setElementKey(kCpPictureItem, 1, 0x01, 0);
    const ImxRow* row = findRow(kImxRows, m_type);
    writer.contentPackages().registerFixedElement(elementIndex, elementKey, row ? row->frameBytes : 0);
    writer.indexTable().addConstantVideoElement(elementIndex);
}

Ul OP1AIMXTrack::getEssenceContainerLabel() const
{
    const ImxRow* row = findRow(kImxRows, m_type);
    return ecD10(row ? row->rate : 0x00, 0x01);
}

FileDescriptor* OP1AIMXTrack::createDescriptor(HeaderMetadata& header)
{
    auto* cdci = header.create<CDCIEssenceDescriptor>();
    cdci->setEssenceContainer(getEssenceContainerLabel());
    cdci->setSampleRate(m_writer->editRate());
    cdci->setSignalStandard(1);
    cdci->setFrameLayout(1);
    cdci->setStoredWidth(720);
    cdci->setSampledWidth(720);
    cdci->setDisplayWidth(720);
    cdci->setDisplayYOffset(16);
    cdci->setDisplayXOffset(0);
    cdci->setStoredF2Offset(0);
    cdci->setSampledXOffset(0);
    cdci->setSampledYOffset(0);
    cdci->setDisplayF2Offset(0);
    cdci->setImageAlignmentOffset(0);
    cdci->setImageStartOffset(0);
    cdci->setImageEndOffset(0);
    cdci->setPaddingBits(0);
    cdci->setAlphaTransparency(0);
    // The odd types are the 625-line streams, the even ones the 525-line ones.
    setColourLabels(*cdci, m_type % 2 ? 576 : 486);
    cdci->setFieldDominance(1);
    cdci->setComponentDepth(8);
    cdci->setHorizontalSubsampling(2);
    cdci->setVerticalSubsampling(1);
    cdci->setColorSiting(4);
    cdci->setReversedByteOrder(false);
    cdci->setBlackRefLevel(16);
    cdci->setWhiteReflevel(235);
    cdci->setColorRange(225);
    cdci->setAspectRatio({4, 3});
    if (const ImxRow* row = findRow(kImxRows, m_type)) {
        cdci->setPictureEssenceCoding(codingD10(row->rate));
        cdci->setStoredHeight(row->storedHeight);
        cdci->setSampledHeight(row->storedHeight);
        cdci->setDisplayHeight(row->displayHeight);
        cdci->setVideoLineMap({7, row->secondField});
    }
    return cdci;
}
