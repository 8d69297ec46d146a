// A playback clip playing a 1080p59.94 ProRes HQ movie that FFmpeg makes (moving, noisy
// picture): reading on the clip's reader thread, decoding on its decoder threads and delivery
// in order, as fast as frames become ready. Its frames-per-second counter, and the same rate as
// a multiple of real time (59.94), compare with FFmpeg decoding the same file beside it.

#include "buffers/TessarayMediaAllocator.h"
#include "playback/TessaraySinglePlaybackClip.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

constexpr int kFrames = 120;
constexpr double kRealTimeFps = 60000.0 / 1001.0;

// Made once, in a folder the program leaves behind for the FFmpeg comparison.
const std::string& movie()
{
    static const std::string path = [] {
        const auto folder = std::filesystem::temp_directory_path() / "tsy_playback_bench";
        std::filesystem::create_directories(folder);
        const std::string file = (folder / "hq1080p5994.mov").string();
        const std::string make = "ffmpeg -nostdin -v error -y -f lavfi -i "
                                 "'testsrc2=s=1920x1080:r=60000/1001,noise=alls=8:allf=t' -frames:v " +
                                 std::to_string(kFrames) +
                                 " -pix_fmt yuv422p10le -c:v prores_ks -profile:v 3 " + file;
        return std::system(make.c_str()) == 0 ? file : std::string();
    }();
    return path;
}

void setRates(benchmark::State& state, int64_t frames)
{
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["x_realtime"] = benchmark::Counter(double(frames) / kRealTimeFps, benchmark::Counter::kIsRate);
}

void BM_PlaybackClipProResHq1080(benchmark::State& state)
{
    if (movie().empty()) {
        state.SkipWithError("ffmpeg could not make the movie");
        return;
    }
    TessaraySinglePlaybackClip clip(movie());
    if (!clip.open(-1, nullptr, nullptr)) {
        state.SkipWithError("the clip does not open");
        return;
    }
    const auto allocator = std::make_shared<TessarayMediaAllocator>(size_t(5120) * 1080, 4096, 24);
    int64_t delivered = 0;
    for (auto _ : state) {
        clip.activate(allocator);
        clip.initSchedPlayQueue(clip.getStartFrame());
        TessarayFrame frame(0);
        while (clip.schedPlayQueueSize() > 0) {
            bool end = false;
            if (clip.getNextReadyFrame(frame, false, end) == TSY_OK)
                ++delivered;
            else
                std::this_thread::yield();
        }
        frame = TessarayFrame(0);
        clip.deactivate();
    }
    setRates(state, delivered);
}

void BM_FfmpegDecodesTheSameMovie(benchmark::State& state)
{
    if (movie().empty()) {
        state.SkipWithError("ffmpeg could not make the movie");
        return;
    }
    const std::string decode = "ffmpeg -nostdin -v error -i " + movie() + " -f null -";
    for (auto _ : state) {
        if (std::system(decode.c_str()) != 0) {
            state.SkipWithError("ffmpeg could not decode the movie");
            return;
        }
    }
    setRates(state, int64_t(state.iterations()) * kFrames);
}

} // namespace

BENCHMARK(BM_PlaybackClipProResHq1080)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FfmpegDecodesTheSameMovie)->Unit(benchmark::kMillisecond)->UseRealTime();
