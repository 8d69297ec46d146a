#include "BurnInFont.h"
#include "filter/MemoryFont.h"
#include "filter/MemoryFontManager.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

uint32_t canvasPixel(const uint8_t* canvas, int32_t width, int32_t x, int32_t y)
{
    uint32_t pixel;
    std::memcpy(&pixel, canvas + (size_t(y) * width + x) * 4, 4);
    return pixel;
}

// The smallest rectangle holding every canvas pixel with some alpha.
TextRect drawnArea(const uint8_t* canvas, int32_t width, int32_t height)
{
    TextRect area{width, height, 0, 0};
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (canvasPixel(canvas, width, x, y) >> 24) {
                area.left = std::min(area.left, x);
                area.top = std::min(area.top, y);
                area.right = std::max(area.right, x + 1);
                area.bottom = std::max(area.bottom, y + 1);
            }
        }
    }
    return area;
}

} // namespace

TEST(MemoryFont, MeasuresWidestLineAndNonEmptyLines)
{
    burnInFont();
    MemoryFontManager fonts(1920, 1080);
    ASSERT_EQ(fonts.init(), 0);
    TessarayFont* font = fonts.getFont("Inconsolata", 20);
    EXPECT_EQ(font, fonts.getFont("Inconsolata", 20));
    const struct {
        const char* text;
        TextRect rect;
    } cases[] = {
        {"AB\nC", {0, 0, 22, 40}},
        {"\n\nAB", {0, 0, 22, 20}},
        {"", {0, 0, 0, 0}},
        {"A\xC3\xA9" "B", {0, 0, 22, 20}}, // the bytes of a UTF-8 sequence have no glyph
        {"ABC\n\nD\n", {0, 0, 33, 40}},
    };
    for (const auto& c : cases) {
        TextRect rect{1, 2, 3, 4};
        font->measureText(c.text, rect, 0);
        EXPECT_EQ(rect, c.rect) << c.text;
    }
    // A size without a glyph set measures as empty and draws nothing.
    TextRect rect{1, 2, 3, 4};
    fonts.getFont("Inconsolata", 7)->measureText("AB", rect, 0);
    EXPECT_EQ(rect, TextRect{});
}

TEST(MemoryFont, DrawsTheTextCentredInItsRectangle)
{
    burnInFont();
    MemoryFontManager fonts(400, 200);
    fonts.init();
    fonts.getFont("Inconsolata", 10)->drawText("A", {100, 50, 130, 70}, 0xFFFFFFFF);
    // The 6 x 10 glyph's cell starts at (112, 55); the letter lies inside the cell.
    const uint8_t* canvas = fonts.getPixels({}, true);
    const TextRect drawn = drawnArea(canvas, 200, 100);
    EXPECT_GE(drawn.left, 112);
    EXPECT_GE(drawn.top, 55);
    EXPECT_LE(drawn.right, 118);
    EXPECT_LE(drawn.bottom, 65);
    EXPECT_GT(drawn.width(), 3);
}

