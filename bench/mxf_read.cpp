// Reading an OP1a file that ffmpeg wrote (ten seconds of 1080i25 long-GOP MPEG-2 at 50 Mbit/s
// with four mono sound tracks): the index and every frame's picture and sound, in frames per
// second. Through the MXF layer (partitions, index segments, then each content package read
// whole where its index entry puts it and its picture and sound elements found in memory), and
// through the OP1a package index (built, then every frame's content package read whole and its
// elements found in memory), each timed in the same iteration as libavformat's MXF demuxer (the
// two taking turns at going first) opening the same file and reading every packet, picture and
// sound (it needs no stream probing to do so, so none is timed). The counters give both rates
// and libavformat's time over ours as the ratio (above 1: ours is faster). All read from the page
// cache.

#include "mxf/Klv.h"
#include "mxf/MxfKeys.h"
#include "mxf/Op1aPackageIndex.h"
#include "mxf/PartitionContents.h"
#include "mxf/PartitionDiscovery.h"
#include "TimesInTurn.h"
#include "XdcamHdMxf.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = xdcam_hd_mxf::kFrames;

// Reads the content package from `start` to `end` in one read and finds its picture element and
// every sound element in it; false unless there are the picture and one element a sound track.
bool readElements(mxf::MxfFile& file, int64_t start, int64_t end, std::vector<uint8_t>& buffer)
{
    using namespace mxf;
    const auto span = size_t(end - start);
    if (span > buffer.size())
        buffer.resize(span);
    if (file.readAt(start, buffer.data(), span) != span)
        return false;
    Key key;
    uint8_t llen;
    uint64_t length;
    int pictures = 0, sounds = 0;
    for (size_t at = 0; at < span; at += 16 + llen + length) {
        if (!decodeKl(buffer.data() + at, span - at, &key, &llen, &length) || length > span - at - 16 - llen)
            return false;
        const bool picture = key.bytes[12] == kGcPictureItem, sound = key.bytes[12] == kGcSoundItem;
        if ((picture || sound) && length > 0)
            benchmark::DoNotOptimize(buffer[at + 16 + llen]);
        pictures += picture;
        sounds += sound;
    }
    return pictures == 1 && sounds == xdcam_hd_mxf::kSoundTracks;
}

// Opens the file, reads its partitions and index, then reads every frame's content package in
// one read and finds its elements in it.
int64_t readWithLayer(std::vector<uint8_t>& buffer)
{
    using namespace mxf;
    auto file = MxfFile::openRead(xdcam_hd_mxf::path());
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
    std::vector<int64_t> positions;
    for (const IndexTableSegment& segment : segments) {
        for (const IndexEntry& entry : segment.indexEntries) {
            int64_t position;
            if (!essencePosition(pieces, segment.bodySid, entry.streamOffset, &position))
                return -1;
            positions.push_back(position);
        }
    }
    int64_t frames = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        // The package ends where the next one starts, or where its essence piece ends.
        const int64_t start = positions[i];
        int64_t end = start;
        for (const EssencePiece& piece : pieces)
            if (start >= piece.filePosition && start < piece.fileEnd)
                end = piece.fileEnd;
        if (i + 1 < positions.size() && positions[i + 1] > start)
            end = std::min(end, positions[i + 1]);
        if (!readElements(*file, start, end, buffer))
            return -1;
        ++frames;
    }
    return frames;
}

// Opens the file, builds the package index of its essence, then reads every frame's content
// package in one read and finds its elements in it.
int64_t readWithPackageIndex(std::vector<uint8_t>& buffer)
{
    using namespace mxf;
    auto file = MxfFile::openRead(xdcam_hd_mxf::path());
    std::vector<Partition> partitions;
    if (!file || !discoverPartitions(*file, &partitions))
        return -1;
    const auto essence = std::find_if(partitions.begin(), partitions.end(),
                                      [](const Partition& partition) { return partition.bodySid != 0; });
    Op1aPackageIndex index;
    std::string error;
    if (essence == partitions.end() || !index.build(*file, partitions, essence->bodySid, -1, &error))
        return -1;
    for (size_t frame = 0; frame < index.packageCount(); ++frame) {
        if (!readElements(*file, index.packageStart(frame), index.packageEnd(frame), buffer))
            return -1;
    }
    return int64_t(index.packageCount());
}

// Every packet through the demuxer; the pictures among them.
int64_t readWithLibavformat(AVPacket* packet)
{
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, xdcam_hd_mxf::path().c_str(), nullptr, nullptr) < 0)
        return -1;
    int64_t frames = 0;
    while (av_read_frame(context, packet) >= 0) {
        benchmark::DoNotOptimize(packet->data[0]);
        frames += context->streams[packet->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        av_packet_unref(packet);
    }
    avformat_close_input(&context);
    return frames;
}

// Times `ours` and libavformat on the same file in every iteration, in turns.
void compareWithLibavformat(benchmark::State& state, int64_t (*ours)(std::vector<uint8_t>&))
{
    if (xdcam_hd_mxf::path().empty()) {
        state.SkipWithError("ffmpeg could not write the file");
        return;
    }
    // Its complaints about the last entries' temporal offsets are not what is measured.
    av_log_set_level(AV_LOG_QUIET);
    AVPacket* packet = av_packet_alloc();
    std::vector<uint8_t> buffer;
    TimesInTurn times;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto read = times.run([&] { return ours(buffer) == kFrames; },
                                    [&] { return readWithLibavformat(packet) == kFrames; });
        if (!read.ours || !read.peer) {
            state.SkipWithError(!read.ours ? "ours did not read every frame" : "libavformat did not read every frame");
            break;
        }
        frames += kFrames;
    }
    av_packet_free(&packet);
    const double oursTime = times.oursSeconds(), theirsTime = times.peerSeconds();
    if (oursTime > 0 && theirsTime > 0) {
        state.counters["ours_fps"] = double(frames) / oursTime;
        state.counters["libavformat_fps"] = double(frames) / theirsTime;
        state.counters["ratio"] = theirsTime / oursTime;
    }
}

void BM_MxfLayerAgainstLibavformat(benchmark::State& state) { compareWithLibavformat(state, readWithLayer); }
void BM_Op1aPackageIndexAgainstLibavformat(benchmark::State& state) { compareWithLibavformat(state, readWithPackageIndex); }

BENCHMARK(BM_MxfLayerAgainstLibavformat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Op1aPackageIndexAgainstLibavformat)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
