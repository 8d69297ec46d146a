/*
 * Supplies what is particular to AVC-Intra to the OP-Atom track base class. A constant table,
 * keyed by essence type, gives the geometry and subsampling of a format and the coding values that
 * depend on its edit rate. fillDescriptor joins the matching row with values common to these
 * formats, while writeData hands the coded bytes on unchanged.
 */
#include "writers/opatom/OPAtomAVCITrack.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidLabels.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfPictureCodingLabels.h"
#include "writers/opatom/OPAtomFormatTable.h"

using namespace mxf;

namespace {

// Coding label bytes 14 and 15 and the ResolutionID, chosen by the edit-rate numerator.
struct AvciCoding {
    uint8_t byte14;
    uint8_t byte15;
    int32_t resolutionId;
};

struct AvciFormat {
    int32_t code;
    OPAtomPictureGeometry geometry;
    uint32_t verticalSubsampling;
    // Numerators 24000, 25000 and 50000 where they choose, then every other rate.
    int32_t specialNumerator[2];
    // Entry i belongs to specialNumerator[i]; a numerator of 0 marks an unused slot, whose coding
    // stays zero and is not picked.
    AvciCoding special[2];
    AvciCoding other;
};

constexpr AvciFormat kAvciFormats[] = {
    {15, {1920, 1088, 1920, 1088, 1920, 1080, 21, 0, 0}, 1, {24000, 25000}, {{0x31, 0x03, 3419}, {0x31, 0x04, 3417}}, {0x31, 0x03, 3418}},
    {16, {1920, 544, 1920, 544, 1920, 540, 21, 584, 1}, 1, {25000, 0}, {{0x31, 0x02, 3416}, {}}, {0x31, 0x01, 3415}},
    {17, {1440, 1088, 1920, 1088, 1920, 1080, 21, 0, 0}, 2, {24000, 25000}, {{0x21, 0x03, 3409}, {0x21, 0x04, 3407}}, {0x21, 0x03, 3408}},
    {18, {1440, 544, 1920, 544, 1920, 540, 21, 584, 1}, 2, {25000, 0}, {{0x21, 0x02, 3406}, {}}, {0x21, 0x01, 3405}},
    {19, {1280, 720, 1280, 720, 1280, 720, 26, 0, 0}, 1, {50000, 0}, {{0x31, 0x09, 3410}, {}}, {0x31, 0x08, 3414}},
    {20, {960, 720, 1280, 720, 1280, 720, 26, 0, 0}, 2, {50000, 0}, {{0x21, 0x09, 3400}, {}}, {0x21, 0x08, 3404}},
};

} // namespace

std::shared_ptr<OPAtomAVCITrack> OPAtomAVCITrack::create(const OPAtomTrackParams& params)
{
    return std::make_shared<OPAtomAVCITrack>(params);
}

OPAtomAVCITrack::OPAtomAVCITrack(const OPAtomTrackParams& params) : OPAtomTrack(params) {}

bool OPAtomAVCITrack::writeData(const uint8_t* data, uint32_t size)
{
    // The clip writer calls this once per frame, hence the count of 1.
    return writeEssence(data, size, 1);
}

Key OPAtomAVCITrack::essenceElementKey() const
{
    // Clip wrapping puts the whole essence in one KLV element rather than one element per frame.
    return kElementMpegClipWrapped;
}

std::optional<Ul> OPAtomAVCITrack::essenceContainerLabel() const
{
    return kEcAvcClipWrapped;
}

void OPAtomAVCITrack::fillDescriptor(GenericDescriptor* generic)
{
    auto* descriptor = setAs<AvidCDCIEssenceDescriptor>(generic);
    fillCommonPictureValues(descriptor);
    // An essence type without a row skips geometry, subsampling, coding label and resolution ID;
    // the values after this block are set regardless.
    if (const AvciFormat* found = findFormat(kAvciFormats, m_params.essenceType)) {
        const AvciFormat& format = *found;
        setPictureGeometry(descriptor, format.geometry);
        descriptor->setVerticalSubsampling(format.verticalSubsampling);
        AvciCoding coding = format.other;
        // Numerators must match exactly, so 25 fps has to arrive as 25000, not 25. Code 16 at
        // 25000 takes 0x31, 0x02 and 3416; at 30000 it keeps `other`, 0x31, 0x01 and 3415.
        for (int i = 0; i < 2; ++i) {
            if (format.specialNumerator[i] != 0 && format.specialNumerator[i] == rateNumerator())
                coding = format.special[i];
        }
        descriptor->setPictureEssenceCoding(codingAvcIntra(coding.byte14, coding.byte15));
        descriptor->setResolutionID(coding.resolutionId);
    }
    setColour(descriptor);
    descriptor->setImageAlignmentOffset(512);
    descriptor->setCodec(kCdciCodec);
    setLevels(descriptor, 10, 64, 940, 900);
    descriptor->setFrameStartOffset(0);
    presetFrameIndexOffsets(descriptor);
    descriptor->setFrameSampleSize(0);
    descriptor->setImageSize(0);
}
