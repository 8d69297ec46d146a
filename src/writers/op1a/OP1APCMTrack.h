#pragma once
// An OP1a sound track of interleaved PCM samples (Broadcast Wave or AES3 descriptor): every
// frame's element holds that frame's samples of the 48 kHz cadence, and every element takes
// the same room so that the index stays constant-size.

#include "writers/op1a/OP1ATrack.h"

class OP1APCMTrack : public OP1ATrack {
public:
    // type 106: Broadcast Wave; 105: AES3.
    OP1APCMTrack(int32_t samplingRate, int32_t quantizationBits, int32_t channelCount, int32_t type);

    mxf::Ul getDataDefinition() const override;
    const char* getDataDefinitionName() const override { return "Sound"; }
    bool writeData(const uint8_t* data, uint32_t size) override;
    void setup(OP1AWriter& writer) override;
    mxf::FileDescriptor* createDescriptor(mxf::HeaderMetadata& header) override;
    mxf::Ul getEssenceContainerLabel() const override;

private:
    uint32_t sampleBytes() const { return m_channelCount * m_bytesPerSample; }

    uint32_t m_samplingRate;
    uint32_t m_quantizationBits;
    uint32_t m_channelCount;
    int32_t m_type;
    uint32_t m_bytesPerSample;
};
