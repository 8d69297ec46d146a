#pragma once
// LUT files for the tests: ".cube" text written from a colour transform, and the studio-range
// BT.601 colour arithmetic that tells which picture a LUT must give.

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
inline Rgb yuvToRgb(double y, double cb, double cr)
{
    const double l = (y - 16) / 219, u = (cb - 128) / 224, v = (cr - 128) / 224;
    Rgb c{l + 1.402 * v, l - 0.344136 * u - 0.714136 * v, l + 1.772 * u};
    for (double& x : c)
        x = std::clamp(x, 0.0, 1.0);
    return c;
}

inline std::array<double, 3> rgbToYuv(const Rgb& c) // Y, Cb, Cr
{
    const double l = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
    return {16 + 219 * l, 128 + 224 * (c[2] - l) / 1.772, 128 + 224 * (c[0] - l) / 1.402};
}
