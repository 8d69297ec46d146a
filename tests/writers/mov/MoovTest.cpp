#include "AtomTestSupport.h"

#include "../MovCodedPictures.h"

#include "../../support/RunTool.h"
#include "../../support/TempFolder.h"

#include "base/FourCC.h"
#include "utils/InputFile.h"
#include "writers/mov/Moov.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <numeric>
#include <sstream>

namespace {

// A v210 picture 48 pixels wide (128 bytes a line) and 8 lines high.
constexpr uint16_t kWidth = 48;
constexpr uint16_t kHeight = 8;
constexpr uint32_t kPictureBytes = 128 * kHeight;

std::vector<uint8_t> picture(uint32_t index)
{
    std::vector<uint8_t> bytes(kPictureBytes);
    auto* words = reinterpret_cast<uint32_t*>(bytes.data());
    for (size_t i = 0; i < bytes.size() / 4; ++i) {
        const uint32_t luma = 64 + (index + uint32_t(i)) % 800;
        words[i] = 512 | luma << 10 | 512u << 20;
    }
    return bytes;
}

TrakParams videoParams(uint32_t frameLimit)
{
    TrakParams p;
    p.fourCC = fourCC("v210");
    p.frameLimit = frameLimit;
    p.timeScale = 25000;
    p.frameDuration = 1000;
    p.width = kWidth;
    p.height = kHeight;
    p.frameSize = kPictureBytes;
    p.aspectHorizontal = 16;
    p.aspectVertical = 9;
    return p;
}

TrakParams soundParams(uint32_t frameLimit)
{
    TrakParams p;
    p.fourCC = fourCC("twos");
    p.frameLimit = frameLimit;
    p.timeScale = 25000;
    p.frameDuration = 1000;
    p.bitsPerSample = 16;
    p.channels = 2;
    p.sampleRate = 48000;
    p.soundDescriptionVersion = 1;
    return p;
}

TrakParams sideParams(uint32_t code, uint32_t frameLimit)
{
    TrakParams p;
    p.fourCC = code;
    p.frameLimit = frameLimit;
    p.timeScale = 25000;
    p.frameDuration = 1000;
    p.tcTimeScale = 25000;
    p.tcFrameDuration = 1000;
    p.reelName = "REEL";
    return p;
}

// A movie of v210 video (or the pictures given, of the video track given), one stereo sound
// track, timecode and captions over a file.
struct MovieFile {
    explicit MovieFile(const std::string& path, uint32_t frameLimit, const std::vector<Bytes>& pictures = {},
                       const TrakParams* video = nullptr)
        : pictures(pictures)
    {
        file = std::fopen(path.c_str(), "wb+");
        writer = std::make_unique<CachedFileWriter>(file);
        movie = makeMoov(*writer, {25000, 0, 0});
        EXPECT_TRUE(movie->addTrack(video ? *video : videoParams(frameLimit)));
        EXPECT_TRUE(movie->addTrack(soundParams(frameLimit)));
        EXPECT_TRUE(movie->addTrack(sideParams(fourCC("tmcd"), frameLimit)));
        EXPECT_TRUE(movie->addTrack(sideParams(fourCC("c708"), frameLimit)));
        EXPECT_TRUE(movie->start(fourCC("qt  ")));
    }
    ~MovieFile()
    {
        movie.reset();
        writer.reset();
        if (file)
            std::fclose(file);
    }

    // One frame of every track; the result of the video frame.
    bool addFrame(uint32_t index)
    {
        const std::vector<uint8_t> bytes = pictures.empty() ? picture(index) : pictures[index % pictures.size()];
        if (!movie->addVideoFrame(bytes.data(), uint32_t(bytes.size())))
            return false;
        std::vector<uint8_t> sound(1920 * 4, uint8_t(index));
        movie->addFrame(sound.data(), uint32_t(sound.size()), 0);
        const uint32_t tc = 90000 + index;
        const uint8_t sample[4] = {uint8_t(tc >> 24), uint8_t(tc >> 16), uint8_t(tc >> 8), uint8_t(tc)};
        movie->addTimecodeFrame(sample);
        std::vector<uint8_t> caption = {0, 0, 0, 40, 'c', 'c', 'd', 'p'};
        caption.resize(40, uint8_t(index));
        movie->addCaptionFrame(caption.data(), uint32_t(caption.size()));
        movie->updateHeaders(0, false);
        return true;
    }

