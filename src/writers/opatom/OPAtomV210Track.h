#pragma once
// Uncompressed 10-bit 4:2:2 picture tracks: v210 frames stored in Avid's 10-bit layout (a plane
// of the two low bits of every sample, then a plane of the eight high bits).

#include "writers/opatom/OPAtomUNCOMPTrack.h"

#include <memory>
#include <vector>

class OPAtomV210Track : public OPAtomUNCOMPTrack {
public:
    static std::shared_ptr<OPAtomV210Track> create(const OPAtomTrackParams& params);
    explicit OPAtomV210Track(const OPAtomTrackParams& params);

    // `data` is one v210 frame of the track's raster; false when `size` is short of it.
    bool writeData(const uint8_t* data, uint32_t size) override;

protected:
    std::optional<mxf::Ul> essenceContainerLabel() const override;
    void fillDescriptor(mxf::GenericDescriptor* descriptor) override;

private:
    const uint32_t m_sourcePitch;
    // Made once; operator new aligns it to 16 bytes, as the packer's vector steps want.
    std::vector<uint8_t> m_packBuffer;
};
