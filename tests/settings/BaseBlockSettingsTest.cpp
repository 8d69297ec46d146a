/*
 * Checks how BaseBlockSettings stores, clamps and announces its values. The tests write through a
 * setter on a fresh Block, then compare the value read back and, where it matters, the number of
 * baseSettingsChanged signals its spy has counted. Opacity is tied to the alpha of the two
 * colours, so several tests write one and read the other.
 */
#include "settings/BaseBlockSettings.h"

#include "SettingsTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A block as its owner makes it: somewhere on the picture, font size 24, 30 by 5 pixels.
struct Block : BaseBlockSettings {
    Block() : BaseBlockSettings(QPointF(0.25, 0.5), 24)
    {
        setWidth(30);
        setHeight(5);
        // The spy member is built before this body runs, so it also watches the two size setters.
        // Without the clear, whatever they emitted would be added to each test's count.
        changes.clear();
    }
    QSignalSpy changes{this, &BaseBlockSettings::baseSettingsChanged};
};

} // namespace

TEST(BaseBlockSettings, StartsOpaqueWhiteOnBlackWithTheGivenFontSizeUnclamped)
{
    const BaseBlockSettings fromQml;
    EXPECT_EQ(fromQml.x(), 0.0);
    EXPECT_EQ(fromQml.y(), 0.0);
    // 0 lies below the 8 that setFontSize enforces; construction skips that clamp.
    EXPECT_EQ(fromQml.fontSize(), 0u);
    EXPECT_EQ(fromQml.width(), 0);
    EXPECT_EQ(fromQml.height(), 0);
    EXPECT_EQ(fromQml.textColor().rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(fromQml.backColor().rgba(), 0xFF000000u);
    EXPECT_EQ(fromQml.opacity(), 100u);
    EXPECT_EQ(fromQml.fontFamily(), "Inconsolata");
}

TEST(BaseBlockSettings, FontSizeIsClampedBeforeTheComparison)
{
    struct Case {
        uint written;
        uint stored;
        int emitted;
    };
    const Case cases[] = {{0, 8, 1},   {3, 8, 1},   {8, 8, 1},          {9, 9, 1},
                          {24, 24, 0}, {72, 72, 1}, {100, 72, 1}, {uint(-1), 72, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        Block block;
        block.setFontSize(c.written);
        EXPECT_EQ(block.fontSize(), c.stored);
        EXPECT_EQ(block.changes.count(), c.emitted);
    }
    // 100 becomes 72 first, which equals the stored size, so only the first write is announced.
    // Comparing the raw 100 with 72 would send a second signal.
    Block atMaximum;
    atMaximum.setFontSize(72);
    atMaximum.setFontSize(100);
    EXPECT_EQ(atMaximum.changes.count(), 1);
}

TEST(BaseBlockSettings, OpacityReadsTheBackAlphaRoundedUp)
{
    // 128 of 255 is 50.2 percent and reads 51; alpha 1 is 0.4 percent and reads 1, so a barely
    // visible block does not read as 0.
    const int alphas[][2] = {{255, 100}, {254, 100}, {128, 51}, {127, 50}, {1, 1}, {0, 0}};
    for (const auto& [alpha, percent] : alphas) {
        Block block;
        block.setBackColor(QColor(0, 0, 0, alpha));
        EXPECT_EQ(block.opacity(), uint(percent)) << "alpha " << alpha;
    }
}

TEST(BaseBlockSettings, EveryPercentWrittenReadsBackAndSetsBothAlphas)
{
    // Writing rounds down and reading rounds up, which makes the round trip exact: 50 percent is
    // 127.5, stored as 127, and 127 is 49.8 percent, read as 50. Rounding down both times would
    // give 49.
    for (uint percent = 0; percent <= 100; ++percent) {
        Block block;
        block.setOpacity(percent);
        EXPECT_EQ(block.opacity(), percent);
        EXPECT_EQ(block.backColor().alpha(), block.textColor().alpha());
        EXPECT_EQ(block.changes.count(), percent == 100 ? 0 : 1) << percent;
    }
}

TEST(BaseBlockSettings, OpacitySetsBothAlphasClampedAndIsAlwaysAnnounced)
{
    struct Case {
        // A negative number arriving as uint counts as below zero here: uint(-5) gives alpha 0,
        // whereas setFontSize takes uint(-1) as a large value and stores 72.
        uint written;
        int alpha;
        uint reads;
    };
    // 150 on an opaque block leaves the alpha at 255, yet differs from what opacity reads.
    const Case cases[] = {{40, 102, 40}, {50, 127, 50}, {1, 2, 1}, {150, 255, 100}, {uint(-5), 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        Block block;
        block.setOpacity(c.written);
        EXPECT_EQ(block.textColor().alpha(), c.alpha);
        EXPECT_EQ(block.backColor().alpha(), c.alpha);
        EXPECT_EQ(block.opacity(), c.reads);
        EXPECT_EQ(block.changes.count(), 1);
    }
}

TEST(BaseBlockSettings, MinSizeOnlyRaisesWithOneSignalPerRaisedValue)
{
    struct Case {
        int w, h;
        int width, height;
        int emitted;
    };
    // Starting from 30 by 5, a minimum of 20 by 10 raises the height alone, while 40 by 10 raises
    // both and signals once for each.
    const Case cases[] = {
        {20, 10, 30, 10, 1}, {40, 10, 40, 10, 2}, {40, 5, 40, 5, 1}, {10, 2, 30, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Block block;
        block.setMinSize(c.w, c.h);
        EXPECT_EQ(block.width(), c.width);
        EXPECT_EQ(block.height(), c.height);
        EXPECT_EQ(block.changes.count(), c.emitted);
    }
}

TEST(BaseBlockSettings, UnchangedValuesAndPositionsThatAreNotNumbersAreIgnored)
{
    Block block;
    block.setX(0.25);
    // NaN compares unequal to everything, itself included, so a plain difference check would store
    // it and signal on every write.
    block.setY(std::nan(""));
    block.setWidth(30);
    block.setTextColor(QColor(QStringLiteral("#FFF")));
    EXPECT_EQ(block.changes.count(), 0);
    EXPECT_EQ(block.y(), 0.5);

    block.setTextColor(QColor(255, 255, 255, 254)); // the alpha counts
    block.setY(0.75);
    EXPECT_EQ(block.changes.count(), 2);
}