    std::vector<Bytes> pictures;
    FILE* file = nullptr;
    std::unique_ptr<CachedFileWriter> writer;
    std::shared_ptr<Moov> movie;
};

std::string probeStreams(const std::string& path)
{
    return runTool("ffprobe -v error -show_entries stream=codec_tag_string,nb_frames:stream_tags=timecode "
                   "-of default=noprint_wrappers=1 " +
                   shellQuote(path));
}

std::string decodeErrors(const std::string& path)
{
    return runTool("ffmpeg -v error -i " + shellQuote(path) + " -map 0:v -map 0:a -f null - 2>&1");
}

} // namespace

TEST(Moov, TracksAreNumberedInCreationOrderAndRolesAreSingle)
{
    MemoryWriter out;
    Moov movie(out, {25000, 0, 0});
    TrakParams prores = videoParams(100);
    prores.fourCC = fourCC("apcn");
    prores.frameSize = 0;
    prores.bitRate = 100000000;
    EXPECT_TRUE(movie.addTrack(prores));
    EXPECT_TRUE(movie.addTrack(soundParams(100)));
    EXPECT_TRUE(movie.addTrack(soundParams(100)));
    EXPECT_FALSE(movie.addTrack(videoParams(100)));        // a second video track
    EXPECT_TRUE(movie.addTrack(sideParams(fourCC("c708"), 100)));
    EXPECT_FALSE(movie.addTrack(sideParams(fourCC("c708"), 100))); // a second caption track
    EXPECT_FALSE(movie.addTrack(sideParams(fourCC("xxxx"), 100))); // no such kind
    EXPECT_EQ(movie.videoTrack()->trackId(), 1);
    EXPECT_EQ(movie.audioTrack(1)->trackId(), 3);
    EXPECT_EQ(movie.captionTrack()->trackId(), 4);
    EXPECT_FALSE(movie.addFrame(nullptr, 0, 2)); // no third sound track
    EXPECT_TRUE(movie.start(fourCC("mp42")));
    EXPECT_FALSE(movie.addTrack(sideParams(fourCC("tmcd"), 100))); // after the head is written
    EXPECT_EQ(text4(out.bytes, 4), "ftyp");
    EXPECT_EQ(text4(out.bytes, 36), "moov");
    EXPECT_EQ(text4(out.bytes, 32 + be32(out.bytes, 32) + 4), "mdat");
    EXPECT_EQ(be32(out.bytes, 32 + be32(out.bytes, 32)), 0u); // open to the end of the file
}

TEST(Moov, AFullTableRefusesTheFrameAndTheMovieStaysWhole)
{
    TempFolder folder;
    const std::string path = folder / "full.mov";
    {
        MovieFile movie(path, 3);
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_TRUE(movie.addFrame(i));
        EXPECT_FALSE(movie.addFrame(3)); // the chunk-offset table holds three chunks
        EXPECT_TRUE(movie.movie->finishAt(0));
    }
    const std::string streams = probeStreams(path);
    EXPECT_NE(streams.find("codec_tag_string=v210\nnb_frames=3"), std::string::npos) << streams;
    EXPECT_EQ(decodeErrors(path), "");
}

TEST(Moov, ARecordingStoppedAfterFrame310OpensWithTheFramesOfTheLastRefreshInEveryTrack)
{
    TempFolder folder;
    const std::string path = folder / "killed.mov";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writes 310 frames and ends without closing anything, as a crash would.
        auto* movie = new MovieFile(path, 1000);
        for (uint32_t i = 0; i < 310; ++i)
            movie->addFrame(i);
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));

    const std::string streams = probeStreams(path);
    // A refresh every 25 frames, the last at frame 300, commits every track up to it.
    EXPECT_NE(streams.find("codec_tag_string=v210\nnb_frames=300"), std::string::npos) << streams;
    EXPECT_NE(streams.find("codec_tag_string=twos\nnb_frames=576000"), std::string::npos) << streams;
    EXPECT_NE(streams.find("codec_tag_string=tmcd\nnb_frames=300"), std::string::npos) << streams;
    EXPECT_NE(streams.find("TAG:timecode=01:00:00:00"), std::string::npos) << streams;
    EXPECT_EQ(decodeErrors(path), "");
    std::istringstream sums(runTool("ffmpeg -v error -i " + shellQuote(path) + " -map 0:v -c copy -f framemd5 -"));
    size_t frames = 0;
    for (std::string line; std::getline(sums, line);)
        frames += !line.empty() && line[0] != '#';
    EXPECT_EQ(frames, 300u);
}

