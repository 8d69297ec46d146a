#include "filter/MemoryFontManager.h"
#include "filter/TextOverlayList.h"

#include <gtest/gtest.h>

TEST(TextOverlayList, CreatedElementHoldsTheCanvasHalvesOfItsFramePosition)
{
    MemoryFontManager fonts(1920, 1080);
    TextOverlayList list(fonts);
    const struct {
        int32_t x, y;
        int32_t canvasX, canvasY;
    } cases[] = {{100, 51, 50, 25}, {0, 1, 0, 0}, {-1, -3, -1, -2}, {-2, 100, -1, 50}};
    for (const auto& c : cases) {
        const TextOverlayElement* element =
            list.createElement("Inconsolata", 20, 0xFFFFFFFF, 0x80000000, c.x, c.y);
        EXPECT_EQ(element->firstX(), c.canvasX) << c.x;
        EXPECT_EQ(element->firstY(), c.canvasY) << c.y;
        EXPECT_EQ(element->fontName(), "Inconsolata");
        EXPECT_EQ(element->fontSize(), 20);
        EXPECT_EQ(element->textColour(), 0xFFFFFFFFu);
        EXPECT_EQ(element->backgroundColour(), 0x80000000u);
        EXPECT_EQ(element->text(), "");
        EXPECT_TRUE(element->isStale());
    }
}

TEST(TextOverlayList, RemovesOnlyItsOwnElements)
{
    MemoryFontManager fonts(1920, 1080);
    TextOverlayList list(fonts);
    TextOverlayList other(fonts);
    TextOverlayElement* element = list.createElement("Inconsolata", 20, 0, 0, 0, 0);
    other.removeElement(element);
    list.removeElement(nullptr);
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(element->fontSize(), 20); // still alive
    list.removeElement(element);
    EXPECT_TRUE(list.isEmpty());
}

TEST(TextOverlayElement, OnlyLayoutChangesMakeItStale)
{
    TextOverlayElement element("Inconsolata", 20, 0, 0, 10, 10, 960);
    const struct {
        const char* change;
        void (*apply)(TextOverlayElement&);
        bool stale;
    } cases[] = {
        {"same-length text", [](TextOverlayElement& e) { e.setText("abc"); }, false},
        {"longer text", [](TextOverlayElement& e) { e.setText("abcd"); }, true},
        {"colours", [](TextOverlayElement& e) { e.setTextColour(1), e.setBackgroundColour(2); }, false},
        {"same position", [](TextOverlayElement& e) { e.setX(10), e.setY(10); }, false},
        {"x", [](TextOverlayElement& e) { e.setX(11); }, true},
        {"y", [](TextOverlayElement& e) { e.setY(11); }, true},
        {"font size", [](TextOverlayElement& e) { e.setFontSize(21); }, true},
        {"minimum width", [](TextOverlayElement& e) { e.setMinWidth(5); }, true},
        {"minimum height", [](TextOverlayElement& e) { e.setMinHeight(5); }, true},
    };
    element.setText("xyz");
    for (const auto& c : cases) {
        element.clearStale();
        c.apply(element);
        EXPECT_EQ(element.isStale(), c.stale) << c.change;
    }
}
