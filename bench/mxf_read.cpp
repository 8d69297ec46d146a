// Reading a 1000-frame OP1a file (long-GOP MPEG-2 with PCM sound, made by ffmpeg): the index and
// every picture frame, in frames per second. Through the MXF layer (partitions, index segments,
// then each frame's element found from its index entry and read), through the MXF frame reader
// (open, then every frame by number), and through libavformat's MXF demuxer reading every packet
// of the same file. All read from the page cache.

#include "mxf/Klv.h"
#include "mxf/MxfFrameReader.h"
#include "mxf/MxfKeys.h"
#include "mxf/PartitionContents.h"
#include "mxf/PartitionDiscovery.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 1000;

const std::string& testFile()
{
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "tsy-bench-mxf-read.mxf").string();
        // 40 s at 25 frames a second.
        const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=640x360:r=25 -f lavfi "
                                    "-i sine=r=48000 -t 40 -c:v mpeg2video -g 12 -bf 2 -b:v 8M -pix_fmt yuv422p "
                                    "-profile:v 0 -level:v 2 "
                                    "-c:a pcm_s24le -f mxf '"
            + file + "'";
        if (std::system(command.c_str()) != 0)
            std::abort();
        return file;
    }();
    return path;
}

// Opens the file, reads its partitions and index, then reads every frame's picture element.
int64_t readWithLayer(std::vector<uint8_t>& buffer)
{
    using namespace mxf;
    auto file = MxfFile::openRead(testFile());
    std::vector<Partition> partitions;
    if (!file || !discoverPartitions(*file, &partitions))
        return -1;
    std::vector<IndexTableSegment> segments;
    std::vector<EssencePiece> pieces;
    for (const Partition& partition : partitions) {
        if (!readPartitionIndexSegments(*file, partition, &segments))
            return -1;
    }
    if (!listEssencePieces(*file, partitions, &pieces))
        return -1;
    int64_t frames = 0;
    Key key;
    uint8_t llen;
    uint64_t length;
    for (const IndexTableSegment& segment : segments) {
        for (const IndexEntry& entry : segment.indexEntries) {
            int64_t position;
            if (!essencePosition(pieces, segment.bodySid, entry.streamOffset, &position) || !file->seek(position))
                return -1;
            // The edit unit's elements up to its picture.
            while (readNextNonFillerKl(*file, &key, &llen, &length) && key.bytes[12] != kGcPictureItem)
                skipValue(*file, length);
            if (length > buffer.size())
                buffer.resize(length);
            if (!file->readExact(buffer.data(), length))
                return -1;
            ++frames;
        }
    }
    return frames;
}

void BM_MxfLayerIndexAndFrames(benchmark::State& state)
{
    std::vector<uint8_t> buffer;
    int64_t frames = 0;
    testFile();
    for (auto _ : state) {
        const int64_t read = readWithLayer(buffer);
        if (read != kFrames) {
            state.SkipWithError("the layer did not read every frame");
            return;
        }
        frames += read;
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

void provideBuffer(void* user, uint8_t** buffer, uint32_t length, int)
{
    auto* bytes = static_cast<std::vector<uint8_t>*>(user);
    if (length > bytes->size())
        bytes->resize(length);
    *buffer = bytes->data();
}

void BM_MxfFrameReader(benchmark::State& state)
{
    std::vector<uint8_t> buffer;
    int64_t frames = 0;
    testFile();
    for (auto _ : state) {
        mxf::MxfFrameReader reader(&buffer, provideBuffer);
        if (!reader.open(testFile()) || reader.duration() != kFrames) {
            state.SkipWithError("the frame reader cannot open the file");
            return;
        }
        for (uint32_t frame = 0; frame < reader.duration(); ++frame) {
            uint8_t* data;
            uint32_t length;
            if (!reader.readVideoFrame(frame, &data, &length)) {
                state.SkipWithError("the frame reader did not read every frame");
                return;
            }
        }
        frames += reader.duration();
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

void BM_LibavformatPackets(benchmark::State& state)
{
    int64_t frames = 0;
    testFile();
    // Its complaints about the last entries' temporal offsets are not what is measured.
    av_log_set_level(AV_LOG_QUIET);
    AVPacket* packet = av_packet_alloc();
    for (auto _ : state) {
        AVFormatContext* context = nullptr;
        if (avformat_open_input(&context, testFile().c_str(), nullptr, nullptr) < 0
            || avformat_find_stream_info(context, nullptr) < 0) {
            state.SkipWithError("libavformat cannot open the file");
            break;
        }
        while (av_read_frame(context, packet) >= 0) {
            if (context->streams[packet->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
                ++frames;
            av_packet_unref(packet);
        }
        avformat_close_input(&context);
    }
    av_packet_free(&packet);
    state.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MxfLayerIndexAndFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MxfFrameReader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibavformatPackets)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
