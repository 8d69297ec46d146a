// The analysis displays of the preview, drawn over pictures of known colours and read back.

#include "GlContext.h"

#include "qtui/ui/preferences/preview/analysis/AnalysisStage.h"
#include "qtui/ui/preferences/preview/analysis/ClipTexture.h"
#include "qtui/ui/preferences/preview/analysis/EdgeTexture.h"
#include "qtui/ui/preferences/preview/analysis/HistogramTexture.h"
#include "qtui/ui/preferences/preview/analysis/LegendPainter.h"
#include "qtui/ui/preferences/preview/analysis/ScopeTexture.h"
#include "qtui/ui/preferences/preview/analysis/WaveformScale.h"
#include "qtui/ui/preferences/preview/analysis/WaveformTexture.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace {

// A picture of vertical stripes of equal width, left to right.
class StripesPicture final : public AbstractVideoTexture, protected QOpenGLFunctions {
public:
    // Needs a current OpenGL context, because the functions are resolved here; build it only
    // inside a running GlTest.
    explicit StripesPicture(std::vector<QColor> stripes) : m_stripes(std::move(stripes)) { initializeOpenGLFunctions(); }

    // Frames are ignored: the colours are fixed at construction, so load() and update() have
    // nothing to do.
    void load(const std::shared_ptr<TessarayVideoFrameBuffer>&, uint32_t, uint32_t, int32_t, uint32_t) override {}
    void update() override {}
    // Paints with scissored clears, so the source colours depend on no shader. It fills the
    // viewport in force at the call, whichever target a stage has bound.
    void draw() override
    {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        const int count = static_cast<int>(m_stripes.size());
        glEnable(GL_SCISSOR_TEST);
        for (int i = 0; i < count; ++i) {
            // Both edges come from the same formula, so a stripe ends where the next begins and
            // the last one reaches the viewport's right edge. Three stripes over 32 pixels have
            // their edges at 0, 10, 21 and 32.
            const int left = viewport[0] + viewport[2] * i / count;
            const int right = viewport[0] + viewport[2] * (i + 1) / count;
            // glClear does not respect the viewport; only the scissor box keeps a colour inside
            // its stripe.
            glScissor(left, viewport[1], right - left, viewport[3]);
            const QColor& c = m_stripes[static_cast<size_t>(i)];
            glClearColor(c.redF(), c.greenF(), c.blueF(), 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        // Left enabled, the test would cut later drawing down to the last stripe.
        glDisable(GL_SCISSOR_TEST);
    }

private:
    std::vector<QColor> m_stripes;
};

// The analysis stage for the tool over the picture, as the video item builds it.
std::unique_ptr<AbstractVideoTexture> analysisOver(std::vector<QColor> stripes, AnalysisChoice choice, QSize size)
{
    // The stage takes over the picture, so the caller has only the returned object to keep.
    return analysisStage(std::make_unique<StripesPicture>(std::move(stripes)), choice, size);
}

// One painted frame of the stage into the test's framebuffer, read back from the top line down.
std::vector<GlPixel> paint(GlContext& gl, AbstractVideoTexture& stage)
{
    // The target is bound again after update(), so that draw() lands in it even if update() has
    // bound a framebuffer of its own.
    gl.bindFramebuffer();
    stage.update();
    gl.bindFramebuffer();
    stage.draw();
    return gl.readPixels();
}

// Pixels lie row by row from the top: in a picture 8 wide, (4, 4) is element 36. Coordinates are
// not checked, so callers must stay inside the size.
GlPixel at(const std::vector<GlPixel>& pixels, QSize size, int x, int y)
{
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(size.width()) + static_cast<size_t>(x)];
}

// The default tolerance lets each channel be one 8-bit step off, but not two; 0.02, used by later
// tests, allows five. Alpha is not compared.
bool near(const GlPixel& pixel, const QColor& colour, float tolerance = 1.5f / 255)
{
    return std::abs(pixel[0] - static_cast<float>(colour.redF())) <= tolerance &&
           std::abs(pixel[1] - static_cast<float>(colour.greenF())) <= tolerance &&
           std::abs(pixel[2] - static_cast<float>(colour.blueF())) <= tolerance;
}

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

// --- The choice of stage --------------------------------------------------------------------

class AnalysisStageChoice : public GlTest {};

TEST_F(AnalysisStageChoice, EachToolWrapsThePictureInItsStage)
{
    // The expected class is held as std::type_index because a type_info object cannot be copied
    // into a table.
    struct Case {
        int tool;
        int component;
        std::type_index stage;
    };
    // The last rows cover values outside the known choices: component 9 gets the single waveform,
    // since only ComponentRgb selects the parade, and tools 6 and -1 get the bare picture.
    const Case cases[] = {
        {AnalysisNone, ComponentLuma, typeid(StripesPicture)},
        {AnalysisEdge, ComponentLuma, typeid(EdgeTexture)},
        {AnalysisClipping, ComponentLuma, typeid(ClipTexture)},
        {AnalysisHistogram, ComponentRgb, typeid(HistogramTexture)},
        {AnalysisScope, ComponentLuma, typeid(ScopeTexture)},
        {AnalysisWaveform, ComponentLuma, typeid(WaveformTexture)},
        {AnalysisWaveform, ComponentBlue, typeid(WaveformTexture)},
        {AnalysisWaveform, ComponentRgb, typeid(WaveformRGBTexture)},
        {AnalysisWaveform, 9, typeid(WaveformTexture)},
        {6, ComponentLuma, typeid(StripesPicture)},
        {-1, ComponentLuma, typeid(StripesPicture)},
    };
    for (const Case& c : cases) {
        auto source = std::make_unique<StripesPicture>(std::vector<QColor>{kBlack});
        // Taken before the pointer is moved away, so that the returned stage can be compared with
        // the very object passed in.
        const AbstractVideoTexture* picture = source.get();
        AnalysisChoice choice;
        choice.tool = c.tool;
        choice.component = c.component;
        const auto stage = analysisStage(std::move(source), choice, QSize(32, 18));
        ASSERT_TRUE(stage);
        // typeid applied to a reference to a polymorphic class gives the class of the object
        // itself, not AbstractVideoTexture.
        const AbstractVideoTexture& outer = *stage;
        EXPECT_EQ(std::type_index(typeid(outer)), c.stage) << "tool " << c.tool << ", component " << c.component;
        if (c.stage == typeid(StripesPicture)) {
            EXPECT_EQ(stage.get(), picture) << "tool " << c.tool << " shows the picture as it is";
        }
    }
}

// --- Edge highlight -------------------------------------------------------------------------

// The edge filter looks 1/1024 of the picture to each side, so the picture is that wide.
class EdgeHighlight : public GlTest {
protected:
    QSize framebufferSize() const override { return {1024, 4}; }
};

TEST_F(EdgeHighlight, MarksTheEdgeRedAndLeavesFlatAreas)
{
    const QSize size = framebufferSize();
    AnalysisChoice choice;
    choice.tool = AnalysisEdge;
    const auto stage = analysisOver({kBlack, kWhite}, choice, size);
    const auto pixels = paint(gl(), *stage);

    const int row = size.height() / 2;
    int redAtEdge = 0;
    // The stripes meet at column 512. Where exactly the line falls and how wide it is are left
    // open: one red pixel in columns 508 to 515 is enough.
    for (int x = 508; x < 516; ++x)
        redAtEdge += near(at(pixels, size, x, row), kRed) ? 1 : 0;
    EXPECT_GE(redAtEdge, 1);
    // The flat parts are checked up to column 499 and from column 524, which leaves twelve columns
    // on each side of the edge for the highlight.
    for (int x = 0; x < 500; ++x)
        ASSERT_TRUE(near(at(pixels, size, x, row), kBlack)) << "column " << x;
    for (int x = 524; x < size.width(); ++x)
        ASSERT_TRUE(near(at(pixels, size, x, row), kWhite)) << "column " << x;
}

// --- Clipping highlight ---------------------------------------------------------------------

class ClippingHighlight : public GlTest {
protected:
    QSize framebufferSize() const override { return {8, 8}; }
};

TEST_F(ClippingHighlight, TintsLumaBeyondTheCutoffs)
{
    struct Case {
        int cutoff;
        QColor picture;
        QColor shown;
    };
    // The cutoff is a percentage of full luma, so 242 / 255 = 0.95 is beyond 90 and 227 / 255 =
    // 0.89 is not. Yellow tells the luma weights apart: 0.299 + 0.587 = 0.886 stays below the
    // cutoff, whereas the Rec. 709 weights would give 0.928 and a red tint.
    const Case cases[] = {
        {90, QColor(242, 242, 242), kRed},                       // luma 0.95
        {90, kWhite, kRed},                                      //
        {90, QColor(227, 227, 227), QColor(227, 227, 227)},      // 0.89: below the cutoff
        {90, QColor(255, 255, 0), QColor(255, 255, 0)},          // yellow's luma is 0.886
        {90, QColor(128, 128, 128), QColor(128, 128, 128)},      //
        {90, QColor(8, 8, 8), QColor(8, 8, 8)},                  // 0.031: above the shadows' 2%
        {90, QColor(3, 3, 3), kBlue},                            // 0.012
        {90, kBlack, kBlue},                                     //
        {50, QColor(153, 153, 153), kRed},                       // 0.6
        {50, QColor(115, 115, 115), QColor(115, 115, 115)},      // 0.45
    };
    const QSize size = framebufferSize();
    for (const Case& c : cases) {
        AnalysisChoice choice;
        choice.tool = AnalysisClipping;
        choice.clippingCutoff = c.cutoff;
        const auto stage = analysisOver({c.picture}, choice, size);
        // The picture has a single colour, so one pixel in the middle stands for the whole
        // display.
        const GlPixel shown = at(paint(gl(), *stage), size, 4, 4);
        EXPECT_TRUE(near(shown, c.shown)) << "cutoff " << c.cutoff << ", picture " << c.picture.name().toStdString()
                                          << " shows (" << shown[0] << ", " << shown[1] << ", " << shown[2] << ")";
    }
}

// --- Histogram ------------------------------------------------------------------------------

// One display pixel per level; the label band is the bottom 20 rows.
class HistogramDisplay : public GlTest {
protected:
    QSize framebufferSize() const override { return {256, 192}; }

