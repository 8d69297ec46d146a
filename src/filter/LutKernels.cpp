#include "filter/LutKernels.h"

#include "filter/LutLineLoops.h"
#include "filter/x86/LutInterpolation.h"
#include "video/ByteIo.h"
#include "video/StripedWork.h"
#include "video/VideoSimd.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace byteio;

namespace {

// The grid points that one colour is interpolated from, and their weights.
struct Corners {
    int32_t count;
    int32_t index[8];
    float weight[8];
};

Corners trilinearCorners(const LutGrid& grid, const LutAxisStep& r, const LutAxisStep& g, const LutAxisStep& b)
{
    const int32_t n = grid.size;
    const int32_t rs[2] = {r.lower, r.upper};
    const int32_t gs[2] = {g.lower * n, g.upper * n};
    const int32_t bs[2] = {b.lower * n * n, b.upper * n * n};
    const float rw[2] = {1 - r.fraction, r.fraction};
    const float gw[2] = {1 - g.fraction, g.fraction};
    const float bw[2] = {1 - b.fraction, b.fraction};
    Corners corners{8, {}, {}};
    for (int k = 0; k < 8; ++k) {
        corners.index[k] = rs[k & 1] + gs[(k >> 1) & 1] + bs[k >> 2];
        corners.weight[k] = rw[k & 1] * gw[(k >> 1) & 1] * bw[k >> 2];
    }
    return corners;
}

Corners tetrahedralCorners(const LutGrid& grid, const LutAxisStep& r, const LutAxisStep& g, const LutAxisStep& b)
{
    const int32_t n = grid.size;
    const int32_t base = r.lower + n * (g.lower + n * b.lower);
    const int32_t rs = r.upper - r.lower, gs = (g.upper - g.lower) * n, bs = (b.upper - b.lower) * n * n;
    const float fr = r.fraction, fg = g.fraction, fb = b.fraction;
    // Ties may go either way: the corner they choose gets a weight of 0.
    const int32_t hiStep = fr >= fg && fr >= fb ? rs : fg >= fb ? gs : bs;
    const int32_t loStep = fg >= fr && fb >= fr ? rs : fb >= fg ? gs : bs;
    const float hi = std::max(std::max(fr, fg), fb), lo = std::min(std::min(fr, fg), fb);
    const float mid = std::max(std::min(fr, fg), std::min(std::max(fr, fg), fb));
    const int32_t top = base + rs + gs + bs;
    return {4, {base, base + hiStep, top - loStep, top}, {1 - hi, hi - mid, mid - lo, lo}};
}

Corners cornersOf(const LutGrid& grid, uint32_t red, uint32_t green, uint32_t blue)
{
    return grid.interpolation == LutInterpolation::Tetrahedral
               ? tetrahedralCorners(grid, grid.axis[red], grid.axis[green], grid.axis[blue])
               : trilinearCorners(grid, grid.axis[red], grid.axis[green], grid.axis[blue]);
}

template <class T>
uint32_t lookup(const Corners& corners, const T* table)
{
    float value = 0;
    for (int k = 0; k < corners.count; ++k)
        value += corners.weight[k] * static_cast<float>(table[corners.index[k]]);
    return static_cast<uint32_t>(value + 0.5f);
}

// The results of a chunk of pixels: the three input codes of each pixel in three arrays in,
// four values each out (the three columns, then one not used). 96 pixels: 16 v210 groups, and
// whole blocks of the vector loops.
constexpr int32_t kChunk = 96;

struct ChunkCodes {
    uint16_t red[kChunk], green[kChunk], blue[kChunk];
};

void interpolateScalar(const LutGrid& grid, const ChunkCodes& codes, int32_t count, int32_t* out)
{
    for (int32_t i = 0; i < count; ++i, out += 4) {
        const Corners corners = cornersOf(grid, codes.red[i], codes.green[i], codes.blue[i]);
        for (int column = 0; column < 3; ++column)
            out[column] = static_cast<int32_t>(grid.bytes[column] ? lookup(corners, grid.bytes[column])
                                                                  : lookup(corners, grid.words[column]));
        out[3] = 0;
    }
}

void interpolate(const LutGrid& grid, const ChunkCodes& codes, int32_t count, int32_t* out)
{
    if (grid.points) {
        const LutCodes in{codes.red, codes.green, codes.blue};
        const int32_t axisCodes = lutAxisCodes(grid.type);
        const LutPoints points{grid.points, grid.size, axisCodes, grid.interpolation};
        switch (videoSimdLevel()) {
        case SimdLevel::Avx2: lut::avx2::interpolate(points, in, count, out); return;
        case SimdLevel::Sse41: lut::sse41::interpolate(points, in, count, out); return;
        default: break;
        }
    }
    interpolateScalar(grid, codes, count, out);
}

LutYuvToRgb yuvToRgb(ColourMatrix matrix, int bits)
{
    const LumaWeights w = lumaWeights(matrix);
    const double kg = 1 - w.kr - w.kb;
    const double codes = (1 << bits) - 1, unit = 1 << (bits - 8);
    LutYuvToRgb c{};
    c.shift = bits == 8 ? 8 : 13; // 10-bit codes need the finer weights
    c.top = int32_t(codes);
    const double one = double(1 << c.shift);
    const double luma = codes / (219 * unit), chroma = codes / (224 * unit);
    c.y = int32_t(std::lround(one * luma));
    c.crR = int32_t(std::lround(one * chroma * 2 * (1 - w.kr)));
    c.cbB = int32_t(std::lround(one * chroma * 2 * (1 - w.kb)));
    c.cbG = int32_t(std::lround(one * chroma * 2 * (1 - w.kb) * w.kb / kg));
    c.crG = int32_t(std::lround(one * chroma * 2 * (1 - w.kr) * w.kr / kg));
    const int32_t black = int32_t(16 * unit), neutral = int32_t(128 * unit), half = 1 << (c.shift - 1);
    c.offR = -(c.y * black + c.crR * neutral) + half;
    c.offG = -(c.y * black - c.cbG * neutral - c.crG * neutral) + half;
    c.offB = -(c.y * black + c.cbB * neutral) + half;
    return c;
}

// The loops around the lookup in the instruction set of the processor.
LutLineLoops lineLoops()
{
    switch (videoSimdLevel()) {
    case SimdLevel::Avx2: return lut::avx2::lineLoops();
    case SimdLevel::Sse41: return lut::sse41::lineLoops();
    default: return lineLoopsHere();
    }
}

// What a line kernel works with.
struct LineWork {
    const LutGrid& grid;
    const LutLineLoops& loops;
};

// Pixel pairs Cb Y0 Cr Y1 of `pairs` pairs (the samples in `samples`, replaced by the results).
template <class Sample>
void recolourPairs(const LineWork& work, const LutYuvToRgb& toRgb, Sample* samples, int32_t pairs)
{
    ChunkCodes codes;
    int32_t results[kChunk * 4];
    for (int32_t first = 0; first < pairs; first += kChunk / 2) {
        const int32_t n = std::min(kChunk / 2, pairs - first);
        Sample* p = samples + 4 * first;
        if constexpr (sizeof(Sample) == 1)
            work.loops.yuv8PairsToCodes(toRgb, p, n, codes.red, codes.green, codes.blue);
        else
            work.loops.yuv10PairsToCodes(toRgb, p, n, codes.red, codes.green, codes.blue);
        interpolate(work.grid, codes, 2 * n, results);
        if constexpr (sizeof(Sample) == 1)
            work.loops.resultsToYuv8Pairs(results, n, p);
        else
            work.loops.resultsToYuv10Pairs(results, n, p);
    }
}

void yuv8Line(const LineWork& work, const uint8_t* source, uint8_t* destination, int32_t width)
{
    const int32_t pairs = (width + 1) / 2;
    if (source != destination)
        std::memcpy(destination, source, 4 * size_t(pairs));
    recolourPairs(work, yuvToRgb(work.grid.matrix, 8), destination, pairs);
}

// One v210 group: four words of three 10-bit samples, Cb0 Y0 Cr0 | Y1 Cb2 Y2 | Cr2 Y3 Cb4 |
// Y4 Cr4 Y5. The bits above the samples are kept. Lines go through in chunks of groups.
void yuv10Line(const LineWork& work, const uint8_t* source, uint8_t* destination, int32_t width)
{
    constexpr int32_t kGroups = kChunk / 6;
    uint16_t samples[kGroups * 12];
    const int32_t groups = (width + 5) / 6;
    const LutYuvToRgb toRgb = yuvToRgb(work.grid.matrix, 10);
    for (int32_t first = 0; first < groups; first += kGroups) {
        const int32_t n = std::min(kGroups, groups - first);
        const uint8_t* in = source + 16 * size_t(first);
        uint8_t* out = destination + 16 * size_t(first);
        work.loops.v210Samples(in, 4 * n, samples);
        recolourPairs(work, toRgb, samples, 3 * n);
        work.loops.v210Words(in, samples, 4 * n, out);
    }
}

void rgb10Line(const LineWork& work, const uint8_t* source, uint8_t* destination, int32_t width)
{
    ChunkCodes codes;
    int32_t results[kChunk * 4];
    for (int32_t first = 0; first < width; first += kChunk) {
        const int32_t n = std::min(kChunk, width - first);
        const uint8_t* in = source + 4 * size_t(first);
        uint8_t* out = destination + 4 * size_t(first);
        work.loops.rgb10Codes(in, n, codes.red, codes.green, codes.blue);
        interpolate(work.grid, codes, n, results);
        work.loops.rgb10Words(results, n, out);
    }
}

// Words A R G B; the alpha word is copied.
void rgb12Line(const LineWork& work, const uint8_t* source, uint8_t* destination, int32_t width)
{
    const LutGrid& grid = work.grid;
    const int32_t top = grid.size - 1;
    auto nearest = [top](uint16_t word) { return (int32_t(word >> 4) * top + 2047) / 4095; };
    for (int32_t x = 0; x < width; ++x, source += 8, destination += 8) {
        const uint16_t alpha = loadLe16(source);
        const int32_t index =
            nearest(loadLe16(source + 2)) + grid.size * (nearest(loadLe16(source + 4)) + grid.size * nearest(loadLe16(source + 6)));
        storeLe16(destination, alpha);
        for (int column = 0; column < 3; ++column)
            storeLe16(destination + 2 + 2 * column, grid.words[column][index]);
    }
}

} // namespace