namespace {

// A disk of `capacity` bytes: a write past it keeps what fits and fails, and every later write
// reports the failure, as the file writer does; writes within the written bytes still land.
class SmallDisk : public Writer {
public:
    std::vector<uint8_t> bytes;
    size_t capacity = SIZE_MAX;

    bool write(const void* data, uint32_t length) override
    {
        const size_t end = size_t(m_position) + length;
        const size_t kept = std::min(end, std::max(capacity, bytes.size()));
        if (kept > bytes.size())
            bytes.resize(kept);
        if (kept > size_t(m_position))
            memcpy(bytes.data() + m_position, data, kept - size_t(m_position));
        m_position = int64_t(end);
        m_failed = m_failed || kept < end;
        return !m_failed;
    }
    int64_t position() override { return m_position; }
    int64_t size() override { return int64_t(bytes.size()); }
    void seek(int64_t position) override { m_position = position; }
    bool seekToEnd() override
    {
        m_position = int64_t(bytes.size());
        return !m_failed;
    }
    int setPosition(int64_t position) override
    {
        m_position = position;
        return 0;
    }

private:
    int64_t m_position = 0;
    bool m_failed = false;
};

} // namespace

// After the refresh at frame 25 the pictures go out a chunk each and the sound in chunks of
// half a second; the disk fills at frame 43. The movie closes at frame 37, the last whose sound
// reached the disk (the chunk that ends at 37.5 frames), every track cut there.
TEST(Moov, AFullDiskEndsEveryTrackAtTheLastFrameWhoseSamplesAllReachedIt)
{
    SmallDisk disk;
    auto movie = makeMoov(disk, {25000, 0, 0});
    ASSERT_TRUE(movie->addTrack(videoParams(1000)));
    ASSERT_TRUE(movie->addTrack(soundParams(1000)));
    ASSERT_TRUE(movie->start(fourCC("qt  ")));
    auto addFrame = [&](uint32_t index) {
        const std::vector<uint8_t> bytes = picture(index);
        const std::vector<uint8_t> sound(1920 * 4, uint8_t(index));
        bool ok = movie->addVideoFrame(bytes.data(), uint32_t(bytes.size()));
        ok = movie->addFrame(sound.data(), uint32_t(sound.size()), 0) && ok;
        return movie->updateHeaders(0, false) && ok;
    };
    for (uint32_t i = 0; i < 40; ++i)
        ASSERT_TRUE(addFrame(i)) << i;
    disk.capacity = disk.bytes.size() + kPictureBytes * 5 / 2;
    uint32_t added = 40;
    while (added < 60 && addFrame(added))
        ++added;
    EXPECT_EQ(added, 42u);
    EXPECT_FALSE(movie->finishAt(0));
    EXPECT_EQ(movie->frameCount(), 37u);

    TempFolder folder;
    const std::string path = folder / "full.mov";
    writeFileBytes(path, disk.bytes);
    const std::string streams = probeStreams(path);
    EXPECT_EQ(streams, "codec_tag_string=v210\nnb_frames=37\ncodec_tag_string=twos\nnb_frames=71040\n");
    EXPECT_EQ(decodeErrors(path), "");
    const std::vector<Bytes> stored = videoPackets(path);
    ASSERT_EQ(stored.size(), 37u);
    for (uint32_t i = 0; i < 37; ++i)
        EXPECT_TRUE(stored[i] == picture(i)) << i;
}

TEST(Moov, CaptionChunksFillFixedSlotsOf8192Bytes)
{
    TempFolder folder;
    const std::string path = folder / "captions.mov";
    {
        MovieFile movie(path, 100);
        for (uint32_t i = 0; i < 25; ++i)
            movie.addFrame(i);
        EXPECT_TRUE(movie.movie->finishAt(0));
    }
    std::istringstream lines(runTool("ffprobe -v error -select_streams 3 -show_entries packet=pos -of csv=p=0 " +
                                     shellQuote(path)));
    std::vector<uint64_t> positions;
    for (std::string line; std::getline(lines, line);)
        positions.push_back(std::stoull(line));
    ASSERT_EQ(positions.size(), 25u);
    const std::vector<uint8_t> file = readFileBytes(path);
    for (size_t chunk = 0; chunk < 3; ++chunk) {
        const uint64_t start = positions[chunk * 10];
        const uint64_t samples = chunk < 2 ? 10 : 5;
        for (uint64_t s = 0; s < samples; ++s)
            EXPECT_EQ(positions[chunk * 10 + s], start + s * 40);
        ASSERT_LE(start + 8192, file.size());
        EXPECT_TRUE(std::all_of(file.begin() + long(start + samples * 40), file.begin() + long(start + 8192),
                                [](uint8_t b) { return b == 0; }))
            << "chunk " << chunk;
    }
}

