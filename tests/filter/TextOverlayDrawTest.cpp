// Text drawn into frames of every supported layout: only the placed rectangle changes, and the
// result matches a golden picture per layout (its hash; set TSY_GOLDEN_DIR to write the raw
// pictures, which ffmpeg converts to PNG for looking at them).

#include "BurnInFont.h"
#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayStereoVideoFrameBuffer.h"
#include "filter/CanvasBlending.h"
#include "filter/MemoryFontManager.h"
#include "filter/TextOverlayList.h"
#include "PictureFrames.h"
#include "../video/SimdTwins.h"
#include "utils/MediaCodes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 384;
constexpr int32_t kHeight = 64;
constexpr int32_t kNV12 = -12; // not a pixel-format code: the two-plane picture of the encoders

uint32_t loadLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t v210Sample(const uint8_t* row, int32_t x, bool chroma, int component)
{
    // (word, shift) of Y0..Y5 and of Cb0 Cr0, Cb1 Cr1, Cb2 Cr2.
    static const int kLuma[6][2] = {{0, 10}, {1, 0}, {1, 20}, {2, 10}, {3, 0}, {3, 20}};
    static const int kChroma[3][2][2] = {{{0, 0}, {0, 20}}, {{1, 10}, {2, 0}}, {{2, 20}, {3, 10}}};
    const uint8_t* group = row + (x / 6) * 16;
    const int* at = chroma ? kChroma[(x % 6) / 2][component] : kLuma[x % 6];
    return (loadLe32(group + 4 * at[0]) >> at[1]) & 0x3FF;
}

struct Layout {
    const char* name;
    int32_t format;
    uint32_t pitch;
    uint32_t bytes;
    // The components of frame pixel (x, y) as this layout stores them.
    std::function<std::array<uint32_t, 3>(const uint8_t*, int32_t, int32_t)> pixel;
};

uint64_t fnv1a(const uint8_t* data, size_t size)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 0x100000001B3ull;
    return hash;
}

std::vector<Layout> layouts()
{
    return {
        {"yuv8", TsyPixelFormat::YUV8, kWidth * 2, kWidth * 2 * kHeight,
         [](const uint8_t* f, int32_t x, int32_t y) {
             const uint8_t* row = f + y * kWidth * 2;
             return std::array<uint32_t, 3>{row[2 * x + 1], row[(x / 2) * 4], row[(x / 2) * 4 + 2]};
         }},
        {"v210", TsyPixelFormat::YUV10, 1024, 1024 * kHeight,
         [](const uint8_t* f, int32_t x, int32_t y) {
             const uint8_t* row = f + y * 1024;
             return std::array<uint32_t, 3>{v210Sample(row, x, false, 0), v210Sample(row, x, true, 0),
                                            v210Sample(row, x, true, 1)};
         }},
        {"rgb10", TsyPixelFormat::RGB10, kWidth * 4, kWidth * 4 * kHeight,
         [](const uint8_t* f, int32_t x, int32_t y) {
             const uint8_t* p = f + y * kWidth * 4 + x * 4;
             const uint32_t word = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
             return std::array<uint32_t, 3>{(word >> 20) & 0x3FF, (word >> 10) & 0x3FF, word & 0x3FF};
         }},
        {"rgb12", TsyPixelFormat::RGB12, kWidth * 8, kWidth * 8 * kHeight,
         [](const uint8_t* f, int32_t x, int32_t y) {
             const uint8_t* p = f + y * kWidth * 8 + x * 8;
             return std::array<uint32_t, 3>{uint32_t(p[0] | p[1] << 8), uint32_t(p[2] | p[3] << 8),
                                            uint32_t(p[4] | p[5] << 8 | p[6] << 16 | p[7] << 24)};
         }},
        {"nv12", kNV12, kWidth, kWidth * kHeight * 3 / 2,
         [](const uint8_t* f, int32_t x, int32_t y) {
             const uint8_t* chroma = f + kWidth * kHeight + (y / 2) * kWidth + (x / 2) * 2;
             return std::array<uint32_t, 3>{f[y * kWidth + x], chroma[0], chroma[1]};
         }},
    };
}

// A picture whose every byte differs from its neighbours, so that a stray write shows.
std::vector<uint8_t> patternPicture(const Layout& layout)
{
    std::vector<uint8_t> picture(layout.bytes);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = uint8_t(0x40 + (i * 7) % 0x80);
    return picture;
}

