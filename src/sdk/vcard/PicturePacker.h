#pragma once
// Packs pictures held as 10-bit 4:2:2 planes (Y, Cb, Cr; one chroma sample per two pixels)
// into the card memory layouts, one row at a time.

#include "sdk/vcard/VideoFormat.h"

#include <cstdint>
#include <vector>

namespace vcard {

constexpr uint16_t kBlackY = 64;
constexpr uint16_t kBlackC = 512;

// One picture line read where its samples lie (a decoded picture's rows, a PlanarLine):
// `width` luma samples and width / 2 samples of each chroma.
struct PlanarRow {
    const uint16_t* y;
    const uint16_t* cb;
    const uint16_t* cr;
    int width;
};

// One picture line as planes: `width` luma samples and width / 2 samples of each chroma.
struct PlanarLine {
    std::vector<uint16_t> y;
    std::vector<uint16_t> cb;
    std::vector<uint16_t> cr;

    explicit PlanarLine(int width = 0);
    int width() const { return static_cast<int>(y.size()); }
    PlanarRow row() const { return {y.data(), cb.data(), cr.data(), width()}; }
    void fill(uint16_t luma, uint16_t blue, uint16_t red, int from, int to); // pixels [from, to)
};

// Writes all rowBytes(layout, width) bytes of one row of the layout; v210 rows are padded with
// black to whole 48-pixel groups, and the byte pair no chroma pairs with in an odd-width 8-bit
// row is zero.
void packLine(PixelLayout layout, const PlanarRow& line, uint8_t* row);
inline void packLine(PixelLayout layout, const PlanarLine& line, uint8_t* row) { packLine(layout, line.row(), row); }
// Reads one row of the layout back into planes of `line.width()` pixels.
void unpackLine(PixelLayout layout, const uint8_t* row, PlanarLine& line);
// Writes `count` rows of black, each `rowBytes` long.
void fillBlackRows(PixelLayout layout, uint8_t* rows, uint32_t rowBytes, int count);

} // namespace vcard
