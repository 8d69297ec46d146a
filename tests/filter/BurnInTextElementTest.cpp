#include "filter/BurnInTextElement.h"

#include "filter/MemoryFontManager.h"
#include "filter/TextOverlayList.h"
#include "settings/BaseBlockSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

const QSize kHd(1920, 1080);

// The timecode block's place on an HD picture: 240/688 across, 340/388 down, 301 by 41.
void placeTimecodeBlock(BaseBlockSettings& block)
{
    block.setX(240.0 / 688);
    block.setY(340.0 / 388);
    block.setWidth(301);
    block.setHeight(41);
    block.setFontSize(45);
    block.setBackColor(QColor(0x10, 0x20, 0x30, 0x80));
}

void expectElementShowsBlock(const TextOverlayElement& element, const BaseBlockSettings& block,
                             QSize picture)
{
    EXPECT_EQ(element.firstX(), int32_t(picture.width() * block.x()) >> 1);
    EXPECT_EQ(element.firstY(), int32_t(picture.height() * block.y()) >> 1);
    EXPECT_EQ(element.minWidth(), block.width() >> 1);
    EXPECT_EQ(element.minHeight(), block.height() >> 1);
    EXPECT_EQ(element.fontSize(), int32_t(block.fontSize()));
    EXPECT_EQ(element.textColour(), block.textColor().rgba());
    EXPECT_EQ(element.backgroundColour(), block.backColor().rgba());
}

} // namespace

TEST(BurnInTextElement, CreatedElementHoldsTheBlockInCanvasUnits)
{
    MemoryFontManager fonts(1920, 1080);
    TextOverlayList list(fonts);
    BaseBlockSettings block;
    placeTimecodeBlock(block);
    const TextOverlayElement* element = createBurnInTextElement(list, block, kHd);
    // 1920 x 240/688 = 669.77 and 1080 x 340/388 = 946.39, truncated, then halved.
    EXPECT_EQ(element->firstX(), 334);
    EXPECT_EQ(element->firstY(), 473);
    EXPECT_EQ(element->minWidth(), 150);
    EXPECT_EQ(element->minHeight(), 20);
    EXPECT_EQ(element->fontSize(), 45);
    EXPECT_EQ(element->fontName(), "Inconsolata");
    EXPECT_EQ(element->textColour(), 0xFFFFFFFFu);
    EXPECT_EQ(element->backgroundColour(), 0x80102030u);
    EXPECT_TRUE(element->isStale());
}

TEST(BurnInTextElement, PositionsOutsideThePictureStayDefined)
{
    const int32_t intMax = std::numeric_limits<int32_t>::max();
    const struct {
        QSize picture;
        double x;
        int32_t canvasX;
    } cases[] = {
        {kHd, -0.001, -1}, // -1.92 truncates to -1, which still centres the text
        {kHd, 1e12, intMax >> 1},
        {kHd, -1e12, std::numeric_limits<int32_t>::min() >> 1},
        {QSize(0, 0), std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        MemoryFontManager fonts(1920, 1080);
        TextOverlayList list(fonts);
        BaseBlockSettings block;
        block.setX(c.x);
        TextOverlayElement* element = createBurnInTextElement(list, block, c.picture);
        EXPECT_EQ(element->firstX(), c.canvasX);
        element->setX(0);
        updateBurnInTextElement(element, block, c.picture);
        EXPECT_EQ(element->firstX(), c.canvasX);
    }
}

TEST(BurnInTextElement, UpdateMarksChangedOnlyForFontSizePositionAndMinimumSize)
{
    const struct {
        const char* change;
        std::function<void(BaseBlockSettings&)> apply;
        QSize picture;
        bool stale;
    } cases[] = {
        {"nothing", [](BaseBlockSettings&) {}, kHd, false},
        {"text colour", [](BaseBlockSettings& b) { b.setTextColor(Qt::yellow); }, kHd, false},
        {"back colour", [](BaseBlockSettings& b) { b.setBackColor(Qt::blue); }, kHd, false},
        {"opacity", [](BaseBlockSettings& b) { b.setOpacity(40); }, kHd, false},
        {"font size", [](BaseBlockSettings& b) { b.setFontSize(46); }, kHd, true},
        {"x by a canvas pixel", [](BaseBlockSettings& b) { b.setX(0.5); }, kHd, true},
        {"y by a canvas pixel", [](BaseBlockSettings& b) { b.setY(0.5); }, kHd, true},
        {"picture size", [](BaseBlockSettings&) {}, QSize(1280, 720), true},
        {"width", [](BaseBlockSettings& b) { b.setWidth(400); }, kHd, true},
        {"height", [](BaseBlockSettings& b) { b.setHeight(60); }, kHd, true},
        // 668.5 truncates to 668, which halves to 334 as 669.77 does.
        {"x within a canvas pixel", [](BaseBlockSettings& b) { b.setX(668.5 / 1920); }, kHd, false},
        {"width within a canvas pixel", [](BaseBlockSettings& b) { b.setWidth(300); }, kHd, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        MemoryFontManager fonts(1920, 1080);
        TextOverlayList list(fonts);
        BaseBlockSettings block;
        placeTimecodeBlock(block);
        TextOverlayElement* element = createBurnInTextElement(list, block, kHd);
        element->clearStale();
        c.apply(block);
        updateBurnInTextElement(element, block, c.picture);
        EXPECT_EQ(element->isStale(), c.stale);
        // An updated element holds what a new one would.
        expectElementShowsBlock(*element, block, c.picture);
    }
}

TEST(BurnInTextElement, NullElementAndEmptySlotAreLeftAlone)
{
    MemoryFontManager fonts(1920, 1080);
    TextOverlayList list(fonts);
    BaseBlockSettings block;
    updateBurnInTextElement(nullptr, block, kHd);
    createBurnInTextElement(list, block, kHd);
    TextOverlayElement* slot = nullptr;
    removeBurnInTextElement(slot, list);
    EXPECT_FALSE(list.isEmpty());
}

TEST(BurnInTextElement, RemovalDeletesTheElementAndEmptiesTheSlot)
{
    MemoryFontManager fonts(1920, 1080);
    TextOverlayList list(fonts);
    BaseBlockSettings block;
    TextOverlayElement* slot = createBurnInTextElement(list, block, kHd);
    removeBurnInTextElement(slot, list);
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(list.isEmpty());
}