void writeGolden(const Layout& layout, const std::vector<uint8_t>& picture)
{
    if (const char* folder = std::getenv("TSY_GOLDEN_DIR")) {
        std::ofstream out(std::string(folder) + "/" + layout.name + ".raw", std::ios::binary);
        out.write(reinterpret_cast<const char*>(picture.data()), std::streamsize(picture.size()));
    }
}

class TextOverlayDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        burnInFont();
        fonts.init();
        element = list.createElement("Inconsolata", 16, 0xFFFFFFFF, 0xC0203060, 20, 16);
        element->setText("TC 10:00:00:00");
    }
    // Draws the list into the picture as the layout stores it.
    void drawInto(const Layout& layout, std::vector<uint8_t>& picture)
    {
        if (layout.format == kNV12) {
            list.drawNV12(picture.data(), picture.data() + kWidth * kHeight, kWidth, kHeight);
            return;
        }
        TessarayVideoFrameBuffer buffer(picture.data(), kHeight, layout.pitch, nullptr, false, nullptr);
        list.draw(buffer, layout.format);
    }
    MemoryFontManager fonts{kWidth, kHeight};
    TextOverlayList list{fonts};
    TextOverlayElement* element = nullptr;
};

} // namespace

TEST_F(TextOverlayDraw, ChangesOnlyThePlacedRectangleAndMatchesTheGolden)
{
    // FNV-1a of each picture with the text burnt in, looked at once as PNG when made.
    const std::map<std::string, uint64_t> goldens = {
        {"yuv8", 0x9DE088830F1D90A1ull}, {"v210", 0x451A6ADF5B5F26B9ull}, {"rgb10", 0x32F2FBD6DA9DB1B5ull}, {"rgb12", 0x7F776E82C3E62EDDull}, {"nv12", 0xD55562C7CF47B482ull}};
    for (const Layout& layout : layouts()) {
        SCOPED_TRACE(layout.name);
        std::vector<uint8_t> picture = patternPicture(layout);
        const std::vector<uint8_t> before = picture;
        drawInto(layout, picture);
        const TextRect placed = element->layout(fonts);
        ASSERT_EQ(placed, (TextRect{10, 8, 10 + 14 * 9, 24}));
        int changedInside = 0;
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                const bool inside = x >= 2 * placed.left && x < 2 * placed.right && y >= 2 * placed.top &&
                                    y < 2 * placed.bottom;
                const bool changed = layout.pixel(picture.data(), x, y) != layout.pixel(before.data(), x, y);
                ASSERT_FALSE(changed && !inside) << x << "," << y;
                changedInside += changed;
            }
        }
        EXPECT_GT(changedInside, (2 * placed.width()) * (2 * placed.height()) / 2);
        writeGolden(layout, picture);
        EXPECT_EQ(fnv1a(picture.data(), picture.size()), goldens.at(layout.name))
            << std::hex << fnv1a(picture.data(), picture.size());
    }
}

TEST_F(TextOverlayDraw, StereoPicturesGetTheSameTextInBothEyes)
{
    std::vector<uint8_t> left(kWidth * 2 * kHeight, 0x80);
    std::vector<uint8_t> right(left.size(), 0x80);
    TessarayStereoVideoFrameBuffer buffer(left.data(), right.data(), kHeight, kWidth * 2, nullptr, nullptr, false,
                                          nullptr);
    list.draw(buffer, TsyPixelFormat::YUV8);
    EXPECT_EQ(left, right);
    EXPECT_NE(left, std::vector<uint8_t>(left.size(), 0x80));
}

TEST_F(TextOverlayDraw, NothingReachesFramesOfOtherFormatsOrFromOutsideTheCanvas)
{
    std::vector<uint8_t> picture(kWidth * 4 * kHeight, 0x55);
    const std::vector<uint8_t> before = picture;
    TessarayVideoFrameBuffer buffer(picture.data(), kHeight, kWidth * 4, nullptr, false, nullptr);
    list.draw(buffer, TsyPixelFormat::YUV10Unpacked);
    list.draw(buffer, TsyPixelFormat::ARRIRAW);
    EXPECT_EQ(picture, before);
    // Wholly outside the canvas, and centred but wider than the canvas.
    list.setPosition(element, 400, 16, false);
    list.draw(buffer, TsyPixelFormat::YUV8);
    list.setPosition(element, -2, 16, false);
    element->setText(std::string(40, 'W'));
    list.draw(buffer, TsyPixelFormat::YUV8);
    EXPECT_EQ(picture, before);
}

