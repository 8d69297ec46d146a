#pragma once
// Uncompressed 8-bit 4:2:2 picture tracks: constant-size frames written in pieces of 64 KiB.

#include "writers/opatom/OPAtomTrack.h"

#include <memory>

class OPAtomUNCOMPTrack : public OPAtomTrack {
public:
    static std::shared_ptr<OPAtomUNCOMPTrack> create(const OPAtomTrackParams& params);
    explicit OPAtomUNCOMPTrack(const OPAtomTrackParams& params);

    bool writeData(const uint8_t* data, uint32_t size) override;

protected:
    bool isPicture() const override { return true; }
    mxf::Key essenceElementKey() const override;
    std::optional<mxf::Ul> essenceContainerLabel() const override;
    void fillDescriptor(mxf::GenericDescriptor* descriptor) override;
};