TEST(Moov, ACutInsideWrittenChunksReadsTheKeptSamplesBackAndWritesThemAgain)
{
    TempFolder folder;
    const std::string path = folder / "cut.mov";
    {
        MovieFile movie(path, 100);
        for (uint32_t i = 0; i < 40; ++i)
            movie.addFrame(i);
        // Timecode: one chunk of 32 written; captions: 4 of 10; sound: 3 of 24000 sample frames.
        ASSERT_TRUE(movie.movie->updateHeaders(0, true));
        ASSERT_TRUE(movie.writer->flush());
        InputFile input;
        ASSERT_TRUE(input.open(path));
        CachedFileReader reader(input);
        EXPECT_FALSE(movie.movie->cutAtFrame(41, 41 * 1920, reader));
        EXPECT_EQ(movie.movie->frameCount(), 40u);
        ASSERT_TRUE(movie.movie->cutAtFrame(15, 15 * 1920, reader));
        EXPECT_EQ(movie.movie->frameCount(), 15u);
        for (uint32_t i = 15; i < 25; ++i)
            movie.addFrame(1000 + i);
        EXPECT_TRUE(movie.movie->finishAt(0));
    }
    const std::string streams = probeStreams(path);
    EXPECT_NE(streams.find("codec_tag_string=v210\nnb_frames=25"), std::string::npos) << streams;
    EXPECT_NE(streams.find("codec_tag_string=twos\nnb_frames=48000"), std::string::npos) << streams;
    EXPECT_NE(streams.find("codec_tag_string=tmcd\nnb_frames=25"), std::string::npos) << streams;
    EXPECT_NE(streams.find("codec_tag_string=c708\nnb_frames=25"), std::string::npos) << streams;
    EXPECT_EQ(decodeErrors(path), "");

    // Every sample holds what its frame wrote: frames 0-14, then 1015-1024.
    const std::vector<uint8_t> file = readFileBytes(path);
    auto frameOf = [](size_t i) { return uint32_t(i < 15 ? i : 1000 + i); };
    for (int stream : {2, 3}) {
        std::istringstream lines(runTool("ffprobe -v error -select_streams " + std::to_string(stream) +
                                         " -show_entries packet=pos -of csv=p=0 " + shellQuote(path)));
        size_t i = 0;
        for (std::string line; std::getline(lines, line); ++i) {
            const size_t pos = std::stoull(line);
            ASSERT_LT(pos + 8, file.size());
            if (stream == 2)
                EXPECT_EQ(be32(file, pos), 90000 + frameOf(i)) << "timecode " << i;
            else
                EXPECT_EQ(file[pos + 8], uint8_t(frameOf(i))) << "caption " << i;
        }
        EXPECT_EQ(i, 25u);
    }
    const std::string raw = folder / "sound.raw";
    runQuietly("ffmpeg -v error -y -i " + shellQuote(path) + " -map 0:a -f s16be " + shellQuote(raw));
    const std::vector<uint8_t> sound = readFileBytes(raw);
    ASSERT_EQ(sound.size(), 25u * 1920 * 4);
    for (size_t i = 0; i < 25; ++i)
        EXPECT_EQ(sound[i * 1920 * 4 + 100], uint8_t(frameOf(i))) << "sound of frame " << i;
}

namespace {

// Variable-size ProRes pictures of 1280x720 at 25 frames a second.
TrakParams proresParams(uint32_t frameLimit)
{
    TrakParams p = videoParams(frameLimit);
    p.fourCC = fourCC("apcn");
    p.width = 1280;
    p.height = 720;
    p.frameSize = 0;
    p.bitRate = 100000000;
    return p;
}

struct Packet {
    int stream = 0;
    uint64_t size = 0;
    uint64_t pos = 0;
};

std::vector<Packet> packetsOf(const std::string& path)
{
    std::istringstream lines(
        runTool("ffprobe -v error -show_entries packet=stream_index,size,pos -of csv=p=0 " + shellQuote(path)));
    std::vector<Packet> packets;
    for (std::string line; std::getline(lines, line);) {
        Packet p;
        unsigned long long size = 0, pos = 0;
        if (std::sscanf(line.c_str(), "%d,%llu,%llu", &p.stream, &size, &pos) == 3)
            packets.push_back({p.stream, size, pos});
    }
    return packets;
}

// The frames a chunk of `sizes` gathers: up to 4 MiB, and a refresh every 25 frames closes one.
std::vector<uint32_t> proresChunking(const std::vector<uint64_t>& sizes)
{
    std::vector<uint32_t> chunks;
    uint64_t fill = 0;
    uint32_t frames = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (frames && fill + sizes[i] > 4194304) {
            chunks.push_back(frames);
            fill = frames = 0;
        }
        fill += sizes[i];
        ++frames;
        if ((i + 1) % 25 == 0) {
            chunks.push_back(frames);
            fill = frames = 0;
        }
    }
    if (frames)
        chunks.push_back(frames);
    return chunks;
}

