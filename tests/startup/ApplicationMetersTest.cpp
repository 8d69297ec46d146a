// The whole program's level meters, drawn with OpenGL on a virtual X server: FFmpeg-made 1 kHz
// sine tones at -20, -6 and 0 dBFS, and silence, on four audio channels measured into the
// current channel's level store as its output measures what it airs, light the segments of the
// current strip's meters that their levels reach, in the colours of their zones, as a grab of
// the window shows. The other strips of the four channels show no meters, and the window holds
// all four strips.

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

// "meters.txt": the place in the window of each meter and of the quit button, by name.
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

// Four channels of 1 s of 1 kHz sine as raw 16-bit samples at 48 kHz, of amplitudes (full
// scale 1) 0.1 (-20 dBFS), 0.501187 (-6 dBFS), 1 (0 dBFS) and 0.
void makeTones(const std::string& path)
{
    int status = -1;
    const std::string made =
        runTool("ffmpeg -nostdin -v error -y -f lavfi -i 'aevalsrc=0.1*sin(2*PI*1000*t)|0.501187*sin(2*PI*1000*t)|"
                "sin(2*PI*1000*t)|0:s=48000:d=1' -f s16le -c:a pcm_s16le " +
                    shellQuote(path) + " 2>&1",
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
    // Two channels whose inputs carry no signal, so that only the tones reach the level store; two
    // strips leave the current one room for meters of a line a segment.
    prepareProbeFolder(folder.path(), R"({"boards": [{"inputs": [{"source": "none"}, {"source": "none"}],
                                          "outputs": [{}, {}]}]})");
    makeTones(folder / "tones.raw");
    const ProbeResult run = runProbe(TSY_APPLICATION_PROBE, TSY_XVFB, folder.path(), {"meters", folder / "tones.raw"},
                                     ProbeDrawing::OpenGl);
    ASSERT_EQ(probeRunFailure(run, folder.path(), "recorded.txt"), "");
    // The first channel is the current one at start; its strip has a meter per audio channel of
    // its input, the others none.
    auto meters = readMeters(folder / "meters.txt");
    ASSERT_EQ(meters.count("quitButton"), 1u) << readFileText(folder / "meters.txt");
    const MeterPlace quit = meters.at("quitButton");
    meters.erase("quitButton");
    EXPECT_EQ(meters.size(), 16u) << readFileText(folder / "meters.txt");
    for (const auto& [name, place] : meters)
        EXPECT_TRUE(name.starts_with("V1.")) << name;
    if (!run.drawn) {
        std::cerr << "No X server (Xvfb) was found when the tests were configured: the meters were not drawn.\n";
        return;
    }
    const QImage window(QString::fromStdString(folder / "meters.png"));
    ASSERT_FALSE(window.isNull());
    // The strips leave the channels page's buttons in the window.
    EXPECT_LE(quit.y + quit.height, window.height());

    // A sine's RMS lies 3.01 dB below its peak; a segment is 1 dB of 60 from -60 dBFS. The
    // held peak of a steady tone is its peak, which marks the segment it reaches.
    const ToneCase cases[] = {
        {"V1.audioMeter0", "-20 dBFS", {{1, 36, Lit::Rms}, {37, 39, Lit::Peak}, {40, 40, Lit::Held}, {41, 60, Lit::None}}},
        {"V1.audioMeter1", "-6 dBFS", {{1, 50, Lit::Rms}, {51, 53, Lit::Peak}, {54, 54, Lit::Held}, {55, 60, Lit::None}}},
        // Full scale marks the top two segments.
        {"V1.audioMeter2", "0 dBFS", {{1, 56, Lit::Rms}, {57, 58, Lit::Peak}, {59, 60, Lit::Held}}},
        {"V1.audioMeter3", "silence", {{1, 60, Lit::None}}},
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
