#pragma once
// The modal colour chooser behind the settings' "choose colour" slots. Start-up installs the
// platform's dialog; tests install a fake, so the settings never open a window themselves.
// Until a chooser is installed every choice counts as cancelled.

#include <QColor>

#include <functional>

// Answers the chosen colour, made opaque, or `initial` itself when the user cancelled.
using ColorChooser = std::function<QColor(const QColor& initial)>;

// Replaces the chooser; an empty one stands for "cancelled".
void installColorChooser(ColorChooser chooser);
QColor chooseColor(const QColor& initial);
