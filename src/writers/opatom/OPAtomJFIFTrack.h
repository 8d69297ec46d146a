#pragma once
// Avid JFIF (motion JPEG) picture tracks of 625 and 525 lines: frames of varying size, indexed
// one entry a frame.

#include "writers/opatom/OPAtomTrack.h"

#include <memory>

class OPAtomJFIFTrack : public OPAtomTrack {
public:
    static std::shared_ptr<OPAtomJFIFTrack> create(const OPAtomTrackParams& params);
    explicit OPAtomJFIFTrack(const OPAtomTrackParams& params);

    bool writeData(const uint8_t* data, uint32_t size) override;

protected:
    bool isPicture() const override { return true; }
    mxf::Key essenceElementKey() const override;
    // None: the descriptor names the AAF container alone.
    std::optional<mxf::Ul> essenceContainerLabel() const override { return std::nullopt; }
    void fillDescriptor(mxf::GenericDescriptor* descriptor) override;
    void writeIndexSegment(mxf::MxfFile& file, mxf::IndexTableSegment& segment) override;
};
