#pragma once
// The OP1a tracks of D-10 sound and of captions: the sound of an IMX take as one SMPTE 331
// AES3 element of eight channel slots per frame, and each frame's ancillary packets (or, in
// the VBI kind, its raw VBI lines) as one SMPTE ST 436 element.

#include "writers/op1a/OP1ATrack.h"

class OP1AAES3Track : public OP1ATrack {
public:
    static constexpr uint32_t kMaxChannels = 8;

    // `label`: the essence container label the track reports (that of the IMX pictures);
    // channelCount 1 to 8.
    OP1AAES3Track(const mxf::Ul& label, int32_t channelCount, int32_t samplingRate);

    mxf::Ul getDataDefinition() const override;
    const char* getDataDefinitionName() const override { return "Sound"; }
    // Interleaved 24-bit samples, any number of sampling instants; each frame's element is
    // written once it holds the frame's share of the 48 kHz cadence.
    bool writeData(const uint8_t* data, uint32_t size) override;
    // Also starts the first element with two silent sampling instants.
    void setup(OP1AWriter& writer) override;
    mxf::FileDescriptor* createDescriptor(mxf::HeaderMetadata& header) override;
    mxf::Ul getEssenceContainerLabel() const override { return m_label; }
    void seekToFrame(int64_t frame) override;

private:
    uint32_t instantBytes() const { return m_channelCount * 3; }
    uint32_t samplesOfFrame() const { return m_sequence[static_cast<size_t>(m_frame % static_cast<int64_t>(m_sequence.size()))]; }

    mxf::Ul m_label;
    uint32_t m_channelCount;
    uint32_t m_samplingRate;
    std::vector<uint32_t> m_sequence{0};
    // The current frame's samples so far.
    std::vector<uint8_t> m_samples;
    int64_t m_frame = 0;
};

class OP1ACCTrack : public OP1ATrack {
public:
    // The most bytes of packed packets one frame carries.
    static constexpr uint32_t kMaxElementBytes = 4096;

    // `vbiLines`: the frames carry VBI line records instead of ANC packets.
    explicit OP1ACCTrack(bool vbiLines = false) : m_vbiLines(vbiLines) {}

    mxf::Ul getDataDefinition() const override;
    const char* getDataDefinitionName() const override { return m_vbiLines ? "Vbi Data" : "Captions"; }
    // `data`: the frame's ancillary packets or VBI lines (null, 0: none). What does not fit the
    // frame's room is not written: the frame gets an empty list and the result is false.
    bool writeData(const uint8_t* data, uint32_t size) override;
    void setup(OP1AWriter& writer) override;
    mxf::FileDescriptor* createDescriptor(mxf::HeaderMetadata& header) override;
    mxf::Ul getEssenceContainerLabel() const override;

private:
    bool m_vbiLines;
};
