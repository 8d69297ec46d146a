// 4:4:4 streams made by FFmpeg, with 8-bit, 16-bit and no alpha, decoded into every format the
// decoder produces and compared with FFmpeg's own decode (yuva444p12le): Y'CbCr at 10-bit scale,
// RGB against the stream's matrix (BT.2020 where its header says so) applied to FFmpeg's
// samples, alpha value for value.

#include "ProResFixtures.h"
#include "prores/ProResCodec.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResFrameHeader.h"

#include "../support/ByteOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace ProResPixelFormat;

namespace {

enum class Kind { YCbCr, Rgb };

// One decoded pixel at 10-bit scale: Y' Cb Cr, or R G B; alpha in the format's own element.
struct Pixel {
    double c[3];
    double a;
};

struct Format {
    uint32_t fourcc;
    const char* name;
    Kind kind;
    int bytesPerPixel;
    bool subsampled;      // 4:2:2: chroma of the even pixel of each pair
    double tolerance;     // 10-bit codes
    double minimumPsnr;   // dB per plane
    Pixel (*read)(const uint8_t* line, int x);
};

float f32(const uint8_t* p)
{
    float f;
    std::memcpy(&f, p, 4);
    return f;
}

constexpr double k8 = 1023.0 / 255.0, k16 = 1023.0 / 65535.0;

// 8-bit formats are held to what 8 bits can show: a quarter of the 10-bit precision.
const Format kFormats[] = {
    {k2vuy, "2vuy", Kind::YCbCr, 2, true, 4, 50,
     [](const uint8_t* l, int x) {
         const uint8_t* p = l + 4 * (x / 2);
         return Pixel{{4.0 * p[1 + 2 * (x & 1)], 4.0 * p[0], 4.0 * p[2]}, -1};
     }},
    {kY408, "y408", Kind::YCbCr, 4, false, 4, 50,
     [](const uint8_t* l, int x) {
         const uint8_t* p = l + 4 * x;
         return Pixel{{4.0 * p[1], 4.0 * p[2], 4.0 * p[3]}, double(p[0])};
     }},
    {kR408, "r408", Kind::YCbCr, 4, false, 4, 50,
     [](const uint8_t* l, int x) {
         const uint8_t* p = l + 4 * x;
         return Pixel{{4.0 * (p[1] + 16), 4.0 * p[2], 4.0 * p[3]}, double(p[0])};
     }},
    {kV408, "v408", Kind::YCbCr, 4, false, 4, 50,
     [](const uint8_t* l, int x) {
         const uint8_t* p = l + 4 * x;
         return Pixel{{4.0 * p[1], 4.0 * p[0], 4.0 * p[2]}, double(p[3])};
     }},
    {kV210, "v210", Kind::YCbCr, 0, true, 2, 60,
     [](const uint8_t* l, int x) {
         // Each group of six pixels: twelve 10-bit codes Cb0 Y0 Cr0 Y1 Cb2 Y2 Cr2 Y3 ...
         auto code = [l, x](int i) {
             const int n = (x / 6) * 12 + i;
             return double((le32(l + (n / 3) * 4) >> (10 * (n % 3))) & 1023);
         };
         const int pair = (x % 6) / 2;
         return Pixel{{code(2 * (x % 6) + 1), code(4 * pair), code(4 * pair + 2)}, -1};
     }},
    {kV216, "v216", Kind::YCbCr, 4, true, 2, 60,
     [](const uint8_t* l, int x) {
         const uint8_t* p = l + 8 * (x / 2);
         return Pixel{{le16(p + 2 + 4 * (x & 1)) / 64.0, le16(p) / 64.0, le16(p + 4) / 64.0}, -1};
     }},
    {kY416, "y416", Kind::YCbCr, 8, false, 2, 60,
     [](const uint8_t* l, int x) {
         const uint8_t* p = l + 8 * x;
         return Pixel{{le16(p + 2) / 64.0, le16(p + 4) / 64.0, le16(p + 6) / 64.0}, double(le16(p))};
     }},
    {kR4fl, "r4fl", Kind::YCbCr, 16, false, 2, 60,
     [](const uint8_t* l, int x) {
         const uint8_t* p = l + 16 * x;
         return Pixel{{f32(p + 4) * 1020.0 + 64, f32(p + 8) * 1020.0, f32(p + 12) * 1020.0}, double(f32(p))};
     }},
    {kArgb, "ARGB", Kind::Rgb, 4, false, 8, 45,
     [](const uint8_t* l, int x) {
         const uint8_t* p = l + 4 * x;
         return Pixel{{k8 * p[1], k8 * p[2], k8 * p[3]}, double(p[0])};
     }},
    {kBgra, "BGRA", Kind::Rgb, 4, false, 8, 45,
     [](const uint8_t* l, int x) {
         const uint8_t* p = l + 4 * x;
         return Pixel{{k8 * p[2], k8 * p[1], k8 * p[0]}, double(p[3])};
     }},
    {kR10k, "R10k", Kind::Rgb, 4, false, 6, 50,
     [](const uint8_t* l, int x) {
         const uint32_t w = be32(l + 4 * x);
         return Pixel{{double(w >> 22), double(w >> 12 & 1023), double(w >> 2 & 1023)}, -1};
     }},
    {kR210, "r210", Kind::Rgb, 4, false, 6, 50,
     [](const uint8_t* l, int x) {
         const uint32_t w = be32(l + 4 * x);
         return Pixel{{double(w >> 20 & 1023), double(w >> 10 & 1023), double(w & 1023)}, -1};
     }},
    {kN302, "n302", Kind::Rgb, 4, false, 6, 50,
     [](const uint8_t* l, int x) {
         const uint32_t w = le32(l + 4 * x);
         return Pixel{{double(w >> 22), double(w >> 12 & 1023), double(w >> 2 & 1023)}, -1};
     }},
    {kB64a, "b64a", Kind::Rgb, 8, false, 6, 50,
     [](const uint8_t* l, int x) {
         const uint8_t* p = l + 8 * x;
         return Pixel{{k16 * be16(p + 2), k16 * be16(p + 4), k16 * be16(p + 6)}, double(be16(p))};
     }},
};

int32_t pitchOf(const Format& f, int width)
{
    return f.fourcc == kV210 ? (width + 5) / 6 * 16 : width * f.bytesPerPixel;
}

// The alpha a format should hold for FFmpeg's 12-bit alpha a12 of a stream with `bits`-bit alpha
// (FFmpeg widens 8-bit alpha v to v << 4 | v >> 4 and keeps the top 12 bits of 16-bit alpha),
// and how far it may be off: a 16-bit value narrowed to 8 bits rounds where FFmpeg truncates.
struct ExpectedAlpha {
    double value;
    double tolerance;
};

ExpectedAlpha expectedAlpha(uint32_t fourcc, int a12, int bits)
{
    const bool from8 = bits == 8;
    const int v8 = a12 >> 4;
    switch (fourcc) {
    case kY408: case kR408: case kArgb: case kBgra:
        return from8 ? ExpectedAlpha{double(v8), 0} : ExpectedAlpha{std::round(a12 * 255.0 / 4095.0), 1};
    case kV408:
        return from8 ? ExpectedAlpha{16 + std::floor(v8 * 219.0 / 255.0 + 0.5), 0}
                     : ExpectedAlpha{16 + std::round(a12 * 219.0 / 4095.0), 1};
    case kY416: case kB64a:
        return from8 ? ExpectedAlpha{double(v8 * 257), 0} : ExpectedAlpha{double(a12 << 4), 15};
    case kR4fl:
        return from8 ? ExpectedAlpha{double(float(v8) / 255.0f), 0} : ExpectedAlpha{(a12 << 4) / 65535.0, 16 / 65535.0};
    default:
        return {-1, 0};
    }
}

// R'G'B' at 10-bit scale from Y'CbCr at 10-bit scale with the matrix the decoder uses.
void toRgb(const double ycc[3], int32_t matrix, double rgb[3])
{
    const double kr = matrix == 1 ? 0.2126 : matrix == 9 ? 0.2627 : 0.299;
    const double kb = matrix == 1 ? 0.0722 : matrix == 9 ? 0.0593 : 0.114;
    const double y = (ycc[0] - 64) / 876, pb = (ycc[1] - 512) / 896, pr = (ycc[2] - 512) / 896;
    const double r = y + 2 * (1 - kr) * pr, b = y + 2 * (1 - kb) * pb;
    const double g = (y - kr * r - kb * b) / (1 - kr - kb);
    rgb[0] = std::clamp(r, 0.0, 1.0) * 1023;
    rgb[1] = std::clamp(g, 0.0, 1.0) * 1023;
    rgb[2] = std::clamp(b, 0.0, 1.0) * 1023;
}

// Where a format cannot show a reference value it holds the nearest it can.
double representable(const Format& f, int plane, double v)
{
    switch (f.fourcc) {
    case k2vuy: case kV408:
        return std::clamp(v, 4.0, 1016.0);
    case kR408:
        return std::clamp(v, plane == 0 ? 64.0 : 0.0, 1020.0);
    case kY408: case kR4fl:
        return std::clamp(v, 0.0, 1020.0);
    case kV210:
        return std::clamp(v, 4.0, 1019.0);
    default:
        return v;
    }
}

struct Clip444 {
    const char* name;
    int alphaBits; // 0: no alpha
};

constexpr Clip444 kClips[] = {
    {"ks_4444_a8", 8},     {"ks_4444_a16", 16},    {"ks_4444_noise", 0},
    {"ks_4444xq_a8", 8},   {"ks_4444xq_a16", 16},  {"chroma444", 0},       {"ks_4444_bt2020", 0},
};

TEST(Decode444Ffmpeg, EveryFormatMatchesFfmpegsDecodeWithAlphaValueForValue)
{
    ProResDecoderHandle decoder = createProResDecoder(2, nullptr);
    ASSERT_NE(nullptr, decoder);
    for (const Clip444& c : kClips) {
        const std::optional<ProResClip> clip = loadProResClip(c.name);
        ASSERT_TRUE(clip && !clip->reference444.empty()) << c.name << ": the build made no clip";
        const std::vector<uint8_t>& frame = clip->frames[0];
        const std::vector<uint16_t>& ref = clip->reference444[0];
        const int w = clip->width, h = clip->height;
        const size_t plane = size_t(w) * h;
        ProResFrameHeaderInfo header;
        ASSERT_TRUE(parseProResFrameHeader(frame.data(), int32_t(frame.size()), header));
        const int32_t code = header.matrixCoefficients;
        const int32_t matrix = code == 1 || code == 5 || code == 6 || code == 9 ? code : h < 720 ? 6 : 1;
        for (const Format& f : kFormats) {
            SCOPED_TRACE(std::string(c.name) + " into " + f.name);
            const int32_t pitch = pitchOf(f, w);
            std::vector<uint8_t> picture(size_t(pitch) * h, 0xAB);
            ProResPixelBuffer destination{picture.data(), pitch, f.fourcc, w, h};
            ASSERT_EQ(int32_t(frame.size()),
                      decodeProResFrame(decoder, frame.data(), int32_t(frame.size()), &destination, 0, 0));
            double worst = 0, squared[3] = {}, alphaWorst = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const Pixel ours = f.read(picture.data() + size_t(y) * pitch, x);
                    const size_t at = size_t(y) * w + x, chromaAt = f.subsampled ? at - (x & 1) : at;
                    const double ycc[3] = {ref[at] / 4.0, ref[plane + chromaAt] / 4.0, ref[2 * plane + chromaAt] / 4.0};
                    double expected[3] = {};
                    if (f.kind == Kind::Rgb)
                        toRgb(ycc, matrix, expected);
                    for (int p = 0; p < 3; ++p) {
                        const double want = f.kind == Kind::Rgb ? expected[p] : representable(f, p, ycc[p]);
                        const double d = std::abs(ours.c[p] - want);
                        worst = std::max(worst, d);
                        squared[p] += d * d;
                    }
                    if (ours.a >= 0) {
                        const ExpectedAlpha a = expectedAlpha(f.fourcc, c.alphaBits ? ref[3 * plane + at] : 4095,
                                                              c.alphaBits ? c.alphaBits : 8);
                        alphaWorst = std::max(alphaWorst, std::abs(ours.a - a.value) - a.tolerance);
                    }
                }
            }
            EXPECT_LE(worst, f.tolerance);
            EXPECT_LE(alphaWorst, 0.0);
            for (double s : squared) {
                const double mse = std::max(s / double(plane), 1e-9);
                EXPECT_GE(10 * std::log10(1023.0 * 1023.0 / mse), f.minimumPsnr);
            }
        }
    }
    destroyProResDecoder(&decoder);
}

} // namespace
