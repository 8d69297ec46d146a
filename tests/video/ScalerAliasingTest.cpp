// A zone plate (a luma chart whose local frequency grows with the distance from its centre up to
// the source's Nyquist limit) reduced from HD to SD rasters: where the chart's frequency lies
// above the destination's Nyquist limit the reduced picture must be flat mid-grey, since anything
// there is an alias folded back to a lower frequency; where it lies well below, the chart must
// come through. Every sample layout whose scaler shrinks an HD picture is measured.

#include "VideoTestUtil.h"
#include "video/BilinearScalers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace vt;

namespace {

constexpr int kMid = 128, kSwing = 96;

struct Chart {
    int width, height;
    double k; // local frequency (cycles a source pixel) over the distance from the centre

    double frequencyAt(double x, double centre) const { return k * std::abs(x - centre); }
    int lumaAt(int x, int y) const
    {
        const double dx = x - (width - 1) / 2.0, dy = y - (height - 1) / 2.0;
        return int(std::lround(kMid + kSwing * std::cos(M_PI * k * (dx * dx + dy * dy))));
    }
};

Chart chart(int width, int height) { return {width, height, 0.5 / ((width - 1) / 2.0)}; }

// The reduced luma, one value a destination pixel.
using Luma = std::vector<int>;

Luma viaUyvy(const Chart& c, int dw, int dh)
{
    std::vector<uint8_t> src(size_t(c.width) * 2 * c.height), dst(size_t(dw) * 2 * dh);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            src[(size_t(y) * c.width + x) * 2] = kMid;
            src[(size_t(y) * c.width + x) * 2 + 1] = uint8_t(c.lumaAt(x, y));
        }
    scaleUyvyRows(src.data(), dst.data(), c.width, c.height, dw, dh, c.width * 2, dw * 2, 0, dh);
    Luma luma;
    for (size_t i = 1; i < dst.size(); i += 2)
        luma.push_back(dst[i]);
    return luma;
}

Luma viaV210(const Chart& c, int dw, int dh)
{
    std::vector<uint8_t> src(size_t(v210Pitch(c.width)) * c.height), dst(size_t(v210Pitch(dw)) * dh);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            uint8_t* line = src.data() + size_t(y) * v210Pitch(c.width);
            v210Put(line, 2 * x, 4 * kMid);
            v210Put(line, 2 * x + 1, uint32_t(4 * c.lumaAt(x, y)));
        }
    scaleV210Rows(src.data(), dst.data(), c.width, c.height, dw, dh, v210Pitch(c.width), v210Pitch(dw), 0, dh);
    Luma luma;
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x)
            luma.push_back(int(std::lround(v210Get(dst.data() + size_t(y) * v210Pitch(dw), 2 * x + 1) / 4.0)));
    return luma;
}

Luma viaPlane(const Chart& c, int dw, int dh)
{
    std::vector<uint8_t> src(size_t(c.width) * c.height), dst(size_t(dw) * dh);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            src[size_t(y) * c.width + x] = uint8_t(c.lumaAt(x, y));
    scalePlane8(src.data(), dst.data(), c.width, c.height, dw, dh, c.width, dw, 0, dh, 16, false);
    return Luma(dst.begin(), dst.end());
}

// The RMS deviation from mid-grey of the destination pixels whose source frequency, in cycles a
// destination pixel, lies above `above` in either direction (the alias band), and of those
// below `below` in both (the pass band).
struct Bands {
    double alias, pass;
};

Bands measure(const Chart& c, const Luma& luma, int dw, int dh, double above, double below)
{
    const double rx = double(c.width) / dw, ry = double(c.height) / dh;
    double alias = 0, pass = 0;
    int aliasCount = 0, passCount = 0;
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            const double fx = c.frequencyAt((x + 0.5) * rx - 0.5, (c.width - 1) / 2.0) * rx;
            const double fy = c.frequencyAt((y + 0.5) * ry - 0.5, (c.height - 1) / 2.0) * ry;
            const double d = luma[size_t(y) * dw + x] - kMid;
            if (fx > above || fy > above)
                alias += d * d, ++aliasCount;
            else if (fx < below && fy < below)
                pass += d * d, ++passCount;
        }
    return {std::sqrt(alias / std::max(aliasCount, 1)), std::sqrt(pass / std::max(passCount, 1))};
}

} // namespace

TEST(ScalerAliasing, AZonePlateReducedToSdKeepsNoAliasAboveItsNyquistLimit)
{
    const struct {
        const char* layout;
        Luma (*reduce)(const Chart&, int, int);
        int sw, sh, dw, dh;
    } rows[] = {
        {"uyvy frame", viaUyvy, 1920, 1080, 720, 486},
        {"uyvy field", viaUyvy, 1920, 540, 720, 288}, // one field of a 1080i picture onto a 625-line one
        {"v210 frame", viaV210, 1920, 1080, 720, 576},
        {"plane", viaPlane, 1920, 1080, 720, 576},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.layout) + " " + std::to_string(r.sw) + "x" + std::to_string(r.sh));
        const Chart c = chart(r.sw, r.sh);
        // Above 1.5 x the Nyquist limit (0.5 cycles a pixel) nothing but an alias can remain; below
        // half of it the chart's swing (RMS 96 / sqrt 2, about 68) must stay.
        const Bands bands = measure(c, r.reduce(c, r.dw, r.dh), r.dw, r.dh, 0.75, 0.25);
        EXPECT_LT(bands.alias, 4.0);
        EXPECT_GT(bands.pass, 55.0);
    }
}
