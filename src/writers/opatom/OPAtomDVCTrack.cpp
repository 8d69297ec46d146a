/*
 * Describes DVCPRO HD essence to the base track, which does the writing. One table row per essence
 * type supplies the geometry, both label bytes and the ResolutionID, so container label and
 * descriptor agree as long as both look up the same code. The class keeps no state of its own, and
 * frames are handed on unparsed.
 */
#include "writers/opatom/OPAtomDVCTrack.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidLabels.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfPictureCodingLabels.h"
#include "writers/opatom/OPAtomFormatTable.h"

using namespace mxf;

namespace {

struct DvcFormat {
    int32_t code;
    OPAtomPictureGeometry geometry;
    uint8_t containerByte; // byte 14 of the container label
    uint8_t codingByte;    // byte 14 of the coding label
    int32_t resolutionId;
};

// The stored width is smaller than the sampled one: code 40 stores 1440 samples for 1920, code 42
// stores 960 for 1280. The interlaced rows count lines per field, 544 stored for 540 shown.
// ResolutionIDs do not follow the code order: 42 has 2403 and 43 has 2402.
constexpr DvcFormat kDvcFormats[] = {
    {40, {1440, 544, 1920, 544, 1920, 540, 21, 584, 1}, 0x61, 0x06, 2400},
    {41, {1280, 544, 1920, 544, 1920, 540, 21, 584, 1}, 0x60, 0x05, 2401},
    {42, {960, 720, 1280, 720, 1280, 720, 26, 0, 0}, 0x63, 0x08, 2403},
    {43, {960, 720, 1280, 720, 1280, 720, 26, 0, 0}, 0x62, 0x07, 2402},
};

} // namespace

std::shared_ptr<OPAtomDVCTrack> OPAtomDVCTrack::create(const OPAtomTrackParams& params)
{
    return std::make_shared<OPAtomDVCTrack>(params);
}

OPAtomDVCTrack::OPAtomDVCTrack(const OPAtomTrackParams& params) : OPAtomTrack(params) {}

bool OPAtomDVCTrack::writeData(const uint8_t* data, uint32_t size)
{
    return writeEssence(data, size, 1);
}

Key OPAtomDVCTrack::essenceElementKey() const
{
    return kElementDvClipWrapped;
}

std::optional<Ul> OPAtomDVCTrack::essenceContainerLabel() const
{
    const DvcFormat* format = findFormat(kDvcFormats, m_params.essenceType);
    if (!format)
        return std::nullopt;
    return ecDv(format->containerByte, 0x02);
}

void OPAtomDVCTrack::fillDescriptor(GenericDescriptor* generic)
{
    auto* descriptor = setAs<AvidCDCIEssenceDescriptor>(generic);
    fillCommonPictureValues(descriptor);
    // A code without a row leaves geometry, coding label and ResolutionID unset here, and
    // essenceContainerLabel then returns no label.
    if (const DvcFormat* format = findFormat(kDvcFormats, m_params.essenceType)) {
        setPictureGeometry(descriptor, format->geometry);
        descriptor->setPictureEssenceCoding(codingDv(format->codingByte));
        descriptor->setResolutionID(format->resolutionId);
    }
    descriptor->setVerticalSubsampling(1);
    setColour(descriptor);
    descriptor->setCodec(kCdciCodec);
    setLevels(descriptor, 10, 64, 940, 900);
    descriptor->setFrameStartOffset(0);
    presetFrameIndexOffsets(descriptor);
    descriptor->setFrameSampleSize(0);
    descriptor->setImageSize(0);
}
