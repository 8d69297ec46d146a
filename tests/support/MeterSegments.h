#pragma once
// What a segment of an audio level meter shows, and the colour the meter gives it: lit by the
// held peak (the marker), the RMS level or the peak level, or unlit; green, then yellow from
// four fifths of the bar (-12 dBFS with 60 segments) and orange from nine tenths (-6 dBFS).

#include <cstdint>
#include <vector>

namespace meter_segments {

enum class Lit { None, Peak, Rms, Held };

// A segment's red and green bytes; blue is 51 and alpha 204 (0.8) on every segment.
struct Colour {
    int red;
    int green;
    bool operator==(const Colour&) const = default;
};
constexpr int kBlue = 51;
constexpr int kAlpha = 204;

// Segment `number` of `count`, counted from the foot of the bar from 1.
inline Colour colourOf(Lit lit, unsigned number, unsigned count)
{
    if (lit == Lit::None)
        return {51, 51};
    const int green = lit == Lit::Held ? 255 : lit == Lit::Rms ? 230 : 128;
    if (number < 4 * count / 5)
        return {51, green};
    if (number < 9 * count / 10)
        return {green, green};
    // Orange: green less half of red, with red equal to green.
    const int halved = lit == Lit::Held ? 128 : lit == Lit::Rms ? 115 : 64;
    return {green, halved};
}

// Segments `from` to `to` show `lit`.
struct Span {
    unsigned from;
    unsigned to;
    Lit lit;
};

// What each segment of a bar of `count` shows, from the spans, which cover every one.
inline std::vector<Lit> segmentsOf(const std::vector<Span>& spans, unsigned count)
{
    std::vector<Lit> segments(count + 1, Lit::None);
    for (const Span& span : spans)
        for (unsigned number = span.from; number <= span.to && number <= count; ++number)
            segments[number] = span.lit;
    return segments;
}

} // namespace meter_segments
