#pragma once
// The frame container and frame header of a ProRes frame (SMPTE RDD 36): frame size, "icpf",
// then the header with the picture geometry, colour description, the reserved nibble in which
// the encoder records the format it coded from, and the quantisation matrices. The decoder also
// reads a compact 24-byte header form.

#include <cstdint>

// What the decoder keeps of a parsed frame header.
struct ProResFrameHeaderInfo {
    int32_t headerSize = 0;      // bytes from the header's start to the first picture
    int32_t pictureOffset = 0;   // frame offset of the first picture
    int32_t width = 0;
    int32_t height = 0;
    int32_t chromaFormat = 0;    // 2 = 4:2:2, 3 = 4:4:4
    int32_t interlaceMode = 0;   // 0 progressive, 1 top field first, 2 bottom field first
    int32_t reservedBits = 0;    // the two low bits of the chroma/interlace byte
    int32_t colourPrimaries = 0;
    int32_t transferCharacteristic = 0;
    int32_t matrixCoefficients = 0;
    uint32_t sourceFormat = 0;   // the coded-from format as a four-character code, 0 for none
    int32_t alphaChannelType = 0; // 0 none, 1 8-bit, 2 16-bit
    bool loadLuma = false;
    bool loadChroma = false;
    uint8_t lumaMatrix[64] = {};
    uint8_t chromaMatrix[64] = {};
};

// Reads the header of the frame whose first frameSize bytes are given (frameSize being the
// frame's own size field, already checked against the data). False when the header is not a
// readable ProRes header or does not lie inside the frame.
bool parseProResFrameHeader(const uint8_t* frame, int32_t frameSize, ProResFrameHeaderInfo& info);

// The fields the encoder chooses for a frame header.
struct ProResFrameHeaderFields {
    uint32_t frameSize = 0;      // bytes of the whole frame, padding included
    int32_t width = 0;
    int32_t height = 0;          // of the frame, not of a field
    int32_t chromaFormat = 2;
    int32_t interlaceMode = 0;
    int32_t aspectRatio = 0;     // encoder property "fasp", 0 to 3
    int32_t frameRate = 0;       // encoder property "ffps", 0 to 8
    int32_t matrixCoefficients = 1;
    uint32_t sourceFormat = 0;   // four-character code of the source; unknown formats record 0
    int32_t alphaChannelType = 0;
    int32_t matrixIndex = 0;     // of the profile (ProResTables.h)
};

// Bytes that writeProResFrameHeader writes: frame size, "icpf" and the 148-byte header.
inline constexpr int32_t kProResFrameHeaderBytes = 156;

// Writes the frame size, "icpf" and the header; returns kProResFrameHeaderBytes.
int32_t writeProResFrameHeader(uint8_t* dst, const ProResFrameHeaderFields& fields);

// The source-format code of the reserved nibble for a pixel format (0 when it has none), and
// the pixel format of a code.
int32_t proResSourceFormatCode(uint32_t format);
uint32_t proResSourceFormat(int32_t code);
