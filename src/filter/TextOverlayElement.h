#pragma once
// One text burnt into frames: its text, font, colours and position on the overlay canvas, and
// a minimum size for its box. The canvas has half the frame's resolution in both directions,
// so every position and size here is in canvas units; a negative x centres the element on the
// canvas. Anything that changes the layout marks the element stale, and the next layout
// measures the text again. Colours are 0xAARRGGBB and are used at every draw, so changing one
// alone leaves the layout as it is.
//
// In append mode (entered by the first appendText) the element draws its first text at its
// first position, then forgets all texts and positions: its owner appends them anew for every
// frame.

#include "filter/TessarayFont.h"

#include <cstdint>
#include <string>
#include <vector>

// Frame coordinates to canvas coordinates. The shift is arithmetic: a negative position, which
// centres an element, stays negative.
constexpr int32_t frameToCanvas(int32_t frameCoordinate)
{
    return frameCoordinate >> 1;
}

class TextOverlayElement {
public:
    // Position in canvas units; the element starts stale, with an empty text.
    TextOverlayElement(std::string fontName, int32_t fontSize, uint32_t textColour, uint32_t backgroundColour,
                       int32_t x, int32_t y, uint32_t canvasWidth);
    TextOverlayElement(const TextOverlayElement&) = delete;
    TextOverlayElement& operator=(const TextOverlayElement&) = delete;

    // The first text; empty when there is none.
    const std::string& text() const;
    bool hasText() const { return !m_texts.empty(); }
    // UTF-8 as callers make it; only codes 32 to 126 have glyphs. The font is monospaced, so
    // only a change of length needs a new layout.
    void setText(std::string text);
    void appendText(std::string text);
    bool isAppendMode() const { return m_appendMode; }

    const std::string& fontName() const { return m_fontName; }
    void setFontName(std::string name);
    int32_t fontSize() const { return m_fontSize; }
    void setFontSize(int32_t size) { setLayoutField(m_fontSize, size); }

    uint32_t textColour() const { return m_textColour; }
    void setTextColour(uint32_t colour) { m_textColour = colour; }
    uint32_t backgroundColour() const { return m_backgroundColour; }
    void setBackgroundColour(uint32_t colour) { m_backgroundColour = colour; }

    // The first position entries; 0 when there are none.
    int32_t firstX() const { return m_xs.empty() ? 0 : m_xs.front(); }
    int32_t firstY() const { return m_ys.empty() ? 0 : m_ys.front(); }
    void setX(int32_t x) { setFirst(m_xs, x); }
    void setY(int32_t y) { setFirst(m_ys, y); }
    void appendX(int32_t x) { m_xs.push_back(x); }
    void appendY(int32_t y) { m_ys.push_back(y); }

    // A laid-out box narrower or lower than these is widened or heightened to them.
    int32_t minWidth() const { return m_minWidth; }
    void setMinWidth(int32_t width) { setLayoutField(m_minWidth, width); }
    int32_t minHeight() const { return m_minHeight; }
    void setMinHeight(int32_t height) { setLayoutField(m_minHeight, height); }

    bool isBoxEnabled() const { return m_boxEnabled; }
    // The measured text block of the last layout, before the minimum size is applied.
    int32_t textWidth() const { return m_textWidth; }
    int32_t textHeight() const { return m_textHeight; }

    bool isStale() const { return m_stale; }
    void clearStale() { m_stale = false; }

    // The box of the text in canvas pixels, measured again when stale or in append mode.
    TextRect layout(TessarayFontManager& fonts);
    // Draws the first text into its box; in append mode then forgets texts and positions.
    void draw(TessarayFontManager& fonts);

private:
    void setLayoutField(int32_t& field, int32_t value);
    void setFirst(std::vector<int32_t>& entries, int32_t value);

    std::vector<std::string> m_texts;
    std::string m_fontName;
    int32_t m_fontSize;
    std::vector<int32_t> m_xs;
    std::vector<int32_t> m_ys;
    uint32_t m_canvasWidth;
    uint32_t m_textColour;
    uint32_t m_backgroundColour;
    bool m_boxEnabled = true;
    bool m_stale = true;
    bool m_appendMode = false;
    TextRect m_rect;
    int32_t m_minWidth = 0;
    int32_t m_minHeight = 0;
    int32_t m_textWidth = 0;
    int32_t m_textHeight = 0;
};
