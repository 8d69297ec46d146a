#include "MediaFixtures.h"
#include "MovCodedPictures.h"

#include "../support/ForkedChild.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "utils/AudioCadence.h"
#include "writers/mov/TessarayMOVWriter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A ProRes take of a moving, noisy picture with stereo sound, timecode and captions, written
// frame by frame as the capture engine writes it.
class ProResTake {
public:
    ProResTake(const std::vector<Bytes>& pictures, TessarayFramerate_t rate) : m_pictures(pictures), m_rate(rate)
    {
        m_params.resolution = TsyResolution::HD720p;
        m_params.frameRate = rate;
        m_params.codec = TsyCodec::ProRes;
        m_params.quality = 100;
        m_params.pixelFormat = TsyPixelFormat::YUV10;
        m_params.wrapper = TsyWrapper::MOV;
        m_params.closedCaptions = 1;
    }

    bool open(const std::string& path) { return m_writer.open(path, m_params); }
    // The next frame (its picture one of the coded ones in turn); false when the writer fails it.
    bool writeFrame()
    {
        Bytes picture = m_pictures[m_written % m_pictures.size()];
        auto buffer = std::make_shared<TessarayFrameBuffer>(picture.data(), picture.size(), nullptr, false, nullptr);
        buffer->setUsedLength(picture.size());
        const auto samples = uint32_t(getAudioSamplesBeforeFrame(m_written + 1, m_rate, false) -
                                      getAudioSamplesBeforeFrame(m_written, m_rate, false));
        TessarayTimecode timecode(10, 0, 0, 0, false, m_rate == TsyRate::Fps25 ? 25 : 30);
        timecode.addFrames(int32_t(m_written), timecode.tcBase);
        int32_t bytes = 0;
        const bool ok = m_writer.writeFrame(m_written, buffer, m_sound.audio(samples), timecode, bytes);
        m_written += ok ? 1 : 0;
        return ok;
    }
    uint32_t written() const { return m_written; }
    void close() { m_writer.close(); }

private:
    const std::vector<Bytes>& m_pictures;
    TessarayFramerate_t m_rate;
    TessarayEncoderParams m_params;
    TessarayMOVWriter m_writer{true};
    MediaFixtures m_sound{TsyResolution::PAL, 2};
    uint32_t m_written = 0;
};

std::vector<Bytes> proxyPictures(const TempFolder& folder)
{
    return codedPictures(folder, "1280x720", "-c:v prores_ks -profile:v 0 -pix_fmt yuv422p10le", 25);
}

// What FFmpeg reads of a movie in one ffprobe pass that decodes every frame of every stream: the
// video frames decoded, every stream's duration (video, sound, timecode, captions), one each, and
// what the demuxer and the decoders said.
struct ReadBack {
    uint32_t videoFrames = 0;
    std::vector<std::string> durations;
    std::string errors;
};

ReadBack readBack(const std::string& path)
{
    const std::string said = path + ".said";
    // One line a stream: its kind, its duration and the frames decoded, in that order.
    std::istringstream lines(runTool("ffprobe -v error -count_frames -show_entries "
                                     "stream=codec_type,duration,nb_read_frames -of csv=p=0 " +
                                     shellQuote(path) + " 2>" + shellQuote(said)));
    ReadBack read;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string type, duration, frames;
        std::getline(fields, type, ',');
        std::getline(fields, duration, ',');
        std::getline(fields, frames, ',');
        read.durations.push_back(duration);
        if (type == "video" && read.videoFrames == 0 && !frames.empty())
            read.videoFrames = uint32_t(std::stoul(frames));
    }
    read.errors = readFileText(said);
    return read;
}

// The movie, as `read` back, holds `frames` frames, every one of its four tracks as long as the video,
// every frame decoding without a word.
void expectWholeFrames(const ReadBack& read, const std::string& path, uint32_t frames, TessarayFramerate_t rate)
{
    EXPECT_EQ(read.videoFrames, frames);
    ASSERT_EQ(read.durations.size(), 4u);
    const double seconds = frames * (rate == TsyRate::Fps25 ? 1.0 / 25 : 1001.0 / 30000);
    for (const std::string& duration : read.durations)
        EXPECT_NEAR(std::stod(duration), seconds, 1e-3) << path;
    EXPECT_EQ(read.errors, "");
}

struct KillCase {
    uint32_t frames;
    TessarayFramerate_t rate;
    uint32_t kept; // the frames of the last refresh, once a second
};

class MovKilled : public testing::TestWithParam<KillCase> {};

} // namespace

