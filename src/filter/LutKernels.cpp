#include "filter/LutKernels.h"

#include "filter/LutRgb10Words.h"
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

uint32_t clampTo(int32_t value, int32_t top) { return static_cast<uint32_t>(std::clamp(value, 0, top)); }

// The results of a chunk of pixels: the three input codes of each pixel in three arrays in,
// four values each out (the three columns, then one not used).
constexpr int32_t kChunk = 64;

struct ChunkCodes {
    uint16_t red[kChunk], green[kChunk], blue[kChunk];
    void set(int32_t i, uint32_t r, uint32_t g, uint32_t b)
    {
        red[i] = static_cast<uint16_t>(r);
        green[i] = static_cast<uint16_t>(g);
        blue[i] = static_cast<uint16_t>(b);
    }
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

// Studio-range Y'CbCr to full-range R'G'B' in fixed point, for one matrix and bit depth.
struct YuvToRgb {
    int32_t y, crR, cbG, crG, cbB; // weights with `shift` fractional bits
    int32_t offR, offG, offB;      // black and neutral chroma taken out, half a code added
    int32_t shift, top;

    YuvToRgb(ColourMatrix matrix, int bits)
    {
        const LumaWeights w = lumaWeights(matrix);
        const double kg = 1 - w.kr - w.kb;
        const double codes = (1 << bits) - 1, unit = 1 << (bits - 8);
        shift = bits == 8 ? 8 : 13; // 10-bit codes need the finer weights
        top = int32_t(codes);
        const double one = double(1 << shift);
        const double luma = codes / (219 * unit), chroma = codes / (224 * unit);
        y = int32_t(std::lround(one * luma));
        crR = int32_t(std::lround(one * chroma * 2 * (1 - w.kr)));
        cbB = int32_t(std::lround(one * chroma * 2 * (1 - w.kb)));
        cbG = int32_t(std::lround(one * chroma * 2 * (1 - w.kb) * w.kb / kg));
        crG = int32_t(std::lround(one * chroma * 2 * (1 - w.kr) * w.kr / kg));
        const int32_t black = int32_t(16 * unit), neutral = int32_t(128 * unit), half = 1 << (shift - 1);
        offR = -(y * black + crR * neutral) + half;
        offG = -(y * black - cbG * neutral - crG * neutral) + half;
        offB = -(y * black + cbB * neutral) + half;
    }

    void toRgb(int32_t yc, int32_t cb, int32_t cr, ChunkCodes& codes, int32_t i) const
    {
        codes.set(i, clampTo((y * yc + crR * cr + offR) >> shift, top),
                  clampTo((y * yc - cbG * cb - crG * cr + offG) >> shift, top),
                  clampTo((y * yc + cbB * cb + offB) >> shift, top));
    }
};

enum Column { YOrFirst = 0, CrOrSecond = 1, CbOrThird = 2 };

// Pixel pairs Cb Y0 Cr Y1 of `pairs` pairs (the samples in `samples`, replaced by the results):
// the first pixel gives the pair's Cb, Y0 and Cr, the second its Y1.
template <class Sample>
void recolourPairs(const LutGrid& grid, const YuvToRgb& toRgb, Sample* samples, int32_t pairs)
{
    ChunkCodes codes;
    int32_t results[kChunk * 4];
    for (int32_t first = 0; first < pairs; first += kChunk / 2) {
        const int32_t n = std::min(kChunk / 2, pairs - first);
        Sample* p = samples + 4 * first;
        for (int32_t i = 0; i < n; ++i) {
            toRgb.toRgb(p[4 * i + 1], p[4 * i], p[4 * i + 2], codes, 2 * i);
            toRgb.toRgb(p[4 * i + 3], p[4 * i], p[4 * i + 2], codes, 2 * i + 1);
        }
        interpolate(grid, codes, 2 * n, results);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t* a = results + 8 * i;
            p[4 * i] = static_cast<Sample>(a[CbOrThird]);
            p[4 * i + 1] = static_cast<Sample>(a[YOrFirst]);
            p[4 * i + 2] = static_cast<Sample>(a[CrOrSecond]);
            p[4 * i + 3] = static_cast<Sample>(a[4 + YOrFirst]);
        }
    }
}