int32_t lutAxisCodes(LutProcessingType type)
{
    switch (type) {
    case LutYuv8:
        return 256;
    case LutYuv10:
    case LutRgb10:
        return 1024;
    default:
        return 0;
    }
}

std::vector<LutAxisStep> makeLutAxis(int32_t gridSize, int32_t codes)
{
    std::vector<LutAxisStep> axis(codes);
    const float scale = static_cast<float>(gridSize - 1) / static_cast<float>(codes - 1);
    for (int32_t v = 0; v < codes; ++v) {
        const float x = static_cast<float>(v) * scale;
        const int32_t lower = std::min(static_cast<int32_t>(x), gridSize - 1);
        axis[v] = {lower, std::min(lower + 1, gridSize - 1), x - static_cast<float>(lower)};
    }
    return axis;
}

std::vector<uint16_t> makeLutPoints(const LutGrid& grid)
{
    if (grid.size < 2 || grid.size > kMaxVectorLutGridSize)
        return {};
    const size_t entries = size_t(grid.size) * grid.size * grid.size;
    std::vector<uint16_t> points(entries * 3 + 1); // the last point is read as four values
    for (size_t e = 0; e < entries; ++e)
        for (int column = 0; column < 3; ++column) {
            if (grid.bytes[column])
                points[3 * e + column] = grid.bytes[column][e];
            else if (grid.words[column])
                points[3 * e + column] = grid.words[column][e];
            else
                return {};
        }
    return points;
}