    // Paints the histogram of a picture of one colour, in which each component has a single level
    // and so a single bar.
    std::vector<GlPixel> histogramOf(const QColor& picture, int component)
    {
        AnalysisChoice choice;
        choice.tool = AnalysisHistogram;
        choice.component = component;
        const auto stage = analysisOver({picture}, choice, framebufferSize());
        return paint(gl(), *stage);
    }
};

// The legend is red on black, so green and blue come only from the bars.
bool barColoured(const GlPixel& pixel) { return pixel[1] > 0.5f || pixel[2] > 0.5f; }

TEST_F(HistogramDisplay, BlackIsOneFullHeightBarAtTheFirstLevel)
{
    const QSize size = framebufferSize();
    const auto pixels = histogramOf(kBlack, ComponentLuma);
    // All pixels share level 0, so its bar must fill the 172 rows above the label band.
    for (int y = 0; y < size.height() - 20; ++y)
        ASSERT_TRUE(near(at(pixels, size, 0, y), kWhite, 0.02f)) << "row " << y;
    // Column 1 is left out, as the bar may touch it. The label band is included, because
    // barColoured does not count the red legend.
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 2; x < size.width(); ++x)
            ASSERT_FALSE(barColoured(at(pixels, size, x, y))) << "column " << x << ", row " << y;
    }
}

