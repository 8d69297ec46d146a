// Writing speed of the MOV writer: 1000 1080p29.97 frames of the size ProRes 422 HQ gives
// (about 917 KB, varying by a few percent) with eight channels of 24-bit sound as four stereo
// tracks, a timecode and a caption track, to a file on tmpfs (/dev/shm), in frames per second.
// Two peers: a dd-like writer putting as many bytes as the movie holds into a file of the same
// folder, in blocks of a frame's size, timed in the same iteration (the ratio is its time over
// ours: above 1, ours is faster); and FFmpeg copying the same movie's pictures and sound into a
// new MOV on the same tmpfs.

#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayFrameBuffer.h"
#include "utils/TessarayTimecode.h"
#include "writers/mov/TessarayMOVWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kFrames = 1000;
constexpr uint32_t kChannels = 8;
constexpr uint32_t kHqFrameBytes = 917000; // 220 Mbit/s at 29.97 frames per second

std::string benchFolder()
{
    const std::string folder = "/dev/shm/tsy-bench-write-mov-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    return folder;
}

TessarayEncoderParams movParams()
{
    TessarayEncoderParams params;
    params.resolution = TsyResolution::HD1080p;
    params.frameRate = TsyRate::Fps29_97;
    params.codec = TsyCodec::ProRes;
    params.quality = 103;
    params.pixelFormat = TsyPixelFormat::YUV10;
    params.wrapper = TsyWrapper::MOV;
    params.CBR = false;
    params.closedCaptions = 1;
    params.tapeName = "BENCH";
    return params;
}

// Writes the take; false when a frame was refused.
bool writeTake(const std::string& path)
{
    static std::vector<uint8_t> pictureBytes(kHqFrameBytes * 21 / 20, 0x5A);
    static std::vector<uint8_t> soundBytes(1602 * kChannels * 3, 0);
    auto picture = std::make_shared<TessarayFrameBuffer>(pictureBytes.data(), pictureBytes.size(), nullptr, false,
                                                         nullptr);
    TessarayMOVWriter writer(true);
    if (!writer.open(path, movParams()))
        return false;
    TessarayTimecode timecode(1, 0, 0, 0, true, 30);
    bool ok = true;
    for (uint32_t i = 0; i < kFrames && ok; ++i) {
        // Sizes vary the way a variable-rate encoder's do; sound follows the 29.97 cadence.
        picture->setUsedLength(kHqFrameBytes - kHqFrameBytes / 20 + (i * 7919u) % (kHqFrameBytes / 10));
        const uint32_t samples = i % 5 == 0 ? 1602 : 1601;
        auto sound = std::make_shared<TessarayAudioFrameBuffer>(soundBytes.data(), kChannels, samples, 3, nullptr, 0,
                                                                false, nullptr);
        int32_t bytes = 0;
        ok = writer.writeFrame(i, picture, sound, timecode, bytes);
        timecode.incrementFrame(30);
    }
    writer.close();
    return ok;
}

void BM_WriteMov1080pProResHq8Channels(benchmark::State& state)
{
    const std::string folder = benchFolder();
    for (auto _ : state) {
        if (!writeTake(folder + "/take.mov"))
            state.SkipWithError("a frame was refused");
        state.PauseTiming();
        std::filesystem::remove(folder + "/take.mov");
        state.ResumeTiming();
    }
    state.counters["fps"] = benchmark::Counter(double(kFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteMov1080pProResHq8Channels)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writes `bytes` bytes into a new file in blocks of a frame's size, the way dd would; false when
// a write fails.
bool writeLikeDd(const std::string& path, uint64_t bytes)
{
    static const std::vector<uint8_t> block(kHqFrameBytes, 0x5A);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    for (uint64_t left = bytes; left > 0 && ok;) {
        const auto piece = size_t(std::min<uint64_t>(left, block.size()));
        ok = ::write(fd, block.data(), piece) == ssize_t(piece);
        left -= piece;
    }
    return ::close(fd) == 0 && ok;
}

void BM_WriteMovAgainstDd(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::string folder = benchFolder();
    const std::string movie = folder + "/take.mov";
    const std::string peer = folder + "/dd.bin";
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        // Each write starts on an empty folder.
        const auto start = Clock::now();
        const bool written = writeTake(movie);
        ours += Clock::now() - start;
        const uint64_t bytes = written ? std::filesystem::file_size(movie) : 0;
        std::filesystem::remove(movie);
        const auto peerStart = Clock::now();
        const bool copied = written && writeLikeDd(peer, bytes);
        theirs += Clock::now() - peerStart;
        std::filesystem::remove(peer);
        if (!written || !copied) {
            state.SkipWithError(written ? "the dd-like write failed" : "a frame was refused");
            break;
        }
    }
    const auto seconds = [](Clock::duration time) { return std::chrono::duration<double>(time).count(); };
    if (ours.count() > 0 && theirs.count() > 0) {
        state.counters["ours_fps"] = double(kFrames) * double(state.iterations()) / seconds(ours);
        state.counters["dd_fps"] = double(kFrames) * double(state.iterations()) / seconds(theirs);
        state.counters["ratio"] = seconds(theirs) / seconds(ours);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteMovAgainstDd)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: FFmpeg copies the pictures and the four sound tracks of the same take into a new MOV.
void BM_FfmpegMovCopy1080pProResHq8Channels(benchmark::State& state)
{
    const std::string folder = benchFolder();
    const std::string source = folder + "/source.mov";
    if (!writeTake(source)) {
        state.SkipWithError("the source take cannot be written");
        return;
    }
    const std::string command = "ffmpeg -v fatal -y -i " + source + " -map 0:v -map 0:a -c copy -f mov " + folder +
                                "/peer.mov </dev/null";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("ffmpeg failed");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["fps"] = benchmark::Counter(double(kFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FfmpegMovCopy1080pProResHq8Channels)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
