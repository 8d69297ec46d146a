#pragma once
// A font that measures and draws text from one glyph set of the built-in bitmap font into a
// manager's canvas. Lines are split at line feeds (empty lines dropped); every byte of a line
// is a character code, and a character without a glyph (anything outside 32..126) takes no
// width and draws nothing. A font made without a glyph set measures every text as empty.

#include "filter/TessarayFont.h"

class MemorySymbolSet;

class MemoryFont : public TessarayFont {
public:
    // The canvas is width x height pixels of 4 bytes, rows without padding.
    MemoryFont(const MemorySymbolSet* glyphs, uint8_t* canvas, int32_t width, int32_t height);

    void drawText(const char* text, const TextRect& rect, uint32_t colour) override;
    void measureText(const char* text, TextRect& rect, uint32_t colour) override;

private:
    // Draws one glyph with its top-left at (x, y), at most `rows` rows and `columns` columns.
    void drawGlyph(const uint8_t* glyph, uint32_t glyphWidth, int64_t x, int64_t y, int64_t rows, int64_t columns,
                   uint32_t colour);

    const MemorySymbolSet* m_glyphs;
    uint8_t* m_canvas;
    int32_t m_width;
    int32_t m_height;
};

// A glyph pixel `source` in text colour `colour` over the canvas pixel `destination` (all
// 0xAARRGGBB): the coverage is the AND of both alphas, each colour channel the AND of both.
uint32_t blendGlyphPixel(uint32_t source, uint32_t colour, uint32_t destination);
