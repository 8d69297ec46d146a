#pragma once
// The text elements one frame processor burns into its frames. The list owns its elements:
// they live until they are removed or the list is destroyed. All calls come from the one
// thread that processes the frames.

#include "filter/TextOverlayElement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TextOverlayList {
public:
    TextOverlayList();
    ~TextOverlayList();
    TextOverlayList(const TextOverlayList&) = delete;
    TextOverlayList& operator=(const TextOverlayList&) = delete;

    // x and y are frame coordinates; the element holds their canvas halves. Colours are
    // 0xAARRGGBB; the element starts with an empty text.
    TextOverlayElement* createElement(const std::string& fontName, int32_t fontSize,
                                      uint32_t textColour, uint32_t backgroundColour, int32_t x,
                                      int32_t y);
    // Deletes the element when it belongs to this list; otherwise does nothing.
    void removeElement(TextOverlayElement* element);

    bool isEmpty() const { return m_elements.empty(); }

private:
    std::vector<std::unique_ptr<TextOverlayElement>> m_elements; // in creation order
};
