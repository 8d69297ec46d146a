#pragma once
// XDCAM (MPEG-2 long GOP) picture tracks: pictures of varying size in coded order, two index
// entries a frame, the temporal offset of an earlier entry set once the picture shown there
// has arrived.

#include "video/Mpeg2StreamAnalysis.h"
#include "writers/opatom/OPAtomTrack.h"

#include <memory>

class OPAtomXDCAMTrack : public OPAtomTrack {
public:
    // `bitRate` in bits per second, written in the descriptor.
    static std::shared_ptr<OPAtomXDCAMTrack> create(const OPAtomTrackParams& params, uint32_t bitRate);
    OPAtomXDCAMTrack(const OPAtomTrackParams& params, uint32_t bitRate);

    // One coded picture, in coded order.
    bool writeData(const uint8_t* data, uint32_t size) override;

protected:
    bool isPicture() const override { return true; }
    mxf::Key essenceElementKey() const override;
    std::optional<mxf::Ul> essenceContainerLabel() const override;
    void fillDescriptor(mxf::GenericDescriptor* descriptor) override;
    void writeIndexSegment(mxf::MxfFile& file, mxf::IndexTableSegment& segment) override;

private:
    Mpeg2IndexState m_parser;
    const uint32_t m_bitRate;
};