TEST_F(HistogramDisplay, AllThreeComponentsStackRedOverGreenOverBlue)
{
    // Red at level 255, green at 128 and blue at 0, each graph a third of the height.
    const QSize size = framebufferSize();
    // Each component has a different level, so a bar found in the wrong graph shows that channels
    // or graphs are swapped.
    const auto pixels = histogramOf(QColor(255, 128, 0), ComponentRgb);
    struct Graph {
        int row;
        int level;
        QColor colour;
    };
    const int third = size.height() / 3;
    // With a height of 192 each graph has 64 rows, and the rows looked at are 32, 96 and 132. The
    // last is four rows into the blue graph and well above the label band, which starts at row
    // 172.
    const Graph graphs[] = {{third / 2, 255, kRed}, {third + third / 2, 128, QColor(0, 255, 0)}, {2 * third + 4, 0, kBlue}};
    for (const Graph& graph : graphs) {
        bool found = false;
        // Accepts the bar one column to either side of its level, cut off at the display's
        // borders: level 0 looks at columns 0 and 1, level 255 at 254 and 255.
        for (int x = std::max(0, graph.level - 1); x <= std::min(size.width() - 1, graph.level + 1); ++x)
            found = found || near(at(pixels, size, x, graph.row), graph.colour, 0.02f);
        EXPECT_TRUE(found) << "level " << graph.level << " at row " << graph.row;
        // The columns of the other two levels must be black here: in the red graph these are 128
        // and 0.
        for (const Graph& other : graphs) {
            if (other.level != graph.level) {
                EXPECT_TRUE(near(at(pixels, size, other.level, graph.row), kBlack, 0.02f))
                    << "level " << other.level << " has a bar in the graph of level " << graph.level;
            }
        }
    }
}

