/*
 * Keeps one process-wide chooser that installing replaces and choosing calls; while it is empty,
 * the initial colour comes straight back.
 */
#include "settings/ColorChooser.h"

namespace {

// Only the GUI thread opens choosers.
ColorChooser& installedColorChooser()
{
    static ColorChooser chooser;
    return chooser;
}

} // namespace

void installColorChooser(ColorChooser chooser)
{
    installedColorChooser() = std::move(chooser);
}

QColor chooseColor(const QColor& initial)
{
    const ColorChooser& chooser = installedColorChooser();
    return chooser ? chooser(initial) : initial;
}
