#pragma once
// LUT files for the tests: ".cube" text written from a colour transform, and the studio-range
// BT.601 colour arithmetic that tells which picture a LUT must give.

#include "base/ColourMatrix.h"
#include "../support/TempFolder.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

using Rgb = std::array<double, 3>; // 0.0 to 1.0
using ColourTransform = std::function<Rgb(const Rgb&)>;

inline Rgb identity(const Rgb& c) { return c; }

// A ".cube" text of grid size n made from `transform`, red fastest; `header` goes before the size
// line and `afterSize` right after it.
inline std::string cubeText(int n, const ColourTransform& transform, const std::string& header = "",
                            const std::string& afterSize = "")
{
    std::string text = header + "LUT_3D_SIZE " + std::to_string(n) + "\n" + afterSize;
    char line[96];
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                const Rgb out = transform({double(r) / (n - 1), double(g) / (n - 1), double(b) / (n - 1)});
                std::snprintf(line, sizeof line, "%.6f %.6f %.6f\n", out[0], out[1], out[2]);
                text += line;
            }
    return text;
}

inline std::string writeText(const TempFolder& folder, const std::string& name, const std::string& text)
{
    const std::string path = folder / name;
    writeFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    return path;
}

// Studio-range BT.601 in real numbers, 8-bit codes.
inline Rgb yuvToRgb(double y, double cb, double cr, ColourMatrix matrix)
{
    const LumaWeights w = lumaWeights(matrix);
    const double kg = 1 - w.kr - w.kb;
    const double l = (y - 16) / 219, u = (cb - 128) / 224, v = (cr - 128) / 224;
    const double r = l + 2 * (1 - w.kr) * v, b = l + 2 * (1 - w.kb) * u;
    Rgb c{r, (l - w.kr * r - w.kb * b) / kg, b};
    for (double& x : c)
        x = std::clamp(x, 0.0, 1.0);
    return c;
}

inline std::array<double, 3> rgbToYuv(const Rgb& c, ColourMatrix matrix) // Y, Cb, Cr
{
    const LumaWeights w = lumaWeights(matrix);
    const double l = w.kr * c[0] + (1 - w.kr - w.kb) * c[1] + w.kb * c[2];
    return {16 + 219 * l, 128 + 112 * (c[2] - l) / (1 - w.kb), 128 + 112 * (c[0] - l) / (1 - w.kr)};
}
