#pragma once
// Packs a decoded 8-bit picture whose chroma has half the luma's width (4:2:0, or 4:2:2) into
// the system's 8-bit 4:2:2 rows (Cb Y Cr Y). A 4:2:0 chroma row serves the two picture rows it
// covers. A picture of another size than the target is first scaled bilinearly, luma and chroma
// apart, into planes the packer keeps for the next picture.

#include <cstdint>
#include <vector>

// Cb and Cr either in planes of their own (chromaStep 1) or interleaved in one plane as NV12
// surfaces hold them (chromaStep 2, Cr one byte after Cb).
struct HalfChromaPicture {
    const uint8_t* luma = nullptr;
    int lumaPitch = 0;
    const uint8_t* cb = nullptr;
    const uint8_t* cr = nullptr;
    int chromaPitch = 0;
    int chromaStep = 1;
    int width = 0, height = 0; // luma samples
    int chromaHeight = 0; // height / 2 for 4:2:0, height for 4:2:2
};

class H264PicturePacker {
public:
    void setTarget(int width, int height);
    int targetWidth() const { return m_width; }
    int targetHeight() const { return m_height; }
    // Writes the picture at the target size, rows of dstPitch bytes; whole pixel pairs only.
    // False, writing nothing, for an empty picture or a destination row too short.
    bool pack(const HalfChromaPicture& picture, uint8_t* dst, int dstPitch);

private:
    int m_width = 0, m_height = 0;
    std::vector<uint8_t> m_luma, m_cb, m_cr; // the scaled planes
};
