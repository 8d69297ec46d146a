#pragma once
// DNxHD and DNxHR picture tracks: constant-size frames, one file write each.

#include "writers/opatom/OPAtomTrack.h"

#include <memory>

class OPAtomDNXTrack : public OPAtomTrack {
public:
    // `compressionId` is the DNxHD compression ID of the frames, written as ResolutionID.
    static std::shared_ptr<OPAtomDNXTrack> create(const OPAtomTrackParams& params, int32_t compressionId);
    OPAtomDNXTrack(const OPAtomTrackParams& params, int32_t compressionId);

    bool writeData(const uint8_t* data, uint32_t size) override;

protected:
    bool isPicture() const override { return true; }
    mxf::Key essenceElementKey() const override;
    std::optional<mxf::Ul> essenceContainerLabel() const override;
    void fillDescriptor(mxf::GenericDescriptor* descriptor) override;

private:
    bool isDnxhr() const;

    const int32_t m_compressionId;
};
