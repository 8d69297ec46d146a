/*
 * Computes the graticule as a flat list of vertices, two per line, in the order circle, targets,
 * ticks, diagonals and axes, so that later lines cover earlier ones. Lines collects the pairs, and
 * every horizontal coordinate is scaled by k, the display's height / width. The circle and ticks
 * measure angles clockwise from the top, while the targets and diagonals measure them
 * counter-clockwise from the right, so an angle cannot be moved from one group to the other
 * unchanged.
 */
#include "qtui/ui/preferences/preview/analysis/VectorscopeGraticule.h"

#include <cmath>

namespace {
constexpr double kTurn = 6.283;
constexpr int kCircleChords = 80;
constexpr int kTicks = 36;
constexpr double kTickInner = 0.92;
constexpr double kDiameterRadius = 0.7;
constexpr double kWideAspect = 1.5;

// These serve as colour templates: Lines::add copies one and overwrites its two zero coordinates.
constexpr ColourVertex kGrey{0, 0, 127, 127, 127, 255};
constexpr ColourVertex kFaintWhite{0, 0, 255, 255, 255, 76};
constexpr ColourVertex kRed{0, 0, 255, 0, 0, 255};
constexpr ColourVertex kMagenta{0, 0, 255, 0, 255, 255};
constexpr ColourVertex kBlue{0, 0, 0, 0, 255, 255};
constexpr ColourVertex kCyan{0, 0, 0, 255, 255, 255};
constexpr ColourVertex kGreen{0, 0, 0, 255, 0, 255};
constexpr ColourVertex kYellow{0, 0, 255, 255, 0, 255};

struct Point {
    double x;
    double y;
};

class Lines {
public:
    void add(Point from, Point to, ColourVertex colour)
    {
        for (Point p : {from, to}) {
            ColourVertex vertex = colour;
            vertex.x = static_cast<float>(p.x);
            vertex.y = static_cast<float>(p.y);
            m_vertices.push_back(vertex);
        }
    }
    // Moves the vertices out, so it has to be the last call on a Lines.
    std::vector<ColourVertex> take() { return std::move(m_vertices); }

private:
    std::vector<ColourVertex> m_vertices;
};

Point quarterTowards(Point from, Point to) { return {from.x + (to.x - from.x) / 4, from.y + (to.y - from.y) / 4}; }

// Each side of the box as two strokes, a quarter of its length in from each corner.
void addTarget(Lines& lines, const VectorscopeTarget& target, double k)
{
    // Only x is scaled by k, after the radius is applied, so a box keeps its shape on a wide
    // display.
    auto corner = [&](double angle, double radius) {
        return Point{std::cos(angle) * radius * k, std::sin(angle) * radius};
    };
    const double a0 = target.angle - target.halfAngle;
    const double a1 = target.angle + target.halfAngle;
    const double r0 = target.radius - target.halfDepth;
    const double r1 = target.radius + target.halfDepth;
    // The corners run around the box, so each one and the next bound a side; % 4 joins the last to
    // the first.
    const Point corners[] = {corner(a0, r0), corner(a1, r0), corner(a1, r1), corner(a0, r1)};
    for (int side = 0; side < 4; ++side) {
        const Point from = corners[side];
        const Point to = corners[(side + 1) % 4];
        // The middle half of each side stays open. Four sides of two strokes make 8 lines per
        // target.
        lines.add(from, quarterTowards(from, to), target.colour);
        lines.add(to, quarterTowards(to, from), target.colour);
    }
}
} // namespace

std::vector<VectorscopeTarget> vectorscopeTargets(QSize displaySize)
{
    // 1920 x 1080 takes this set, as 1920 >= 1620; 720 x 576 takes the other, as 720 < 864.
    if (displaySize.width() >= kWideAspect * displaySize.height()) {
        return {{1.7950182, 0.15, 0.735, 0.15, kRed},      {0.86845016, 0.16, 0.85258573, 0.15, kMagenta},
                {6.191373, 0.18, 0.71728575, 0.13, kBlue},  {4.936518, 0.15, 0.735, 0.15, kCyan},
                {4.00995, 0.16, 0.85258573, 0.15, kGreen},  {3.0498729, 0.18, 0.71728575, 0.13, kYellow}};
    }
    return {{1.75924, 0.15, 0.875, 0.15, kRed},     {1.06811, 0.15, 0.845, 0.15, kMagenta},
            {6.0316796, 0.18, 0.6, 0.13, kBlue},    {4.9007397, 0.15, 0.895, 0.15, kCyan},
            {4.20961, 0.16, 0.845, 0.15, kGreen},   {2.89018, 0.18, 0.645, 0.13, kYellow}};
}

std::vector<ColourVertex> vectorscopeGraticule(QSize displaySize)
{
    const double k = static_cast<double>(displaySize.height()) / displaySize.width();
    auto onCircle = [k](double angle, double radius) {
        return Point{std::sin(angle) * k * radius, std::cos(angle) * radius};
    };
    Lines lines;
    for (int i = 0; i < kCircleChords; ++i) {
        lines.add(onCircle(i * kTurn / kCircleChords, 1.0), onCircle((i + 1) * kTurn / kCircleChords, 1.0), kGrey);
    }
    for (const VectorscopeTarget& target : vectorscopeTargets(displaySize))
        addTarget(lines, target, k);
    for (int i = 0; i < kTicks; ++i) {
        // 36 / 4 is 9, so ticks 0, 9, 18 and 27 are left out and 32 remain.
        if (i % (kTicks / 4) == 0)
            continue; // the axes are drawn whole
        const double angle = i * kTurn / kTicks;
        lines.add(onCircle(angle, 1.0), onCircle(angle, kTickInner), kFaintWhite);
    }
    auto onDiameter = [k](double angle) {
        return Point{std::cos(angle) * k * kDiameterRadius, std::sin(angle) * kDiameterRadius};
    };
    // Two diameters at right angles to each other, turned 30 degrees from the axes: one from -60
    // to 120 degrees, the other from 30 to 210, both ending at 0.7 of the circle's radius.
    lines.add(onDiameter(-1.0471667), onDiameter(2.0943334), kFaintWhite);
    lines.add(onDiameter(0.52358335), onDiameter(3.6650834), kFaintWhite);
    lines.add({-k, 0}, {k, 0}, kFaintWhite);
    lines.add({0, -1}, {0, 1}, kFaintWhite);
    // 80 chords, 48 target strokes, 32 ticks and 4 diameters make 164 lines, hence the 328
    // vertices the header promises.
    return lines.take();
}
