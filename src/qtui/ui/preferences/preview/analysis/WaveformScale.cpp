/*
 * Works out the lines of the chosen scale once, at construction, and paints them on each call to
 * paint. The percent and code scales place a level at height - level * height / 256, while the IRE
 * scale divides the whole height into 14 equal steps. Positions hold for the display size given to
 * the constructor, so another size needs a new WaveformScale.
 */
#include "qtui/ui/preferences/preview/analysis/WaveformScale.h"

#include "qtui/ui/preferences/preview/analysis/AnalysisChoice.h"
#include "qtui/ui/preferences/preview/analysis/LegendPainter.h"

namespace {
constexpr double kHalfAlpha = 0.5;

// Lets the lines between the labelled ones of the percent and IRE scales recede.
double evenOddAlpha(int n) { return n % 2 == 0 ? 1.0 : kHalfAlpha; }

// The format may carry text around the number: 50 with "%1%" gives "50%".
QString number(int value, const char* format = "%1") { return QString(format).arg(value, 0, 10, QChar(' ')); }

// Video black (16) to white (235) in ten steps of 10%.
std::vector<WaveformScaleLine> percentLines(double height)
{
    std::vector<WaveformScaleLine> lines;
    for (int n = 0; n <= 10; ++n) {
        // 2560 is the 256 levels times the ten steps. On a height of 256, n = 0 gives y = 240 and
        // n = 10 gives 21, the places of levels 16 and 235.
        const double y = height - 16 * height / 256 - n * (235 - 16) * height / 2560;
        lines.push_back({y, evenOddAlpha(n), n % 2 == 0 ? number(10 * n, "%1%") : QString(), false});
    }
    return lines;
}

// Codes 0 to 200 in steps of 20, and video white.
std::vector<WaveformScaleLine> codeLines(double height)
{
    std::vector<WaveformScaleLine> lines;
    for (int n = 0; n <= 11; ++n) {
        // The extra step n = 11 stands for 235, which is no multiple of 20.
        const int level = n <= 10 ? 20 * n : 235;
        lines.push_back({height - level * height / 256, 1.0, number(level), false});
    }
    return lines;
}

// -20 to 120 IRE over the whole height in steps of 10; the top label stays on the display.
std::vector<WaveformScaleLine> ireLines(double height)
{
    constexpr int kTop = 14;
    std::vector<WaveformScaleLine> lines;
    for (int n = 0; n <= kTop; ++n) {
        // At n = 14 the line is at y = 0, where a label above it would fall outside the display.
        lines.push_back(
            {height - n * height / kTop, evenOddAlpha(n), n % 2 == 0 ? number(10 * n - 20) : QString(), n == kTop});
    }
    return lines;
}
} // namespace

std::vector<WaveformScaleLine> waveformScaleLines(int wavescale, QSize displaySize)
{
    const double height = displaySize.height();
    switch (wavescale) {
    case WavescaleCodes:
        return codeLines(height);
    case WavescaleIre:
        return ireLines(height);
    default:
        return percentLines(height);
    }
}

WaveformScale::WaveformScale(int wavescale, QSize displaySize)
    : m_lines(waveformScaleLines(wavescale, displaySize)), m_device(displaySize)
{
}

void WaveformScale::paint()
{
    const double width = m_device.size().width();
    LegendPainter painter(&m_device);
    for (const WaveformScaleLine& line : m_lines) {
        painter.setLineAlpha(line.alpha);
        painter.drawLine(QLineF(0, line.y, width, line.y));
        if (line.label.isEmpty())
            continue;
        const int y = static_cast<int>(line.y);
        // For y = 100 a label above fills rows 80 to 99, and one below rows 100 to 119.
        const int bottom = line.labelBelow ? y + LegendPainter::kLabelHeight - 1 : y - 1;
        painter.drawLabel(0, bottom, Qt::AlignLeft | Qt::AlignVCenter, line.label);
    }
}
