#pragma once
// The OP1a picture tracks of AVC-Intra and XAVC Intra (H.264 intra pictures, constant-size
// index) and of JPEG 2000 (constant- or variable-size index).

#include "writers/op1a/OP1APictureTracks.h"

class OP1AAVCITrack : public OP1AConstantSizePictureTrack {
public:
    // Types 15 to 20 AVC-Intra, 109 XAVC Intra; width, height and the dominant field (0 for
    // progressive pictures) describe the XAVC raster.
    using OP1AConstantSizePictureTrack::OP1AConstantSizePictureTrack;
    void setup(OP1AWriter& writer) override;
    mxf::FileDescriptor* createDescriptor(mxf::HeaderMetadata& header) override;
    mxf::Ul getEssenceContainerLabel() const override;
};

// JPEG 2000 frames vary in size whatever the rate control: every frame gets its own index entry.
class OP1AJ2KTrack : public OP1APictureTrack {
public:
    OP1AJ2KTrack(int32_t type, int32_t force16x9, int32_t fieldDominance);
    bool writeData(const uint8_t* data, uint32_t size) override;
    void setup(OP1AWriter& writer) override;
    mxf::FileDescriptor* createDescriptor(mxf::HeaderMetadata& header) override;
    mxf::Ul getEssenceContainerLabel() const override;
    void seekToFrame(int64_t frame) override { m_frame = frame; }

private:
    int32_t m_type;
    int32_t m_force16x9;
    int32_t m_fieldDominance;
    int64_t m_frame = 0;
};
