// Writing an OP1a take: 1000 1080p frames of ProRes HQ size (one real frame made by ffmpeg,
// repeated) with eight mono 24-bit sound tracks, to tmpfs; beside it libavformat's MXF muxer
// writing the same frame and sound 1000 times from memory into an OP1a file on the same tmpfs.
// Frames per second are reported, and after the runs libavformat's time a take over ours ("ratio",
// above 1 when ours is faster). The files are written in a scratch folder that goes when the program ends.
// Built in CI, never run as a test:
//   build/rel/bench/bench_write_op1a --benchmark_min_time=1

#include "MxfMuxerPeer.h"
#include "PeerRatio.h"
#include "ScratchFolder.h"
#include "mxf/MxfFile.h"
#include "writers/op1a/OP1AWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 1000;
constexpr int kChannels = 8;

const ScratchFolder& folder()
{
    static const ScratchFolder scratch("/dev/shm", "tsy-bench-op1a-");
    return scratch;
}

// One coded 1080p ProRes HQ frame; empty when ffmpeg cannot make it.
const std::vector<uint8_t>& proresFrame()
{
    static const std::vector<uint8_t> frame = [] {
        const std::string raw = folder().file("frame.raw");
        // Noise keeps the coded frame at the size of real HQ pictures (about 950 kB).
        const std::string command =
            "ffmpeg -nostdin -v error -f lavfi -i 'testsrc=s=1920x1080:r=25,noise=alls=30:allf=t' -frames:v 1 "
            "-map 0:v -c:v prores_ks -profile:v 3 -pix_fmt yuv422p10le -f data -y '" + raw + "'";
        if (!folder().made() || std::system(command.c_str()) != 0)
            return std::vector<uint8_t>{};
        std::ifstream in(raw, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::filesystem::remove(raw);
        return bytes;
    }();
    return frame;
}

// One frame's sound on one track, the same on both sides.
const std::vector<uint8_t> kSound(1920 * 3, 0x11);

void BM_WriteOP1AProResHq(benchmark::State& state)
{
    const std::vector<uint8_t>& frame = proresFrame();
    if (frame.empty()) {
        state.SkipWithError("ffmpeg could not make the ProRes frame");
        return;
    }
    const std::string path = folder().file("ours.mxf");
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
                ok = track->writeData(kSound.data(), static_cast<uint32_t>(kSound.size())) && ok;
        }
        if (!ok || !writer.completeWrite()) {
            state.SkipWithError("writing failed");
            return;
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteOP1AProResHq)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LibavformatMxfMuxerSameFrames(benchmark::State& state)
{
    const std::vector<uint8_t>& frame = proresFrame();
    if (frame.empty()) {
        state.SkipWithError("ffmpeg could not make the ProRes frame");
        return;
    }
    const mxf_muxer_peer::Take take{AV_CODEC_ID_PRORES, FF_PROFILE_PRORES_HQ, 1920, 1080, kFrames, kChannels, false};
    const std::string path = folder().file("peer.mxf");
    for (auto _ : state)
        if (!mxf_muxer_peer::write(path, take, frame, kSound)) {
            state.SkipWithError("libavformat could not write the take");
            return;
        }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LibavformatMxfMuxerSameFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return peer_ratio::runPrintingRatios(
        argc, argv, {{"BM_WriteOP1AProResHq/real_time", "BM_LibavformatMxfMuxerSameFrames/real_time", "ProRes HQ take"}},
        "libavformat's time a take over ours");
}
