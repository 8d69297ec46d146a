#pragma once
// The waveform monitor: every pixel of the picture plotted at its column and its level, with
// the level scale painted over it. WaveformTexture shows one value (luma, red, green or blue);
// WaveformRGBTexture shows red, green and blue side by side, each from every third column.

#include "qtui/ui/preferences/preview/analysis/VertexDrawTexture.h"
#include "qtui/ui/preferences/preview/analysis/WaveformScale.h"

class WaveformTexture final : public SimpleVertexDrawTexture {
public:
    // Takes ownership of the source. The component: 2 red, 3 green, 4 blue, any other luma.
    WaveformTexture(AbstractVideoTexture* source, QSize displaySize, int component, int wavescale);

    void draw() override;

private:
    WaveformScale m_scale;
};

class WaveformRGBTexture final : public ColorVertexDrawTexture {
public:
    // Takes ownership of the source.
    WaveformRGBTexture(AbstractVideoTexture* source, QSize displaySize, int wavescale);

    void draw() override;

private:
    WaveformScale m_scale;
};
