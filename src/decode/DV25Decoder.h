#pragma once
// DV at 25 Mb/s: IEC 61834-2 DV (525/60 4:1:1, 625/50 4:2:0) and the 4:1:1 form of 625/50 that
// DVCPRO 25 records; 720 pixels a line, one channel. The picture is kept as 8-bit planes of luma,
// Cr and Cb, the chroma planes half as wide and half as high as luma, and leaves as 2vuy.

#include "decode/DvDecoder.h"

class DV25Decoder : public DvDecoder {
public:
    DV25Decoder();
    ~DV25Decoder() override;

    void output(uint8_t* destination, int pitch, int lines, int width) const override;
    void macroblockPositions(int channel, int sequence, int segment, Position out[5]) const override;

    bool sampling411() const { return m_sampling411; }
    // The planes, for callers that compare pictures: luma (720 a line) and chroma (360 a line).
    const uint8_t* luma() const { return m_luma.get(); }
    const uint8_t* chromaR() const { return m_chromaR.get(); }
    const uint8_t* chromaB() const { return m_chromaB.get(); }

protected:
    bool configure(const uint8_t* frame, int height) override;
    BlockSetup setupBlock(int block, int quantisation, int mode, int cls) const override;
    void placeMacroblock(int16_t* blocks, Position at, const std::array<int, kMaxBlocks>& modes) override;

private:
    static constexpr int kWidth = 720;
    bool m_sampling411 = false;
    std::unique_ptr<uint8_t[]> m_luma, m_chromaR, m_chromaB;

    void placeChroma(const int16_t* block, uint8_t* plane, Position at, bool rightEdge);
};
