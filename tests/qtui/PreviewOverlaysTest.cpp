// The framing aids over the preview: where the aspect frame and its bars, the safe area, the
// grid and the crosshair fall on the display, checked on painted images, and which aids the
// overlay settings ask for.

#include "qtui/ui/preferences/preview/overlays/AspectOverlay.h"
#include "qtui/ui/preferences/preview/overlays/BuildOverlays.h"
#include "qtui/ui/preferences/preview/overlays/GridOverlay.h"
#include "qtui/ui/preferences/preview/overlays/SafeOverlay.h"
#include "settings/OverlaySettings.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// 640 x 360 is exactly 16:9, the same ratio as kWide, so the expected rows and columns follow from
// plain division with no correction for pixel shape.
constexpr QSize kDisplay{640, 360};
constexpr double kWide = 16.0 / 9.0;
const QColor kPen{Qt::white};

using Coordinates = std::vector<int>;

QImage painted(const PainterOverlay& overlay, QSize size = kDisplay)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory. The fill gives untouched pixels alpha 0, which
    // isPainted() relies on.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    overlay.paint(painter);
    return image;
}

// Alpha decides, not colour, so black bars count like white lines. A bar and a frame line look the
// same here, so expected lists name both.
bool isPainted(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) != 0; }

// The painted columns of row y, and the painted rows of column x.
Coordinates paintedAlong(const QImage& image, int length, const std::function<bool(const QImage&, int)>& painted)
{
    // The indices come out ascending, so an expected list has to be written in ascending order to
    // compare equal.
    Coordinates found;
    for (int i = 0; i < length; ++i)
        if (painted(image, i))
            found.push_back(i);
    return found;
}

Coordinates paintedColumns(const QImage& image, int y)
{
    return paintedAlong(image, image.width(), [y](const QImage& i, int x) { return isPainted(i, x, y); });
}

Coordinates paintedRows(const QImage& image, int x)
{
    return paintedAlong(image, image.height(), [x](const QImage& i, int y) { return isPainted(i, x, y); });
}

// Both ends are included: span(0, 80) holds 81 values. A last below first gives an empty list.
Coordinates span(int first, int last)
{
    Coordinates all;
    for (int i = first; i <= last; ++i)
        all.push_back(i);
    return all;
}

