#pragma once
// The text elements one frame processor burns into its frames, drawn through one font manager
// sized to those frames. The list owns its elements: they live until they are removed, the
// list is cleared or destroyed. All calls come from the one thread that processes the frames.
//
// A draw paints each element's box in its background colour (which erases what the previous
// frame left there), draws the texts, converts the drawn areas and blends only those into the
// frame, in the frame's own pixel format.

#include "filter/TextOverlayElement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TessarayFrameBuffer;
class TessarayOutputFontManager;

class TextOverlayList {
public:
    // The manager must outlive the list.
    explicit TextOverlayList(TessarayOutputFontManager& fonts);
    ~TextOverlayList();
    TextOverlayList(const TextOverlayList&) = delete;
    TextOverlayList& operator=(const TextOverlayList&) = delete;

    // x and y are frame coordinates; the element holds their canvas halves. Colours are
    // 0xAARRGGBB; the element starts with an empty text.
    TextOverlayElement* createElement(const std::string& fontName, int32_t fontSize, uint32_t textColour,
                                      uint32_t backgroundColour, int32_t x, int32_t y);
    // Deletes the element when it belongs to this list; otherwise does nothing.
    void removeElement(TextOverlayElement* element);
    void clear() { m_elements.clear(); }
    bool isEmpty() const { return m_elements.empty(); }

    void setText(TextOverlayElement* element, std::string text, bool append);
    // Frame coordinates; with `append` the halves are appended to the element's positions.
    void setPosition(TextOverlayElement* element, int32_t x, int32_t y, bool append);
    void setColours(TextOverlayElement* element, uint32_t textColour, uint32_t backgroundColour);
    void setFontSize(TextOverlayElement* element, int32_t size);
    // Frame pixels, halved.
    void setMinSize(TextOverlayElement* element, int32_t minWidth, int32_t minHeight);
    // Lays the element out; its text block's width and height in frame pixels.
    int32_t getSize(TextOverlayElement* element, int32_t& width, int32_t& height);

    // Draws every element into the picture (a video or stereo video buffer) for a pixel format
    // of code 1, 2, 3 or 7; other formats and pictures are left as they are.
    void draw(TessarayFrameBuffer& frame, int32_t pixelFormat);
    // The same for a two-plane 4:2:0 picture whose planes share one pitch; `lines` is the luma
    // plane's height.
    void drawNV12(uint8_t* luma, uint8_t* chroma, uint32_t pitch, uint32_t lines);

private:
    // Boxes and texts drawn and converted; the dirty rectangles to blend, null when none.
    const uint8_t* drawCanvas(bool rgb, OverlayBoxes& dirty);

    TessarayOutputFontManager& m_fonts;
    std::vector<std::unique_ptr<TextOverlayElement>> m_elements; // visited in creation order
};
