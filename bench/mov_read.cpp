// Reading a 1080p ProRes HQ movie (made by ffmpeg from a moving, noisy picture) frame by frame,
// in packets per second: through the QuickTime reader (open, then every frame's stored picture
// into a page-pool block) and through libavformat's QuickTime demuxer reading every packet of the
// same file. The third benchmark times both in each iteration, taking turns at going first, and
// reports our rate over libavformat's. All read from the page cache.

#include "TimesInTurn.h"
#include "readers/TessarayMOVReader.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kFrames = 100;

const std::string& testFile()
{
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "tsy-bench-mov-read.mov").string();
        const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i "
                                    "testsrc2=s=1920x1080:r=25,noise=alls=20:allf=t -frames:v "
            + std::to_string(kFrames) + " -c:v prores_ks -profile:v 3 '" + file + "'";
        if (std::system(command.c_str()) != 0)
            std::abort();
        return file;
    }();
    return path;
}

// Packets read, -1 on a failure.
int64_t readWithReader()
{
    TessarayMOVReader reader;
    if (!reader.open(testFile()) || reader.getNumFrames() != uint32_t(kFrames))
        return -1;
    for (uint32_t frame = 0; frame < reader.getNumFrames(); ++frame) {
        TessarayFrameBuffer* picture = nullptr;
        if (!reader.readFrame(frame, &picture, nullptr, nullptr, false, false))
            return -1;
        benchmark::DoNotOptimize(picture->data()[0]);
        reader.releaseVideoFrame(picture);
    }
    return kFrames;
}

int64_t readWithLibavformat(AVPacket* packet)
{
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, testFile().c_str(), nullptr, nullptr) < 0)
        return -1;
    int64_t packets = 0;
    while (av_read_frame(context, packet) >= 0) {
        benchmark::DoNotOptimize(packet->data[0]);
        ++packets;
        av_packet_unref(packet);
    }
    avformat_close_input(&context);
    return packets;
}

void BM_MovReader(benchmark::State& state)
{
    int64_t packets = 0;
    testFile();
    for (auto _ : state) {
        const int64_t read = readWithReader();
        if (read != kFrames) {
            state.SkipWithError("the reader did not read every frame");
            return;
        }
        packets += read;
    }
    state.counters["packets_per_second"] = benchmark::Counter(double(packets), benchmark::Counter::kIsRate);
}

void BM_LibavformatPackets(benchmark::State& state)
{
    int64_t packets = 0;
    testFile();
    AVPacket* packet = av_packet_alloc();
    for (auto _ : state) {
        const int64_t read = readWithLibavformat(packet);
        if (read != kFrames) {
            state.SkipWithError("libavformat did not read every packet");
            break;
        }
        packets += read;
    }
    av_packet_free(&packet);
    state.counters["packets_per_second"] = benchmark::Counter(double(packets), benchmark::Counter::kIsRate);
}

void BM_ReaderOverLibavformat(benchmark::State& state)
{
    testFile();
    AVPacket* packet = av_packet_alloc();
    TimesInTurn times;
    for (auto _ : state) {
        const auto read = times.run([] { return readWithReader() == kFrames; },
                                    [&] { return readWithLibavformat(packet) == kFrames; });
        if (!read.ours || !read.peer) {
            state.SkipWithError("a reader did not read every frame");
            break;
        }
    }
    av_packet_free(&packet);
    if (times.oursSeconds() > 0)
        state.counters["ratio"] = times.peerSeconds() / times.oursSeconds();
}

BENCHMARK(BM_MovReader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibavformatPackets)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReaderOverLibavformat)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