// A recording killed without a close keeps every frame up to the last refresh in every track.
TEST_P(MovKilled, KeepsEveryFrameUpToTheLastRefresh)
{
    const KillCase& c = GetParam();
    TempFolder folder;
    const std::vector<Bytes> pictures = proxyPictures(folder);
    ASSERT_EQ(pictures.size(), 25u);
    const std::string path = folder / "killed.mov";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ProResTake take(pictures, c.rate);
        bool ok = take.open(path);
        for (uint32_t i = 0; i < c.frames && ok; ++i)
            ok = take.writeFrame();
        std::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    expectWholeFrames(readBack(path), path, c.kept, c.rate);
}

INSTANTIATE_TEST_SUITE_P(Takes, MovKilled,
                         testing::Values(KillCase{100, TsyRate::Fps25, 100}, KillCase{130, TsyRate::Fps25, 125},
                                         KillCase{300, TsyRate::Fps29_97, 300}),
                         [](const testing::TestParamInfo<KillCase>& info) {
                             return "After" + std::to_string(info.param.frames) + "Frames";
                         });

namespace {

// Writes 40 frames, then limits the file to a few frames more and writes until a frame fails;
// ends the process with the number of frames the writer took.
[[noreturn]] void writeUntilTheFileIsFull(const std::vector<Bytes>& pictures, const std::string& path)
{
    std::signal(SIGXFSZ, SIG_IGN);
    ProResTake take(pictures, TsyRate::Fps25);
    if (!take.open(path))
        std::_Exit(255);
    while (take.written() < 40 && take.writeFrame()) {
    }
    struct stat info {};
    ::stat(path.c_str(), &info);
    const rlimit limit{rlim_t(info.st_size + 4 * 120000), RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    while (take.written() < 200 && take.writeFrame()) {
    }
    take.close();
    std::_Exit(int(take.written()));
}

} // namespace

// A write that fails (a full disk) fails its frame; the movie closes with the frames that
// reached the disk, at least those of the last refresh, every track as long as the video.
TEST(MovWriteFailure, ClosesTheMovieWithTheFramesThatReachedTheDisk)
{
    TempFolder folder;
    const std::vector<Bytes> pictures = proxyPictures(folder);
    ASSERT_EQ(pictures.size(), 25u);
    const std::string path = folder / "full.mov";
    const int status = exitStatusOfChild([&] { writeUntilTheFileIsFull(pictures, path); });
    ASSERT_GE(status, 0);
    const auto taken = uint32_t(status);
    ASSERT_GE(taken, 40u);
    ASSERT_LT(taken, 200u);
    const ReadBack read = readBack(path);
    const uint32_t frames = read.videoFrames;
    EXPECT_GE(frames, 25u); // the refresh at frame 25 came before the failure
    EXPECT_LE(frames, taken);
    expectWholeFrames(read, path, frames, TsyRate::Fps25);
}

namespace {

constexpr uint64_t kSmallVolumeBytes = uint64_t(32) << 20;
constexpr int kNoVolume = 254;

// Mounts a small volume of its own over `folder` (in a mount namespace of the process) and
// records onto it until a frame is refused; ends the process with the share of the volume, in
// percent, that the pictures taken hold, or kNoVolume where no volume can be made.
[[noreturn]] void fillASmallVolume(const std::vector<Bytes>& pictures, const std::string& folder)
{
    if (!mountSmallVolume(folder, kSmallVolumeBytes))
        std::_Exit(kNoVolume);
    ProResTake take(pictures, TsyRate::Fps25);
    if (!take.open(folder + "/take.mov"))
        std::_Exit(255);
    uint64_t bytes = 0;
    while (take.written() < 5000 && take.writeFrame())
        bytes += pictures[(take.written() - 1) % pictures.size()].size();
    take.close();
    std::_Exit(int(bytes * 100 / kSmallVolumeBytes));
}

} // namespace

// The tables' room at the head of the movie is what the volume could hold, not a day's worth:
// a small volume is mostly filled with frames.
TEST(MovWriteFailure, ASmallVolumeHoldsFramesUpToItsRoom)
{
    TempFolder folder;
    const std::vector<Bytes> pictures = proxyPictures(folder);
    ASSERT_EQ(pictures.size(), 25u);
    const std::string volume = folder / "volume";
    std::filesystem::create_directories(volume);
    const int status = exitStatusOfChild([&] { fillASmallVolume(pictures, volume); });
    if (status == kNoVolume)
        GTEST_SKIP() << "no mount namespace here: a small volume cannot be made";
    EXPECT_GE(status, 75) << "percent of the volume in pictures";
}
