#include "sdk/vcard/PicturePacker.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vcard {

PlanarLine::PlanarLine(int width)
    : y(static_cast<size_t>(width), kBlackY), cb(static_cast<size_t>(width / 2), kBlackC),
      cr(static_cast<size_t>(width / 2), kBlackC)
{
}

void PlanarLine::fill(uint16_t luma, uint16_t blue, uint16_t red, int from, int to)
{
    from = std::clamp(from, 0, width());
    to = std::clamp(to, from, width());
    std::fill(y.begin() + from, y.begin() + to, luma);
    std::fill(cb.begin() + from / 2, cb.begin() + (to + 1) / 2, blue);
    std::fill(cr.begin() + from / 2, cr.begin() + (to + 1) / 2, red);
}

namespace {

void packUyvy(const PlanarLine& line, uint8_t* row)
{
    for (size_t i = 0; i < line.cb.size(); ++i) {
        row[4 * i] = static_cast<uint8_t>(line.cb[i] >> 2);
        row[4 * i + 1] = static_cast<uint8_t>(line.y[2 * i] >> 2);
        row[4 * i + 2] = static_cast<uint8_t>(line.cr[i] >> 2);
        row[4 * i + 3] = static_cast<uint8_t>(line.y[2 * i + 1] >> 2);
    }
}

void putWord(uint8_t* at, uint32_t a, uint32_t b, uint32_t c)
{
    const uint32_t word = (a & 0x3FF) | (b & 0x3FF) << 10 | (c & 0x3FF) << 20;
    at[0] = static_cast<uint8_t>(word);
    at[1] = static_cast<uint8_t>(word >> 8);
    at[2] = static_cast<uint8_t>(word >> 16);
    at[3] = static_cast<uint8_t>(word >> 24);
}

void packV210(const PlanarLine& line, uint8_t* row)
{
    const size_t width = line.y.size();
    const size_t padded = (width + 47) / 48 * 48;
    auto y = [&](size_t i) -> uint32_t { return i < width ? line.y[i] : kBlackY; };
    auto cb = [&](size_t i) -> uint32_t { return i < line.cb.size() ? line.cb[i] : kBlackC; };
    auto cr = [&](size_t i) -> uint32_t { return i < line.cr.size() ? line.cr[i] : kBlackC; };
    for (size_t p = 0; p < padded; p += 6, row += 16) {
        const size_t c = p / 2;
        putWord(row, cb(c), y(p), cr(c));
        putWord(row + 4, y(p + 1), cb(c + 1), y(p + 2));
        putWord(row + 8, cr(c + 1), y(p + 3), cb(c + 2));
        putWord(row + 12, y(p + 4), cr(c + 2), y(p + 5));
    }
}

void unpackUyvy(const uint8_t* row, PlanarLine& line)
{
    for (size_t i = 0; i < line.cb.size(); ++i) {
        line.cb[i] = static_cast<uint16_t>(row[4 * i] << 2);
        line.y[2 * i] = static_cast<uint16_t>(row[4 * i + 1] << 2);
        line.cr[i] = static_cast<uint16_t>(row[4 * i + 2] << 2);
        line.y[2 * i + 1] = static_cast<uint16_t>(row[4 * i + 3] << 2);
    }
}

void unpackV210(const uint8_t* row, PlanarLine& line)
{
    const size_t width = line.y.size();
    std::array<uint16_t, 12> s{}; // one group: 6 luma and 3 + 3 chroma, in wire order
    for (size_t p = 0; p < width; p += 6, row += 16) {
        for (size_t w = 0; w < 4; ++w) {
            const uint32_t word = static_cast<uint32_t>(row[4 * w]) | static_cast<uint32_t>(row[4 * w + 1]) << 8
                | static_cast<uint32_t>(row[4 * w + 2]) << 16 | static_cast<uint32_t>(row[4 * w + 3]) << 24;
            for (size_t k = 0; k < 3; ++k)
                s[3 * w + k] = static_cast<uint16_t>(word >> (10 * k) & 0x3FF);
        }
        // Wire order: Cb0 Y0 Cr0 Y1 Cb1 Y2 Cr1 Y3 Cb2 Y4 Cr2 Y5.
        for (size_t k = 0; k < 6 && p + k < width; ++k)
            line.y[p + k] = s[2 * k + 1];
        for (size_t k = 0; k < 3 && p / 2 + k < line.cb.size(); ++k) {
            line.cb[p / 2 + k] = s[4 * k];
            line.cr[p / 2 + k] = s[4 * k + 2];
        }
    }
}

} // namespace

void unpackLine(PixelLayout layout, const uint8_t* row, PlanarLine& line)
{
    if (layout == PixelLayout::V210)
        unpackV210(row, line);
    else
        unpackUyvy(row, line);
}

void packLine(PixelLayout layout, const PlanarLine& line, uint8_t* row)
{
    if (layout == PixelLayout::V210)
        packV210(line, row);
    else
        packUyvy(line, row);
}

void fillBlackRows(PixelLayout layout, uint8_t* rows, uint32_t rowBytes, int count)
{
    if (count <= 0)
        return;
    const int width = layout == PixelLayout::V210 ? static_cast<int>(rowBytes / 128 * 48) : static_cast<int>(rowBytes / 2);
    std::vector<uint8_t> black(rowBytes, 0);
    packLine(layout, PlanarLine(width), black.data());
    for (int i = 0; i < count; ++i)
        std::memcpy(rows + static_cast<size_t>(i) * rowBytes, black.data(), rowBytes);
}

} // namespace vcard
