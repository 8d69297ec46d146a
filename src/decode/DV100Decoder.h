#pragma once
// DVCPRO HD (SMPTE 370M): 1080-line pictures coded 1280 (60 Hz) or 1440 (50 Hz) wide in four
// channels, and 720-line pictures coded 960 wide in two. The picture is kept as 16-bit planes in
// 10-bit range (luma, Cr, Cb; chroma half as wide) and leaves as v210 of the caller's width.

#include "decode/DvDecoder.h"

class DV100Decoder : public DvDecoder {
public:
    DV100Decoder();
    ~DV100Decoder() override;

    void output(uint8_t* destination, int pitch, int lines, int width) const override;
    void macroblockPositions(int channel, int sequence, int segment, Position out[5]) const override;

    // The planes, for callers that compare pictures: codedWidth() and codedWidth() / 2 samples
    // a line.
    const int16_t* luma() const { return m_luma.get(); }
    const int16_t* chromaR() const { return m_chromaR.get(); }
    const int16_t* chromaB() const { return m_chromaB.get(); }

protected:
    bool configure(const uint8_t* frame, int height) override;
    bool sequenceCarriesPicture(int channel, int sequence) const override;
    BlockSetup setupBlock(int block, int quantisation, int mode, int cls) const override;
    void placeMacroblock(int16_t* blocks, Position at, const std::array<int, kMaxBlocks>& modes) override;

private:
    std::unique_ptr<int16_t[]> m_luma, m_chromaR, m_chromaB;

    void placePair(const int16_t* upper, const int16_t* lower, int16_t* plane, int pitch, int line, int sample,
                   bool field, bool sideBySide);
};