// --- Waveform monitor -----------------------------------------------------------------------

// A black picture: every point of the plot lies on the bottom line.
class WaveformDisplay : public GlTest {
protected:
    // The width divides by three without a remainder, which gives the parade parts of 32 columns
    // each.
    QSize framebufferSize() const override { return {96, 36}; }

    // Paints the waveform of a black picture, with the component choosing the single plot or the
    // parade and the wavescale choosing the scale drawn with it.
    std::vector<GlPixel> waveformOfBlack(int component, int wavescale)
    {
        AnalysisChoice choice;
        choice.tool = AnalysisWaveform;
        choice.component = component;
        choice.wavescale = wavescale;
        const auto stage = analysisOver({kBlack}, choice, framebufferSize());
        return paint(gl(), *stage);
    }
};

TEST_F(WaveformDisplay, BlackLiesOnTheBottomLineOnEveryScale)
{
    const QSize size = framebufferSize();
    // The scale must not move the plot: black has to stay in row 35 under each of the three.
    for (int wavescale : {WavescalePercent, WavescaleCodes, WavescaleIre}) {
        const auto pixels = waveformOfBlack(ComponentLuma, wavescale);
        const int bottom = size.height() - 1;
        // The label of a line at the bottom covers the points under its box on its black ground.
        for (int x = LegendPainter::kLabelWidth + 1; x < size.width(); ++x) {
            const GlPixel p = at(pixels, size, x, bottom);
            // Dozens of faint white points on one spot add up to a light grey.
            EXPECT_GT(p[1], 0.5f) << "scale " << wavescale << ", column " << x;
            // Equal channels show that the light comes from the white points, not from the red
            // scale.
            EXPECT_NEAR(p[0], p[1], 0.02f);
            EXPECT_NEAR(p[2], p[1], 0.02f);
        }
        // The scale is red: green shows a point.
        for (int y = 0; y < bottom - 1; ++y) {
            for (int x = 0; x < size.width(); ++x)
                ASSERT_LT(at(pixels, size, x, y)[1], 0.05f) << "scale " << wavescale << ", column " << x << ", row " << y;
        }
    }
}

TEST_F(WaveformDisplay, ParadeShowsRedGreenAndBlueSideBySide)
{
    const QSize size = framebufferSize();
    const auto pixels = waveformOfBlack(ComponentRgb, WavescalePercent);
    const int bottom = size.height() - 1;
    const int third = size.width() / 3;
    for (int x = 0; x < size.width(); ++x) {
        // Leaves out columns 31, 63 and 95, the last one of each part.
        if (x % third == third - 1)
            continue; // a point two pixels wide at the next part's first place reaches back into it
        const GlPixel p = at(pixels, size, x, bottom);
        // Parts and channels share the order red, green, blue: column 40 lies in part 1, so only
        // green may be lit there.
        const int part = x / third;
        for (int channel = 0; channel < 3; ++channel) {
            if (channel == part) {
                EXPECT_GT(p[static_cast<size_t>(channel)], 0.5f) << "column " << x << ", channel " << channel;
            } else {
                EXPECT_LT(p[static_cast<size_t>(channel)], 0.05f) << "column " << x << ", channel " << channel;
            }
        }
    }
}