TEST(MemoryFont, GlyphPixelsCombineWithTheTextColourAndTheCanvas)
{
    const struct {
        const char* what;
        uint32_t source, colour, destination, result;
    } cases[] = {
        {"no coverage", 0x00FFFFFF, 0xFFFFFFFF, 0x12345678, 0x12345678},
        {"full coverage", 0xFFFFFFFF, 0xFF20C040, 0x00000000, 0xFF20C040},
        {"half-transparent white text", 0xFFFFFFFF, 0x80FFFFFF, 0xFF000000, 0xFE808080},
        {"faint coverage over nothing", 0x01FFFFFF, 0xFFFFFFFF, 0x00000000, 0x00000000},
        // U = 0x80, X = 0: Z = 65025 - 255 x 127 = 32640; channel = s x 128 x 255 / Z = s.
        {"partial coverage over nothing", 0x80C0C0C0, 0xFFFFFFFF, 0x00000000, 0x7FC0C0C0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(blendGlyphPixel(c.source, c.colour, c.destination), c.result) << c.what;
}

TEST(MemoryFontManager, ConvertsListedRectanglesOnceForBlending)
{
    EXPECT_EQ(transparencyOf(0), 255);
    EXPECT_EQ(transparencyOf(255), 0);
    EXPECT_EQ(transparencyOf(1), 239);
    MemoryFontManager fonts(40, 20);
    fonts.init();
    fonts.beginDraw({{{0, 0, 4, 4}, 0x00000000}, {{4, 0, 8, 4}, 0xFF000000}, {{8, 0, 12, 4}, 0xFFFFFFFF}});
    // Overlapping rectangles convert their shared pixels once.
    const uint8_t* canvas = fonts.getPixels({{{0, 0, 12, 4}, 0}, {{2, 0, 10, 4}, 0}}, false);
    EXPECT_EQ(canvasPixel(canvas, 20, 1, 1), 0xFF000000u);       // nothing drawn: not converted
    EXPECT_EQ(canvasPixel(canvas, 20, 5, 1), 0x00108080u);       // opaque black: Y 16, Cb Cr 128
    EXPECT_EQ(canvasPixel(canvas, 20, 9, 1), 0x00EB8080u);       // opaque white: Y 235
    EXPECT_EQ(canvasPixel(canvas, 20, 15, 1), 0x00000000u);      // outside: untouched
    fonts.beginDraw({{{0, 0, 4, 4}, 0xFF102030}});
    EXPECT_EQ(canvasPixel(fonts.getPixels({{{0, 0, 4, 4}, 0}}, true), 20, 0, 0), 0x00102030u);
}

// Colours are coded with the matrix of the frame: decoded with it, each primary and secondary
// comes back within a code or two, and greys keep a neutral chroma.
TEST(MemoryFontManager, CodesColoursWithTheMatrixOfTheFrame)
{
    const struct {
        ColourMatrix matrix;
        double kr, kb;
    } matrices[] = {{ColourMatrix::Bt601, 0.299, 0.114}, {ColourMatrix::Bt709, 0.2126, 0.0722}};
    for (const auto& m : matrices) {
        for (uint32_t rgb : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFF00u, 0x00FFFFu, 0xFF00FFu, 0x808080u, 0xFFFFFFu}) {
            const uint32_t form = toYCbCrForm(0x7F000000u | rgb, m.matrix);
            EXPECT_EQ(form >> 24, 0x7Fu);
            const double y = (int((form >> 16) & 0xFF) - 16) / 219.0, cb = (int((form >> 8) & 0xFF) - 128) / 224.0,
                         cr = (int(form & 0xFF) - 128) / 224.0;
            const double r = y + 2 * (1 - m.kr) * cr, b = y + 2 * (1 - m.kb) * cb;
            const double g = (y - m.kr * r - m.kb * b) / (1 - m.kr - m.kb);
            const double want[3] = {(rgb >> 16) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
            const double got[3] = {r, g, b};
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], want[c], 0.02) << std::hex << rgb << " component " << c;
            if (rgb == 0x808080u || rgb == 0xFFFFFFu) {
                EXPECT_EQ(form & 0xFFFF, 0x8080u) << std::hex << rgb;
            }
        }
    }
    // A manager codes with the matrix of its frame height: 1080 lines are BT.709.
    MemoryFontManager hd(40, 1080);
    hd.init();
    hd.beginDraw({{{0, 0, 4, 4}, 0xFFFF0000}});
    EXPECT_EQ(canvasPixel(hd.getPixels({{{0, 0, 4, 4}, 0}}, false), 20, 0, 0),
              toYCbCrForm(0x00FF0000u, ColourMatrix::Bt709));
}

TEST(MemoryFontManager, BoxesAreClippedToTheCanvas)
{
    MemoryFontManager fonts(40, 20);
    fonts.init();
    fonts.beginDraw({{{-5, -5, 100, 100}, 0xFFFFFFFF}, {{30, 30, 40, 40}, 0xFF000000}});
    const uint8_t* canvas = fonts.getPixels({{{-5, -5, 100, 100}, 0}}, true);
    EXPECT_EQ(canvasPixel(canvas, 20, 19, 9), 0x00FFFFFFu);
}