// Checks a finished movie of MovieFile's tracks over ProRes pictures: no sample overlaps
// another, every video chunk starts on a 512-byte boundary (after zeros, unless a cut left
// the samples it dropped there), and every sample of the `count` frames holds what the frame
// of index frameOf(i) wrote. Returns the frames of each video chunk.
std::vector<uint32_t> checkProResMovie(const TempFolder& folder, const std::string& path,
                                       const std::vector<Bytes>& pictures, size_t count,
                                       const std::function<uint32_t(size_t)>& frameOf, bool cut)
{
    const std::vector<uint8_t> file = readFileBytes(path);
    std::vector<Packet> packets = packetsOf(path);
    std::vector<Packet> video;
    std::copy_if(packets.begin(), packets.end(), std::back_inserter(video),
                 [](const Packet& p) { return p.stream == 0; });
    EXPECT_EQ(video.size(), count);
    std::vector<uint32_t> chunks;
    for (size_t i = 0; i < video.size(); ++i) {
        const Packet& p = video[i];
        if (p.pos + p.size > file.size()) {
            ADD_FAILURE() << "frame " << i << " beyond the end of the file";
            return chunks;
        }
        EXPECT_TRUE(Bytes(file.begin() + long(p.pos), file.begin() + long(p.pos + p.size)) ==
                    pictures[frameOf(i) % pictures.size()])
            << "frame " << i;
        if (i > 0 && p.pos == video[i - 1].pos + video[i - 1].size) {
            ++chunks.back();
            continue;
        }
        chunks.push_back(1);
        EXPECT_EQ(p.pos % 512, 0u) << "chunk at frame " << i;
        uint64_t before = p.pos; // the end of the nearest sample before the chunk, if any
        for (const Packet& q : packets) {
            if (q.pos < p.pos)
                before = before == p.pos ? q.pos + q.size : std::max(before, q.pos + q.size);
        }
        EXPECT_TRUE(cut || std::all_of(file.begin() + long(before), file.begin() + long(p.pos),
                                       [](uint8_t b) { return b == 0; }))
            << "chunk at frame " << i;
    }
    std::sort(packets.begin(), packets.end(), [](const Packet& a, const Packet& b) { return a.pos < b.pos; });
    for (size_t i = 1; i < packets.size(); ++i)
        EXPECT_GE(packets[i].pos, packets[i - 1].pos + packets[i - 1].size) << "stream " << packets[i].stream;

    for (int stream : {2, 3}) {
        size_t i = 0;
        for (const Packet& p : packets) {
            if (p.stream != stream || p.pos + 9 > file.size())
                continue;
            if (stream == 2)
                EXPECT_EQ(be32(file, p.pos), 90000 + frameOf(i)) << "timecode " << i;
            else
                EXPECT_EQ(file[p.pos + 8], uint8_t(frameOf(i))) << "caption " << i;
            ++i;
        }
        EXPECT_EQ(i, count) << "stream " << stream;
    }
    const std::string raw = folder / "sound.raw";
    runQuietly("ffmpeg -v error -y -i " + shellQuote(path) + " -map 0:a -f s16be " + shellQuote(raw));
    const std::vector<uint8_t> sound = readFileBytes(raw);
    EXPECT_EQ(sound.size(), count * 1920 * 4);
    for (size_t i = 0; i < count && (i + 1) * 1920 * 4 <= sound.size(); ++i) {
        EXPECT_TRUE(std::all_of(sound.begin() + long(i * 1920 * 4), sound.begin() + long((i + 1) * 1920 * 4),
                                [&](uint8_t b) { return b == uint8_t(frameOf(i)); }))
            << "sound of frame " << i;
    }
    EXPECT_EQ(decodeErrors(path), "");
    return chunks;
}

