// The video item without drawing: how far it decimates a picture for the size it is shown at,
// the aspect ratio it is laid out with, that it keeps only the newest frame and lets go of it
// on a new format, that it leaves its channel's preview when it goes, and that the burn-ins of
// its preview are drawn into a copy, never into the frame the encoders and outputs share.

#include "qtui/ui/CompositePreviewHandler.h"
#include "qtui/ui/preferences/preview/PreviewBurnIns.h"
#include "qtui/ui/preferences/preview/VideoItem.h"
#include "qtui/ui/preferences/preview/textures/PreviewManager.h"

#include "GuiTestSupport.h"

#include "buffers/TessarayVideoFrameBuffer.h"
#include "filter/MemorySymbols.h"
#include "settings/BurnInSettings.h"
#include "settings/TextBurnSettings.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <vector>

namespace {

std::shared_ptr<TessarayVideoFrameBuffer> frameOver(std::vector<uint8_t>& bytes, uint32_t lines, uint32_t pitch)
{
    return std::make_shared<TessarayVideoFrameBuffer>(bytes.data(), lines, pitch, nullptr, false, nullptr);
}

TEST(VideoItem, DecimatesForTheSizeItIsShownAt)
{
    struct Case {
        QSizeF item;
        uint32_t width, height, skipFactor, expected;
    };
    const Case cases[] = {
        {{1920, 1080}, 1920, 1080, 3, 1}, // one screen pixel per picture pixel
        {{3840, 2160}, 3840, 2160, 2, 1},
        {{400, 300}, 720, 486, 4, 2},     // NTSC at any other size
        {{400, 300}, 720, 576, 1, 2},     // PAL
        {{720, 480}, 720, 576, 3, 2},
        {{960, 540}, 1920, 1080, 3, 3},   // HD: the item's factor
        {{960, 540}, 1920, 1080, 1, 1},
        {{960, 540}, 1280, 720, 2, 2},
        {{960, 540}, 3840, 2160, 2, 4},   // above 1080 lines: twice as far
        {{960, 540}, 3840, 2160, 3, 6},
        {{960, 540}, 4096, 2160, 1, 1},   // but not below 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(VideoItem::decimation(c.item, c.width, c.height, c.skipFactor), c.expected)
            << c.width << "x" << c.height << " in " << c.item.width() << "x" << c.item.height() << " at "
            << c.skipFactor;
}

TEST(VideoItem, AspectRatioIsTheForcedOneElseFourToThreeForStandardDefinitionElseTheFramesOwn)
{
    guiApp();
    struct Case {
        uint32_t width, height;
        double expected;
    };
    const Case cases[] = {
        {720, 486, 4.0 / 3.0}, {720, 576, 4.0 / 3.0}, {720, 480, 4.0 / 3.0},
        {1920, 1080, 16.0 / 9.0}, {4096, 2160, 4096.0 / 2160.0},
    };
    VideoItem item;
    EXPECT_TRUE(std::isnan(item.aspectRatio())); // no format yet
    QSignalSpy changes(&item, &VideoItem::aspectRatioChanged);
    for (const Case& c : cases) {
        item.setFormat(c.width, c.height, 2, false);
        EXPECT_DOUBLE_EQ(item.aspectRatio(), c.expected) << c.width << "x" << c.height;
    }
    // The frame thread's format reaches QML on the item's own thread.
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_TRUE(changes.wait(kMustSucceedMs));

    // A ratio forced on the preview wins while it is above 0, and its change is announced.
    PreviewManager manager;
    item.setPreviewManager(&manager);
    EXPECT_DOUBLE_EQ(item.aspectRatio(), 4096.0 / 2160.0);
    changes.clear();
    manager.updateAspectRatio("4x3");
    EXPECT_EQ(changes.count(), 1);
    EXPECT_DOUBLE_EQ(item.aspectRatio(), 4.0 / 3.0);
    manager.updateAspectRatio("0");
    EXPECT_DOUBLE_EQ(item.aspectRatio(), 4096.0 / 2160.0);
}

TEST(VideoItem, KeepsOnlyTheNewestFrameAndDropsItOnANewFormatOrAClose)
{
    guiApp();
    std::vector<uint8_t> bytes(64);
    VideoItem item;
    item.setFormat(16, 2, 1, false);
    item.open();
    auto first = frameOver(bytes, 2, 32);
    auto second = frameOver(bytes, 2, 32);
    item.preview(first);
    EXPECT_EQ(first.use_count(), 2);
    item.preview(second); // replaces, no queue
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(second.use_count(), 2);
    item.setFormat(32, 2, 1, false); // a picture of the old size is never shown at the new one
    EXPECT_EQ(second.use_count(), 1);
    item.preview(second);
    item.close();
    EXPECT_EQ(second.use_count(), 1);
}

TEST(VideoItem, LeavesItsChannelsPreviewWhenDestroyed)
{
    guiApp();
    std::vector<uint8_t> bytes(64);
    auto frame = frameOver(bytes, 2, 32);
    CompositePreviewHandler composite;
    composite.setFormat(16, 2, 1, false);
    composite.open();
    auto* item = new VideoItem;
    QSignalSpy attached(item, &VideoItem::videoOutputChanged);
    item->setVideoOutput(&composite);
    item->setVideoOutput(&composite); // unchanged: not announced again
    EXPECT_EQ(attached.count(), 1);
    EXPECT_EQ(item->shownFrameWidth(), 16u); // brought up to date on the way in
    composite.preview(frame);
    EXPECT_EQ(frame.use_count(), 2);
    delete item; // still attached: QML deleted it without its wrapper's help
    composite.preview(frame);
    EXPECT_EQ(frame.use_count(), 1);

    // A composite that goes first leaves the item pointing at nothing.
    VideoItem survivor;
    {
        CompositePreviewHandler gone;
        survivor.setVideoOutput(&gone);
    }
    EXPECT_EQ(survivor.videoOutput(), nullptr);
}

TEST(PreviewBurnIns, AreDrawnIntoACopyAndNeverIntoTheSharedFrame)
{
    guiApp();
    ASSERT_TRUE(loadMemorySymbols()); // the program's burn-in font, as the program loads it
    constexpr uint32_t kWidth = 320, kHeight = 180, kPitch = kWidth * 2;
    struct Case {
        const char* name;
        bool elementOn;
        int32_t pixelFormat;
        bool changed;
    };
    const Case cases[] = {
        {"a text element on 8-bit Y'CbCr", true, 1, true},
        {"no element enabled", false, 1, false},
        {"a format without blending", true, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes(size_t(kPitch) * kHeight);
        for (size_t i = 0; i < bytes.size(); i += 2) { // black: Cb/Cr 128, Y 16
            bytes[i] = 128;
            bytes[i + 1] = 16;
        }
        const std::vector<uint8_t> before = bytes;
        auto frame = frameOver(bytes, kHeight, kPitch);
        BurnInSettings settings;
        settings.setEnabled(true);
        for (QObject* element : settings.textBurnModel())
            qobject_cast<TextBurnSettings*>(element)->setEnabled(false);
        TextBurnSettings& text = *settings.userTextElement();
        text.setEnabled(c.elementOn);
        text.setText("PREVIEW");
        text.setPosition(4);
        text.setBlockColor(Qt::white);
        text.setTextColor(Qt::black);

        BurnInPreview burner;
        const auto burned = burner.burn(*frame, settings, kWidth, kHeight, c.pixelFormat);
        ASSERT_NE(burned, nullptr);
        ASSERT_NE(burned->data(), frame->data());
        EXPECT_EQ(bytes, before); // the shared frame is untouched
        const std::vector<uint8_t> shown(burned->data(), burned->data() + burned->size());
        EXPECT_EQ(shown != before, c.changed);
    }
}

} // namespace
