#pragma once
// H.264 proxy picture tracks: frames in Annex B form of varying size, two index entries a
// frame with the distance back to the last IDR picture.

#include "encode/h264/H264FrameQueries.h"
#include "writers/opatom/OPAtomTrack.h"

#include <memory>

class OPAtomH264Track : public OPAtomTrack {
public:
    static std::shared_ptr<OPAtomH264Track> create(const OPAtomTrackParams& params);
    explicit OPAtomH264Track(const OPAtomTrackParams& params);

    bool writeData(const uint8_t* data, uint32_t size) override;

    // The key-frame offset of a frame `framesSinceIdr` after its IDR picture, counted in
    // index entries (two a frame): as far back as an 8-bit offset reaches, never wrapped to
    // point forward.
    static int8_t keyFrameOffset(int framesSinceIdr);

protected:
    bool isPicture() const override { return true; }
    mxf::Key essenceElementKey() const override;
    std::optional<mxf::Ul> essenceContainerLabel() const override;
    void fillDescriptor(mxf::GenericDescriptor* descriptor) override;
    void writeIndexSegment(mxf::MxfFile& file, mxf::IndexTableSegment& segment) override;

private:
    H264FrameIndexInfo m_parser;
};
