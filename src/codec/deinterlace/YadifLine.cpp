/*
 * Estimates each byte from the lines above and below, along whichever direction matches best, then
 * holds it within a band around the mean of the previous and current frames. The vector blocks go
 * first and interpolateBytes finishes the line from where they stopped.
 */
#include "codec/deinterlace/YadifLine.h"

#include <algorithm>
#include <cstdlib>

namespace yadif {

void interpolateBytes(uint8_t* out, const LineSources& s, int from, int to)
{
    const ptrdiff_t p = s.pitch;
    for (int x = from; x < to; ++x) {
        const uint8_t* prev = s.previous + x;
        const uint8_t* cur = s.current + x;
        const uint8_t* next = s.next + x;
        const uint8_t* above = cur - p; // c(j) = above[4j]
        const uint8_t* below = cur + p; // e(j) = below[4j]
        const int c = above[0];
        const int e = below[0];
        const int d = (prev[0] + cur[0]) >> 1;
        int diff = std::max({std::abs(prev[0] - cur[0]) >> 1,
                             (std::abs(prev[-p] - c) + std::abs(prev[p] - e)) >> 1,
                             (std::abs(next[-p] - c) + std::abs(next[p] - e)) >> 1});
        const int b = (prev[-2 * p] + cur[-2 * p]) >> 1;
        const int f = (prev[2 * p] + cur[2 * p]) >> 1;
        const int lo = std::min({d - e, d - c, b - c, f - e});
        const int hi = std::max({d - e, d - c, b - c, f - e});
        // lo is positive only when all four differences are, and then widens the band; -hi does
        // the same for all negative. With d=100, c=e=90 and b=f=95, lo is 5.
        diff = std::max({diff, lo, -hi});

        auto step = [&](int j, int k) { return std::abs(above[4 * (j + k)] - below[4 * (k - j)]); };
        // Taking 1 off favours the vertical: a sum of 30 is beaten by 28 but not by 29.
        int score = step(0, -1) + step(0, 0) + step(0, 1) - 1;
        int prediction = (c + e) >> 1;
        for (const int j : {-1, -2, 1, 2}) {
            const int candidate = step(j, -1) + step(j, 0) + step(j, 1);
            if (candidate < score) {
                score = candidate;
                prediction = (above[4 * j] + below[-4 * j]) >> 1;
            }
        }
        // diff is at least 0, so the inner bounds are in order, as std::clamp requires.
        out[x] = uint8_t(std::clamp(std::clamp(prediction, d - diff, d + diff), 0, 255));
    }
}

void interpolateLine(uint8_t* out, const LineSources& s, int bytes)
{
    interpolateBytes(out, s, sse2::interpolateBlocks(out, s, bytes), bytes);
}

} // namespace yadif
