#pragma once
// ProRes picture tracks (proxy, LT, normal, HQ, 4444): frames of varying size, indexed one
// entry a frame.

#include "writers/opatom/OPAtomTrack.h"

#include <memory>

class OPAtomProresTrack : public OPAtomTrack {
public:
    static std::shared_ptr<OPAtomProresTrack> create(const OPAtomTrackParams& params);
    explicit OPAtomProresTrack(const OPAtomTrackParams& params);

    bool writeData(const uint8_t* data, uint32_t size) override;

protected:
    bool isPicture() const override { return true; }
    mxf::Key essenceElementKey() const override;
    std::optional<mxf::Ul> essenceContainerLabel() const override;
    void fillDescriptor(mxf::GenericDescriptor* descriptor) override;
    void writeIndexSegment(mxf::MxfFile& file, mxf::IndexTableSegment& segment) override;

private:
    // The ProRes coding label of the profile.
    mxf::Ul codingLabel() const;
};
