/*
 * Overrides only what depends on the D-10 format: key, label, descriptor and the frame write. The
 * index segment stays with the base class, as no index entries are made per frame here.
 */
#pragma once
// D-10 (IMX) picture tracks at 30, 40 and 50 Mbit/s: constant-size frames.

#include "writers/opatom/OPAtomTrack.h"

#include <memory>

class OPAtomIMXTrack : public OPAtomTrack {
public:
    static std::shared_ptr<OPAtomIMXTrack> create(const OPAtomTrackParams& params);
    explicit OPAtomIMXTrack(const OPAtomTrackParams& params);

    bool writeData(const uint8_t* data, uint32_t size) override;

protected:
    bool isPicture() const override { return true; }
    mxf::Key essenceElementKey() const override;
    std::optional<mxf::Ul> essenceContainerLabel() const override;
    void fillDescriptor(mxf::GenericDescriptor* descriptor) override;
};
