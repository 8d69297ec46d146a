#pragma once
// The look shared by the scales painted over the histogram and the waveform: red lines one
// pixel wide and demi-bold labels on a black background, the whole shifted one pixel to the right.

#include <QPainter>

class QPaintDevice;

class LegendPainter : public QPainter {
public:
    static constexpr int kLabelWidth = 48;
    static constexpr int kLabelHeight = 20;

    explicit LegendPainter(QPaintDevice* device);

    // Red lines at the given opacity (0-1) from now on.
    void setLineAlpha(double alpha);
    // Draws the text in the label box of kLabelWidth x kLabelHeight pixels whose bottom row is
    // `bottom`.
    void drawLabel(int left, int bottom, Qt::Alignment alignment, const QString& text);
};