size_t lutLineBytes(LutProcessingType type, int32_t width)
{
    switch (type) {
    case LutYuv8:
        return size_t((width + 1) / 2) * 4;
    case LutYuv10:
        return size_t((width + 5) / 6) * 16;
    case LutRgb10:
        return size_t(width) * 4;
    case LutRgb12:
        return size_t(width) * 8;
    default:
        return 0;
    }
}

void applyLutLines(const LutGrid& grid, const LutImage& image)
{
    using LineKernel = void (*)(const LineWork&, const uint8_t*, uint8_t*, int32_t);
    LineKernel kernel = nullptr;
    switch (grid.type) {
    case LutYuv8: kernel = yuv8Line; break;
    case LutYuv10: kernel = yuv10Line; break;
    case LutRgb10: kernel = rgb10Line; break;
    case LutRgb12: kernel = rgb12Line; break;
    default: return;
    }
    const LutLineLoops loops = lineLoops();
    const LineWork work{grid, loops};
    for (int32_t line = 0; line < image.height; ++line) {
        const size_t offset = size_t(line) * image.pitch;
        kernel(work, image.source + offset, image.destination + offset, image.width);
    }
}

void applyLutStriped(const LutGrid& grid, const LutImage& image, int32_t stripes)
{
    struct Whole {
        const LutGrid& grid;
        const LutImage& image;
    } whole{grid, image};
    runStripes(
        stripes,
        [](void* context, int s, int count) {
            const auto& w = *static_cast<const Whole*>(context);
            const StripeLines lines = stripeLines(w.image.height, s, count);
            const size_t offset = size_t(lines.first) * w.image.pitch;
            applyLutLines(w.grid, {w.image.source + offset, w.image.destination + offset, w.image.width,
                                   lines.end - lines.first, w.image.pitch});
        },
        &whole);
}
