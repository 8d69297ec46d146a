// The preview sink: the handler gets the format, is opened and closed, and is shown every
// picture at the preview's size, without the frame itself ever being changed; thumbnails every
// few frames, saved as PNG files.

#include "filter/PreviewFilter.h"
#include "filter/ThreadedScaleFilter.h"
#include "videoio/TessarayPreviewHandler.h"
#include "FilterTestSupport.h"
#include "PictureFrames.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

class RecordingHandler final : public TessarayPreviewHandler {
public:
    int32_t preview(std::shared_ptr<TessarayVideoFrameBuffer> frame) override
    {
        shown.push_back(std::move(frame));
        return 0;
    }
    void setFormat(uint32_t width, uint32_t height, int32_t pixelFormat, bool stereo) override
    {
        format = {int32_t(width), int32_t(height), pixelFormat, stereo ? 1 : 0};
    }
    int32_t open() override
    {
        ++opens;
        return openResult;
    }
    int32_t close() override
    {
        ++closes;
        return 0;
    }

    std::vector<std::shared_ptr<TessarayVideoFrameBuffer>> shown;
    std::array<int32_t, 4> format{};
    int opens = 0;
    int closes = 0;
    int32_t openResult = 0;
};

class Preview : public ::testing::Test {
protected:
    std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
    std::shared_ptr<PreviewFilter> preview = std::make_shared<PreviewFilter>(handler, "Preview");
    PreviewFilterSettings settings{1920, 1080, TsyPixelFormat::YUV8, true};
};

TEST_F(Preview, RefusesOtherSettingsAndAFailingHandler)
{
    LogCapture log;
    ScaleFilterSettings scale;
    EXPECT_FALSE(preview->open(&scale));
    EXPECT_EQ(preview->state(), FilterState::Open);
    EXPECT_EQ(handler->opens, 0);
    EXPECT_EQ(handler->format[0], 0);

    auto failing = std::make_shared<RecordingHandler>();
    failing->openResult = -1;
    auto other = std::make_shared<PreviewFilter>(failing, "Other");
    EXPECT_FALSE(other->open(&settings));
    EXPECT_EQ(other->state(), FilterState::Open);
    const std::string text = log.text();
    EXPECT_EQ(countOf(text, "Preview: invalid preview settings passed!"), 1);
    EXPECT_EQ(countOf(text, "Other: Failed to open preview handler"), 1);
}

TEST_F(Preview, ShowsPicturesOfItsSizeAsTheyAre)
{
    ASSERT_TRUE(preview->open(&settings));
    EXPECT_EQ(handler->format, (std::array<int32_t, 4>{1920, 1080, TsyPixelFormat::YUV8, 1}));
    EXPECT_EQ(handler->opens, 1);
    ASSERT_TRUE(preview->run());
    auto frame = solidYuv8Frame(1, 1920, 1080, 100, 110, 120);
    EXPECT_TRUE(preview->push(frame));
    auto odd = std::make_shared<TessarayFrame>(2, pictureBuffer(10, 100), nullptr); // no standard's size
    EXPECT_TRUE(preview->push(odd));
    ASSERT_EQ(handler->shown.size(), 2u);
    EXPECT_EQ(handler->shown[0], frame->videoBuffer());
    EXPECT_EQ(handler->shown[1], odd->videoBuffer());
    ASSERT_TRUE(preview->stop());
    ASSERT_TRUE(preview->close());
    EXPECT_EQ(handler->closes, 1);
}

// A UHD picture for a 1080p preview is shown converted; the frame keeps its picture, which the
// card outputs may still be playing.
TEST_F(Preview, ConvertsOtherSizesIntoACopy)
{
    ASSERT_TRUE(preview->open(&settings));
    auto frame = solidYuv8Frame(1, 3840, 2160, 100, 110, 120);
    const auto picture = frame->videoBuffer();
    EXPECT_TRUE(preview->push(frame)); // whatever the state
    EXPECT_EQ(frame->videoBuffer(), picture);
    EXPECT_TRUE(isSolid(picture->data(), picture->size(), 100, 110, 120));
    ASSERT_EQ(handler->shown.size(), 1u);
    EXPECT_EQ(handler->shown[0]->lines(), 1080u);
    EXPECT_EQ(handler->shown[0]->pitch(), 3840u);
    EXPECT_TRUE(isSolid(handler->shown[0]->data(), handler->shown[0]->size(), 100, 110, 120));
}

TEST_F(Preview, KeepsAThumbnailEveryFewFrames)
{
    TempFolder folder;
    settings.enableThumbnails(5);
    ASSERT_TRUE(preview->open(&settings));
    const std::string png = folder / "thumb.png";
    for (uint64_t id = 1; id <= 4; ++id) {
        preview->push(solidYuv8Frame(id, 1920, 1080, 235, 128, 128));
        preview->push(std::make_shared<TessarayFrame>(100 + id)); // no picture: not counted
    }
    EXPECT_FALSE(preview->saveThumbnail(png));
    preview->push(solidYuv8Frame(5, 1920, 1080, 235, 128, 128)); // the fifth picture
    ASSERT_TRUE(preview->saveThumbnail(png));
    QImage white(QString::fromStdString(png));
    EXPECT_EQ(white.size(), QSize(200, 112));
    EXPECT_GE(qGray(white.pixel(100, 56)), 230); // the converter keeps luma as it is: 235
    for (uint64_t id = 6; id <= 10; ++id)
        preview->push(solidYuv8Frame(id, 1920, 1080, 16, 128, 128));
    ASSERT_TRUE(preview->saveThumbnail(png));
    EXPECT_LE(qGray(QImage(QString::fromStdString(png)).pixel(100, 56)), 20);
}

} // namespace
