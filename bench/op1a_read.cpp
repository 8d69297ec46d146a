// Reading a 1080i MPEG-2 long-GOP OP1a file at 50 Mb/s with two sound tracks (made by ffmpeg from
// a moving, noisy picture): through the OP1a reader, every frame's stored picture and sound into
// page-pool blocks, and through libavformat's MXF demuxer, every packet of the same file. Each
// iteration times both; the counters give both rates in frames per second and ours over
// libavformat's as the ratio. All read from the page cache.

#include "readers/TessarayOP1AReader.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Ten seconds at 25 frames a second.
constexpr uint32_t kFrames = 250;

const std::string& testFile()
{
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "tsy-bench-op1a-read.mxf").string();
        const std::string command =
            "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=1920x1080:r=25,noise=alls=20:allf=t -f lavfi -i "
            "sine=r=48000 -t " + std::to_string(kFrames / 25) +
            " -map 0:v -map 1:a -map 1:a -c:v mpeg2video -pix_fmt yuv422p -g 12 -bf 2 -b:v 50M -minrate 50M "
            "-maxrate 50M -bufsize 17M -flags +ildct+ilme -top 1 -c:a pcm_s24le -f mxf '" + file + "'";
        if (std::system(command.c_str()) != 0)
            std::abort();
        return file;
    }();
    return path;
}

// Frames read by the OP1a reader, pictures stored (raw mode) with their sound.
bool readStoredFrames()
{
    TessarayOP1AReader reader(true);
    if (!reader.open(testFile()) || reader.getNumFrames() != kFrames)
        return false;
    for (uint32_t frame = 0; frame < kFrames; ++frame) {
        TessarayFrameBuffer* picture = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        if (!reader.readFrame(frame, &picture, &audio, nullptr, false, false))
            return false;
        benchmark::DoNotOptimize(picture->data()[0]);
        reader.releaseVideoFrame(picture);
        reader.releaseAudioFrame(audio);
    }
    return true;
}

// Every packet through the demuxer; true when it gave one picture a frame.
bool readDemuxedPackets(AVPacket* packet)
{
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, testFile().c_str(), nullptr, nullptr) < 0)
        return false;
    uint32_t pictures = 0;
    while (av_read_frame(context, packet) >= 0) {
        benchmark::DoNotOptimize(packet->data[0]);
        pictures += context->streams[packet->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        av_packet_unref(packet);
    }
    avformat_close_input(&context);
    return pictures == kFrames;
}

void BM_Op1aReaderAgainstLibavformat(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    testFile();
    av_log_set_level(AV_LOG_QUIET);
    AVPacket* packet = av_packet_alloc();
    Clock::duration ours{}, theirs{};
    int64_t iterations = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool oursRead = readStoredFrames();
        const auto middle = Clock::now();
        const bool theirsRead = readDemuxedPackets(packet);
        theirs += Clock::now() - middle;
        ours += middle - start;
        if (!oursRead || !theirsRead) {
            state.SkipWithError(oursRead ? "libavformat did not read every frame" : "the reader did not read every frame");
            break;
        }
        ++iterations;
    }
    av_packet_free(&packet);
    const auto seconds = [](Clock::duration time) { return std::chrono::duration<double>(time).count(); };
    if (ours.count() > 0 && theirs.count() > 0) {
        state.counters["ours_fps"] = double(iterations * kFrames) / seconds(ours);
        state.counters["libavformat_fps"] = double(iterations * kFrames) / seconds(theirs);
        state.counters["ratio"] = seconds(theirs) / seconds(ours);
    }
}

BENCHMARK(BM_Op1aReaderAgainstLibavformat)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