// Appends without sorting or removing duplicates, so callers pass the lower run first and keep the
// two runs apart.
Coordinates joined(Coordinates a, const Coordinates& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(PreviewOverlaysTest, TheAspectFrameOutlinesTheActivePictureOfAWiderANarrowerOrAnEqualAspect)
{
    struct Case {
        const char* name;
        double target;
        Coordinates rowsOfMiddleColumn;
        Coordinates columnsOfMiddleRow;
    };
    const Case cases[] = {
        // Wider: (360 - 640 / 2) / 2 = 20 rows above and below.
        {"letterbox 2:1", 2.0, {20, 339}, {0, 639}},
        // (360 - 640 / 2.35) / 2 = 43.8: a line falls on the row its position lies in.
        {"letterbox 2.35", 2.35, {43, 315}, {0, 639}},
        // Narrower: (640 - 360 x 4 / 3) / 2 = 80 columns on each side.
        {"pillarbox 4:3", 4.0 / 3.0, {0, 359}, {80, 559}},
        {"equal", kWide, {0, 359}, {0, 639}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bars are off here, so only the outline is painted. Column 320 and row 180 pass between
        // the frame's corners and cross each side once, giving two coordinates per probe.
        const QImage image = painted(AspectOverlay(c.target, overlayPen(kPen), false, QBrush(), kDisplay, kWide));
        EXPECT_EQ(paintedRows(image, 320), c.rowsOfMiddleColumn);
        EXPECT_EQ(paintedColumns(image, 180), c.columnsOfMiddleRow);
    }
}

TEST(PreviewOverlaysTest, BarsCoverTheDisplayOutsideTheFrameFilledOnlyWhenOpaque)
{
    struct Case {
        const char* name;
        double target;
        QColor bar;
        Coordinates columnsOfRow;
        // The row to read across, or -1 for a letterbox, whose bars are read down column 320
        // instead.
        int row;
    };
    const QColor opaque(Qt::black);
    // At alpha 128 the bar stays hollow: row 180 shows its own edges at 0 and 79 and then the
    // frame line at 80. The opaque bar fills 0 to 79 and merges with that line into the run 0 to
    // 80.
    const QColor translucent(0, 0, 0, 128);
    const Case cases[] = {
        // Pillarbox bars (0, 0, 79, 359) and (560, 0, 79, 359) beside the frame at 80 and 559.
        {"opaque pillarbox", 4.0 / 3.0, opaque, joined(span(0, 80), span(559, 639)), 180},
        {"translucent pillarbox", 4.0 / 3.0, translucent, {0, 79, 80, 559, 560, 639}, 180},
        // Letterbox bars (0, 0, 639, 19) and (0, 340, 639, 19), seen down the middle column.
        {"opaque letterbox", 2.0, opaque, joined(span(0, 20), span(339, 359)), -1},
        {"translucent letterbox", 2.0, translucent, {0, 19, 20, 339, 340, 359}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AspectOverlay overlay(c.target, overlayPen(kPen), true, QBrush(c.bar), kDisplay, kWide);
        EXPECT_EQ(overlay.bars().size(), 2);
        const QImage image = painted(overlay);
        EXPECT_EQ(c.row < 0 ? paintedRows(image, 320) : paintedColumns(image, c.row), c.columnsOfRow);
    }
    // With the target equal to the display's aspect nothing lies outside the frame, so there are
    // no bars even though they are switched on with an opaque brush.
    EXPECT_TRUE(AspectOverlay(kWide, overlayPen(kPen), true, QBrush(opaque), kDisplay, kWide).bars().isEmpty());
}

TEST(PreviewOverlaysTest, TheSafeAreaIsCentredInsideTheActivePictureAsABoxOrAsCornerMarks)
{
    // 90% of the 4:3 picture (80 to 559 by 0 to 359): 24 columns in from its sides, 18 rows in
    // from the display's top and bottom.
    const QImage box = painted(SafeOverlay(90, 90, overlayPen(kPen), 4.0 / 3.0, kDisplay, kWide, false));
    // Across, 80 + 24 = 104 and 559 - 24 = 535; down, 0 + 18 = 18 and 359 - 18 = 341.
    EXPECT_EQ(paintedColumns(box, 180), (Coordinates{104, 535}));
    EXPECT_EQ(paintedRows(box, 320), (Coordinates{18, 341}));

    // Marks a sixteenth of the shorter side (323 / 16 = 20.2) long, from each corner inwards; the
    // marks that end at 535 - 20.2 = 514.8 and 341 - 20.2 = 320.8 reach into pixels 514 and 320.
    const QImage marks = painted(SafeOverlay(90, 90, overlayPen(kPen), 4.0 / 3.0, kDisplay, kWide, true));
    // The marks cover only rows 18 to 38 and 320 to 341 of the sides, so row 180 meets none of
    // them; column 320 likewise passes between the marks of the top and bottom.
    EXPECT_EQ(paintedColumns(marks, 180), Coordinates{});
    EXPECT_EQ(paintedRows(marks, 320), Coordinates{});
    // These probes run along the top and right sides themselves, so they return whole runs: 104 +
    // 20.2 = 124.2 ends in pixel 124, and 18 + 20.2 = 38.2 in pixel 38.
    EXPECT_EQ(paintedColumns(marks, 18), joined(span(104, 124), span(514, 535)));
    EXPECT_EQ(paintedRows(marks, 535), joined(span(18, 38), span(320, 341)));
}

TEST(PreviewOverlaysTest, TheGridsOuterLinesLieOnTheDisplaysEdgesAndTheCrosshairLeavesAGapAtTheCentre)
{
    // (641 - 1) / 4 = 160 between columns, (361 - 1) / 3 = 120 between rows.
    const QSize odd(641, 361);
    const QImage grid = painted(GridOverlay(4, overlayPen(kPen), 3, overlayPen(kPen), odd), odd);
    // Row 60 and column 80 lie between grid lines. A probe on a line, such as row 120, would
    // return the entire row instead of the crossings.
    EXPECT_EQ(paintedColumns(grid, 60), (Coordinates{0, 160, 320, 480, 640}));
    EXPECT_EQ(paintedRows(grid, 80), (Coordinates{0, 120, 240, 360}));

    // Arms from 8 to 40 pixels away from (320, 180).
    const QImage crosshair = painted(CrosshairsOverlay(32, 8, overlayPen(kPen), kDisplay));
    // The probes follow the arms: 320 - 40 = 280 to 320 - 8 = 312 on the left, mirrored as 328 to
    // 360 on the right. The pixels between 312 and 328 are the gap.
    EXPECT_EQ(paintedColumns(crosshair, 180), joined(span(280, 312), span(328, 360)));
    EXPECT_EQ(paintedRows(crosshair, 320), joined(span(140, 172), span(188, 220)));
}

// Names the held overlays in the order the composite lists them. A null composite gives an empty
// list, so the case without aids compares like the others.
std::vector<std::string> kinds(const CompositeOverlay* composite)
{
    std::vector<std::string> names;
    if (!composite)
        return names;
    for (const auto& overlay : composite->overlays()) {
        const Overlay& held = *overlay;
        // typeid on a reference to a polymorphic object compares its exact dynamic type. An
        // overlay of another type, even one derived from these, adds no name and shows up as a
        // shorter list.
        if (typeid(held) == typeid(AspectOverlay))
            names.push_back("aspect");
        else if (typeid(held) == typeid(SafeOverlay))
            names.push_back("safe");
        else if (typeid(held) == typeid(GridOverlay))
            names.push_back("grid");
        else if (typeid(held) == typeid(CrosshairsOverlay))
            names.push_back("crosshair");
    }
    return names;
}

TEST(PreviewOverlaysTest, TheSettingsSwitchOnTheAidsInDrawingOrderAndNoneGivesNoOverlay)
{
    struct Case {
        const char* name;
        bool aspect;
        bool safe;
        bool grid;
        // The grid setting carries both forms: a size gives columns and rows, while the value
        // GridOverlayData::Crosshair yields a crosshair in place of the grid.
        QSize gridValue;
        std::vector<std::string> kinds;
    };
    const Case cases[] = {
        {"none", false, false, false, {2, 2}, {}},
        {"all", true, true, true, {4, 3}, {"aspect", "safe", "grid"}},
        {"crosshair", true, false, true, GridOverlayData::Crosshair, {"aspect", "crosshair"}},
        {"safe and grid", false, true, true, {2, 2}, {"safe", "grid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlaySettings settings;
        settings.aspect()->setEnabled(c.aspect);
        settings.safe()->setEnabled(c.safe);
        settings.grid()->setEnabled(c.grid);
        settings.grid()->setValue(c.gridValue);
        const auto composite = buildOverlays(&settings, kDisplay, kWide);
        // No aids must mean a null pointer, not a composite with an empty list.
        EXPECT_EQ(composite == nullptr, c.kinds.empty());
        EXPECT_EQ(kinds(composite.get()), c.kinds);
    }
    EXPECT_EQ(buildOverlays(nullptr, kDisplay, kWide), nullptr);
}

TEST(PreviewOverlaysTest, TheOverlaysDrawInTheSettingsColoursAndTheSafeAreaFollowsTheAspectWhileItsFrameIsOff)
{
    OverlaySettings settings;
    // The aspect gets a value but stays switched off. The safe area must still sit in the 4:3
    // picture, with sides at 104 and 535; in the full 16:9 display they would be at 32 and 607.
    settings.aspect()->setValue(4.0 / 3.0);
    settings.safe()->setEnabled(true);
    settings.safe()->setValue(QSize(90, 90));
    settings.safe()->setBasicColor(Qt::red);
    // Full opacity lets the pixel read back equal Qt::red, alpha included.
    settings.safe()->setOpacity(100);
    const auto composite = buildOverlays(&settings, kDisplay, kWide);
    // Guards the cast below, which is valid only if the first overlay exists and is a SafeOverlay.
    ASSERT_EQ(kinds(composite.get()), std::vector<std::string>{"safe"});
    const auto& safe = static_cast<const SafeOverlay&>(*composite->overlays().front());
    const QImage image = painted(safe);
    EXPECT_EQ(paintedColumns(image, 180), (Coordinates{104, 535}));
    EXPECT_EQ(image.pixelColor(104, 180), QColor(Qt::red));

    settings.safe()->setOpacity(50);
    // Builds the overlays again to pick up the new opacity. The pen's alpha is compared with the
    // setting's own colour, so the rounding of 50% to an 8-bit alpha does not matter.
    const auto translucent = buildOverlays(&settings, kDisplay, kWide);
    EXPECT_EQ(static_cast<const SafeOverlay&>(*translucent->overlays().front()).strokes().front().pen.color().alpha(),
              settings.safe()->color().alpha());
}

} // namespace
