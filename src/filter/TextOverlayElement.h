#pragma once
// One text burnt into frames: its text, font, colours and position on the overlay canvas, and
// a minimum size for its box. The canvas has half the frame's resolution in both directions,
// so every position and size here is in canvas units. Anything that changes the layout marks
// the element stale; the layout clears the mark once it has measured the text again. Colours
// are 0xAARRGGBB and are used at every draw, so changing one alone leaves the layout as it is.

#include <cstdint>
#include <string>

// Frame coordinates to canvas coordinates. The shift is arithmetic: a negative position, which
// centres an element, stays negative.
constexpr int32_t frameToCanvas(int32_t frameCoordinate)
{
    return frameCoordinate >> 1;
}

class TextOverlayElement {
public:
    // Position in canvas units; the element starts stale, with an empty text.
    TextOverlayElement(std::string fontName, int32_t fontSize, uint32_t textColour,
                       uint32_t backgroundColour, int32_t x, int32_t y);
    TextOverlayElement(const TextOverlayElement&) = delete;
    TextOverlayElement& operator=(const TextOverlayElement&) = delete;

    const std::string& text() const { return m_text; }
    // UTF-8. The font is monospaced, so only a change of length needs a new layout.
    void setText(std::string text);

    const std::string& fontName() const { return m_fontName; }
    int32_t fontSize() const { return m_fontSize; }
    void setFontSize(int32_t size) { setLayoutField(m_fontSize, size); }

    uint32_t textColour() const { return m_textColour; }
    void setTextColour(uint32_t colour) { m_textColour = colour; }
    uint32_t backgroundColour() const { return m_backgroundColour; }
    void setBackgroundColour(uint32_t colour) { m_backgroundColour = colour; }

    int32_t firstX() const { return m_x; }
    int32_t firstY() const { return m_y; }
    void setX(int32_t x) { setLayoutField(m_x, x); }
    void setY(int32_t y) { setLayoutField(m_y, y); }

    // A laid-out box narrower or lower than these is widened or heightened to them.
    int32_t minWidth() const { return m_minWidth; }
    void setMinWidth(int32_t width) { setLayoutField(m_minWidth, width); }
    int32_t minHeight() const { return m_minHeight; }
    void setMinHeight(int32_t height) { setLayoutField(m_minHeight, height); }

    bool isStale() const { return m_stale; }
    void clearStale() { m_stale = false; }

private:
    void setLayoutField(int32_t& field, int32_t value);

    std::string m_text;
    std::string m_fontName;
    int32_t m_fontSize;
    uint32_t m_textColour;
    uint32_t m_backgroundColour;
    int32_t m_x;
    int32_t m_y;
    int32_t m_minWidth = 0;
    int32_t m_minHeight = 0;
    bool m_stale = true;
};
