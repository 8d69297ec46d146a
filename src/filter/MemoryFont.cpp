#include "filter/MemoryFont.h"

#include "filter/MemorySymbols.h"

#include <algorithm>
#include <string_view>

namespace {

// Calls `line` for every non-empty line of the text.
template <class LineFunction>
void forEachLine(const char* text, LineFunction line)
{
    std::string_view rest(text ? text : "");
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view current = rest.substr(0, end);
        if (!current.empty())
            line(current);
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
}

// Bytes at or above 0x80 count as negative codes, which have no glyph.
int32_t characterCode(char c)
{
    return int32_t(static_cast<signed char>(c));
}

uint32_t channel(uint32_t pixel, int shift)
{
    return (pixel >> shift) & 0xFF;
}

} // namespace

uint32_t blendGlyphPixel(uint32_t source, uint32_t colour, uint32_t destination)
{
    const uint32_t coverage = channel(source, 24) & channel(colour, 24);
    if (coverage == 0)
        return destination;
    if (coverage == 255)
        return source & colour;
    const uint32_t alpha = channel(destination, 24);
    const uint32_t z = 65025 - (255 - alpha) * (255 - coverage);
    if (z < 256)
        return 0;
    uint32_t result = (z >> 8) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t s = channel(source, shift) & channel(colour, shift);
        const uint32_t d = channel(destination, shift);
        result |= ((s * coverage * 255 + alpha * d * (255 - coverage)) / z) << shift;
    }
    return result;
}

MemoryFont::MemoryFont(const MemorySymbolSet* glyphs, uint8_t* canvas, int32_t width, int32_t height)
    : m_glyphs(glyphs)
    , m_canvas(canvas)
    , m_width(width)
    , m_height(height)
{
}

void MemoryFont::measureText(const char* text, TextRect& rect, uint32_t)
{
    rect = TextRect{};
    if (!m_glyphs)
        return;
    int32_t lines = 0;
    forEachLine(text, [&](std::string_view line) {
        int32_t width = 0;
        for (const char c : line) {
            uint32_t glyphWidth = 0;
            uint32_t glyphHeight = 0;
            if (m_glyphs->glyph(characterCode(c), glyphWidth, glyphHeight))
                width += int32_t(glyphWidth);
        }
        rect.right = std::max(rect.right, width);
        ++lines;
    });
    rect.bottom = lines * m_glyphs->size();
}

void MemoryFont::drawText(const char* text, const TextRect& rect, uint32_t colour)
{
    if (!m_glyphs)
        return;
    TextRect block;
    measureText(text, block, colour);
    // The block is centred in the rectangle as clipped to the canvas. Worked out in 64 bits: a
    // rectangle placed far off the canvas must not overflow.
    const int64_t width = m_width;
    const int64_t height = m_height;
    const int64_t dx = (std::min(width, int64_t(rect.right)) - std::min(width, int64_t(rect.left) + block.right)) / 2;
    const int64_t dy = (std::min(height, int64_t(rect.bottom)) - std::min(height, int64_t(rect.top) + block.bottom)) / 2;
    const int32_t size = m_glyphs->size();
    const int64_t rows = std::min(int64_t(rect.bottom) - rect.top, int64_t(size));
    int64_t lineNumber = 0;
    forEachLine(text, [&](std::string_view line) {
        int64_t pen = rect.left;
        for (const char c : line) {
            uint32_t glyphWidth = 0;
            uint32_t glyphHeight = 0;
            const uint8_t* glyph = m_glyphs->glyph(characterCode(c), glyphWidth, glyphHeight);
            if (!glyph)
                continue;
            const int64_t columns = std::max<int64_t>(0, std::min(width - pen, int64_t(glyphWidth)));
            drawGlyph(glyph, glyphWidth, pen + dx, int64_t(rect.top) + dy + lineNumber * size, rows, columns, colour);
            pen += glyphWidth;
        }
        ++lineNumber;
    });
}

void MemoryFont::drawGlyph(const uint8_t* glyph, uint32_t glyphWidth, int64_t x, int64_t y, int64_t rows,
                           int64_t columns, uint32_t colour)
{
    // The part of the glyph on the canvas.
    const int64_t firstRow = std::max<int64_t>(0, -y), endRow = std::min<int64_t>(rows, m_height - y);
    const int64_t firstColumn = std::max<int64_t>(0, -x), endColumn = std::min<int64_t>(columns, m_width - x);
    auto* canvas = reinterpret_cast<uint32_t*>(m_canvas);
    for (int64_t row = firstRow; row < endRow; ++row) {
        const uint8_t* p = glyph + (size_t(row) * glyphWidth + size_t(firstColumn)) * 4;
        uint32_t* destination = canvas + size_t(y + row) * size_t(m_width) + size_t(x + firstColumn);
        for (int64_t column = firstColumn; column < endColumn; ++column, p += 4, ++destination) {
            const uint32_t source = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
            *destination = blendGlyphPixel(source, colour, *destination);
        }
    }
}