TEST(WaveformScaleLines, OnlyTheTopIreLabelSitsBelowItsLine)
{
    struct Case {
        int wavescale;
        size_t lines;
        const char* bottomLabel;
        const char* topLabel;
        bool topBelow;
    };
    // The last row is a scale that does not exist, which must fall back to the percent lines.
    const Case cases[] = {
        {WavescalePercent, 11, "0%", "100%", false},
        {WavescaleCodes, 12, "0", "235", false},
        {WavescaleIre, 15, "-20", "120", true},
        {7, 11, "0%", "100%", false},
    };
    const QSize size(960, 540);
    for (const Case& c : cases) {
        const auto lines = waveformScaleLines(c.wavescale, size);
        // Stops the test on a wrong count, so that front() and back() are not called on an empty
        // list.
        ASSERT_EQ(lines.size(), c.lines) << "scale " << c.wavescale;
        EXPECT_EQ(lines.front().label.toStdString(), c.bottomLabel);
        EXPECT_EQ(lines.back().label.toStdString(), c.topLabel);
        EXPECT_EQ(lines.back().labelBelow, c.topBelow);
        // Covers each line but the last, whose label was checked above. Writing i + 1 on the left
        // avoids subtracting from an unsigned size.
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            EXPECT_FALSE(lines[i].labelBelow) << "scale " << c.wavescale << ", line " << i;
            // The list starts with the bottom line and y counts downwards, so y must shrink from
            // one line to the next.
            EXPECT_GT(lines[i].y, lines[i + 1].y) << "lines run upwards";
        }
    }
}

// --- Vectorscope ----------------------------------------------------------------------------

// A uniform picture of one bar and the target box its dot must fall in: the sector between the
// angles t ± w and the radii r ± d of the scope's round frame, whose horizontal axis is scaled by
// the display's height / width.
struct BarTarget {
    QSize display;
    QColor bar;
    // In radians, anticlockwise from the right-hand axis, between 0 and 2 pi. Red's 1.795 points
    // just left of straight up.
    double t;
    double w;
    // Measured in half display heights, so 1 is the top or bottom border. Red on the wide display
    // has 0.735 ± 0.15, a box from 0.585 to 0.885.
    double r;
    double d;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BarTarget. A failing case is then named like "320x180 #bf0000" and not by its raw bytes.
void PrintTo(const BarTarget& c, std::ostream* os)
{
    *os << c.display.width() << "x" << c.display.height() << " " << c.bar.name().toStdString();
}

class VectorscopeTargets : public GlTest, public ::testing::WithParamInterface<BarTarget> {
protected:
    // Each case brings its own display size, since the targets depend on the display's shape.
    QSize framebufferSize() const override { return GetParam().display; }

