/*
 * Fits AVC-Intra into OPAtomTrack: callers create a track and feed it frames through writeData,
 * while the protected overrides give the base class the element key, container label and
 * descriptor values it needs.
 */
#pragma once
// AVC-Intra 50 and 100 picture tracks (1080p, 1080i, 720p): constant-size frames.

#include "writers/opatom/OPAtomTrack.h"

#include <memory>

class OPAtomAVCITrack : public OPAtomTrack {
public:
    static std::shared_ptr<OPAtomAVCITrack> create(const OPAtomTrackParams& params);
    explicit OPAtomAVCITrack(const OPAtomTrackParams& params);

    bool writeData(const uint8_t* data, uint32_t size) override;

protected:
    bool isPicture() const override { return true; }
    mxf::Key essenceElementKey() const override;
    std::optional<mxf::Ul> essenceContainerLabel() const override;
    void fillDescriptor(mxf::GenericDescriptor* descriptor) override;
};
