#pragma once
// Clip-wrapped 48 kHz PCM sound, read in pieces of one video frame: a repeating sequence of
// one frame size (whole-sample rates) or five (the 1000/1001 rates). The sequence follows the
// frame rate that SetFrameRate gives; parsers start at the initial rate of their constructor.

#include "mxf/MxfDescriptorSets.h"
#include "readers/mxf_reader/RawEssenceParser.h"

#include <array>

class PCMEssenceParser : public RawEssenceParser {
public:
    // `frameRate` must be 25/1 or 30000/1001; the descriptor a sound descriptor of 48 kHz
    // samples with its quantization bits and channel count. Throws MxfException otherwise.
    PCMEssenceParser(std::unique_ptr<mxf::MxfFile> file, int64_t essenceLength, const mxf::Ul& essenceContainerLabel,
                     const mxf::Rational& frameRate, const mxf::FileDescriptor* descriptor);

    bool Read(DynamicByteArray& data, uint32_t& sampleCount) override;
    bool Seek(int64_t position) override;
    int64_t GetDuration() override;
    void SetFrameRate(const mxf::Rational& frameRate) override;

    uint32_t GetBlockAlign() const { return mBlockAlign; }
    // The frame sizes in bytes of one round of the sequence.
    std::vector<uint32_t> GetFrameSizeSequence() const;

private:
    // Sets the sequence from sample counts per frame.
    void SetSequence(std::initializer_list<uint32_t> samplesPerFrame);
    void DetermineDuration();

    std::array<uint32_t, 5> mFrameSizeSequence{};
    int mSequenceLength = 0;
    uint32_t mSequenceSize = 0;
    uint32_t mBlockAlign = 0;
};
