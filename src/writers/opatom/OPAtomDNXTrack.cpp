/*
 * Turns an essence type code and a DNxHD compression ID into what the base track needs to describe
 * a file: element key, container label and picture descriptor. Codes in the table take their
 * geometry, line map and depth from it, while codes from 35 up take theirs from the track
 * parameters. Frames pass to the base class unparsed, so the compression ID is the only state kept
 * here.
 */
#include "writers/opatom/OPAtomDNXTrack.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidLabels.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfPictureCodingLabels.h"
#include "writers/opatom/OPAtomFormatTable.h"

using namespace mxf;

namespace {

// DNxHD formats have a fixed geometry: stored = sampled = display.
struct DnxhdFormat {
    int32_t code;
    uint32_t width;
    uint32_t height; // per field when interlaced
    // VideoLineMap; the second line is 0 for progressive formats.
    int32_t firstLine;
    int32_t secondLine;
    uint32_t depth;
    // Bytes 14 and 15 of the container label; 0, 0 for none.
    uint8_t label14;
    uint8_t label15;
};

constexpr DnxhdFormat kDnxhdFormats[] = {
    {21, 1920, 1080, 42, 0, 10, 0, 0},      {22, 1920, 1080, 21, 0, 8, 0x01, 0x02},
    {24, 1920, 1080, 21, 0, 8, 0x01, 0x03},   {25, 1920, 540, 21, 584, 8, 0x02, 0x03},
    {26, 1280, 720, 26, 0, 8, 0x03, 0x02},    {27, 1920, 1080, 21, 0, 10, 0x01, 0x01},
    {28, 1920, 540, 21, 584, 10, 0x02, 0x01}, {29, 1280, 720, 26, 0, 10, 0x03, 0x01},
    {30, 1920, 1080, 21, 0, 8, 0x01, 0x02},   {31, 1920, 540, 21, 584, 8, 0x02, 0x02},
    {32, 1280, 720, 26, 0, 8, 0x03, 0x03},    {34, 1920, 1080, 42, 0, 8, 0x01, 0x04},
};

// The coding label of DNxHR codes 35 to 38.
uint8_t dnxhrCodingByte(int32_t code)
{
    // The byte falls as the code rises: 35 gives 0x28, 37 gives 0x26, and 38 takes the default.
    // Code 39 does not get here, because fillDescriptor gives it the DNxHD coding label.
    switch (code) {
    case 35:
        return 0x28;
    case 36:
        return 0x27;
    case 37:
        return 0x26;
    default:
        return 0x25;
    }
}

} // namespace

std::shared_ptr<OPAtomDNXTrack> OPAtomDNXTrack::create(const OPAtomTrackParams& params, int32_t compressionId)
{
    return std::make_shared<OPAtomDNXTrack>(params, compressionId);
}

OPAtomDNXTrack::OPAtomDNXTrack(const OPAtomTrackParams& params, int32_t compressionId)
    : OPAtomTrack(params)
    , m_compressionId(compressionId)
{
}

bool OPAtomDNXTrack::isDnxhr() const
{
    // There is no upper bound, so the test holds only for the codes of this class: 40, for one, is
    // a DVCPRO HD code.
    return m_params.essenceType >= 35;
}

bool OPAtomDNXTrack::writeData(const uint8_t* data, uint32_t size)
{
    return writeEssence(data, size, 1);
}

Key OPAtomDNXTrack::essenceElementKey() const
{
    return isDnxhr() ? kElementVc3ClipWrapped : kAvidElementDnxhd;
}

std::optional<Ul> OPAtomDNXTrack::essenceContainerLabel() const
{
    if (isDnxhr())
        return kEcVc3ClipWrapped;
    const DnxhdFormat* format = findFormat(kDnxhdFormats, m_params.essenceType);
    if (!format || format->label14 == 0)
        return std::nullopt;
    return avidDnxhdClipWrapped(format->label14, format->label15);
}

void OPAtomDNXTrack::fillDescriptor(GenericDescriptor* generic)
{
    auto* descriptor = setAs<AvidCDCIEssenceDescriptor>(generic);
    fillCommonPictureValues(descriptor);
    const int32_t code = m_params.essenceType;
    if (const DnxhdFormat* format = findFormat(kDnxhdFormats, code)) {
        setPictureSize(descriptor, format->width, format->height);
        descriptor->setVideoLineMap({format->firstLine, format->secondLine});
        // A second line means two fields stored separately (layout 1); without one the layout is a
        // full frame (0).
        descriptor->setFrameLayout(format->secondLine != 0 ? 1 : 0);
        if (format->depth == 10)
            setLevels(descriptor, 10, 64, 940, 900);
        else
            setLevels(descriptor, 8, 16, 235, 225);
    } else if (isDnxhr()) {
        setPictureSize(descriptor, uint32_t(m_params.storedWidth), uint32_t(m_params.storedHeight));
        descriptor->setVideoLineMap(rasterLineMap());
        descriptor->setFrameLayout(0);
        setScaledLevels(descriptor, uint32_t(m_params.componentDepth));
    }
    // Code 39 is mixed: it has the DNxHR element key, container label and geometry, but the coding
    // label, codec and ResolutionID of DNxHD. Codes 35 to 38 get no ResolutionID here.
    if (!isDnxhr() || code == 39) {
        descriptor->setPictureEssenceCoding(kAvidCodingDnxhd);
        descriptor->setCodec(kCdciCodec);
        descriptor->setResolutionID(m_compressionId);
    } else {
        descriptor->setPictureEssenceCoding(codingVc3(0x0d, dnxhrCodingByte(code)));
    }
    descriptor->setVerticalSubsampling(1);
    setColour(descriptor);
    presetFrameIndexOffsets(descriptor);
    descriptor->setFrameSampleSize(0);
    descriptor->setImageSize(0);
}
