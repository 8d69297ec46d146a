#include "filter/TextOverlayList.h"

#include <algorithm>

TextOverlayList::TextOverlayList() = default;

TextOverlayList::~TextOverlayList() = default;

TextOverlayElement* TextOverlayList::createElement(const std::string& fontName, int32_t fontSize,
                                                   uint32_t textColour, uint32_t backgroundColour,
                                                   int32_t x, int32_t y)
{
    m_elements.push_back(std::make_unique<TextOverlayElement>(
        fontName, fontSize, textColour, backgroundColour, frameToCanvas(x), frameToCanvas(y)));
    return m_elements.back().get();
}

void TextOverlayList::removeElement(TextOverlayElement* element)
{
    std::erase_if(m_elements, [element](const auto& owned) { return owned.get() == element; });
}
