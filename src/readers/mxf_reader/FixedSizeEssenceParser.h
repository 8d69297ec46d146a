#pragma once
// Essence whose frames all have one size (DV, DNxHD, VC-3, uncompressed pictures, D-10, AVC
// clips of a fixed frame size). The size comes from the caller (the parser table or the index
// table), else from the descriptor's FrameSampleSize, else from the CDCI raster of 8-bit
// pictures.

#include "mxf/MxfDescriptorSets.h"
#include "readers/mxf_reader/RawEssenceParser.h"

class FixedSizeEssenceParser : public RawEssenceParser {
public:
    // `frameSize` 0 when the caller found none. Throws MxfException when no size can be had.
    FixedSizeEssenceParser(std::unique_ptr<mxf::MxfFile> file, int64_t essenceLength,
                           const mxf::Ul& essenceContainerLabel, const mxf::FileDescriptor* descriptor,
                           uint32_t frameSize);

    bool Read(DynamicByteArray& data, uint32_t& sampleCount) override;
    bool Seek(int64_t position) override;
    int64_t GetDuration() override;

    uint32_t GetFrameSize() const { return mFrameSize; }

private:
    void DetermineDuration();

    uint32_t mFrameSize;
};
