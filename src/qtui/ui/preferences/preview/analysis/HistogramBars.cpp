/*
 * Turns RGBA texels into level counts, and the counts into line vertices in clip space.
 * countLevels fills three tables in one pass; graphs picks the tables to show with their colour
 * and vertical range, and histogramBars emits a bottom and a top vertex for each bin.
 */
#include "qtui/ui/preferences/preview/analysis/HistogramBars.h"

#include "qtui/ui/preferences/preview/analysis/AnalysisChoice.h"

#include <cmath>

namespace {
// log10 of the texel count of the reduction (65536) is a little over 4.81: a bin holding every
// texel reaches the top of its graph.
constexpr float kLogScale = 0.20790021f;

// base is the y of the graph's foot and scale its full height; counts points into the caller's
// tables, which must outlive the graph.
struct Graph {
    const std::array<uint32_t, kHistogramBins>* counts;
    ColourVertex colour;
    float base;
    float scale;
};

ColourVertex colour(uint8_t r, uint8_t g, uint8_t b) { return ColourVertex{0, 0, r, g, b, 255}; }

std::vector<Graph> graphs(const HistogramCounts& counts, int component)
{
    switch (component) {
    case ComponentRed:
        return {{&counts.red, colour(255, 0, 0), -1.0f, 2.0f}};
    case ComponentGreen:
        return {{&counts.green, colour(0, 255, 0), -1.0f, 2.0f}};
    case ComponentBlue:
        return {{&counts.blue, colour(0, 0, 255), -1.0f, 2.0f}};
    case ComponentRgb: {
        const float third = 0.6666667f;
        // Clip space is 2 high, so each graph gets a third: red 0.33 to 1, green -0.33 to 0.33,
        // blue -1 to -0.33.
        return {{&counts.red, colour(255, 0, 0), 0.33333337f, third},
                {&counts.green, colour(0, 255, 0), -0.3333333f, third},
                {&counts.blue, colour(0, 0, 255), -1.0f, third}};
    }
    default:
        return {{&counts.red, colour(255, 255, 255), -1.0f, 2.0f}};
    }
}
} // namespace

HistogramCounts countLevels(const uint8_t* rgbaTexels, size_t texelCount)
{
    HistogramCounts counts;
    for (size_t i = 0; i < texelCount; ++i) {
        const uint8_t* texel = rgbaTexels + 4 * i;
        ++counts.red[texel[0]];
        ++counts.green[texel[1]];
        ++counts.blue[texel[2]];
    }
    return counts;
}

std::vector<ColourVertex> histogramBars(const HistogramCounts& counts, int component)
{
    std::vector<ColourVertex> vertices;
    vertices.reserve(histogramVertexCount(component));
    for (const Graph& graph : graphs(counts, component)) {
        for (int bin = 0; bin < kHistogramBins; ++bin) {
            const uint32_t count = (*graph.counts)[bin];
            // log10(0) is minus infinity, so empty bins are set to zero height. A count of 1 is
            // flat too, and 256 gives 2.408 * 0.2079, about half the graph.
            const float height = count == 0 ? 0.0f : std::log10(static_cast<float>(count)) * kLogScale;
            ColourVertex bottom = graph.colour;
            bottom.x = static_cast<float>(bin) / kHistogramBins * 2.0f - 1.0f;
            bottom.y = graph.base;
            ColourVertex top = bottom;
            top.y = graph.base + graph.scale * height;
            vertices.push_back(bottom);
            vertices.push_back(top);
        }
    }
    return vertices;
}

size_t histogramVertexCount(int component) { return (component == ComponentRgb ? 3 : 1) * 2 * kHistogramBins; }
