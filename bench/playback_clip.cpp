// A playback clip playing a 1080p59.94 ProRes HQ movie that FFmpeg makes (moving, noisy
// picture): reading on the clip's reader thread, decoding on its decoder threads and delivery
// in order, as fast as frames become ready. Its frames-per-second counter, and the same rate as
// a multiple of real time (59.94), compare with FFmpeg decoding the same file into v210 beside
// it; after the runs the program prints FFmpeg's time for the movie over ours ("ratio").

#include "buffers/TessarayMediaAllocator.h"
#include "playback/TessaraySinglePlaybackClip.h"

#include "PeerRatio.h"
#include "PlaybackBenchSupport.h"

#include <benchmark/benchmark.h>

#include <string>
#include <thread>

namespace {

using playbackbench::kFrames;
using playbackbench::movie;
using playbackbench::setRates;

void BM_PlaybackClipProResHq1080(benchmark::State& state)
{
    if (movie().empty()) {
        state.SkipWithError("ffmpeg could not make the movie");
        return;
    }
    TessaraySinglePlaybackClip clip(nullptr, movie()); // no clip database to register the file in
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
    playbackbench::ffmpegDecodes(state, 1);
}

} // namespace

BENCHMARK(BM_PlaybackClipProResHq1080)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FfmpegDecodesTheSameMovie)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return peer_ratio::runPrintingRatios(
        argc, argv, {{"BM_PlaybackClipProResHq1080/real_time", "BM_FfmpegDecodesTheSameMovie/real_time", "ProRes HQ 1080"}},
        "the ffmpeg program's time over ours");
}