// Sixty coded pictures that a movie of MovieFile's tracks over a ProRes track takes, coded once
// for the suite. About 430 KB each: six fit the open chunk of a cut, and a chunk reaches 4 MiB
// between two refreshes.
class MoovProRes : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TempFolder made;
        pictures = codedPictures(made, "1280x720", "-c:v prores_aw -profile:v 2", 60, 5);
    }
    static void TearDownTestSuite() { pictures.clear(); }
    void SetUp() override { ASSERT_EQ(pictures.size(), 60u); }

    TempFolder folder;
    static inline std::vector<Bytes> pictures;
    const TrakParams video = proresParams(100);
};

} // namespace

// ProRes pictures go to the file as they come, each chunk gathering up to 4 MiB; the sound
// and caption chunks that close meanwhile follow the chunk.
TEST_F(MoovProRes, ChunksGatherUpTo4MiBOnBoundariesOf512AndTheOtherTracksFollowThem)
{
    const std::string path = folder / "prores.mov";
    {
        MovieFile movie(path, 100, pictures, &video);
        for (uint32_t i = 0; i < 60; ++i)
            ASSERT_TRUE(movie.addFrame(i)) << i;
        EXPECT_TRUE(movie.movie->finishAt(0));
    }
    std::vector<uint64_t> sizes;
    for (const Bytes& p : pictures)
        sizes.push_back(p.size());
    const std::vector<uint32_t> chunks =
        checkProResMovie(folder, path, pictures, 60, [](size_t i) { return uint32_t(i); }, false);
    EXPECT_EQ(chunks, proresChunking(sizes));
    EXPECT_GT(chunks.size(), 3u); // more than the refreshes close
}

// A cut into the chunk the pictures are being written to closes it first, reads the kept
// pictures back and writes them again at the head of the next chunk.
TEST_F(MoovProRes, ACutIntoTheOpenChunkKeepsItsFirstPicturesAndTheRecordingGoesOn)
{
    const std::string path = folder / "cut.mov";
    // The refresh at 25 closes a chunk; the pictures from 25 on gather in the open one.
    constexpr uint32_t kCut = 28;
    const uint64_t open = std::accumulate(pictures.begin() + 25, pictures.begin() + 31, uint64_t(0),
                                          [](uint64_t sum, const Bytes& p) { return sum + p.size(); });
    ASSERT_LE(open, 4194304u);
    {
        MovieFile movie(path, 100, pictures, &video);
        for (uint32_t i = 0; i < 31; ++i)
            ASSERT_TRUE(movie.addFrame(i)) << i;
        ASSERT_TRUE(movie.movie->updateHeaders(0, true));
        ASSERT_TRUE(movie.writer->flush());
        InputFile input;
        ASSERT_TRUE(input.open(path));
        CachedFileReader reader(input);
        ASSERT_TRUE(movie.movie->cutAtFrame(kCut, kCut * 1920, reader));
        for (uint32_t i = kCut; i < 45; ++i)
            ASSERT_TRUE(movie.addFrame(1000 + i)) << i;
        EXPECT_TRUE(movie.movie->finishAt(0));
    }
    checkProResMovie(folder, path, pictures, 45, [](size_t i) { return uint32_t(i < kCut ? i : 1000 + i); }, true);
}

