#pragma once
// The scale painted over the waveform monitor: level lines across the display with their
// labels, in percent of the video range (0), in 8-bit codes (1) or in IRE (2).

#include <QOpenGLPaintDevice>
#include <QSize>
#include <QString>

#include <vector>

struct WaveformScaleLine {
    double y = 0;          // pixels from the top
    double alpha = 1.0;    // of the line's red
    QString label;         // empty: no label
    bool labelBelow = false; // the label sits under its line, not above it
};

// The lines of a scale on a display of the given size; an unknown scale gives the percent scale.
std::vector<WaveformScaleLine> waveformScaleLines(int wavescale, QSize displaySize);

class WaveformScale {
public:
    WaveformScale(int wavescale, QSize displaySize);

    // Paints the scale into the framebuffer bound now.
    void paint();

private:
    std::vector<WaveformScaleLine> m_lines;
    QOpenGLPaintDevice m_device;
};
