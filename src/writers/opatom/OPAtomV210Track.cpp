/*
 * Repacks each 10-bit v210 frame into an 8-bit part plus the remaining 2 bits, then writes it
 * through the piecewise writer of the uncompressed base class, which also supplies the geometry.
 */
#include "writers/opatom/OPAtomV210Track.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidLabels.h"
#include "video/SplitV210To8Plus2.h"

using namespace mxf;

// v210 lines are padded to blocks of 48 pixels in 128 bytes: width 1920 gives 40 blocks, 5120
// bytes. A packed pixel takes 2.5 bytes, so 1920x1080 needs 5184000.
OPAtomV210Track::OPAtomV210Track(const OPAtomTrackParams& params)
    : OPAtomUNCOMPTrack(params)
    , m_sourcePitch((uint32_t(params.storedWidth) + 47) / 48 * 128)
    , m_packBuffer(size_t(uint32_t(params.storedWidth) * frameHeight() * 5 / 2))
{
}

std::shared_ptr<OPAtomV210Track> OPAtomV210Track::create(const OPAtomTrackParams& params)
{
    return std::make_shared<OPAtomV210Track>(params);
}

bool OPAtomV210Track::writeData(const uint8_t* data, uint32_t size)
{
    const uint32_t height = frameHeight();
    // The packer reads whole lines of the frame: a shorter buffer is refused, not read past.
    if (m_packBuffer.empty() || uint64_t{size} < uint64_t{m_sourcePitch} * height)
        return false;
    splitV210To8Plus2Fast(data, m_packBuffer.data(), m_params.storedWidth, int(height), int(m_sourcePitch));
    return writeFrameInPieces(m_packBuffer.data(), m_packBuffer.size());
}

std::optional<Ul> OPAtomV210Track::essenceContainerLabel() const
{
    const uint8_t last[] = {0x02, 0x01, 0x03}; // codes 73, 74, 75
    const int32_t index = m_params.essenceType - 73;
    if (index < 0 || index > 2)
        return std::nullopt;
    return avidUncompressed10BitClipWrapped(last[index]);
}

void OPAtomV210Track::fillDescriptor(GenericDescriptor* generic)
{
    // The base sets 8-bit levels, so the 10-bit ones, four times as large, must follow.
    OPAtomUNCOMPTrack::fillDescriptor(generic);
    setLevels(setAs<AvidCDCIEssenceDescriptor>(generic), 10, 64, 940, 900);
}
