// Inserts into an OP1a file on tmpfs: 250 frames of 1080p DNxHR LB with eight mono 24-bit sound
// tracks, every picture and sound element overwritten in place; beside it libavformat's MXF
// muxer writing the same pictures and sound from memory (the sound split into its tracks each
// frame, as ours splits it) into a new file on the same tmpfs: it has no insert in place, so this
// is the nearest work it does. Also the AES3 packing of one frame's eight channels (D-10 sound).
// Frames per second are reported, and after the runs libavformat's time a take over ours ("ratio",
// above 1 when ours is faster). The files are written in a scratch folder that goes when the program ends.
// Built in CI, never run as a test:
//   build/rel/bench/bench_write_op1a_insert --benchmark_min_time=1

#include "MxfMuxerPeer.h"
#include "PeerRatio.h"
#include "ScratchFolder.h"
#include "writers/insert/TessarayOP1AInsertWriter.h"
#include "writers/op1a/Aes3Element.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kFrames = 250;
constexpr uint32_t kChannels = 8;
constexpr uint32_t kSamples = 1920;

const ScratchFolder& folder()
{
    static const ScratchFolder scratch("/dev/shm", "tsy-bench-op1a-insert-");
    return scratch;
}

// The take, and one coded picture of the same size as its pictures; empty when ffmpeg fails.
const std::vector<uint8_t>& makeTake()
{
    static const std::vector<uint8_t> picture = [] {
        const std::string take = folder().file("dnx.mxf"), picture = folder().file("picture.dnx");
        const std::string source = "-f lavfi -i testsrc2=s=1920x1080:r=25:d=10 ";
        const std::string dnx = "-c:v dnxhd -profile:v dnxhr_lb -pix_fmt yuv422p ";
        std::string command = "ffmpeg -nostdin -v error " + source + "-f lavfi -i sine=r=48000:d=10 -filter_complex "
                              "'[1:a]asplit=8[a0][a1][a2][a3][a4][a5][a6][a7]' -map 0:v";
        for (uint32_t c = 0; c < kChannels; ++c)
            command += " -map '[a" + std::to_string(c) + "]'";
        command += " " + dnx + "-c:a pcm_s24le -ac 1 -f mxf -y '" + take + "' && ffmpeg -nostdin -v error " + source +
                   "-frames:v 1 " + dnx + "-f rawvideo -y '" + picture + "'";
        if (!folder().made() || std::system(command.c_str()) != 0)
            return std::vector<uint8_t>{};
        std::ifstream in(picture, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::filesystem::remove(picture);
        return bytes;
    }();
    return picture;
}

std::vector<uint8_t> sound()
{
    std::vector<uint8_t> pcm(size_t{kSamples} * kChannels * 3);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<uint8_t>(i * 7);
    return pcm;
}

void BM_InsertDnxFrames(benchmark::State& state)
{
    std::vector<uint8_t> picture = makeTake();
    if (picture.empty()) {
        state.SkipWithError("ffmpeg could not make the take");
        return;
    }
    std::vector<uint8_t> pcm = sound();
    auto audio = std::make_shared<TessarayAudioFrameBuffer>(pcm.data(), kChannels, kSamples, 3, nullptr, 0, false, nullptr);
    auto video = std::make_shared<TessarayFrameBuffer>(picture.data(), picture.size(), nullptr, false, nullptr);
    video->setUsedLength(picture.size());
    TessarayEncoderParams params;
    params.codec = 17; // DNxHR
    for (auto _ : state) {
        TessarayOP1AInsertWriter writer;
        if (!writer.open(folder().file("dnx.mxf"), params)) {
            state.SkipWithError("the insert writer refused the take");
            return;
        }
        for (uint32_t frame = 0; frame < kFrames; ++frame) {
            int32_t bytes = 0;
            if (!writer.writeFrame(frame, video, audio, {}, bytes)) {
                state.SkipWithError("an insert frame failed");
                return;
            }
        }
        writer.close();
    }
    state.counters["frames/s"] = benchmark::Counter(double(kFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InsertDnxFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LibavformatMxfMuxerSameFrames(benchmark::State& state)
{
    const std::vector<uint8_t>& picture = makeTake();
    if (picture.empty()) {
        state.SkipWithError("ffmpeg could not make the take");
        return;
    }
    // The frame's sound interleaved, as the insert writer is given it.
    const std::vector<uint8_t> pcm = sound();
    const mxf_muxer_peer::Take take{AV_CODEC_ID_DNXHD, FF_PROFILE_DNXHR_LB, 1920, 1080, int(kFrames), int(kChannels),
                                    true};
    const std::string path = folder().file("peer.mxf");
    for (auto _ : state) {
        if (!mxf_muxer_peer::write(path, take, picture, pcm)) {
            state.SkipWithError("libavformat could not write the take");
            return;
        }
    }
    state.counters["frames/s"] = benchmark::Counter(double(kFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LibavformatMxfMuxerSameFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame's sound of eight 24-bit channels as an AES3 element.
void BM_Aes3Element(benchmark::State& state)
{
    const std::vector<uint8_t> pcm = sound();
    for (auto _ : state)
        benchmark::DoNotOptimize(buildAes3Element(pcm.data(), kChannels, kSamples, 24));
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Aes3Element);

} // namespace

int main(int argc, char** argv)
{
    return peer_ratio::runPrintingRatios(
        argc, argv, {{"BM_InsertDnxFrames/real_time", "BM_LibavformatMxfMuxerSameFrames/real_time", "DNxHR LB take"}},
        "libavformat's time a take over ours");
}
