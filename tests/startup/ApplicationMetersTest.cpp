// The whole program's level meters, drawn with OpenGL on a virtual X server: FFmpeg-made 1 kHz
// sine tones at -20, -6 and 0 dBFS, and silence, measured into the level stores of two channels
// as their outputs measure what they air, light the segments of the strips' meters that their
// levels reach, in the colours of their zones, as a grab of the window shows.

#include "../support/MeterSegments.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/ProbeRun.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using meter_segments::Lit;

struct MeterPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// "meters.txt": each meter's place in the window, by its name.
std::map<std::string, MeterPlace> readMeters(const std::string& path)
{
    std::map<std::string, MeterPlace> meters;
    std::istringstream lines(readFileText(path));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name;
        MeterPlace place;
        if (fields >> name >> place.x >> place.y >> place.width >> place.height)
            meters[name] = place;
    }
    return meters;
}

// A stereo tone of 1 s as raw 16-bit samples at 48 kHz, each side of amplitude `left` and
// `right` (full scale 1).
void makeTone(const std::string& path, const char* left, const char* right)
{
    int status = -1;
    const std::string made = runTool("ffmpeg -nostdin -v error -y -f lavfi -i 'aevalsrc=" + std::string(left) +
                                             "*sin(2*PI*1000*t)|" + right + "*sin(2*PI*1000*t):s=48000:d=1' " +
                                             "-f s16le -c:a pcm_s16le " + shellQuote(path) + " 2>&1",
                                     &status);
    ASSERT_EQ(status, 0) << made;
}

struct ToneCase {
    const char* meter;
    const char* level;
    std::vector<meter_segments::Span> spans;
};

} // namespace

TEST(Application, TheStripsLevelMetersLightTheSegmentsTheirTonesReach)
{
    TempFolder folder;
    // Two channels whose inputs carry no signal, so that only the tones reach the level stores.
    prepareProbeFolder(folder.path(),
                       R"({"boards": [{"inputs": [{"source": "none"}, {"source": "none"}], "outputs": [{}, {}]}]})");
    makeTone(folder / "first.raw", "0.1", "0.501187");
    makeTone(folder / "second.raw", "1", "0");
    const ProbeResult run =
        runProbe(TSY_APPLICATION_PROBE, TSY_XVFB, folder.path(), {"meters", folder / "first.raw", folder / "second.raw"},
                 true);
    ASSERT_EQ(probeRunFailure(run, folder.path(), "recorded.txt"), "");
    const auto meters = readMeters(folder / "meters.txt");
    if (!run.drawn) {
        std::cerr << "No X server (Xvfb) was found when the tests were configured: the meters were not drawn.\n";
        return;
    }
    const QImage window(QString::fromStdString(folder / "meters.png"));
    ASSERT_FALSE(window.isNull());

    // A sine's RMS lies 3.01 dB below its peak; a segment is 1 dB of 60 from -60 dBFS. The
    // held peak of a steady tone is its peak, which marks the segment it reaches.
    const ToneCase cases[] = {
        {"V1.audioMeter0", "-20 dBFS", {{1, 36, Lit::Rms}, {37, 39, Lit::Peak}, {40, 40, Lit::Held}, {41, 60, Lit::None}}},
        {"V1.audioMeter1", "-6 dBFS", {{1, 50, Lit::Rms}, {51, 53, Lit::Peak}, {54, 54, Lit::Held}, {55, 60, Lit::None}}},
        // Full scale marks the top two segments.
        {"V2.audioMeter0", "0 dBFS", {{1, 56, Lit::Rms}, {57, 58, Lit::Peak}, {59, 60, Lit::Held}}},
        {"V2.audioMeter1", "silence", {{1, 60, Lit::None}}},
    };
    for (const ToneCase& c : cases) {
        SCOPED_TRACE(std::string(c.meter) + " at " + c.level);
        ASSERT_EQ(meters.count(c.meter), 1u) << readFileText(folder / "meters.txt");
        const MeterPlace& place = meters.at(c.meter);
        // 60 segments of one pixel, one pixel apart, the top one first.
        ASSERT_EQ(place.height, 119);
        const std::vector<Lit> segments = meter_segments::segmentsOf(c.spans, 60);
        const int x = place.x + place.width / 2;
        for (unsigned number = 1; number <= 60; ++number) {
            const int y = place.y + int(60 - number) * 2;
            // The segments are 0.8 opaque over the strip, which shows in the gap above each.
            const QColor under = window.pixelColor(x, number == 60 ? y + 1 : y - 1);
            const QColor shown = window.pixelColor(x, y);
            const meter_segments::Colour colour = meter_segments::colourOf(segments[number], number, 60);
            const auto blended = [](int component, int strip) { return std::min(255, component + strip / 5); };
            EXPECT_NEAR(shown.red(), blended(colour.red, under.red()), 2) << "segment " << number;
            EXPECT_NEAR(shown.green(), blended(colour.green, under.green()), 2) << "segment " << number;
            EXPECT_NEAR(shown.blue(), blended(meter_segments::kBlue, under.blue()), 2) << "segment " << number;
        }
    }
}
