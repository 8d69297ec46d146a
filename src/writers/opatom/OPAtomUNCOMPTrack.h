#pragma once
// Uncompressed 8-bit 4:2:2 picture tracks: constant-size frames written in pieces of 64 KiB.

#include "writers/opatom/OPAtomTrack.h"

#include <memory>

// The 10-bit classes (V210, R210) derive from it: they convert each frame, then write it so.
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

    // One frame in pieces of at most 64 KiB; false, counting nothing, when a piece fails.
    bool writeFrameInPieces(const uint8_t* data, size_t size);
    // What the three classes share: sizes, offsets, line map, frame layout, coding equations
    // and aspect ratio of the raster the code names.
    void fillUncompressedGeometry(mxf::GenericPictureEssenceDescriptor* descriptor) const;
    // The frame height of the essence: the field height doubled for the 10-bit 1080i codes.
    uint32_t frameHeight() const;
};
