#include "filter/TextOverlayList.h"

#include "buffers/TessarayVideoFrameBuffer.h"
#include "filter/CanvasBlending.h"

#include <algorithm>

namespace {

TextRect intersection(const TextRect& a, const TextRect& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool isEmptyRect(const TextRect& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// Blends every dirty rectangle, limited to the part the frame really holds.
template <class Blend>
void blendRects(const uint8_t* canvas, int32_t canvasWidth, const OverlayBoxes& dirty, const TextRect& frameArea,
                uint32_t framePitch, Blend blend)
{
    const uint32_t canvasPitch = uint32_t(canvasWidth) * 4;
    for (const OverlayBox& box : dirty) {
        const TextRect rect = intersection(box.rect, frameArea);
        if (isEmptyRect(rect))
            continue;
        blend(CanvasBlend{canvas + size_t(rect.top) * canvasPitch + size_t(rect.left) * 4, rect, framePitch,
                          canvasPitch});
    }
}

} // namespace

TextOverlayList::TextOverlayList(TessarayOutputFontManager& fonts)
    : m_fonts(fonts)
{
}

TextOverlayList::~TextOverlayList() = default;

TextOverlayElement* TextOverlayList::createElement(const std::string& fontName, int32_t fontSize,
                                                   uint32_t textColour, uint32_t backgroundColour, int32_t x,
                                                   int32_t y)
{
    m_elements.push_back(std::make_unique<TextOverlayElement>(fontName, fontSize, textColour, backgroundColour,
                                                              frameToCanvas(x), frameToCanvas(y),
                                                              uint32_t(m_fonts.width())));
    return m_elements.back().get();
}

void TextOverlayList::removeElement(TextOverlayElement* element)
{
    std::erase_if(m_elements, [element](const auto& owned) { return owned.get() == element; });
}

void TextOverlayList::setText(TextOverlayElement* element, std::string text, bool append)
{
    if (append)
        element->appendText(std::move(text));
    else
        element->setText(std::move(text));
}

void TextOverlayList::setPosition(TextOverlayElement* element, int32_t x, int32_t y, bool append)
{
    if (append) {
        element->appendX(frameToCanvas(x));
        element->appendY(frameToCanvas(y));
    } else {
        element->setX(frameToCanvas(x));
        element->setY(frameToCanvas(y));
    }
}

void TextOverlayList::setColours(TextOverlayElement* element, uint32_t textColour, uint32_t backgroundColour)
{
    element->setTextColour(textColour);
    element->setBackgroundColour(backgroundColour);
}

void TextOverlayList::setFontSize(TextOverlayElement* element, int32_t size)
{
    element->setFontSize(size);
}

void TextOverlayList::setMinSize(TextOverlayElement* element, int32_t minWidth, int32_t minHeight)
{
    element->setMinWidth(int32_t(uint32_t(minWidth) >> 1));
    element->setMinHeight(int32_t(uint32_t(minHeight) >> 1));
}

int32_t TextOverlayList::getSize(TextOverlayElement* element, int32_t& width, int32_t& height)
{
    element->layout(m_fonts);
    width = element->textWidth() * 2;
    height = element->textHeight() * 2;
    return width;
}

const uint8_t* TextOverlayList::drawCanvas(bool rgb, OverlayBoxes& dirty)
{
    const TextRect canvas{0, 0, m_fonts.width(), m_fonts.height()};
    OverlayBoxes fills;
    for (const auto& element : m_elements) {
        if (element->text().empty())
            continue;
        const TextRect rect = intersection(element->layout(m_fonts), canvas);
        if (isEmptyRect(rect))
            continue;
        if (element->isBoxEnabled())
            fills.push_back({rect, element->backgroundColour()});
        dirty.push_back({rect, element->backgroundColour()});
    }
    m_fonts.beginDraw(fills);
    for (const auto& element : m_elements)
        element->draw(m_fonts);
    m_fonts.endDraw();
    return m_fonts.getPixels(dirty, rgb);
}

void TextOverlayList::draw(TessarayFrameBuffer& frame, int32_t pixelFormat)
{
    if (m_elements.empty())
        return;
    const CanvasBlendRoutine routine = canvasBlendRoutine(pixelFormat);
    const auto* picture = dynamic_cast<const TessarayVideoFrameBuffer*>(&frame);
    OverlayBoxes dirty;
    const uint8_t* canvas = drawCanvas(isRgbBlendFormat(pixelFormat), dirty);
    if (!routine || !picture || !canvas || !frame.data())
        return;
    const TextRect frameArea = canvasAreaOfFrame(pixelFormat, picture->pitch(), picture->lines());
    const auto blendEye = [&](uint8_t* eye) {
        blendRects(canvas, m_fonts.width(), dirty, frameArea, picture->pitch(),
                   [&](const CanvasBlend& blend) { routine(eye, blend); });
    };
    blendEye(frame.data());
    if (frame.isStereo() && frame.rightEyeData())
        blendEye(frame.rightEyeData());
}

void TextOverlayList::drawNV12(uint8_t* luma, uint8_t* chroma, uint32_t pitch, uint32_t lines)
{
    if (m_elements.empty())
        return;
    OverlayBoxes dirty;
    const uint8_t* canvas = drawCanvas(false, dirty);
    if (!canvas)
        return;
    const TextRect frameArea{0, 0, int32_t(std::min<uint32_t>(pitch / 2, INT32_MAX)),
                             int32_t(std::min<uint32_t>(lines / 2, INT32_MAX))};
    blendRects(canvas, m_fonts.width(), dirty, frameArea, pitch,
               [&](const CanvasBlend& blend) { blendCanvasNV12(luma, chroma, blend); });
}
