#pragma once
// The OP1a picture tracks of the intra-frame codecs: DNxHD/DNxHR (VC-3, constant-size index)
// and ProRes (variable-size index, one random-access entry per frame).

#include "base/ColourMatrix.h"
#include "writers/op1a/OP1ATrack.h"

class OP1APictureTrack : public OP1ATrack {
public:
    mxf::Ul getDataDefinition() const override;
    const char* getDataDefinitionName() const override { return "Picture"; }

protected:
    OP1APictureTrack() = default;
    // `colour`: what the descriptor declares (OP1ATrackInfo).
    explicit OP1APictureTrack(const PictureColour& colour) : m_colour(colour) {}
    // The colour given at construction, else that of a picture `frameHeight` lines high.
    void setColourLabels(mxf::GenericPictureEssenceDescriptor& picture, int32_t frameHeight) const;
    // For pictures under a constant-size index, whose every edit unit must take the room of
    // the first: a shorter frame is padded with zero bytes to the first frame's size (which
    // decoders skip); a longer one is written but reported false, as the index then misplaces
    // the frames after it.
    bool writeConstantSizeFrame(const uint8_t* data, uint32_t size);

private:
    std::vector<uint8_t> m_padded;
    PictureColour m_colour;
};

// A picture track of one raster under a constant-size index: the codec's type, the width,
// the frame height and the dominant field (0 for progressive pictures).
class OP1AConstantSizePictureTrack : public OP1APictureTrack {
public:
    OP1AConstantSizePictureTrack(int32_t type, int32_t width, int32_t height, int32_t fieldDominance,
                                 const PictureColour& colour = {})
        : OP1APictureTrack(colour), m_type(type), m_width(width), m_height(height), m_fieldDominance(fieldDominance)
    {
    }
    bool writeData(const uint8_t* data, uint32_t size) override { return writeConstantSizeFrame(data, size); }

protected:
    const int32_t m_type;
    const int32_t m_width;
    const int32_t m_height;
    const int32_t m_fieldDominance;
};

class OP1ADNXTrack : public OP1AConstantSizePictureTrack {
public:
    using OP1AConstantSizePictureTrack::OP1AConstantSizePictureTrack;
    void setup(OP1AWriter& writer) override;
    mxf::FileDescriptor* createDescriptor(mxf::HeaderMetadata& header) override;
    mxf::Ul getEssenceContainerLabel() const override;
};

class OP1AProResTrack : public OP1APictureTrack {
public:
    OP1AProResTrack(int32_t type, int32_t width, int32_t height, int32_t fieldDominance,
                    const PictureColour& colour = {});
    bool writeData(const uint8_t* data, uint32_t size) override;
    void setup(OP1AWriter& writer) override;
    mxf::FileDescriptor* createDescriptor(mxf::HeaderMetadata& header) override;
    mxf::Ul getEssenceContainerLabel() const override;
    void seekToFrame(int64_t frame) override { m_frame = frame; }

private:
    int32_t m_type;
    int32_t m_width;
    int32_t m_frameHeight;
    int32_t m_storedHeight;
    int32_t m_fieldDominance;
    int64_t m_frame = 0;
};

// The video line map of a raster: first lines of the two fields, or of the frame and 0.
std::vector<int32_t> videoLineMapOf(int32_t height, bool interlaced);
// The SignalStandard of a picture by its width and frame height: BT.601 for standard
// definition, SMPTE 296M for 720 lines, SMPTE 274M for 1080, 0 (none) for the others.
uint8_t signalStandardOf(int32_t width, int32_t height);
