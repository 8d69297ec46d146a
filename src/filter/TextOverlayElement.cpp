#include "filter/TextOverlayElement.h"

#include <utility>

namespace {

// Positions come from settings and may lie anywhere: sums wrap instead of overflowing, and the
// list clips what lands outside the canvas.
int32_t wrappingSum(int32_t a, int32_t b)
{
    return int32_t(uint32_t(a) + uint32_t(b));
}

} // namespace

TextOverlayElement::TextOverlayElement(std::string fontName, int32_t fontSize, uint32_t textColour,
                                       uint32_t backgroundColour, int32_t x, int32_t y, uint32_t canvasWidth)
    : m_texts(1)
    , m_fontName(std::move(fontName))
    , m_fontSize(fontSize)
    , m_xs{x}
    , m_ys{y}
    , m_canvasWidth(canvasWidth)
    , m_textColour(textColour)
    , m_backgroundColour(backgroundColour)
{
}

const std::string& TextOverlayElement::text() const
{
    static const std::string none;
    return m_texts.empty() ? none : m_texts.front();
}

void TextOverlayElement::setText(std::string text)
{
    if (m_texts.empty()) {
        m_texts.push_back(std::move(text));
        m_stale = true;
        return;
    }
    if (text.size() != m_texts.front().size())
        m_stale = true;
    m_texts.front() = std::move(text);
}

void TextOverlayElement::appendText(std::string text)
{
    if (!m_appendMode) {
        m_texts.clear();
        m_xs.clear();
        m_ys.clear();
        m_appendMode = true;
    }
    m_texts.push_back(std::move(text));
}

void TextOverlayElement::setFontName(std::string name)
{
    if (name == m_fontName)
        return;
    m_fontName = std::move(name);
    m_stale = true;
}

void TextOverlayElement::setLayoutField(int32_t& field, int32_t value)
{
    if (field == value)
        return;
    field = value;
    m_stale = true;
}

void TextOverlayElement::setFirst(std::vector<int32_t>& entries, int32_t value)
{
    if (entries.empty()) {
        entries.push_back(value);
        m_stale = true;
        return;
    }
    setLayoutField(entries.front(), value);
}

TextRect TextOverlayElement::layout(TessarayFontManager& fonts)
{
    const bool placed = !m_xs.empty() && !m_ys.empty();
    const int32_t x = placed ? m_xs.front() : 0;
    const int32_t y = placed ? m_ys.front() : 0;
    if (!m_stale && !m_appendMode)
        return m_rect;
    TextRect block;
    fonts.getFont(m_fontName.c_str(), m_fontSize)->measureText(text().c_str(), block, m_textColour);
    const int32_t tw = block.right;
    const int32_t th = block.bottom;
    m_rect.top = y;
    m_rect.bottom = wrappingSum(y, th);
    if (x < 0) {
        // Worked out unsigned: a centred text wider than the canvas lands far beyond its right
        // edge and is not shown.
        m_rect.left = int32_t((m_canvasWidth - uint32_t(tw)) / 2);
        m_rect.right = wrappingSum(m_rect.left, tw);
    } else {
        m_rect.left = x;
        m_rect.right = wrappingSum(x, tw);
    }
    m_stale = false;
    m_textHeight = th;
    m_textWidth = tw;
    if (m_textHeight != 0 && m_textHeight < m_minHeight)
        m_rect.bottom = wrappingSum(m_rect.top, m_minHeight);
    if (m_textWidth != 0 && m_textWidth < m_minWidth)
        m_rect.right = wrappingSum(m_rect.left, m_minWidth);
    return m_rect;
}

void TextOverlayElement::draw(TessarayFontManager& fonts)
{
    const TextRect rect = layout(fonts);
    if (hasText())
        fonts.getFont(m_fontName.c_str(), m_fontSize)->drawText(text().c_str(), rect, m_textColour);
    if (m_appendMode) {
        m_texts.clear();
        m_xs.clear();
        m_ys.clear();
    }
}
