// Four channels playing 1080p59.94 ProRes HQ from the window at once on the real-time clock: the
// whole program (the start-up tests' probe, tests/startup/helpers) on a rig of one board whose real
// clock drives four outputs, each channel playing its own copy of a ten-second movie that FFmpeg
// makes (moving, noisy pictures, with stereo sound) through its playback manager as the window does
// (the take selected, the playback view, the play button); the window is drawn on a virtual X
// server where the machine has one. What each card output airs from the play click on gives per
// channel ("V1" to "V4") the frames repeated while playing (an aired picture the same as the one
// before it; "card_repeated": the ticks at which the card found no new frame in time and showed the
// last one again) and the frames dropped (the movie's frames that never aired); "cores" is the
// processor time the program used while the channels played over that time, and "clock_skipped" the
// ticks the card's clock could not fire in time. The peer is four ffmpeg programs decoding the same
// four files at once at the movie's rate (-re) into v210, the picture the card airs: "peer_cores"
// is their processor time over theirs, and "ratio" their processor time over the program's (above 1
// when ours uses less). A run whose channels stood still for five seconds before the end is
// labelled "stalled" with the step, and its counters give what aired until then. It runs twice,
// with the channels' pictures off (preview:0, the window drawn in software, which draws no
// pictures) and on (preview:1, every strip's video item drawn with the software OpenGL's plain
// rasterizer, the slowest renderer there is): the preview only skips pictures of its own, so the
// two runs repeat and drop the same frames.

#include "PreviewDrawing.h"

#include "../tests/startup/helpers/ProbeRun.h"
#include "../tests/support/RunTool.h"
#include "../tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kChannels = 4;
constexpr int kFrames = 600;

// The movie, made once into a folder the runs leave behind (making it takes minutes); empty
// when ffmpeg could not make it.
std::string movie()
{
    const auto folder = std::filesystem::temp_directory_path() / "tsy_playback_bench";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "hq1080p5994-10s.mov").string();
    if (std::filesystem::exists(file))
        return file;
    // Made under another name and renamed, so that a run stopped while making it leaves none.
    const std::string partial = file + ".part.mov";
    if (runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i 'testsrc2=s=1920x1080:r=60000/1001,noise=alls=20:allf=t' "
                   "-f lavfi -i sine=f=1000:r=48000 -frames:v " +
                   std::to_string(kFrames) +
                   " -t 10.01 -pix_fmt yuv422p10le -c:v prores_ks -profile:v 3 -c:a pcm_s24le -ac 2 " +
                   shellQuote(partial)) != 0)
        return {};
    std::filesystem::rename(partial, file);
    return file;
}

std::string rigJson()
{
    std::string inputs;
    std::string outputs;
    for (int i = 0; i < kChannels; ++i) {
        inputs += std::string(i ? ", " : "") + R"({"format": "1080p59.94"})";
        outputs += std::string(i ? ", " : "") + "{}";
    }
    return R"({"boards": [{"clock": "realtime", "inputs": [)" + inputs + R"(], "outputs": [)" + outputs + "]}]}";
}

double childrenProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The peer on the same files; the processor seconds and the seconds they took, or none.
bool ffmpegsDecode(const std::vector<std::string>& files, double& processor, double& seconds)
{
    std::string decode;
    for (const std::string& file : files)
        decode += "ffmpeg -nostdin -v error -re -i " + shellQuote(file) + " -c:v v210 -f null - & ";
    const double before = childrenProcessorSeconds();
    const auto start = std::chrono::steady_clock::now();
    if (runQuietly(decode + "wait") != 0)
        return false;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    processor = childrenProcessorSeconds() - before;
    return true;
}

void BM_FourChannelsPlayProResHq1080pFromTheWindow(benchmark::State& state)
{
    const std::string made = movie();
    if (made.empty()) {
        state.SkipWithError("ffmpeg cannot make the movie");
        return;
    }
    TempFolder folder;
    std::vector<std::string> args = {"play-every"};
    for (int channel = 1; channel <= kChannels; ++channel) {
        const std::string copy = folder / ("movie" + std::to_string(channel) + ".mov");
        std::filesystem::copy_file(made, copy);
        args.push_back(copy);
    }
    prepareProbeFolder(folder.path(), rigJson());
    // The first run sets the channels up; the second starts with them so and plays.
    const ProbeResult setUp = runProbe(TSY_APPLICATION_PROBE, TSY_XVFB, folder.path(), {"set-up-play-every"});
    if (const std::string failure = probeRunFailure(setUp, folder.path(), "set-up.txt"); !failure.empty()) {
        state.SkipWithError(("the program did not set the channels up: " + failure).c_str());
        return;
    }
    for (auto _ : state) {
        const ProbeResult run = runProbe(TSY_APPLICATION_PROBE, TSY_XVFB, folder.path(), args, drawing(state));
        if (!std::filesystem::exists(folder / "played.txt")) {
            const std::string failure = probeRunFailure(run, folder.path(), "played.txt");
            state.SkipWithError(("the program did not play: " + failure).c_str());
            return;
        }
        // Channels that stalled still give what they aired; the label names the step.
        if (std::filesystem::exists(folder / "failed.txt"))
            state.SetLabel("stalled: " + readFileText(folder / "failed.txt"));
    }
    // "<channel> <aired> <distinct pictures> <repeated while playing> <card's repeats>" per
    // channel, then the processor time and the clock.
    std::istringstream played(readFileText(folder / "played.txt"));
    for (int channel = 1; channel <= kChannels; ++channel) {
        int number = 0;
        int64_t aired = 0;
        int64_t distinct = 0;
        int64_t repeated = 0;
        int64_t cardRepeated = 0;
        played >> number >> aired >> distinct >> repeated >> cardRepeated;
        if (number != channel) {
            state.SkipWithError(("the program noted no pictures of channel " + std::to_string(channel)).c_str());
            return;
        }
        std::string name(1, 'V'); // appended to: g++ 12 at -O3 reports a false overlap in "V" + ...
        name += std::to_string(channel);
        state.counters[name + "_repeated"] = double(repeated);
        state.counters[name + "_card_repeated"] = double(cardRepeated);
        state.counters[name + "_dropped"] = double(kFrames - distinct);
    }
    std::string label;
    double processor = 0;
    double seconds = 0;
    uint64_t ticks = 0;
    uint64_t late = 0;
    uint64_t skipped = 0;
    played >> label >> processor >> seconds >> label >> ticks >> late >> skipped;
    state.counters["cores"] = seconds > 0 ? processor / seconds : 0;
    state.counters["clock_skipped"] = double(skipped);
    double peerProcessor = 0;
    double peerSeconds = 0;
    if (!ffmpegsDecode(std::vector<std::string>(args.begin() + 1, args.end()), peerProcessor, peerSeconds)) {
        state.SkipWithError("ffmpeg cannot decode the movie");
        return;
    }
    state.counters["peer_cores"] = peerSeconds > 0 ? peerProcessor / peerSeconds : 0;
    state.counters["ratio"] = processor > 0 ? peerProcessor / processor : 0;
}

} // namespace

BENCHMARK(BM_FourChannelsPlayProResHq1080pFromTheWindow)->Apply(withAndWithoutPreview);