    // Called twice in a test, for black and for the bar, with the same settings so that the two
    // pictures differ only by their dots.
    std::vector<GlPixel> scopeOf(const QColor& picture)
    {
        AnalysisChoice choice;
        choice.tool = AnalysisScope;
        const auto stage = analysisOver({picture}, choice, framebufferSize());
        return paint(gl(), *stage);
    }
};

// Gives the shortest way round, between -pi and pi. The targets run from 0 to 2 pi but atan2
// returns -pi to pi: blue's 6.191 comes back as about -0.092, and a plain difference would be a
// full turn.
double angleBetween(double a, double b)
{
    return std::remainder(a - b, 2 * std::numbers::pi);
}

// Finds the dot as the difference between the bar's scope and black's, takes the centre of the
// changed pixels, and checks it against the target. The corners of the drawn box are checked too,
// so that the numbers in the table and the graticule on the display cannot drift apart unnoticed.
TEST_P(VectorscopeTargets, EachBarsDotFallsInItsTarget)
{
    const BarTarget& c = GetParam();
    const QSize size = c.display;
    // The horizontal scale of the round frame: 0.5625 on 320x180 and 0.75 on 240x180.
    const double k = static_cast<double>(size.height()) / size.width();
    // Black's dot sits in the centre; the graticule is the same in both.
    const auto graticule = scopeOf(kBlack);
    const auto pixels = scopeOf(c.bar);

    double sumU = 0;
    double sumV = 0;
    int dotPixels = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const GlPixel p = at(pixels, size, x, y);
            const GlPixel g = at(graticule, size, x, y);
            float change = 0;
            for (size_t i = 0; i < 3; ++i)
                change = std::max(change, std::abs(p[i] - g[i]));
            // Takes the pixel's centre to -1..1 and divides by k, so that a unit is as long across
            // as it is up. On 320x180 column 319 gives 1.77. The next line turns the rows over,
            // because they count from the top and v points up.
            const double u = ((x + 0.5) / size.width() * 2 - 1) / k;
            const double v = 1 - (y + 0.5) / size.height() * 2;
            // The excluded centre cannot swallow a dot that is on target: the innermost box, blue
            // on the narrow display, starts at radius 0.6 - 0.13 = 0.47.
            if (change < 0.25f || std::hypot(u, v) < 0.2)
                continue; // unchanged, or where black's dot was
            sumU += u;
            sumV += v;
            ++dotPixels;
        }
    }
    // Also keeps the mean below from dividing by zero.
    ASSERT_GT(dotPixels, 0);
    // The graticule draws the box's corners in the bar's colour at full strength.
    const QColor boxColour(c.bar.red() ? 255 : 0, c.bar.green() ? 255 : 0, c.bar.blue() ? 255 : 0);
    for (double angle : {c.t - c.w, c.t + c.w}) {
        for (double radius : {c.r - c.d, c.r + c.d}) {
            // The reverse of the mapping from pixels to u and v above, so the horizontal part is
            // multiplied by k. A change to one must be made to the other.
            const int cx = static_cast<int>((std::cos(angle) * radius * k + 1) / 2 * size.width());
            const int cy = static_cast<int>((1 - std::sin(angle) * radius) / 2 * size.height());
            // Red on 240x180 reaches radius 0.875 + 0.15 = 1.025 almost straight up, which gives
            // row -2. The column needs no such check: k times the largest radius in the table
            // stays below 1.
            if (cy < 0 || cy >= size.height())
                continue; // a full bar's box reaches past the display's top or bottom
            bool drawn = false;
            // Looks at the pixel and its neighbours, kept inside the display, because rounding may
            // put the corner one pixel away.
            for (int y = std::max(0, cy - 1); y <= std::min(size.height() - 1, cy + 1); ++y) {
                for (int x = std::max(0, cx - 1); x <= std::min(size.width() - 1, cx + 1); ++x)
                    drawn = drawn || near(at(graticule, size, x, y), boxColour, 0.02f);
            }
            EXPECT_TRUE(drawn) << "corner at angle " << angle << ", radius " << radius;
        }
    }
    // The mean over the changed pixels is the centre of the dot, whatever its size in pixels.
    const double u = sumU / dotPixels;
    const double v = sumV / dotPixels;
    // The read-back places the dot to within half a pixel each way.
    const double radius = std::hypot(u, v);
    // Half a pixel is 1 / width / k across and 1 / height up. On 320x180 both are 0.0056, which
    // makes a slack of 0.0079.
    const double slack = std::hypot(1.0 / size.width() / k, 1.0 / size.height());
    // Divided by the radius, the slack becomes an angle: 0.0079 at radius 0.735 is about 0.011
    // radians.
    EXPECT_LE(std::abs(angleBetween(std::atan2(v, u), c.t)), c.w + slack / radius) << "dot at (" << u << ", " << v << ")";
    EXPECT_LE(std::abs(radius - c.r), c.d + slack) << "dot at (" << u << ", " << v << ")";
}

// 75% bars on a display at least 3:2 wide, full bars on a narrower one.
INSTANTIATE_TEST_SUITE_P(
    Bars, VectorscopeTargets,
    ::testing::Values(BarTarget{{320, 180}, QColor(191, 0, 0), 1.7950182, 0.15, 0.735, 0.15},
                      BarTarget{{320, 180}, QColor(191, 0, 191), 0.86845016, 0.16, 0.85258573, 0.15},
                      BarTarget{{320, 180}, QColor(0, 0, 191), 6.191373, 0.18, 0.71728575, 0.13},
                      BarTarget{{320, 180}, QColor(0, 191, 191), 4.936518, 0.15, 0.735, 0.15},
                      BarTarget{{320, 180}, QColor(0, 191, 0), 4.00995, 0.16, 0.85258573, 0.15},
                      BarTarget{{320, 180}, QColor(191, 191, 0), 3.0498729, 0.18, 0.71728575, 0.13},
                      BarTarget{{240, 180}, QColor(255, 0, 0), 1.75924, 0.15, 0.875, 0.15},
                      BarTarget{{240, 180}, QColor(255, 0, 255), 1.06811, 0.15, 0.845, 0.15},
                      BarTarget{{240, 180}, QColor(0, 0, 255), 6.0316796, 0.18, 0.6, 0.13},
                      BarTarget{{240, 180}, QColor(0, 255, 255), 4.9007397, 0.15, 0.895, 0.15},
                      BarTarget{{240, 180}, QColor(0, 255, 0), 4.20961, 0.16, 0.845, 0.15},
                      BarTarget{{240, 180}, QColor(255, 255, 0), 2.89018, 0.18, 0.645, 0.13}));

} // namespace
