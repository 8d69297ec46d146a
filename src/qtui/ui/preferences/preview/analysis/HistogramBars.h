#pragma once
// The histogram's counting and its bars: how many of the reduced picture's texels take each
// level of red, green and blue, and one vertical line per level, as tall as the logarithm of its
// count, in the graph (or graphs) the component asks for.

#include "qtui/ui/preferences/preview/analysis/ColourVertex.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kHistogramBins = 256;

struct HistogramCounts {
    std::array<uint32_t, kHistogramBins> red{};
    std::array<uint32_t, kHistogramBins> green{};
    std::array<uint32_t, kHistogramBins> blue{};
};

// Counts texels of four bytes each, red, green and blue first.
HistogramCounts countLevels(const uint8_t* rgbaTexels, size_t texelCount);

// The component: 2 red, 3 green, 4 blue, 5 the three stacked (red at the top), anything else
// one white graph of the red counts (the luma picture is already grey).
std::vector<ColourVertex> histogramBars(const HistogramCounts& counts, int component);

// Two vertices per bin and graph.
size_t histogramVertexCount(int component);
