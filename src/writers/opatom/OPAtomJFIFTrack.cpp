/*
 * Indexes motion JPEG frames and describes them to the base track. Since frame sizes vary, every
 * frame is written together with an index entry, and the index segment is later written from those
 * entries, one a frame. The essence type selects a table row with geometry, coding label bytes and
 * ResolutionID. No state is carried between frames by this class.
 */
#include "writers/opatom/OPAtomJFIFTrack.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidLabels.h"
#include "mxf/MxfKeys.h"
#include "writers/opatom/OPAtomFormatTable.h"

using namespace mxf;

namespace {

struct JfifFormat {
    int32_t code;
    OPAtomPictureGeometry geometry; // stored and sampled alike
    int32_t displayYOffset;
    uint8_t coding14;
    uint8_t coding15;
    int32_t resolutionId;
};

// The toolkit's coder codes every compression as whole 720-pixel frames of both fields, the
// one-field 10:1m and 15:1s among them: their descriptors give the frames it writes, and only
// their coding labels and resolution IDs tell them apart.
constexpr OPAtomPictureGeometry kFields625 = {720, 296, 720, 296, 720, 288, 15, 328, 1};
constexpr OPAtomPictureGeometry kFields525 = {720, 248, 720, 248, 720, 243, 16, 278, 1};

// Codes 44 to 53 are pairs, 625 lines then 525, that share a ResolutionID and differ by one in the
// last coding byte: 44 has 0x08 and 45 has 0x07. Codes 54 and 55 are full frames with no second
// field line; they store 496 lines for 486 shown, and the display offset of 10 skips the
// difference.
constexpr JfifFormat kJfifFormats[] = {
    {44, kFields625, 0, 0x01, 0x08, 76},
    {45, kFields525, 0, 0x01, 0x07, 76},
    {46, kFields625, 0, 0x01, 0x04, 75},
    {47, kFields525, 0, 0x01, 0x03, 75},
    {48, kFields625, 0, 0x04, 0x02, 110},
    {49, kFields525, 0, 0x04, 0x01, 110},
    {50, kFields625, 0, 0x02, 0x02, 78},
    {51, kFields525, 0, 0x02, 0x01, 78},
    {52, kFields625, 0, 0x01, 0x02, 82},
    {53, kFields525, 0, 0x01, 0x01, 82},
    {54, {720, 496, 720, 496, 720, 486, 31, 0, 0}, 10, 0x03, 0x07, 103},
    {55, {720, 496, 720, 496, 720, 486, 31, 0, 0}, 10, 0x03, 0x03, 104},
    {56, {720, 248, 720, 248, 720, 243, 16, 278, 0}, 0, 0x01, 0x01, 82},
};

} // namespace

std::shared_ptr<OPAtomJFIFTrack> OPAtomJFIFTrack::create(const OPAtomTrackParams& params)
{
    return std::make_shared<OPAtomJFIFTrack>(params);
}

OPAtomJFIFTrack::OPAtomJFIFTrack(const OPAtomTrackParams& params) : OPAtomTrack(params)
{
    // Each frame will add an index entry, so room for them is set aside before the first write.
    reserveIndexEntries();
}

bool OPAtomJFIFTrack::writeData(const uint8_t* data, uint32_t size)
{
    // Each JPEG frame decodes by itself: both offsets are 0 and every entry is flagged as a random
    // access point.
    return writeIndexedFrame(data, size, {0, 0, kIndexRandomAccess, 0});
}

Key OPAtomJFIFTrack::essenceElementKey() const
{
    return kAvidElementJfif;
}

void OPAtomJFIFTrack::fillDescriptor(GenericDescriptor* generic)
{
    auto* descriptor = setAs<AvidCDCIEssenceDescriptor>(generic);
    fillCommonPictureValues(descriptor);
    // A code without a row leaves geometry, display offset, coding label and ResolutionID unset
    // here.
    if (const JfifFormat* found = findFormat(kJfifFormats, m_params.essenceType)) {
        const JfifFormat& format = *found;
        setPictureGeometry(descriptor, format.geometry);
        descriptor->setDisplayYOffset(format.displayYOffset);
        descriptor->setPictureEssenceCoding(avidCodingJfif(format.coding14, format.coding15));
        descriptor->setResolutionID(format.resolutionId);
    }
    descriptor->setAspectRatio({4, 3});
    descriptor->setVerticalSubsampling(1);
    descriptor->setColorSiting(4);
    descriptor->setCodingEquations(kCodingEquationsBt601);
    descriptor->setCodec(kJpegCodec);
    setLevels(descriptor, 8, 16, 235, 225);
    descriptor->setFrameStartOffset(0);
    presetFrameIndexOffsets(descriptor);
    descriptor->setFrameSampleSize(0);
    descriptor->setImageSize(0);
}

void OPAtomJFIFTrack::writeIndexSegment(MxfFile& file, IndexTableSegment& segment)
{
    // The 1 must match writeData, which hands over one entry a frame.
    writeEntryIndexSegment(file, segment, 1);
}
