/*
 * Describes D-10 essence to the base track, which writes the frames as they come. The essence type
 * picks a table row, and its single label byte goes into both the container label and the coding
 * label, which keeps the two in step. Picture shape comes from the track parameters; the remaining
 * values are the same for all D-10 types. No state is kept between frames.
 */
#include "writers/opatom/OPAtomIMXTrack.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidLabels.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfPictureCodingLabels.h"
#include "writers/opatom/OPAtomFormatTable.h"

using namespace mxf;

namespace {

struct ImxFormat {
    int32_t code;
    OPAtomPictureGeometry geometry; // heights per field
    uint8_t labelByte; // byte 14 of the container label, byte 15 of the coding label
    int32_t resolutionId;
};

constexpr OPAtomPictureGeometry k625 = {720, 304, 720, 304, 720, 288, 23, 335, 1};
constexpr OPAtomPictureGeometry k525 = {720, 256, 720, 256, 720, 243, 7, 320, 1};

// Codes come in pairs of one bit rate, 625 lines first, sharing a ResolutionID: 11 and 12 both
// have 161, with label bytes 0x03 and 0x04.
constexpr ImxFormat kImxFormats[] = {
    {9, k625, 0x05, 162},  {10, k525, 0x06, 162}, {11, k625, 0x03, 161},
    {12, k525, 0x04, 161}, {13, k625, 0x01, 160}, {14, k525, 0x02, 160},
};

} // namespace

std::shared_ptr<OPAtomIMXTrack> OPAtomIMXTrack::create(const OPAtomTrackParams& params)
{
    return std::make_shared<OPAtomIMXTrack>(params);
}

OPAtomIMXTrack::OPAtomIMXTrack(const OPAtomTrackParams& params) : OPAtomTrack(params) {}

bool OPAtomIMXTrack::writeData(const uint8_t* data, uint32_t size)
{
    return writeEssence(data, size, 1);
}

Key OPAtomIMXTrack::essenceElementKey() const
{
    return kElementD10Picture;
}

std::optional<Ul> OPAtomIMXTrack::essenceContainerLabel() const
{
    const ImxFormat* format = findFormat(kImxFormats, m_params.essenceType);
    if (!format)
        return std::nullopt;
    return ecD10(format->labelByte, 0x7f);
}

void OPAtomIMXTrack::fillDescriptor(GenericDescriptor* generic)
{
    auto* descriptor = setAs<AvidCDCIEssenceDescriptor>(generic);
    fillCommonPictureValues(descriptor);
    // A code without a row gets no geometry, coding label or ResolutionID here; the values after
    // this block are set regardless.
    if (const ImxFormat* format = findFormat(kImxFormats, m_params.essenceType)) {
        setPictureGeometry(descriptor, format->geometry);
        descriptor->setPictureEssenceCoding(codingD10(format->labelByte));
        descriptor->setResolutionID(format->resolutionId);
    }
    // Both shapes use the same 720 samples a line, so the geometry cannot tell them apart and the
    // ratio has to be stated.
    descriptor->setAspectRatio(m_params.wideScreen ? Rational{16, 9} : Rational{4, 3});
    descriptor->setVerticalSubsampling(1);
    descriptor->setCodingEquations(kCodingEquationsBt601);
    descriptor->setCodec(kCompressedPictureCodec);
    setLevels(descriptor, 8, 16, 235, 225);
    descriptor->setColorSiting(0);
    descriptor->setRandomAccess(1);
    descriptor->setFrameStartOffset(0);
    presetFrameIndexOffsets(descriptor);
    descriptor->setMPEGVersion(2);
    descriptor->setMPEGStreamType(0);
    descriptor->setFrameSampleSize(0);
    descriptor->setImageSize(0);
}