TEST_F(TextOverlayDraw, APictureSmallerThanTheCanvasIsBlendedOnlyWhereItExists)
{
    // Ten lines of a picture set up for 64: the text's rows below them are left out.
    std::vector<uint8_t> picture(kWidth * 2 * 20, 0x80);
    TessarayVideoFrameBuffer buffer(picture.data(), 20, kWidth * 2, nullptr, false, nullptr);
    list.draw(buffer, TsyPixelFormat::YUV8);
    EXPECT_NE(picture, std::vector<uint8_t>(picture.size(), 0x80));
}

TEST(CanvasBlending, OpaqueAndHalfTransparentCanvasPixelsInEightBit)
{
    const struct {
        uint8_t transparency;
        uint8_t luma;
        uint8_t expected;
    } cases[] = {{0, 16, 235}, {0, 200, 235}, {128, 16, 235}, {128, 216, 235}};
    for (const auto& c : cases) {
        uint8_t frame[2][4] = {{128, c.luma, 128, c.luma}, {128, c.luma, 128, c.luma}};
        const uint8_t canvas[4] = {128, 128, 235, c.transparency}; // Cr, Cb, Y, T
        blendCanvasYUV8(&frame[0][0], {canvas, {0, 0, 1, 1}, 4, 4});
        EXPECT_EQ(frame[0][1], c.expected) << int(c.transparency) << " " << int(c.luma);
        EXPECT_EQ(frame[1][3], c.expected);
    }
}

TEST(CanvasBlending, V210ColumnFourIsTheSecondPairOfTheSecondGroup)
{
    std::vector<uint8_t> frame(2 * 32, 0);
    const uint8_t canvas[4] = {128, 128, 235, 0};
    blendCanvasYUV10(frame.data(), {canvas, {4, 0, 5, 1}, 32, 4});
    for (int32_t x = 0; x < 12; ++x) {
        const uint32_t luma = v210Sample(frame.data(), x, false, 0);
        EXPECT_EQ(luma, (x == 8 || x == 9) ? 940u : 0u) << x;
    }
    EXPECT_EQ(v210Sample(frame.data() + 32, 9, false, 0), 940u);
}

TEST(CanvasBlending, V210GroupsAtATimeGiveTheBytesOfThePixelByPixelBlend)
{
    // Ten groups a row (30 canvas columns) and four canvas rows; rectangles starting and ending
    // at each column of a group, one pixel wide, and reaching the canvas's last column (the
    // canvas ends there, so that reading past it shows under the address sanitiser).
    constexpr int32_t kColumns = 30, kRows = 4;
    constexpr uint32_t kPitch = 160;
    const TextRect cases[] = {{0, 0, 30, 4}, {1, 0, 29, 4}, {2, 1, 28, 3}, {3, 0, 4, 1}, {4, 2, 5, 4},
                              {5, 0, 9, 4},  {7, 3, 8, 4},  {26, 0, 30, 4}, {27, 1, 30, 2}, {29, 0, 30, 4}};
    std::vector<uint8_t> canvas(size_t(kColumns) * kRows * 4);
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const uint8_t transparencies[] = {0, 1, 43, 128, 200, 254, 255, 255};
    for (size_t i = 0; i < canvas.size(); i += 4) {
        for (size_t k = 0; k < 3; ++k)
            canvas[i + k] = uint8_t(next()); // Cr, Cb, Y, out of range too
        canvas[i + 3] = transparencies[next() % std::size(transparencies)];
    }
    std::vector<uint8_t> picture(size_t(kPitch) * kRows * 2);
    for (uint8_t& byte : picture)
        byte = uint8_t(next()); // top bits both set and clear
    for (const TextRect& rect : cases) {
        const auto blended = [&] {
            std::vector<uint8_t> frame = picture;
            blendCanvasYUV10(frame.data(),
                             {canvas.data() + size_t(rect.top * kColumns + rect.left) * 4, rect, kPitch, kColumns * 4});
            return frame;
        };
        bool drawn = false;
        for (int32_t r = rect.top; r < rect.bottom; ++r)
            for (int32_t c = rect.left; c < rect.right; ++c)
                drawn |= canvas[size_t(r * kColumns + c) * 4 + 3] != 255;
        EXPECT_EQ(blended() != picture, drawn);
        vt::expectTwinsAgree(blended, "columns " + std::to_string(rect.left) + " to " + std::to_string(rect.right));
    }
}
