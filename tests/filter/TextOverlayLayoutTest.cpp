#include "BurnInFont.h"
#include "filter/MemoryFontManager.h"
#include "filter/TextOverlayList.h"

#include <gtest/gtest.h>

class TextOverlayLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        burnInFont();
        fonts.init();
    }
    MemoryFontManager fonts{1920, 1080};
    TextOverlayList list{fonts};
};

TEST_F(TextOverlayLayout, NegativeXCentresTheTextOnTheCanvas)
{
    TextOverlayElement* element = list.createElement("Inconsolata", 20, 0xFFFFFFFF, 0xFF000000, -2, 100);
    element->setText("00:00:00:00");
    EXPECT_EQ(element->layout(fonts), (TextRect{419, 50, 540, 70}));
    EXPECT_EQ(element->textWidth(), 121);
}

TEST_F(TextOverlayLayout, OnlyAChangeOfLengthMeasuresAgain)
{
    TextOverlayElement* element = list.createElement("Inconsolata", 20, 0, 0, 0, 0);
    element->setText("abc");
    EXPECT_EQ(element->layout(fonts).right, 33);
    element->setText("xyz");
    EXPECT_FALSE(element->isStale());
    element->setText("wxyz");
    EXPECT_TRUE(element->isStale());
    EXPECT_EQ(element->layout(fonts).right, 44);
}

TEST_F(TextOverlayLayout, MinimumSizeWidensTheBoxButNotTheReportedText)
{
    TextOverlayElement* element = list.createElement("Inconsolata", 20, 0, 0, 100, 100);
    element->setText("ABCDEFGHIJ"); // 10 x 11 = 110 canvas pixels at size 20
    list.setFontSize(element, 10);  // 10 x 6 = 60
    list.setMinSize(element, 200, 10);
    const TextRect rect = element->layout(fonts);
    EXPECT_EQ(rect.width(), 100);
    EXPECT_EQ(rect.height(), 10);
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_EQ(list.getSize(element, width, height), 120);
    EXPECT_EQ(height, 20);
}

TEST_F(TextOverlayLayout, AppendModeDrawsOnceThenForgets)
{
    TextOverlayElement* element = list.createElement("Inconsolata", 20, 0xFFFFFFFF, 0, 0, 0);
    list.setText(element, "one", true);
    list.setPosition(element, 40, 60, true);
    EXPECT_TRUE(element->isAppendMode());
    EXPECT_EQ(element->layout(fonts), (TextRect{20, 30, 53, 50}));
    element->draw(fonts);
    EXPECT_FALSE(element->hasText());
    EXPECT_EQ(element->firstX(), 0);
}
