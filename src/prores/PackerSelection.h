#pragma once
// How the decoder writes pixels: per frame it selects a pair of output packers, one call per
// macroblock, and after each macroblock row the packed-row converter finishes the formats that
// are packed through an intermediate row ("v210", and the RGB formats of 4:2:2 streams).
//
// Packer contract. `blocks` holds one decoded macroblock at decoding scale (h, v): every 8x8
// block shrunk to (8 >> h) columns x (8 >> v) lines of signed 16-bit samples centred on zero
// (sample s stands for the code s + 2^(p-1) at precision p, proResSamplePrecision), block after
// block without gaps: 4:2:2 Y0 Y1 Y2 Y3 Cb0 Cr0 Cb1 Cr1 (chroma top, then bottom); 4:4:4 Y0 Y1
// Y2 Y3 then Cb/Cr of the top-left, bottom-left, top-right and bottom-right positions.
// The packer writes output lines 0 .. rows-1 (rows 0 .. 16 >> v) at dst + y * pitch, each
// (16 >> h) pixels wide, and nothing else. The alpha plane, when one is decoded, is at full
// resolution: 16 samples per macroblock line, 16 lines alphaPitch bytes apart, every line
// 16-byte aligned; output pixel (x, y) takes the sample at line y << v, column x << h.
// Both variants of a pair write the same bytes; the aligned one needs dst, pitch and
// bytesPerMacroblock to be multiples of 16 (chooseOutputPacker).

#include <cstdint>

struct ProResPixelBuffer;

using ProResOutputKernel = void (*)(uint8_t* dst, const int16_t* blocks, int32_t pitch, int32_t rows,
                                    const void* alpha, uint32_t alphaPitch, int32_t matrix);

struct PackerSelection {
    const ProResPixelBuffer* output = nullptr; // the caller's destination, not owned
    int32_t chromaFormat = 0;                  // 2 = 4:2:2, 3 = 4:4:4
    uint8_t hasAlphaPlane = 0;                 // 1 when the frame's alpha plane is decoded
    uint8_t writesDirect = 1;                  // 0: packers write the worker's row buffer
    uint32_t packFourcc = 0;                   // the format the packers produce
    int32_t bytesPerMacroblock = 0;            // one output line of one macroblock
    ProResOutputKernel packAny = nullptr;      // any destination; null when nothing fits
    ProResOutputKernel packAligned = nullptr;  // 16-byte aligned destination; null when nothing fits
};

// Fills `selection` for one frame. A request without packers (unknown format, chroma format
// other than 2 or 3, a scale a family does not serve, "l302") leaves both packers null: the
// frame is refused with -1. Formats packed whole-macroblock only (every format but "2vuy",
// "y408" and "r408") are refused at any reduced scale.
PackerSelection& selectOutputPackers(PackerSelection& selection, const ProResPixelBuffer& output,
                                     int32_t chromaFormat, int32_t horizontalReduction,
                                     int32_t verticalReduction, uint8_t alphaPlane);

// The variant for one macroblock row: aligned when the row's first destination byte, the
// bytes per macroblock and the pitch are all multiples of 16.
ProResOutputKernel chooseOutputPacker(const PackerSelection& selection, const uint8_t* rowDst, int32_t pitch);

// Packs a macroblock of which only the first visibleBytes of every line lie inside the
// destination (the rightmost macroblock of a picture whose width is not a whole number of
// macroblocks): the packer writes a scratch macroblock and the visible bytes are copied.
void packClippedMacroblock(ProResOutputKernel pack, int32_t visibleBytes, uint8_t* dst, const int16_t* blocks,
                           int32_t pitch, int32_t rows, const void* alpha, uint32_t alphaPitch, int32_t matrix);

// Bytes per pixel of a produced format ("v210" counts as its "w216" form), 0 when unknown.
int32_t proResBytesPerPixel(uint32_t packFourcc);

// Precision in bits at which the inverse transform delivers samples for a produced format
// (8, 10 or 13), 0 when unknown.
int32_t proResSamplePrecision(uint32_t packFourcc);

// Finishes one macroblock row after all its slices are packed: with writesDirect 0 turns the
// intermediate row (rowBuf, rowPitch) into the requested format at dst; for a 4:2:2 stream
// decoded to "y416" or "r4fl" completes the chroma of each macroblock's last pixel. width is
// the output width in pixels, lines the lines of this macroblock row, matrix 1 (BT.709) or
// any other value (BT.601).
void convertPackedRow(const PackerSelection& selection, const uint8_t* rowBuf, int32_t rowPitch,
                      const uint8_t* alpha, int32_t alphaPitch, uint8_t* dst, int32_t dstPitch, int32_t width,
                      int32_t lines, int32_t matrix);
