/*
 * Blocks in a modal dialog and hands back one colour, keeping nothing itself but the one-time
 * setup of the custom colours.
 */
#include "qtui/ui/preferences/ColorDialog.h"

#include <QApplication>
#include <QColorDialog>

QColor chooseColorDialog(const QColor& initial)
{
    // The initialiser of a static runs once, so later calls leave the custom colours alone.
    static const bool customColorsWhite = [] {
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, Qt::white);
        return true;
    }();
    (void)customColorsWhite;

    QColorDialog dialog(initial, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return initial;
    QColor chosen = dialog.selectedColor();
    chosen.setAlpha(255);
    return chosen;
}
