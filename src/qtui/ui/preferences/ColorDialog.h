#pragma once

#include <QColor>

// Lets the user pick a colour in the full colour dialog, owned by the active window and
// starting from `initial`. Confirmed: the chosen red, green and blue with alpha 255; cancelled:
// `initial` unchanged. The sixteen custom colours live for the whole process, all white at the
// first call, and keep what the user stored in them between calls.
QColor chooseColorDialog(const QColor& initial);
