// The four preview guide parts: their Qt face, the range each writable value keeps to, and
// the drawing colour that follows the opacity.

#include "QtFaceCheck.h"

#include "settings/OverlayData.h"

#include "../support/QtApplication.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <limits>
#include <memory>

namespace {

class OverlayDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureQtApplication(); }
};

// Any name other than the first three yields a grid, so the rows that mean a grid rely on this
// last line. The caller owns the part.
std::unique_ptr<QObject> makePart(const std::string& kind)
{
    if (kind == "aspect")
        return std::make_unique<AspectOverlayData>();
    if (kind == "letterbox")
        return std::make_unique<LetterboxOverlayData>();
    if (kind == "safe")
        return std::make_unique<SafeOverlayData>();
    return std::make_unique<GridOverlayData>();
}

} // namespace

// The parts share one signal, dataChanged, for all their properties. The color rows and the grid
// row carry no value to write, because those properties are computed from others.
TEST_F(OverlayDataTest, QtFaceStoresAndAnnouncesEachPropertyOnce)
{
    const QColor red(Qt::red);
    AspectOverlayData aspect;
    expectQtFace(aspect, {
                             {"enabled", "dataChanged", true},
                             {"value", "dataChanged", 2.39},
                             {"userValue", "dataChanged", 1.85},
                             {"color", "dataChanged", QVariant()},
                             {"basicColor", "dataChanged", red},
                             {"opacity", "dataChanged", 80},
                         });
    // There is no opacity row here: the letterbox's value takes that role, as the colour test
    // below shows.
    LetterboxOverlayData letterbox;
    expectQtFace(letterbox, {
                                {"enabled", "dataChanged", true},
                                {"value", "dataChanged", 80},
                                {"userValue", "dataChanged", 100},
                                {"color", "dataChanged", QVariant()},
                                {"basicColor", "dataChanged", red},
                            });
    SafeOverlayData safe;
    expectQtFace(safe, {
                           {"enabled", "dataChanged", true},
                           {"box", "dataChanged", false},
                           {"value", "dataChanged", QSize(95, 95)},
                           {"userValue", "dataChanged", QSize(75, 80)},
                           {"color", "dataChanged", QVariant()},
                           {"basicColor", "dataChanged", red},
                           {"opacity", "dataChanged", 100},
                       });
    GridOverlayData grid;
    expectQtFace(grid, {
                           {"enabled", "dataChanged", true},
                           {"grid", "dataChanged", QVariant()},
                           {"value", "dataChanged", QSize(3, 3)},
                           {"userValue", "dataChanged", QSize(16, 9)},
                           {"color", "dataChanged", QVariant()},
                           {"basicColor", "dataChanged", red},
                           {"opacity", "dataChanged", 0},
                       });
}

