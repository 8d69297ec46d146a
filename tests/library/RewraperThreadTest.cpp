// The rewrap of ProRes movies into movies of one constant sample size, checked with ffprobe and
// ffmpeg: every picture of the copy has the constant size and decodes to the source's picture,
// the sound and timecode are the source's, and the source itself is never touched. Takes that
// cannot be rewrapped whole are refused one by one with nothing left of them, and the operator's
// pause, cancel current and cancel all act on the running thread.

#include "MediaTaskRig.h"
#include "../support/ProResFrames.h"
#include "../support/TextPattern.h"

#include "library/RewrapOutputName.h"
#include "library/RewraperThread.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 8;
// The ProRes HQ frame size of 1280 x 720 pictures.
constexpr int kHqSize = 516096;

std::string encode(const TempFolder& folder, const std::string& name, const std::string& videoOptions)
{
    const std::string path = folder / name;
    makeNoisyMovie(path, kFrames, videoOptions);
    return path;
}

// Changes the sample description's four-character code (the first after the "stsd" atom).
void retag(const std::string& path, const std::string& from, const std::string& to)
{
    std::vector<uint8_t> bytes = readFileBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    const size_t at = text.find(from, text.find("stsd"));
    ASSERT_NE(at, std::string::npos);
    std::copy(to.begin(), to.end(), bytes.begin() + std::ptrdiff_t(at));
    writeFileBytes(path, bytes);
}

// The decoded pictures' checksums, without the header lines that name the file.
std::string pictureChecksums(const std::string& path)
{
    std::string result;
    for (const std::string& line : splitLines(runTool("ffmpeg -v error -i " + shellQuote(path) + " -map 0:v -f framemd5 -")))
        if (!line.empty() && line[0] != '#')
            result += line + "\n";
    return result;
}

std::string soundChecksum(const std::string& path)
{
    return runTool("ffmpeg -v error -i " + shellQuote(path) + " -map 0:a -c:a pcm_s32le -f md5 -");
}

class RewraperThreadTest : public ::testing::Test, protected MediaTaskRig {
protected:
    static void SetUpTestSuite() { fixtures = std::make_unique<TempFolder>(); }
    static void TearDownTestSuite() { fixtures.reset(); }

    // The fixture of that name, encoded the first time a test asks for it: most tests need
    // only the HQ movie.
    static std::string fixture(const std::string& name)
    {
        const std::string path = *fixtures / name;
        if (fs::exists(path))
            return path;
        if (name == "hq.mov") {
            encode(*fixtures, name, "-c:v prores_ks -profile:v 3 -pix_fmt yuv422p10le");
        } else if (name == "tagged.mov") {
            // HQ pictures in a movie that says Proxy: every sample is larger than a Proxy frame.
            fs::copy_file(fixture("hq.mov"), path);
            retag(path, "apch", "apco");
        } else if (name == "dnx.mov") {
            encode(*fixtures, name, "-c:v dnxhd -b:v 90M -pix_fmt yuv422p");
        }
        return path;
    }

    RewraperThreadTest() { fs::create_directories(native("E:\\Out")); }

    // The fixture copied into the stored path; its native path.
    std::string place(const std::string& name, const std::string& stored)
    {
        const std::string path = native(stored);
        fs::create_directories(fs::path(path).parent_path());
        fs::copy_file(fixture(name), path);
        return path;
    }

    // Runs the thread to its end; `wire` connects to it first (directly: on the thread).
    void rewrap(const QStringList& files, const QString& outputFolder,
                const std::function<void(RewraperThread&)>& wire = {})
    {
        RewraperThread thread(files, outputFolder);
        QObject::connect(&thread, &RewraperThread::currentFileChanged, &thread,
                         [this](const QString& path) { current << path; }, Qt::DirectConnection);
        QObject::connect(&thread, &RewraperThread::sendError, &thread,
                         [this](const QString& text) { errors << text; }, Qt::DirectConnection);
        QObject::connect(&thread, &RewraperThread::fileRewraped, &thread,
                         [this](const QString& made, const QString& from) { reported << made + " <- " + from; },
                         Qt::DirectConnection);
        QObject::connect(&thread, &RewraperThread::progressChanged, &thread,
                         [this](double value) { progress.push_back(value); }, Qt::DirectConnection);
        if (wire)
            wire(thread);
        thread.start();
        thread.wait();
    }

    std::string packetSizes(const std::string& path) const
    {
        return ffprobe(path, "-select_streams v -show_entries packet=size");
    }
    std::string packetCount(const std::string& path) const
    {
        return ffprobe(path, "-select_streams v -count_packets -show_entries stream=nb_read_packets");
    }

