// Four channels recording 1080i29.97 ProRes HQ from the interface at once for a minute of real
// time: the whole program (the start-up tests' probe, tests/startup/helpers) on a rig of one
// board whose real clock drives four inputs, each fed a moving, noisy picture that FFmpeg makes,
// clicks record on every channel strip, lets the takes run for 60 s and clicks stop; the window
// is drawn on a virtual X server where the machine has one. Its counters give per channel
// ("V1" to "V4") the frames of the take's file as ffprobe counts them, the take's length in
// frames by its elapsed timecode, the dropped frames the program reported, and the frames
// recorded a second; "realtime" is the slowest channel's rate as a multiple of 29.97, and
// "clock_skipped" the ticks the card's clock could not fire in time. It runs twice, with the
// channels' pictures off (preview:0, the window drawn in software, which draws no pictures) and
// on (preview:1, every strip's video item drawn with the software OpenGL's plain rasterizer, the
// slowest renderer there is): the preview only skips pictures of its own, so the two runs drop
// the same frames.

#include "PreviewDrawing.h"

#include "../tests/startup/helpers/ProbeRun.h"
#include "../tests/startup/helpers/RecordedTake.h"
#include "../tests/support/RunTool.h"
#include "../tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int kChannels = 4;
constexpr int kSeconds = 60;
constexpr double kFrameRate = 30000.0 / 1001.0;

// A second of 1080 pictures that move and carry fresh noise in every frame, stored uncompressed
// in the planar 10-bit 4:2:2 layout the card's file input converts to, so that the inputs spend
// as little as they can on making their pictures.
bool makeSignal(const std::string& path)
{
    return runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i "
                      "testsrc2=s=1920x1080:r=30000/1001,noise=alls=30:allf=t+u -frames:v 30 -c:v rawvideo "
                      "-pix_fmt yuv422p10le " +
                      shellQuote(path)) == 0;
}

std::string rigJson(const std::string& signal)
{
    std::string inputs;
    std::string outputs;
    for (int i = 0; i < kChannels; ++i) {
        inputs += std::string(i ? ", " : "") + R"({"source": "file", "path": ")" + signal +
                  R"(", "format": "1080i59.94"})";
        outputs += std::string(i ? ", " : "") + "{}";
    }
    return R"({"boards": [{"clock": "realtime", "inputs": [)" + inputs + R"(], "outputs": [)" + outputs + "]}]}";
}

void BM_FourStripsRecordProResHq1080i(benchmark::State& state)
{
    TempFolder folder;
    if (!makeSignal(folder / "signal.nut")) {
        state.SkipWithError("ffmpeg cannot make the input's picture");
        return;
    }
    prepareProbeFolder(folder.path(), rigJson(folder / "signal.nut"));
    // The first run sets the channels up; the second starts with them so and records.
    const ProbeResult setUp = runProbe(TSY_APPLICATION_PROBE, TSY_XVFB, folder.path(), {"set-up-every"});
    if (const std::string failure = probeRunFailure(setUp, folder.path(), "set-up.txt"); !failure.empty()) {
        state.SkipWithError(("the program did not set the channels up: " + failure).c_str());
        return;
    }
    for (auto _ : state) {
        const ProbeResult run = runProbe(TSY_APPLICATION_PROBE, TSY_XVFB, folder.path(),
                                         {"record-every", std::to_string(kSeconds)}, drawing(state));
        if (const std::string failure = probeRunFailure(run, folder.path(), "recorded.txt"); !failure.empty()) {
            state.SkipWithError(("the program did not record: " + failure).c_str());
            return;
        }
    }
    // "<channel> <elapsed frames> <dropped-frame reports> <seconds>" per channel, then the clock.
    std::istringstream takes(readFileText(folder / "takes.txt"));
    double slowest = 1e9;
    for (int channel = 1; channel <= kChannels; ++channel) {
        int number = 0;
        uint32_t elapsed = 0;
        uint32_t dropped = 0;
        double seconds = 0;
        takes >> number >> elapsed >> dropped >> seconds;
        const ProbedVideo video = probeVideo(recordedFile(folder / ("list" + std::to_string(channel) + ".xml")));
        if (number != channel || seconds <= 0 || video.codec != "prores" || video.profile != "HQ" || video.frames <= 0) {
            state.SkipWithError(("channel " + std::to_string(channel) + " did not record its take: " + video.output)
                                    .c_str());
            return;
        }
        std::string name(1, 'V'); // appended to: g++ 12 at -O3 reports a false overlap in "V" + ...
        name += std::to_string(channel);
        const double rate = video.frames / seconds;
        state.counters[name + "_elapsed"] = elapsed;
        state.counters[name + "_frames"] = video.frames;
        state.counters[name + "_dropped"] = dropped;
        state.counters[name + "_fps"] = rate;
        slowest = std::min(slowest, rate);
    }
    std::string clock;
    uint64_t ticks = 0;
    uint64_t late = 0;
    uint64_t skipped = 0;
    takes >> clock >> ticks >> late >> skipped;
    state.counters["clock_skipped"] = double(skipped);
    state.counters["realtime"] = slowest / kFrameRate;
}

} // namespace

BENCHMARK(BM_FourStripsRecordProResHq1080i)->Apply(withAndWithoutPreview);
