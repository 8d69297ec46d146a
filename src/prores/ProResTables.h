#pragma once
// Tables of the ProRes bitstream (SMPTE RDD 36) that the decoder and the encoder share: the
// scan orders, the reduced scans of reduced-size decoding, the entropy codebooks and the
// quantisation matrices of the profiles.

#include <cstdint>

// Scan orders: entry i is the raster position (row * 8 + column) of the i-th coefficient.
extern const uint8_t kProResProgressiveScan[64];
extern const uint8_t kProResInterlacedScan[64];

// The scan to use when blocks shrink to (8 >> hShift) columns: the positions of the full scan
// whose column is below 8 >> hShift and whose row is below 8 >> hShift (progressive) or
// 16 >> hShift (interlaced), in scan order, renumbered as row * (8 >> hShift) + column.
// A reduced decode reads the first 64 >> (hShift + vShift) entries.
const uint8_t* proResReducedScan(bool interlaced, int hShift);

// Codebook descriptors: bits 7-5 Rice order, bits 4-2 exp-Golomb order, bits 1-0 the largest
// prefix still coded as Rice.
inline constexpr uint8_t kProResFirstDcCodebook = 0xB8;
// By min(|previous DC difference|, 3).
inline constexpr uint8_t kProResDcCodebooks[4] = {0x04, 0x28, 0x4D, 0x70};
// By min(previous run, 15).
inline constexpr uint8_t kProResRunCodebooks[16] = {0x06, 0x06, 0x05, 0x05, 0x04, 0x29, 0x29, 0x29,
                                                    0x29, 0x28, 0x28, 0x28, 0x28, 0x28, 0x28, 0x4C};
// By min(previous level, 9).
inline constexpr uint8_t kProResLevelCodebooks[10] = {0x04, 0x0A, 0x05, 0x06, 0x04, 0x28, 0x28, 0x28, 0x28, 0x4C};

// The quantisation matrices of the profiles, raster order, by matrix index (0 "apch"/"ap4h",
// 1 "apcn", 2 "apcs", 3 "apco"). 255 marks a weight whose coefficient the encoder drops.
const uint8_t* proResLumaMatrix(int matrixIndex);
const uint8_t* proResChromaMatrix(int matrixIndex);
// The decoder's matrix when a frame loads none: every weight 4.
extern const uint8_t kProResDefaultMatrix[64];
