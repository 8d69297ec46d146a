#pragma once
// How the encoder reads source pixels: per picture it selects one unpack kernel for the pair of
// source pixel format and coded chroma format, and calls it once per 16x16 macroblock to turn
// the source area into the blocks the forward transform works on.
//
// Kernel call: kernel(src, blocks, rows, cols, pitch, matrix).
//   src     first byte of the macroblock's top-left source pixel.
//   blocks  16-byte aligned room for the macroblock's 8 (4:2:2) or 12 (4:4:4) blocks; every
//           block is written in full.
//   rows    1..16 source lines of the macroblock inside the picture.
//   cols    1..16 source pixels of each line inside the picture.
//   pitch   bytes from one source line to the next (signed; doubled for one field of a frame).
//   matrix  the selection's colour matrix code: 1 is BT.709, anything else BT.601. Only the
//           kernels that convert RGB read it.
// A whole macroblock (rows = cols = 16) at a 16-byte aligned src and pitch is read in place.
// Any other one is first copied into a 16-line image local to the call: lines past `rows`
// repeat the last picture line, pixels past `cols` repeat the last picture pixel (the last
// pixel pair for "2vuy" and "v216"), so no byte outside the picture is read and the result is
// the same as for an aligned macroblock holding those samples. A "2vuy" or "v216" line always
// holds whole pixel pairs: with an odd cols the last pair is read whole.
//
// Blocks: 64 int16 samples each, row-major (row r, column c at 8r + c).
//   0..3  Y' lines 0-7 columns 0-7, lines 0-7 columns 8-15, lines 8-15 columns 0-7, lines 8-15
//         columns 8-15.
//   4:2:2 4 Cb lines 0-7, 5 Cr lines 0-7, 6 Cb lines 8-15, 7 Cr lines 8-15; column k of a chroma
//         block is the chroma of pixels 2k and 2k+1.
//   4:4:4 4/5 Cb/Cr lines 0-7 columns 0-7, 6/7 lines 8-15 columns 0-7, 8/9 lines 0-7 columns
//         8-15, 10/11 lines 8-15 columns 8-15.
// Sample scale, common to every kernel: 16 units per 8-bit code step, zero at the middle code:
// Y' black -1792, Y' white 1712, neutral chroma 0, chroma 16 and 240 at -1792 and 1792; the
// representable range is -2048..2047.

#include <cstdint>

using ProResUnpackKernel = void (*)(const uint8_t* src, int16_t* blocks, int32_t rows, int32_t cols, int32_t pitch,
                                    int32_t matrix);

struct UnpackerSelection {
    ProResUnpackKernel kernel = nullptr; // null when no kernel reads the pair: the picture is refused
    int32_t matrix = 0;                  // passed to every kernel call
};

// The kernel for a source format ("2vuy", "v216", "y408", "r408", "v408", "y416", "r4fl" at
// chroma format 2 or 3 where the table has one; 32, "n302", "R10k", "r210", "b64a" at chroma
// format 3) and chroma format (2 = 4:2:2, 3 = 4:4:4). A "v210" source, and an RGB source coded
// at 4:2:2, is first converted into "v216" rows (SourceConversion.h) and asked for as "v216".
// Any other pair gives a null kernel. The SSE4.1 twins are chosen unless setProResScalarOnly.
UnpackerSelection selectUnpacker(uint32_t sourceFourcc, int32_t chromaFormat, int32_t matrix);
