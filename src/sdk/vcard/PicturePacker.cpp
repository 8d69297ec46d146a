/*
 * Converts single picture rows between 10-bit planes and two packed layouts, 8-bit UYVY and 10-bit
 * v210. packLine and unpackLine choose the routine by layout, and fillBlackRows goes through
 * packLine too, so black has one definition. No state is kept between calls, and row sizes are not
 * checked, so the caller must supply buffers of the full row length.
 */
#include "sdk/vcard/PicturePacker.h"

#include "utils/V210Pack.h"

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
    // The lower bound is the clamped start, so std::fill gets an ordered luma range even when to
    // lies before from.
    to = std::clamp(to, from, width());
    std::fill(y.begin() + from, y.begin() + to, luma);
    std::fill(cb.begin() + from / 2, cb.begin() + (to + 1) / 2, blue);
    std::fill(cr.begin() + from / 2, cr.begin() + (to + 1) / 2, red);
}

namespace {

void packUyvy(const PlanarRow& line, uint8_t* row)
{
    const uint16_t* y = line.y;
    const uint16_t* cb = line.cb;
    const uint16_t* cr = line.cr;
    const auto pairs = static_cast<size_t>(line.width / 2);
    for (size_t i = 0; i < pairs; ++i) {
        // The two low bits are dropped: black luma 64 becomes 16 and black chroma 512 becomes 128.
        row[4 * i] = static_cast<uint8_t>(cb[i] >> 2);
        row[4 * i + 1] = static_cast<uint8_t>(y[2 * i] >> 2);
        row[4 * i + 2] = static_cast<uint8_t>(cr[i] >> 2);
        row[4 * i + 3] = static_cast<uint8_t>(y[2 * i + 1] >> 2);
    }
    if (line.width % 2)
        std::memset(row + 4 * pairs, 0, 2);
}

void packV210(const PlanarRow& line, uint8_t* row)
{
    // The groups the line fills go straight from its planes...
    const int width = line.width;
    const int whole = width / 6 * 6;
    packV210Line(line.y, line.cb, line.cr, whole, row);
    // ...and the group it ends in and the padding to whole 48-pixel groups from its last samples
    // followed by black.
    const int rest = (width + 47) / 48 * 48 - whole;
    // Width 1920 divides by 48 and ends here. Width 1280 has whole = 1278 and is padded to 1296,
    // which leaves 18 pixels, or three groups, to write from byte 213 * 16 = 3408.
    if (!rest)
        return;
    // At most 48 pixels remain, as when fewer than 6 follow a multiple of 48, so fixed arrays are
    // large enough.
    std::array<uint16_t, 48> y;
    std::array<uint16_t, 24> cb;
    std::array<uint16_t, 24> cr;
    y.fill(kBlackY);
    cb.fill(kBlackC);
    cr.fill(kBlackC);
    std::copy(line.y + whole, line.y + width, y.begin());
    std::copy(line.cb + whole / 2, line.cb + width / 2, cb.begin());
    std::copy(line.cr + whole / 2, line.cr + width / 2, cr.begin());
    packV210Line(y.data(), cb.data(), cr.data(), rest, row + whole / 6 * 16);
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
            // Assembled byte by byte, so the result depends on neither the host's byte order nor
            // the row's alignment.
            const uint32_t word = static_cast<uint32_t>(row[4 * w]) | static_cast<uint32_t>(row[4 * w + 1]) << 8
                | static_cast<uint32_t>(row[4 * w + 2]) << 16 | static_cast<uint32_t>(row[4 * w + 3]) << 24;
            // Three samples lie in bits 0-9, 10-19 and 20-29; the top two bits are ignored.
            for (size_t k = 0; k < 3; ++k)
                s[3 * w + k] = static_cast<uint16_t>(word >> (10 * k) & 0x3FF);
        }
        // Wire order: Cb0 Y0 Cr0 Y1 Cb1 Y2 Cr1 Y3 Cb2 Y4 Cr2 Y5.
        for (size_t k = 0; k < 6 && p + k < width; ++k)
            line.y[p + k] = s[2 * k + 1];
        // The bounds cut off the padding: at width 1280 the last group starts at pixel 1278 and
        // yields two luma samples and one of each chroma.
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

void packLine(PixelLayout layout, const PlanarRow& line, uint8_t* row)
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
    // The width is worked back from the row length: 5120 bytes of v210 are 40 blocks of 48 pixels,
    // or 1920, and 3840 bytes of UYVY are also 1920.
    const int width = layout == PixelLayout::V210 ? static_cast<int>(rowBytes / 128 * 48) : static_cast<int>(rowBytes / 2);
    std::vector<uint8_t> black(rowBytes, 0);
    packLine(layout, PlanarLine(width), black.data());
    for (int i = 0; i < count; ++i)
        std::memcpy(rows + static_cast<size_t>(i) * rowBytes, black.data(), rowBytes);
}

} // namespace vcard
