// Reading an OP1a file that ffmpeg wrote (ten seconds of 1080i25 long-GOP MPEG-2 at 50 Mbit/s
// with four mono sound tracks, from a moving, noisy picture): through the OP1a reader, every
// frame's stored picture and sound into page-pool blocks, and through libavformat's MXF demuxer,
// every packet of the same file. Each iteration times both, the two taking turns at going first;
// the counters give both rates in frames per second and libavformat's time over ours as the
// ratio (above 1: ours is faster). All read from the page cache.

#include "TimesInTurn.h"
#include "XdcamHdMxf.h"
#include "readers/TessarayOP1AReader.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <benchmark/benchmark.h>

namespace {

constexpr uint32_t kFrames = xdcam_hd_mxf::kFrames;

// Frames read by the OP1a reader, pictures stored (raw mode) with their sound.
bool readStoredFrames()
{
    TessarayOP1AReader reader(true);
    if (!reader.open(xdcam_hd_mxf::path()) || reader.getNumFrames() != kFrames)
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
    if (avformat_open_input(&context, xdcam_hd_mxf::path().c_str(), nullptr, nullptr) < 0)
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
    if (xdcam_hd_mxf::path().empty()) {
        state.SkipWithError("ffmpeg could not write the file");
        return;
    }
    av_log_set_level(AV_LOG_QUIET);
    AVPacket* packet = av_packet_alloc();
    TimesInTurn times;
    int64_t iterations = 0;
    for (auto _ : state) {
        const auto read = times.run(readStoredFrames, [&] { return readDemuxedPackets(packet); });
        if (!read.ours || !read.peer) {
            state.SkipWithError(read.ours ? "libavformat did not read every frame" : "the reader did not read every frame");
            break;
        }
        ++iterations;
    }
    av_packet_free(&packet);
    const double ours = times.oursSeconds(), theirs = times.peerSeconds();
    if (ours > 0 && theirs > 0) {
        state.counters["ours_fps"] = double(iterations * kFrames) / ours;
        state.counters["libavformat_fps"] = double(iterations * kFrames) / theirs;
        state.counters["ratio"] = theirs / ours;
    }
}

BENCHMARK(BM_Op1aReaderAgainstLibavformat)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
