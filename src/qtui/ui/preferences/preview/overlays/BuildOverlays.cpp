/*
 * Turns the enabled settings into overlay objects gathered in one composite, where the order of
 * the add calls is the drawing order. Display size and aspect go into each overlay as it is built,
 * so a change to either, or to the settings, needs another call. The result is null when there is
 * nothing to draw, which callers have to allow for.
 */
#include "qtui/ui/preferences/preview/overlays/BuildOverlays.h"

#include "qtui/ui/preferences/preview/overlays/AspectOverlay.h"
#include "qtui/ui/preferences/preview/overlays/GridOverlay.h"
#include "qtui/ui/preferences/preview/overlays/SafeOverlay.h"
#include "settings/OverlaySettings.h"

namespace {

// In pixels: each arm runs from 8 to 40 away from the centre.
constexpr double kCrosshairArm = 32;
constexpr double kCrosshairGap = 8;

} // namespace

std::unique_ptr<CompositeOverlay> buildOverlays(const OverlaySettings* settings, QSize displaySize,
                                                double displayAspect)
{
    if (!settings)
        return nullptr;
    auto composite = std::make_unique<CompositeOverlay>();
    const AspectOverlayData& aspect = *settings->aspect();
    // The bars depend on this switch too: with the aspect frame off, the letterbox setting has no
    // effect.
    if (aspect.enabled()) {
        const LetterboxOverlayData& letterbox = *settings->letterbox();
        composite->add(std::make_unique<AspectOverlay>(aspect.value(), overlayPen(aspect.color()), letterbox.enabled(),
                                                       QBrush(letterbox.color()), displaySize, displayAspect));
    }
    const SafeOverlayData& safe = *settings->safe();
    if (safe.enabled()) {
        // The safe area follows the aspect ratio even while its frame is not shown.
        composite->add(std::make_unique<SafeOverlay>(safe.value().width(), safe.value().height(),
                                                     overlayPen(safe.color()), aspect.value(), displaySize,
                                                     displayAspect, !safe.box()));
    }
    const GridOverlayData& grid = *settings->grid();
    if (grid.enabled()) {
        const QPen pen = overlayPen(grid.color());
        // Grid and crosshair share one switch and one colour, so they never appear together. For
        // the grid, the value's width is the number of columns and its height the number of rows.
        if (grid.grid())
            composite->add(std::make_unique<GridOverlay>(grid.value().width(), pen, grid.value().height(), pen,
                                                         displaySize));
        else
            composite->add(std::make_unique<CrosshairsOverlay>(kCrosshairArm, kCrosshairGap, pen, displaySize));
    }
    if (composite->empty())
        return nullptr;
    return composite;
}