// The table pins the edges: ratios must be finite and above 0, percentages run from 0 to 100, and
// a grid from 2 by 2 to 16 by 10. The 1 by 1 crosshair is the exception, accepted as value but not
// as userValue.
TEST_F(OverlayDataTest, WritesOutsideAValuesRangeAreIgnoredWithoutASignal)
{
    // NaN compares false with everything, so a plain "value <= 0" test would let it through.
    // Infinity passes a test for being positive. Both need a check of their own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The field taken says whether the write is accepted. The accepted values differ from the
    // part's defaults, otherwise no signal would follow and the count below would be wrong.
    const struct {
        const char* part;
        const char* property;
        QVariant value;
        bool taken;
    } cases[] = {
        {"aspect", "value", 0.0, false},
        {"aspect", "value", -1.5, false},
        {"aspect", "value", nan, false},
        {"aspect", "value", infinity, false},
        {"aspect", "value", 2.39, true},
        {"aspect", "userValue", 0.0, false},
        {"aspect", "userValue", 2.35, true},
        {"aspect", "opacity", 101, false},
        {"aspect", "opacity", -1, false},
        {"aspect", "opacity", 0, true},
        {"aspect", "opacity", 100, true},
        {"letterbox", "value", 101, false},
        {"letterbox", "value", -1, false},
        {"letterbox", "value", 0, true},
        {"letterbox", "userValue", 100, true},
        {"letterbox", "userValue", -50, false},
        {"safe", "value", QSize(101, 50), false},
        {"safe", "value", QSize(50, -1), false},
        {"safe", "value", QSize(0, 0), true},
        {"safe", "value", QSize(90, 80), true},
        {"safe", "userValue", QSize(100, 101), false},
        {"safe", "userValue", QSize(100, 100), true},
        {"safe", "opacity", 101, false},
        {"grid", "value", QSize(1, 1), true},
        {"grid", "value", QSize(1, 2), false},
        {"grid", "value", QSize(17, 2), false},
        {"grid", "value", QSize(2, 11), false},
        {"grid", "value", QSize(0, 0), false},
        {"grid", "value", QSize(16, 10), true},
        {"grid", "userValue", QSize(1, 1), false},
        {"grid", "userValue", QSize(2, 2), true},
        {"grid", "opacity", -1, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.part) + "." + row.property + " = " + row.value.toString().toStdString());
        // A new part for each row, so that an accepted value from one row is not the starting
        // point of the next.
        std::unique_ptr<QObject> part = makePart(row.part);
        // The text form of the signal is needed here, because the part is known only as a QObject,
        // which has no dataChanged member to point to.
        QSignalSpy changes(part.get(), SIGNAL(dataChanged()));
        const QVariant before = part->property(row.property);
        // setProperty returns true once the property exists and the value has the right type, even
        // if the setter then ignores it. A refusal shows only in the value read back and in the
        // missing signal.
        EXPECT_TRUE(part->setProperty(row.property, row.value));
        EXPECT_EQ(part->property(row.property), row.taken ? row.value : before);
        EXPECT_EQ(changes.count(), row.taken ? 1 : 0);
    }
}

// grid() follows the value: the default 2 by 2 counts as a grid, the 1 by 1 crosshair does not,
// and a later real grid size turns it back on.
TEST_F(OverlayDataTest, TheCrosshairIsTheOneGridThatIsNoGrid)
{
    GridOverlayData grid;
    EXPECT_TRUE(grid.grid());
    grid.setValue(GridOverlayData::Crosshair);
    EXPECT_FALSE(grid.grid());
    grid.setValue({16, 9});
    EXPECT_TRUE(grid.grid());
}

TEST_F(OverlayDataTest, TheDrawingColourIsTheBasicColourAtThePartsOpacity)
{
    AspectOverlayData aspect;
    aspect.setBasicColor(QColor(10, 20, 30));
    // Opacity 100 gives alpha 255, so the drawing colour equals the opaque basic colour exactly.
    aspect.setOpacity(100);
    EXPECT_EQ(aspect.color(), QColor(10, 20, 30));
    aspect.setOpacity(0);
    EXPECT_EQ(aspect.color().alpha(), 0);
    // rgb() leaves the alpha out, so this shows that full transparency keeps red, green and blue
    // at 10, 20 and 30.
    EXPECT_EQ(aspect.color().rgb(), QColor(10, 20, 30).rgb());

    // The letterbox's value is its opacity.
    LetterboxOverlayData letterbox;
    letterbox.setValue(80);
    // 80 percent is an alpha of 0.8. QColor keeps its channels as 16-bit integers, so the value
    // read back is slightly rounded and needs a tolerance.
    EXPECT_NEAR(letterbox.color().alphaF(), 0.8, 1e-4);
    EXPECT_EQ(letterbox.color().rgb(), QColor(Qt::black).rgb());

    GridOverlayData grid;
    // The untouched parts give their default opacities: 30 percent for the grid and 50 percent for
    // the safe area below.
    EXPECT_NEAR(grid.color().alphaF(), 0.3, 1e-4);
    SafeOverlayData safe;
    EXPECT_NEAR(safe.color().alphaF(), 0.5, 1e-4);
    EXPECT_EQ(safe.basicColor(), QColor(Qt::white));
}
