// Playback clips over files that ffmpeg makes: every picture a v210 movie delivers at each
// speed, direction and mode is the stored frame (its MD5 equals ffmpeg's framemd5 of that
// frame), and a DPX folder plays with the samples of the WAV beside it.

#include "PlaybackTestSupport.h"

#include "playback/TessaraySinglePlaybackClip.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace {

constexpr const char* kFfmpeg = "ffmpeg -nostdin -v error -y ";

std::string md5Of(const uint8_t* data, size_t size)
{
    return QCryptographicHash::hash(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)),
                                    QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

class V210Movie : public testing::TestWithParam<PlayCase> {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<TempFolder>();
        ASSERT_EQ(runQuietly(std::string(kFfmpeg) +
                             "-f lavfi -i 'testsrc2=size=720x576:rate=25,noise=alls=20:allf=t' -frames:v 12 "
                             "-c:v v210 " + shellQuote(*folder / "clip.mov")),
                  0);
        std::istringstream lines(runTool(std::string(kFfmpeg) + "-i " + shellQuote(*folder / "clip.mov") +
                                         " -c copy -f framemd5 -"));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line[0] != '#')
                md5s.push_back(line.substr(line.rfind(' ') + 1));
        ASSERT_EQ(md5s.size(), 12u);
    }
    static void TearDownTestSuite() { folder.reset(); }

    static inline std::unique_ptr<TempFolder> folder;
    static inline std::vector<std::string> md5s;
};

} // namespace

TEST_P(V210Movie, EveryDeliveredPictureIsTheStoredFrame)
{
    const PlayCase& c = GetParam();
    TessaraySinglePlaybackClip clip(*folder / "clip.mov");
    ASSERT_TRUE(clip.open(-1, nullptr, nullptr));
    ASSERT_EQ(clip.getFrameCount(), 12u);
    ASSERT_TRUE(clip.activate(pictureAllocator()));
    const auto delivered = playCase(clip, c);
    for (const auto& d : delivered) {
        const auto picture = d.frame.videoBuffer();
        ASSERT_TRUE(picture);
        ASSERT_LT(d.number, md5s.size());
        EXPECT_EQ(md5Of(picture->data(), picture->size()), md5s[d.number]) << "frame " << d.number;
    }
    EXPECT_EQ(numbers(delivered), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, V210Movie,
    testing::Values(PlayCase{"Normal", 1, 1, 0, 0, 20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
                    PlayCase{"HalfSpeed", 0.5f, 1, 0, 4, 4, {4, 4, 5, 5}},
                    PlayCase{"Speed3", 3, 1, 0, 0, 20, {0, 3, 6, 9, 11}},
                    PlayCase{"Reverse", 1, -1, 0, 11, 20, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
                    PlayCase{"PingPong", 2, 1, kPlayModePingPong, 7, 6, {7, 9, 11, 9, 7, 5}}),
    playCaseName);

TEST(DpxPlayback, ADpxFolderPlaysWithTheSamplesOfItsWav)
{
    TempFolder folder;
    ASSERT_EQ(runQuietly(std::string(kFfmpeg) +
                         "-f lavfi -i 'testsrc2=size=1280x720:rate=24000/1001,noise=alls=20:allf=t' -frames:v 4 "
                         "-c:v dpx -pix_fmt gbrp10be " + shellQuote(folder / "f%08d.dpx")),
              0);
    ASSERT_EQ(runQuietly(std::string(kFfmpeg) + "-f lavfi -i 'anoisesrc=sample_rate=48000:seed=7' -t 0.2 "
                                                "-c:a pcm_s24le -ac 1 " + shellQuote(folder / "f_00.wav")),
              0);
    const std::string samples = runTool(std::string(kFfmpeg) + "-i " + shellQuote(folder / "f_00.wav") + " -f s24le -");
    constexpr size_t kFrameBytes = 2002 * 3; // one mono frame at 23.98

    TessaraySinglePlaybackClip clip(folder.path());
    ASSERT_TRUE(clip.open(-1, nullptr, nullptr));
    ASSERT_EQ(clip.getFrameCount(), 4u);
    ASSERT_TRUE(clip.activate(pictureAllocator()));
    clip.initSchedPlayQueue(0);
    const auto delivered = playOut(clip, 10);
    ASSERT_EQ(delivered.size(), 4u);

    const ReaderMatch direct = MediaReaderFactory::instance().findAppropriateReader(folder.path());
    ASSERT_TRUE(direct.reader);
    for (uint32_t i = 0; i < delivered.size(); ++i) {
        const Delivered& d = delivered[i];
        EXPECT_EQ(d.number, i);
        const auto audio = d.frame.audioBuffer();
        ASSERT_TRUE(audio);
        ASSERT_GE(samples.size(), (i + 1) * kFrameBytes);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(audio->data()), audio->size()),
                  samples.substr(i * kFrameBytes, kFrameBytes))
            << "frame " << i;
        TessarayFrameBuffer* stored = nullptr;
        ASSERT_TRUE(direct.reader->readFrame(i, &stored, nullptr, nullptr, false, false));
        const auto picture = d.frame.videoBuffer();
        ASSERT_GE(picture->size(), stored->size());
        EXPECT_EQ(md5Of(picture->data(), stored->size()), md5Of(stored->data(), stored->size())) << "frame " << i;
        direct.reader->releaseVideoFrame(stored);
    }
}