namespace {

struct CodedFrame {
    std::vector<uint8_t> bytes;
    bool key = false;
    int32_t offset = 0; // composition offset in frames
};

// 24 frames of 1080p25 MPEG-2 in GOPs of 12 with two B frames, in decoding order.
std::vector<CodedFrame> longGopFrames(const TempFolder& folder)
{
    const std::string made = folder / "made.mov";
    const std::string raw = folder / "frames.m2v";
    runQuietly("ffmpeg -v error -y -f lavfi -i testsrc2=s=1920x1080:r=25 -frames:v 24 -c:v mpeg2video -g 12 -bf 2 "
               "-b:v 50M -pix_fmt yuv422p " +
               shellQuote(made) + " && ffmpeg -v error -y -i " + shellQuote(made) + " -map 0:v -c copy -f data " +
               shellQuote(raw));
    const std::vector<uint8_t> stream = readFileBytes(raw);
    std::istringstream lines(runTool("ffprobe -v error -select_streams v -show_entries packet=pts,dts,size,flags "
                                     "-of csv=p=0 " +
                                     shellQuote(made)));
    std::vector<CodedFrame> frames;
    size_t at = 0;
    for (std::string line; std::getline(lines, line);) {
        long long pts = 0, dts = 0;
        size_t size = 0;
        char key = '_';
        if (std::sscanf(line.c_str(), "%lld,%lld,%zu,%c", &pts, &dts, &size, &key) != 4 || at + size > stream.size())
            break;
        const long long step = 512; // 12800 units a second at 25 frames per second
        frames.push_back({std::vector<uint8_t>(stream.begin() + long(at), stream.begin() + long(at + size)), key == 'K',
                          int32_t((pts - dts) / step)});
        at += size;
    }
    return frames;
}

TrakParams xdcamParams()
{
    TrakParams p = videoParams(100);
    p.fourCC = fourCC("xd5e");
    p.width = 1920;
    p.height = 1080;
    p.frameSize = 0;
    p.bitRate = 50000000;
    p.keyFrameSpacing = 12;
    return p;
}

std::vector<std::string> packetMd5s(const std::string& path)
{
    std::istringstream lines(runTool("ffmpeg -v error -i " + shellQuote(path) + " -map 0:v -c copy -f framemd5 -"));
    std::vector<std::string> sums;
    for (std::string line; std::getline(lines, line);) {
        // stream, dts, pts, duration, size, hash[, side data]
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i < 6 && std::getline(fields, field, ','); ++i) {
        }
        if (!line.empty() && line[0] != '#')
            sums.push_back(field.substr(field.find_first_not_of(' ')));
    }
    return sums;
}

std::string md5Of(const TempFolder& folder, const std::vector<uint8_t>& bytes)
{
    const std::string path = folder / "one.bin";
    writeFileBytes(path, bytes);
    const std::string out = runTool("md5sum " + shellQuote(path));
    return out.substr(0, 32);
}

} // namespace

TEST(Moov, LongGopVideoKeepsKeyFramesOffsetsAndGapsAndCutsBackToAKeyFrame)
{
    TempFolder folder;
    const std::vector<CodedFrame> frames = longGopFrames(folder);
    ASSERT_EQ(frames.size(), 24u);
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut at the key frame before frame 17" : "whole");
        const std::string path = folder / (cut ? "cut.mov" : "whole.mov");
        {
            FILE* file = std::fopen(path.c_str(), "wb+");
            auto writer = std::make_unique<CachedFileWriter>(file);
            auto movie = makeMoov(*writer, {25000, 0, 0});
            ASSERT_TRUE(movie->addTrack(xdcamParams()));
            ASSERT_TRUE(movie->start(fourCC("qt  ")));
            for (const CodedFrame& f : frames) {
                const uint8_t dependency = f.key ? 0x20 : f.offset > 0 ? 0x10 : 0x18;
                EXPECT_TRUE(movie->addVideoFrame(f.bytes.data(), uint32_t(f.bytes.size()), f.key, f.offset * 1000,
                                                 dependency));
            }
            if (cut) {
                ASSERT_TRUE(movie->updateHeaders(0, true));
                ASSERT_TRUE(writer->flush());
                InputFile input;
                ASSERT_TRUE(input.open(path));
                CachedFileReader reader(input);
                // The second group of pictures starts with sample 10 in decoding order.
                EXPECT_EQ(movie->getCutFrame(17, reader), 10u);
                EXPECT_EQ(movie->getCutFrame(9, reader), 0u);
                ASSERT_TRUE(movie->cutAtFrame(10, 0, reader));
            }
            EXPECT_TRUE(movie->finishAt(0));
            movie.reset();
            writer.reset();
            std::fclose(file);
        }
        const size_t expected = cut ? 10 : 24;
        const std::string streams = probeStreams(path);
        EXPECT_NE(streams.find("codec_tag_string=xd5e\nnb_frames=" + std::to_string(expected)), std::string::npos)
            << streams;
        EXPECT_EQ(runTool("ffmpeg -v error -i " + shellQuote(path) + " -f null - 2>&1"), "");
        const std::vector<std::string> sums = packetMd5s(path);
        ASSERT_EQ(sums.size(), expected);
        for (size_t i = 0; i < expected; ++i)
            EXPECT_EQ(sums[i], md5Of(folder, frames[i].bytes)) << i;
        // The second chunk begins after the first chunk's frames and the gap of zeros.
        std::istringstream lines(runTool("ffprobe -v error -show_entries packet=pos -of csv=p=0 " + shellQuote(path)));
        std::vector<uint64_t> positions;
        for (std::string line; std::getline(lines, line);)
            positions.push_back(std::stoull(line));
        ASSERT_GE(positions.size(), 10u);
        if (!cut) {
            EXPECT_EQ(positions[10], positions[9] + frames[9].bytes.size() + 921600);
        }
    }
}

