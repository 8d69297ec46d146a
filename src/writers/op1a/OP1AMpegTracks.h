#pragma once
// The OP1a picture tracks of MPEG-2 video: XDCAM HD long-GOP pictures (variable size, one
// index entry per frame with temporal and key-frame offsets from the coded stream) and D-10
// (IMX) intra pictures (one fixed size per stream, constant-size index).

#include "video/Mpeg2StreamAnalysis.h"
#include "writers/op1a/OP1APictureTracks.h"

class OP1AXDCAMTrack : public OP1APictureTrack {
public:
    explicit OP1AXDCAMTrack(int32_t type);
    bool writeData(const uint8_t* data, uint32_t size) override;
    void setup(OP1AWriter& writer) override;
    // Sets the descriptor's stream statistics gathered over the whole recording.
    void finish() override;
    mxf::FileDescriptor* createDescriptor(mxf::HeaderMetadata& header) override;
    mxf::Ul getEssenceContainerLabel() const override;
    void seekToFrame(int64_t frame) override;

private:
    int32_t m_type;
    Mpeg2IndexState m_state;
};

class OP1AIMXTrack : public OP1APictureTrack {
public:
    explicit OP1AIMXTrack(int32_t type);
    // A frame of another size than the stream's is cut or padded to it, and reported false.
    bool writeData(const uint8_t* data, uint32_t size) override;
    void setup(OP1AWriter& writer) override;
    mxf::FileDescriptor* createDescriptor(mxf::HeaderMetadata& header) override;
    mxf::Ul getEssenceContainerLabel() const override;

private:
    int32_t m_type;
};