    static std::unique_ptr<TempFolder> fixtures;
    QStringList current;
    QStringList errors;
    QStringList reported;
    std::vector<double> progress;
};

std::unique_ptr<TempFolder> RewraperThreadTest::fixtures;

std::string repeated(const std::string& line, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += line;
    return text;
}

TEST_F(RewraperThreadTest, EveryPictureOfTheCopyHasTheConstantSizeAndTheSourceDecodesAlike)
{
    const std::string source = place("hq.mov", "E:\\Rec\\clip.mov");
    const auto sourceBytes = readFileBytes(source);
    const auto sourceTime = fs::last_write_time(source);
    ASSERT_NE(packetSizes(source), repeated("size=" + std::to_string(kHqSize) + "\n", kFrames));

    rewrap({"E:\\Rec\\clip.mov"}, "E:\\Out");

    const std::string copy = native("E:\\Out\\clip.mov");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(current, QStringList{"E:\\Rec\\clip.mov"});
    EXPECT_EQ(reported, QStringList{"E:\\Out\\clip.mov <- E:\\Rec\\clip.mov"});
    EXPECT_EQ(packetSizes(copy), repeated("size=" + std::to_string(kHqSize) + "\n", kFrames));
    EXPECT_EQ(pictureChecksums(copy), pictureChecksums(source));
    EXPECT_EQ(soundChecksum(copy), soundChecksum(source));
    EXPECT_EQ(ffprobe(copy, "-show_entries stream_tags=timecode -select_streams v"), "TAG:timecode=10:00:00:00\n");
    EXPECT_EQ(runTool("ffmpeg -v error -i " + shellQuote(copy) + " -f null - 2>&1"), "");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The source is as it was.
    EXPECT_EQ(readFileBytes(source), sourceBytes);
    EXPECT_EQ(fs::last_write_time(source), sourceTime);
}

TEST_F(RewraperThreadTest, TheTakesOwnFolderGetsACopyBesideTheTakeHoweverTheFolderIsWritten)
{
    fs::create_directories(native("E:\\Rec"));
    fs::create_directory_symlink(native("E:\\Rec"), native("E:\\Link"));
    struct Case {
        const char* outputFolder;
        const char* expected;
    };
    const Case cases[] = {
        {"E:\\Rec", "E:\\Rec\\clip_rewrap.mov"},
        {"E:\\Rec\\", "E:\\Rec\\clip_rewrap.mov"},
        {"E:/Rec/", "E:\\Rec\\clip_rewrap.mov"},
        {"e:\\REC", "E:\\Rec\\clip_rewrap.mov"},
        {"E:\\Link", "E:\\Rec\\clip_rewrap.mov"},
        {"E:\\Out", "E:\\Out\\clip.mov"},
        {"E:\\Out\\", "E:\\Out\\clip.mov"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.outputFolder);
        EXPECT_EQ(rewrapOutputName("E:\\Rec\\clip.mov", test.outputFolder), test.expected);
    }
    // Only an extension of up to three characters is kept.
    EXPECT_EQ(rewrapOutputName("E:\\Rec\\clip.prores", "E:\\Rec"), "E:\\Rec\\clip_rewrap");

    // A run into the take's own folder, named with a trailing separator and in other case.
    const std::string source = place("hq.mov", "E:\\Rec\\clip.mov");
    const auto sourceBytes = readFileBytes(source);
    rewrap({"E:\\Rec\\clip.mov"}, "e:\\rec\\");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(reported, QStringList{"E:\\Rec\\clip_rewrap.mov <- E:\\Rec\\clip.mov"});
    EXPECT_EQ(packetCount(native("E:\\Rec\\clip_rewrap.mov")), "nb_read_packets=" + std::to_string(kFrames) + "\n");
    EXPECT_EQ(readFileBytes(source), sourceBytes);
}

