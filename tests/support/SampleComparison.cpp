/*
 * Measures how far two decodes of one picture differ, as a largest difference and a PSNR. compare
 * passes both pictures through unitsOf, so they are unpacked and limited alike before samples are
 * paired by position.
 */
#include "SampleComparison.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

std::vector<int> unitsOf(Units units, const std::vector<uint8_t>& picture)
{
    std::vector<int> values;
    if (units == Units::Bytes)
        return {picture.begin(), picture.end()};
    // Each four-byte word yields three samples, lowest bits first; leftover bytes at the end are
    // skipped.
    for (size_t at = 0; at + 4 <= picture.size(); at += 4) {
        const uint8_t* p = picture.data() + at;
        const uint32_t word = units == Units::V210 ? uint32_t(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24)
                                                   : uint32_t(p[3] | p[2] << 8 | p[1] << 16 | p[0] << 24);
        for (int shift : {0, 10, 20}) {
            const int value = int(word >> shift & 0x3FF);
            // ffmpeg's v210 writer keeps samples within 4 ... 1019.
            values.push_back(units == Units::V210 ? std::clamp(value, 4, 1019) : value);
        }
    }
    return values;
}

Comparison compare(Units units, const std::vector<uint8_t>& ours, const std::vector<uint8_t>& theirs)
{
    const std::vector<int> a = unitsOf(units, ours), b = unitsOf(units, theirs);
    Comparison result;
    double squares = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const int difference = std::abs(a[i] - b[i]);
        result.largestDifference = std::max(result.largestDifference, difference);
        squares += double(difference) * difference;
    }
    const double peak = units == Units::Bytes ? 255.0 : 1023.0;
    // The floor of 1 keeps an empty picture from dividing by zero. With every sample off by one,
    // bytes score about 48.1 dB and 10-bit samples 60.2.
    const double mse = squares / double(std::max<size_t>(a.size(), 1));
    result.psnr = mse == 0 ? 99.0 : 10 * std::log10(peak * peak / mse);
    return result;
}