TEST(Moov, AacUnitsFromFfmpegGoInChunksOf32AndDecode)
{
    TempFolder folder;
    const std::string adts = folder / "sound.aac";
    ASSERT_EQ(runQuietly("ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=48000 -t 1.5 -ac 2 -c:a aac "
                         "-b:a 128k -f adts " +
                         shellQuote(adts)),
              0);
    // Access units without their ADTS headers.
    const std::vector<uint8_t> stream = readFileBytes(adts);
    std::vector<std::vector<uint8_t>> units;
    for (size_t at = 0; at + 7 <= stream.size();) {
        const size_t length = size_t(stream[at + 3] & 3) << 11 | size_t(stream[at + 4]) << 3 | stream[at + 5] >> 5;
        const size_t header = (stream[at + 1] & 1) ? 7 : 9;
        ASSERT_TRUE(length > header && at + length <= stream.size());
        units.emplace_back(stream.begin() + long(at + header), stream.begin() + long(at + length));
        at += length;
    }
    ASSERT_GT(units.size(), 40u);

    // ES_Descriptor, DecoderConfigDescriptor (AAC, audio, 128 kbit/s), AAC LC at 48 kHz in
    // stereo, SLConfigDescriptor.
    const std::vector<uint8_t> esds = {0x03, 25,   0,    0,    0,    0x04, 17,   0x40, 0x15, 0x00, 0x3E, 0x80, 0x00, 0x01,
                                       0xF4, 0x00, 0x00, 0x01, 0xF4, 0x00, 0x05, 2,    0x11, 0x90, 0x06, 1,    2};
    TrakParams aac;
    aac.fourCC = fourCC("mp4a");
    aac.frameLimit = 100;
    aac.timeScale = 25000;
    aac.frameDuration = 1000;
    aac.bitsPerSample = 16;
    aac.channels = 2;
    aac.sampleRate = 48000;
    aac.samplesPerFrame = 1024;
    aac.decoderConfig = esds.data();
    aac.decoderConfigLength = uint32_t(esds.size());
    aac.soundDescriptionVersion = 1;

    const std::string path = folder / "aac.mov";
    {
        FILE* file = std::fopen(path.c_str(), "wb+");
        auto writer = std::make_unique<CachedFileWriter>(file);
        auto movie = makeMoov(*writer, {25000, 0, 0});
        ASSERT_TRUE(movie->addTrack(videoParams(100)));
        ASSERT_TRUE(movie->addTrack(aac));
        ASSERT_TRUE(movie->start(fourCC("qt  ")));
        for (uint32_t i = 0; i < 10; ++i) {
            const std::vector<uint8_t> bytes = picture(i);
            EXPECT_TRUE(movie->addVideoFrame(bytes.data(), uint32_t(bytes.size())));
        }
        for (const auto& unit : units)
            EXPECT_TRUE(movie->addFrame(unit.data(), uint32_t(unit.size()), 0));
        EXPECT_TRUE(movie->finishAt(0));
        movie.reset();
        writer.reset();
        std::fclose(file);
    }
    const std::string streams =
        runTool("ffprobe -v error -select_streams a -show_entries stream=codec_name,channels,nb_frames "
                "-of default=noprint_wrappers=1 " +
                shellQuote(path));
    EXPECT_EQ(streams, "codec_name=aac\nchannels=2\nnb_frames=" + std::to_string(units.size()) + "\n");
    EXPECT_EQ(runTool("ffmpeg -v error -i " + shellQuote(path) + " -map 0:a -f null - 2>&1"), "");
    std::istringstream lines(
        runTool("ffprobe -v error -select_streams a -show_entries packet=pos -of csv=p=0 " + shellQuote(path)));
    const std::vector<uint8_t> file = readFileBytes(path);
    size_t i = 0;
    size_t next = 0;
    for (std::string line; std::getline(lines, line) && i < units.size(); ++i) {
        const size_t pos = std::stoull(line);
        ASSERT_LE(pos + units[i].size(), file.size());
        EXPECT_TRUE(std::equal(units[i].begin(), units[i].end(), file.begin() + long(pos))) << "unit " << i;
        if (i % 32 != 0) { // inside a chunk the units follow one another
            EXPECT_EQ(pos, next) << "unit " << i;
        }
        next = pos + units[i].size();
    }
    EXPECT_EQ(i, units.size());
}
