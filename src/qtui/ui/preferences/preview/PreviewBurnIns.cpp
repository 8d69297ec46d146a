/*
 * Draws text on the font manager's canvas and blends that into a frame. A first pass measures and
 * places the enabled elements; a second draws them all between beginDraw() and endDraw(), and only
 * then are the pixels fetched and blended block by block. BurnInPreview runs this on its own copy
 * of the frame's pixels.
 */
#include "qtui/ui/preferences/preview/PreviewBurnIns.h"

#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "capture/BurnInStage.h"
#include "filter/CanvasBlending.h"
#include "filter/MemoryFontManager.h"
#include "settings/BurnInSettings.h"
#include "settings/TextBurnSettings.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kBurnInFont = "Inconsolata";

TextRect intersected(const TextRect& a, const TextRect& b)
{
    // Rectangles that do not meet give a right edge left of the left one, or a bottom above the
    // top, so the result needs a size check before use.
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

} // namespace

void renderTextBurnIns(TessarayVideoFrameBuffer& frame, MemoryFontManager& fonts, const BurnInSettings& settings,
                       int32_t pixelFormat)
{
    struct Shown {
        TessarayFont* font;
        QByteArray text;
        uint32_t colour;
    };
    const int32_t width = fonts.width();
    const int32_t height = fonts.height();
    OverlayBoxes blocks;
    // Runs parallel to blocks: entry i of both belongs to the same element, so an element must be
    // added to both or to neither.
    std::vector<Shown> texts;
    for (QObject* object : settings.textBurnModel()) {
        const auto* element = qobject_cast<const TextBurnSettings*>(object);
        if (!element || !element->enabled())
            continue;
        TessarayFont* font = fonts.getFont(kBurnInFont, element->size());
        // The UTF-8 bytes are kept with the entry because the text is needed twice, for measuring
        // here and for drawing after all blocks are known.
        QByteArray text = element->text().toUtf8();
        TextRect measured;
        font->measureText(text.constData(), measured, 0);
        blocks.push_back({placeInSafeArea(element->position(), width, height, element->safe(), measured.width(),
                                          measured.height()),
                          element->blockColor().rgba()});
        texts.push_back({font, std::move(text), element->textColor().rgba()});
    }
    if (blocks.empty())
        return;
    fonts.beginDraw(blocks);
    for (size_t i = 0; i < blocks.size(); ++i)
        texts[i].font->drawText(texts[i].text.constData(), blocks[i].rect, texts[i].colour);
    fonts.endDraw();
    const uint8_t* canvas = fonts.getPixels(blocks, isRgbBlendFormat(pixelFormat));
    const CanvasBlendRoutine blend = canvasBlendRoutine(pixelFormat);
    if (!blend || !canvas)
        return;
    // A block that reaches past the frame is blended only where the frame is.
    const TextRect area = canvasAreaOfFrame(pixelFormat, frame.pitch(), frame.lines());
    // The canvas has four bytes to a pixel and no padding between its rows.
    const auto canvasPitch = uint32_t(width) * 4;
    for (const OverlayBox& block : blocks) {
        // Clipped to the frame and to the canvas, since the blend reads one and writes the other.
        // On a canvas 960 wide, a block from 900 to 1000 keeps 900 to 960.
        const TextRect rect = intersected(intersected(block.rect, area), {0, 0, width, height});
        if (rect.width() <= 0 || rect.height() <= 0)
            continue;
        // The start address and the rectangle must both come from the clipped block. With a canvas
        // 960 wide the pitch is 3840, so a block at left 100, top 10 starts at byte 10 * 3840 +
        // 100 * 4 = 38800.
        const CanvasBlend blending{canvas + size_t(rect.top) * canvasPitch + size_t(rect.left) * 4, rect,
                                   frame.pitch(), canvasPitch};
        blend(frame.data(), blending);
        // Both eyes get the text at the same position, so it has no stereo offset.
        if (frame.isStereo() && frame.rightEyeData())
            blend(frame.rightEyeData(), blending);
    }
}

BurnInPreview::BurnInPreview() = default;

BurnInPreview::~BurnInPreview() = default;

std::shared_ptr<TessarayVideoFrameBuffer> BurnInPreview::burn(const TessarayVideoFrameBuffer& frame,
                                                              const BurnInSettings& settings, uint32_t frameWidth,
                                                              uint32_t frameHeight, int32_t pixelFormat)
{
    const size_t bytes = size_t(frame.pitch()) * frame.lines();
    m_copy = std::shared_ptr<uint8_t>(static_cast<uint8_t*>(alignedMalloc(bytes, kAlignedBlockAlignment)), alignedFree);
    if (!m_copy || !frame.data())
        return nullptr;
    // The smaller of the two sizes keeps the copy within both the new block and the source buffer.
    std::memcpy(m_copy.get(), frame.data(), std::min<size_t>(bytes, frame.size()));
    if (!m_fonts || m_fonts->width() != int32_t(frameWidth / 2) || m_fonts->height() != int32_t(frameHeight / 2)) {
        m_fonts = std::make_unique<MemoryFontManager>(int32_t(frameWidth), int32_t(frameHeight));
        m_fonts->init();
    }
    auto burned = std::make_shared<TessarayVideoFrameBuffer>(m_copy.get(), frame.lines(), frame.pitch(), nullptr,
                                                             false, nullptr);
    burned->setUsedLength(burned->size());
    renderTextBurnIns(*burned, *m_fonts, settings, pixelFormat);
    return burned;
}