TEST_F(RewraperThreadTest, ATakeThatCannotBeRewrappedWholeIsRefusedWithNothingLeftAndTheNextFollows)
{
    place("hq.mov", "E:\\Rec\\good.mov");
    place("dnx.mov", "E:\\Rec\\dnx.mov");
    place("tagged.mov", "E:\\Rec\\big.mov");
    place("hq.mov", "E:\\Rec\\taken.mov");
    // An output name that exists is never written over.
    place("dnx.mov", "E:\\Out\\taken.mov");
    const auto occupant = readFileBytes(native("E:\\Out\\taken.mov"));

    rewrap({"E:\\Rec\\dnx.mov", "E:\\Rec\\missing.mov", "E:\\Rec\\big.mov", "E:\\Rec\\taken.mov",
            "E:\\Rec\\good.mov"},
           "E:\\Out");

    EXPECT_EQ(errors, (QStringList{"failed to rewrap E:\\Rec\\dnx.mov", "failed to rewrap E:\\Rec\\missing.mov",
                                   "failed to rewrap E:\\Rec\\big.mov", "failed to rewrap E:\\Rec\\taken.mov"}));
    EXPECT_EQ(reported, QStringList{"E:\\Out\\good.mov <- E:\\Rec\\good.mov"});
    EXPECT_FALSE(exists("E:\\Out\\dnx.mov"));
    EXPECT_FALSE(exists("E:\\Out\\big.mov"));
    EXPECT_EQ(readFileBytes(native("E:\\Out\\taken.mov")), occupant);
    EXPECT_EQ(packetCount(native("E:\\Out\\good.mov")), "nb_read_packets=" + std::to_string(kFrames) + "\n");

    // A folder that cannot receive the copy: refused, not reported as a copy.
    errors.clear();
    reported.clear();
    rewrap({"E:\\Rec\\good.mov"}, "E:\\Nowhere");
    EXPECT_EQ(errors, QStringList{"failed to rewrap E:\\Rec\\good.mov"});
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(RewraperThreadTest, CancelCurrentEndsOneTakeAndCancelAllEndsTheRun)
{
    place("hq.mov", "E:\\Rec\\a.mov");
    place("hq.mov", "E:\\Rec\\b.mov");
    const QStringList files{"E:\\Rec\\a.mov", "E:\\Rec\\b.mov"};
    const std::string one = "nb_read_packets=1\n";
    const std::string all = "nb_read_packets=" + std::to_string(kFrames) + "\n";

    // Cancel current after the first frame: that take keeps its one frame, the next is whole.
    rewrap(files, "E:\\Out", [](RewraperThread& thread) {
        QObject::connect(&thread, &RewraperThread::progressChanged, &thread,
                         [&thread, asked = false](double) mutable {
                             if (!std::exchange(asked, true))
                                 thread.cancelCurrent();
                         },
                         Qt::DirectConnection);
    });
    EXPECT_EQ(reported, (QStringList{"E:\\Out\\a.mov <- E:\\Rec\\a.mov", "E:\\Out\\b.mov <- E:\\Rec\\b.mov"}));
    EXPECT_EQ(packetCount(native("E:\\Out\\a.mov")), one);
    EXPECT_EQ(packetCount(native("E:\\Out\\b.mov")), all);

    // Cancel all after the first frame: that take is closed and reported, no other starts.
    fs::remove(native("E:\\Out\\a.mov"));
    fs::remove(native("E:\\Out\\b.mov"));
    current.clear();
    reported.clear();
    rewrap(files, "E:\\Out", [](RewraperThread& thread) {
        QObject::connect(&thread, &RewraperThread::progressChanged, &thread, [&thread](double) { thread.stop(); },
                         Qt::DirectConnection);
    });
    EXPECT_EQ(current, QStringList{"E:\\Rec\\a.mov"});
    EXPECT_EQ(reported, QStringList{"E:\\Out\\a.mov <- E:\\Rec\\a.mov"});
    EXPECT_EQ(packetCount(native("E:\\Out\\a.mov")), one);
    EXPECT_FALSE(exists("E:\\Out\\b.mov"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(RewraperThreadTest, APauseHoldsTheTakeWhereItIsAndTheResumeGoesOnWithoutLosingAFrame)
{
    place("hq.mov", "E:\\Rec\\a.mov");
    RewraperThread thread({"E:\\Rec\\a.mov"}, "E:\\Out");
    std::atomic<int> frames{0};
    QObject::connect(&thread, &RewraperThread::progressChanged, &thread,
                     [&](double) {
                         if (++frames == 2) {
                             EXPECT_TRUE(thread.togglePause());
                         }
                     },
                     Qt::DirectConnection);
    thread.start();
    ASSERT_TRUE(spinUntil([&] { return thread.isPaused(); }));
    // Held: the count stays where the pause found it.
    const int held = frames;
    EXPECT_FALSE(spinUntil([&] { return frames != held; }, std::chrono::milliseconds(kNothingHappensMs)));
    EXPECT_FALSE(thread.togglePause());
    thread.wait();
    EXPECT_EQ(packetCount(native("E:\\Out\\a.mov")), "nb_read_packets=" + std::to_string(kFrames) + "\n");
    EXPECT_EQ(pictureChecksums(native("E:\\Out\\a.mov")), pictureChecksums(native("E:\\Rec\\a.mov")));
}

} // namespace
