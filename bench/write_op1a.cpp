// Writing an OP1a take: 1000 1080p frames of ProRes HQ size (one real frame made by ffmpeg,
// repeated) with eight mono 24-bit sound tracks, to tmpfs; beside it FFmpeg's MXF muxer copying
// the same frame and sound 1000 times into an OP1a file (reading them from a one-frame movie on
// the same tmpfs). Frames per second are reported, and FFmpeg's time a take over ours ("ratio",
// above 1 when ours is faster).
// Built in CI, never run as a test:
//   build/rel/bench/bench_write_op1a --benchmark_min_time=1

#include "PeerRatio.h"
#include "mxf/MxfFile.h"
#include "writers/op1a/OP1AWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 1000;
constexpr int kChannels = 8;
const std::string kFolder = "/dev/shm/tsy-bench-op1a";

// One coded 1080p ProRes HQ frame, and a one-frame movie with the same picture and 8 mono
// sound streams.
const std::vector<uint8_t>& proresFrame()
{
    static const std::vector<uint8_t> frame = [] {
        std::filesystem::create_directories(kFolder);
        const std::string raw = kFolder + "/frame.raw";
        const std::string movie = kFolder + "/one.mov";
        // Noise keeps the coded frame at the size of real HQ pictures (about 950 kB).
        const std::string command =
            "ffmpeg -nostdin -v error -f lavfi -i 'testsrc=s=1920x1080:r=25,noise=alls=30:allf=t' -f lavfi "
            "-i sine=r=48000 -t 0.04 -c:v prores_ks -profile:v 3 -pix_fmt yuv422p10le -video_track_timescale 25 "
            "-map 0:v -map 1:a -map 1:a -map 1:a -map 1:a -map 1:a -map 1:a -map 1:a -map 1:a -c:a pcm_s24le -y " +
            movie +
            " && ffmpeg -nostdin -v error -i " + movie + " -map 0:v -c copy -f data -y " + raw;
        if (std::system(command.c_str()) != 0)
            return std::vector<uint8_t>{};
        std::ifstream in(raw, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return frame;
}

void BM_WriteOP1AProResHq(benchmark::State& state)
{
    const std::vector<uint8_t>& frame = proresFrame();
    if (frame.empty()) {
        state.SkipWithError("ffmpeg could not make the ProRes frame");
        return;
    }
    const std::vector<uint8_t> sound(1920 * 3, 0x11);
    const std::string path = kFolder + "/ours.mxf";
    const peer_ratio::LoopClock clock;
    for (auto _ : state) {
        auto file = mxf::MxfFile::openNew(path);
        OP1AWriter writer(*file, {25, 1}, false, false);
        OP1ATrackInfo picture;
        picture.essenceType = 101;
        picture.width = 1920;
        picture.height = 1080;
        OP1ATrack* video = writer.addTrack(picture);
        std::vector<OP1ATrack*> tracks;
        for (int channel = 0; channel < kChannels; ++channel) {
            OP1ATrackInfo info;
            info.essenceType = 106;
            info.channelCount = 1;
            info.quantizationBits = 24;
            info.samplingRate = 48000;
            tracks.push_back(writer.addTrack(info));
        }
        bool ok = writer.prepareHeader();
        for (int i = 0; i < kFrames && ok; ++i) {
            writer.contentPackages().setSystemItemTimecode(10, 0, i / 25, i % 25, false);
            ok = video->writeData(frame.data(), static_cast<uint32_t>(frame.size()));
            for (OP1ATrack* track : tracks)
                ok = track->writeData(sound.data(), static_cast<uint32_t>(sound.size())) && ok;
        }
        if (!ok || !writer.completeWrite()) {
            state.SkipWithError("writing failed");
            return;
        }
    }
    peer_ratio::recordOursSeconds("take", clock.secondsPerIteration(state));
    state.counters["fps"] = benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteOP1AProResHq)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FfmpegMxfMuxerSameFrames(benchmark::State& state)
{
    if (proresFrame().empty()) {
        state.SkipWithError("ffmpeg could not make the ProRes frame");
        return;
    }
    const std::string command = "ffmpeg -nostdin -v error -stream_loop " + std::to_string(kFrames - 1) + " -i " +
                                kFolder + "/one.mov -map 0:v -map 0:a -c copy -f mxf -y " + kFolder + "/peer.mxf";
    const peer_ratio::LoopClock clock;
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
    peer_ratio::reportPeerSeconds(state, "take", clock.secondsPerIteration(state));
    state.counters["fps"] = benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FfmpegMxfMuxerSameFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
