#include "filter/TextOverlayElement.h"

#include <utility>

TextOverlayElement::TextOverlayElement(std::string fontName, int32_t fontSize, uint32_t textColour,
                                       uint32_t backgroundColour, int32_t x, int32_t y)
    : m_fontName(std::move(fontName)), m_fontSize(fontSize), m_textColour(textColour),
      m_backgroundColour(backgroundColour), m_x(x), m_y(y)
{
}

void TextOverlayElement::setText(std::string text)
{
    if (text.size() != m_text.size())
        m_stale = true;
    m_text = std::move(text);
}

void TextOverlayElement::setLayoutField(int32_t& field, int32_t value)
{
    if (field == value)
        return;
    field = value;
    m_stale = true;
}