void yuv8Line(const LutGrid& grid, const uint8_t* source, uint8_t* destination, int32_t width)
{
    const int32_t pairs = (width + 1) / 2;
    if (source != destination)
        std::memcpy(destination, source, 4 * size_t(pairs));
    recolourPairs(grid, YuvToRgb(grid.matrix, 8), destination, pairs);
}


// One v210 group: four words of three 10-bit samples, Cb0 Y0 Cr0 | Y1 Cb2 Y2 | Cr2 Y3 Cb4 |
// Y4 Cr4 Y5. The bits above the samples are kept. Lines go through in chunks of groups.
void yuv10Line(const LutGrid& grid, const uint8_t* source, uint8_t* destination, int32_t width)
{
    constexpr int32_t kGroups = kChunk / 6;
    uint32_t words[kGroups * 4];
    uint16_t samples[kGroups * 12];
    const int32_t groups = (width + 5) / 6;
    const YuvToRgb toRgb(grid.matrix, 10);
    for (int32_t first = 0; first < groups; first += kGroups) {
        const int32_t n = std::min(kGroups, groups - first);
        const uint8_t* in = source + 16 * size_t(first);
        uint8_t* out = destination + 16 * size_t(first);
        for (int32_t w = 0; w < 4 * n; ++w) {
            words[w] = loadLe32(in + 4 * w);
            for (int s = 0; s < 3; ++s)
                samples[3 * w + s] = static_cast<uint16_t>((words[w] >> (10 * s)) & 0x3FF);
        }
        recolourPairs(grid, toRgb, samples, 3 * n);
        for (int32_t w = 0; w < 4 * n; ++w)
            storeLe32(out + 4 * w, (words[w] & 0xC0000000u) | samples[3 * w] | uint32_t(samples[3 * w + 1]) << 10 |
                                       uint32_t(samples[3 * w + 2]) << 20);
    }
}

// The r210 loops of LutRgb10Words.h in the instruction set of the processor.
struct Rgb10Loops {
    void (*codes)(const uint8_t*, int32_t, uint16_t*, uint16_t*, uint16_t*);
    void (*words)(const int32_t*, int32_t, uint8_t*);
};

Rgb10Loops rgb10Loops()
{
    switch (videoSimdLevel()) {
    case SimdLevel::Avx2: return {lut::avx2::rgb10Codes, lut::avx2::rgb10Words};
    case SimdLevel::Sse41: return {lut::sse41::rgb10Codes, lut::sse41::rgb10Words};
    default: return {rgb10Codes, rgb10Words};
    }
}

void rgb10Line(const LutGrid& grid, const uint8_t* source, uint8_t* destination, int32_t width)
{
    const Rgb10Loops loops = rgb10Loops();
    ChunkCodes codes;
    int32_t results[kChunk * 4];
    for (int32_t first = 0; first < width; first += kChunk) {
        const int32_t n = std::min(kChunk, width - first);
        const uint8_t* in = source + 4 * size_t(first);
        uint8_t* out = destination + 4 * size_t(first);
        loops.codes(in, n, codes.red, codes.green, codes.blue);
        interpolate(grid, codes, n, results);
        loops.words(results, n, out);
    }
}


// Words A R G B; the alpha word is copied.
void rgb12Line(const LutGrid& grid, const uint8_t* source, uint8_t* destination, int32_t width)
{
    const int32_t top = grid.size - 1;
    auto nearest = [top](uint16_t word) { return (int32_t(word >> 4) * top + 2047) / 4095; };
    for (int32_t x = 0; x < width; ++x, source += 8, destination += 8) {
        const uint16_t alpha = loadLe16(source);
        const int32_t index =
            nearest(loadLe16(source + 2)) + grid.size * (nearest(loadLe16(source + 4)) + grid.size * nearest(loadLe16(source + 6)));
        storeLe16(destination, alpha);
        for (int column = YOrFirst; column <= CbOrThird; ++column)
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
    using LineKernel = void (*)(const LutGrid&, const uint8_t*, uint8_t*, int32_t);
    LineKernel kernel = nullptr;
    switch (grid.type) {
    case LutYuv8: kernel = yuv8Line; break;
    case LutYuv10: kernel = yuv10Line; break;
    case LutRgb10: kernel = rgb10Line; break;
    case LutRgb12: kernel = rgb12Line; break;
    default: return;
    }
    for (int32_t line = 0; line < image.height; ++line) {
        const size_t offset = size_t(line) * image.pitch;
        kernel(grid, image.source + offset, image.destination + offset, image.width);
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
