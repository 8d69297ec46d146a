/*
 * Supplies the base track with the key, label and descriptor that the essence type calls for; the
 * index segment is left to the base class, since no index entries are made per frame here.
 */
#pragma once
// DVCPRO HD picture tracks (1080i and 720p at 50 and 59.94): constant-size frames.

#include "writers/opatom/OPAtomTrack.h"

#include <memory>

class OPAtomDVCTrack : public OPAtomTrack {
public:
    static std::shared_ptr<OPAtomDVCTrack> create(const OPAtomTrackParams& params);
    explicit OPAtomDVCTrack(const OPAtomTrackParams& params);

    bool writeData(const uint8_t* data, uint32_t size) override;

protected:
    bool isPicture() const override { return true; }
    mxf::Key essenceElementKey() const override;
    std::optional<mxf::Ul> essenceContainerLabel() const override;
    void fillDescriptor(mxf::GenericDescriptor* descriptor) override;
};
