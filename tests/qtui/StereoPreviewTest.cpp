// The stereo preview drawn on the software renderer and read back: which stage each mode makes,
// what the combining programs show of two eyes of different colours, the line interlace, the
// convergence shift and the eyes in turn.

#include "../support/TempFolder.h"
#include "PreviewFrames.h"

#include "buffers/TessarayStereoVideoFrameBuffer.h"
#include "qtui/ui/preferences/preview/stereo/FlipFlopTexture.h"
#include "qtui/ui/preferences/preview/stereo/StereoPreviewManager.h"
#include "qtui/ui/preferences/preview/stereo/StereoSource.h"
#include "qtui/ui/preferences/preview/stereo/StereoVideoTexture.h"

#include <gmock/gmock.h>

#include <typeinfo>

namespace {

using Mode = StereoPreviewManager::StereoMode;

// Components run from 0 to 1; tenBit() needs them in that range.
struct Colour {
    float r, g, b;
};

// Two eyes of one colour each, over pixels of their own.
struct StereoFrame {
    // The pair's buffer is built on the pixel addresses of left and right, so the three frames are
    // kept together.
    PreviewFrame left;
    PreviewFrame right;
    PreviewFrame pair;
};

// The cast cuts the fraction off: 0.5 gives 511. The loss is below one step of 1/1023, well within
// the tolerance of shows().
Rgb10 tenBit(Colour c) { return {uint32_t(c.r * 1023), uint32_t(c.g * 1023), uint32_t(c.b * 1023)}; }

StereoFrame stereoFrame(Colour left, Colour right)
{
    auto flat = [](Colour c) { return rgb10Frame(kPreviewWidth, kPreviewLines, [c](uint32_t, uint32_t) { return tenBit(c); }); };
    StereoFrame frame{flat(left), flat(right), {}};
    frame.pair = frame.left;
    // The pair starts as a copy of the left frame to take over its other fields, and then just the
    // buffer is exchanged for one that knows both eyes. A line is kPreviewWidth * 4 bytes long,
    // four bytes a pixel.
    frame.pair.buffer = std::make_shared<TessarayStereoVideoFrameBuffer>(
        frame.left.pixels->data(), frame.right.pixels->data(), kPreviewLines, kPreviewWidth * 4, nullptr, nullptr,
        false, nullptr);
    return frame;
}

// Multiples of 1/1023, which the 10-bit upload keeps.
const Colour kLeft{800 / 1023.f, 300 / 1023.f, 100 / 1023.f};
const Colour kRight{200 / 1023.f, 500 / 1023.f, 900 / 1023.f};
const Colour kBlack{0, 0, 0};

// The weights add up to 1, so a grey keeps its value. The left colour gives about 426.7 / 1023 =
// 0.417, the right one 455.9 / 1023 = 0.446.
float luma(Colour c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Each eye passes an 8-bit framebuffer on its way.
::testing::Matcher<GlPixel> shows(Colour c)
{
    using ::testing::FloatNear;
    // One 8-bit step, about four of the 10-bit ones.
    constexpr float within = 1.f / 255;
    return ::testing::ElementsAre(FloatNear(c.r, within), FloatNear(c.g, within), FloatNear(c.b, within),
                                  FloatNear(1, within));
}

// Draws stages made for a manager of the fixture's own. The manager is declared after the working
// folder scope, so it is made, and later destroyed, while the temporary folder is in place.
class StereoPreviewTest : public PreviewDrawingTest {
protected:
    TempFolder folder; // the manager keeps its mode in prefs.ini
    WorkingFolderScope scope{folder.path()};
    StereoPreviewManager manager;

    // Sets mode and convergence before the stage is made, because the mode decides its type. The
    // caller owns the stage, while the manager belongs to the fixture and outlives it.
    std::unique_ptr<AbstractVideoTexture> source(Mode mode, int convergence = 0)
    {
        manager.setMode(mode);
        manager.setConvergence(convergence);
        return stereoSource(&manager, nullptr, gl().size(), gl().size(), gl().size());
    }
};

TEST_F(StereoPreviewTest, TheModeChoosesOneEyeTheEyesInTurnOrTheirCombination)
{
    struct Case {
        const char* name;
        // Null in the last case: the mode set there is LeftOnly, yet a flip-flop stage is
        // expected, so the mode of a manager that was not handed over has no say.
        const StereoPreviewManager* manager;
        Mode mode;
        const std::type_info& stage;
    };
    const Case cases[] = {
        {"left", &manager, Mode::LeftOnly, typeid(VideoTexture)},
        {"right", &manager, Mode::RightOnly, typeid(RightVideoTexture)},
        {"flip-flop", &manager, Mode::FlipFlop, typeid(FlipFlopTexture)},
        {"anaglyph", &manager, Mode::AnaglyphColor, typeid(StereoVideoTexture)},
        {"interlace", &manager, Mode::Interlace, typeid(StereoVideoTexture)},
        {"no manager", nullptr, Mode::LeftOnly, typeid(FlipFlopTexture)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager.setMode(c.mode);
        const auto stage = stereoSource(c.manager, nullptr, gl().size(), gl().size(), gl().size());
        // typeid gives the type of the object made only for a dereferenced one; applied to the
        // pointer it would name the declared base. The comparison is exact, so a derived stage
        // does not pass for its base.
        const AbstractVideoTexture& made = *stage;
        EXPECT_EQ(typeid(made), c.stage);
    }
}

TEST_F(StereoPreviewTest, EachModeShowsTheEyesAsItsFormulaCombinesThem)
{
    struct Case {
        const char* name;
        Mode mode;
        Colour left, right;
        Colour shown;
    };
    // Comes to (500, 400, 500) / 1023, about (0.489, 0.391, 0.489).
    const Colour mix{(kLeft.r + kRight.r) / 2, (kLeft.g + kRight.g) / 2, (kLeft.b + kRight.b) / 2};
    // Half is added so that equal eyes give mid-grey and a darker left eye stays above zero: 0.417
    // - 0.446 + 0.5 = 0.471 here.
    const float difference = luma(kLeft) - luma(kRight) + 0.5f;
    const Case cases[] = {
        {"left only", Mode::LeftOnly, kLeft, kRight, kLeft},
        {"right only", Mode::RightOnly, kLeft, kRight, kRight},
        {"anaglyph colour", Mode::AnaglyphColor, kLeft, kRight, {kLeft.r, kRight.g, kRight.b}},
        {"anaglyph grey", Mode::AnaglyphGray, kLeft, kRight, {luma(kLeft), luma(kRight), luma(kRight)}},
        {"anaglyph half colour", Mode::AnaglyphHcolor, kLeft, kRight, {luma(kLeft), kRight.g, kRight.b}},
        {"anaglyph optimised", Mode::AnaglyphOptimized, kLeft, kRight,
         {0.7f * kLeft.g + 0.3f * kLeft.b, kRight.g, kRight.b}},
        {"overlay", Mode::Overlay, kLeft, kRight, mix},
        {"side by side", Mode::SideBySide, kLeft, kRight, mix},
        {"top and bottom", Mode::TopBottom, kLeft, kRight, mix},
        {"luma difference", Mode::LumaDifference, kLeft, kRight, {difference, difference, difference}},
        {"luma difference of equal eyes", Mode::LumaDifference, kLeft, kLeft, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StereoFrame frame = stereoFrame(c.left, c.right);
        auto stage = source(c.mode);
        drawFrame(gl(), *stage, frame.pair);
        // Both eyes are flat, so the whole framebuffer has to show one colour, edges included.
        EXPECT_THAT(gl().readPixels(), ::testing::Each(shows(c.shown)));
    }
}

TEST_F(StereoPreviewTest, InterlaceShowsTheLeftEyeOnOddTextureRowsAndTheRightEyeOnEvenOnes)
{
    const StereoFrame frame = stereoFrame(kLeft, kRight);
    auto stage = source(Mode::Interlace);
    drawFrame(gl(), *stage, frame.pair);
    // Texture rows count from the bottom line up; the fixture reads from the top line down.
    for (int line = 0; line < int(kPreviewLines); ++line) {
        // The bottom line read is texture row 0, an even one, and so shows the right eye; the line
        // above it is row 1 and shows the left.
        const int textureRow = int(kPreviewLines) - 1 - line;
        EXPECT_THAT(gl().pixel(3, line), shows(textureRow % 2 == 1 ? kLeft : kRight)) << "line " << line;
    }
}

TEST_F(StereoPreviewTest, TheConvergenceShiftsTheEyesApartLeavingDarkBandsAtTheSides)
{
    // 4 of the frame's 16 pixels: the left eye moves 4 columns right, the right eye 4 left.
    const StereoFrame frame = stereoFrame(kLeft, kRight);
    auto stage = source(Mode::AnaglyphColor, 4);
    drawFrame(gl(), *stage, frame.pair);
    for (int x = 0; x < int(kPreviewWidth); ++x) {
        // In this mode red comes from the left eye, green and blue from the right, so each band
        // lacks just its own eye's channels. Column 2 has no red, column 13 has red alone, and
        // columns 4 to 11 have all three.
        const Colour shown{x >= 4 ? kLeft.r : 0, x < 12 ? kRight.g : 0, x < 12 ? kRight.b : 0};
        EXPECT_THAT(gl().pixel(x, 2), shows(shown)) << "column " << x;
    }
}

TEST_F(StereoPreviewTest, FlipFlopShowsEachEyeForTenPaintedFramesBeginningWithTheLeftOne)
{
    const StereoFrame frame = stereoFrame(kLeft, kRight);
    // One stage serves the whole loop, as the turn depends on how many frames it has painted. The
    // convergence of 4 makes the dark band tell which eye's shift was applied.
    auto stage = source(Mode::FlipFlop, 4);
    // 25 frames cover both changes: left for 0 to 9, right for 10 to 19, left again from 20.
    for (int painted = 0; painted < 25; ++painted) {
        SCOPED_TRACE(testing::Message() << "painted frame " << painted);
        drawFrame(gl(), *stage, frame.pair);
        const bool left = painted % 20 < 10;
        // Each eye shifted its own way: the left eye's band is at the left, the right eye's at
        // the right.
        EXPECT_THAT(gl().pixel(2, 4), shows(left ? kBlack : kRight));
        // Column 8 lies outside both bands (0 to 3 and 12 to 15), so it shows the eye in turn
        // whichever way that is shifted.
        EXPECT_THAT(gl().pixel(8, 4), shows(left ? kLeft : kRight));
        EXPECT_THAT(gl().pixel(13, 4), shows(left ? kLeft : kBlack));
    }
}

} // namespace
