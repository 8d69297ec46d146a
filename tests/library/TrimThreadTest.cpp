// The trim job on clips that ffmpeg writes: the new file holds exactly the source's packets of
// the run (QuickTime ProRes and MXF DNxHD), constant-size ProRes pads every packet, the in-place
// trim keeps the kept range frame-exact in a file of the same size, and every refusal leaves
// the source as it was and announces no file.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "library/TrimThread.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

// Collects what the job signals during one run, in order of arrival.
struct TrimResult {
    QStringList errors;
    QStringList files;
    std::vector<double> progress;
};

TrimResult runTrim(const std::string& source, const std::string& destination, bool cbr, uint32_t in, uint32_t out)
{
    TrimResult result;
    TrimThread thread(QString::fromStdString(source), QString::fromStdString(destination), cbr, in, out);
    // These connections name no receiver object, so the lambdas run directly in the emitting
    // thread and need no event loop. They write to result by reference, which is sound because
    // wait() returns only after the thread has ended, and result is read after that.
    QObject::connect(&thread, &TrimThread::sendError, [&](const QString& e) { result.errors << e; });
    QObject::connect(&thread, &TrimThread::fileMade, [&](const QString& f) { result.files << f; });
    QObject::connect(&thread, &TrimThread::progressChanged, [&](double p) { result.progress.push_back(p); });
    thread.start();
    thread.wait();
    return result;
}

// Ten frames of noisy pictures, so that no two packets are alike, at the smallest raster the
// codec takes: ProRes and DNxHR any, DNxHD only HD.
std::string makeClip(const TempFolder& folder, const std::string& name, const std::string& options,
                     const std::string& raster = "720x576")
{
    // The limit of 0.4 seconds at 25 frames a second gives the ten frames, numbered 0 to 9 in the
    // tests. An empty string reports that ffmpeg failed, and callers assert on it.
    const std::string path = folder / name;
    const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i "
                                "'testsrc2=size=" + raster + ":rate=25,noise=alls=20:allf=t' -f lavfi -i "
                                "'sine=f=440:r=48000' -t 0.4 " + options + " " + shellQuote(path);
    return runQuietly(command) == 0 ? path : std::string();
}

// The md5 of each video packet (copied, not decoded) or of each decoded picture.
std::vector<std::string> videoHashes(const std::string& path, bool decoded)
{
    std::istringstream lines(runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map 0:v:0 " +
                                     (decoded ? "" : "-c copy ") + "-f framemd5 -"));
    std::vector<std::string> hashes;
    // Lines of framemd5 that begin with '#' are headers. The others are comma-separated with the
    // hash last, so the text after the last comma is kept, one entry per packet or picture in file
    // order.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#')
            hashes.push_back(line.substr(line.rfind(',') + 1));
    return hashes;
}

// A missing file reads as an empty string, so the refusal test can compare before and after even
// for a source that doesn't exist.
std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both ends are inclusive: 2 and 6 give the five entries 2, 3, 4, 5 and 6. If out lies past the
// list the whole list comes back, so a source with too few frames fails the comparison instead of
// being read past its end.
std::vector<std::string> slice(const std::vector<std::string>& all, uint32_t in, uint32_t out)
{
    return out < all.size() ? std::vector<std::string>(all.begin() + in, all.begin() + out + 1) : all;
}

} // namespace

TEST(TrimThread, NewFileHoldsTheSourcePacketsOfTheRun)
{
    TempFolder folder;
    struct Case {
        const char* source;
        const char* options;
        const char* destination; // as the operator names it
        const char* written;     // as the job writes it
        const char* raster;
        uint32_t in, out;
    };
    // A destination without an extension takes the source's, while one that has it keeps its
    // spelling, as in one.MOV. The second case has equal in and out points, the shortest run there
    // is: one frame.
    const Case cases[] = {
        {"prores.mov", "-c:v prores_ks -profile:v 3 -c:a pcm_s24le", "trimmed", "trimmed.mov", "720x576", 2, 6},
        {"prores_one.mov", "-c:v prores_ks -profile:v 3 -an", "one.MOV", "one.MOV", "720x576", 4, 4},
        {"dnxhd.mxf", "-c:v dnxhd -b:v 120M -pix_fmt yuv422p -c:a pcm_s16le", "cut", "cut.mxf", "1920x1080", 1, 8},
    };
    for (const Case& c : cases) {
        const std::string source = makeClip(folder, c.source, c.options, c.raster);
        ASSERT_FALSE(source.empty()) << c.source;
        const TrimResult result = runTrim(source, folder / c.destination, false, c.in, c.out);
        ASSERT_TRUE(result.errors.isEmpty()) << c.source << ": " << result.errors.join(", ").toStdString();
        ASSERT_EQ(result.files, QStringList{QString::fromStdString(folder / c.written)}) << c.source;
        // Packets are compared without decoding, so this shows that the run was copied bit for bit
        // and not encoded again.
        EXPECT_EQ(videoHashes(folder / c.written, false), slice(videoHashes(source, false), c.in, c.out)) << c.source;
        // The job reports once per frame: 2 to 6 gives five values. The first is 0 and the last
        // stays under 1; in the one-frame case a single report must satisfy both.
        ASSERT_EQ(result.progress.size(), c.out - c.in + 1) << c.source;
        EXPECT_EQ(result.progress.front(), 0.0);
        EXPECT_LT(result.progress.back(), 1.0);
    }
}

TEST(TrimThread, ConstantSizeProResPadsEveryPacket)
{
    TempFolder folder;
    const std::string source = makeClip(folder, "hq.mov", "-c:v prores_ks -profile:v 3 -an");
    ASSERT_FALSE(source.empty());
    const TrimResult result = runTrim(source, folder / "cbr.mov", true, 3, 7);
    ASSERT_TRUE(result.errors.isEmpty()) << result.errors.join(", ").toStdString();
    // ffprobe prints the bare size of each packet on a line of its own. Frames 3 to 7 make five
    // lines, and a set built from them has one element only if all the sizes are equal.
    std::istringstream sizes(
        runTool("ffprobe -v error -select_streams v:0 -show_entries packet=size -of csv=p=0 " + shellQuote(folder / "cbr.mov")));
    std::vector<std::string> packets;
    for (std::string line; std::getline(sizes, line);)
        packets.push_back(line);
    ASSERT_EQ(packets.size(), 5u);
    EXPECT_EQ(std::set<std::string>(packets.begin(), packets.end()).size(), 1u);
    // The pictures decode as the source's.
    EXPECT_EQ(videoHashes(folder / "cbr.mov", true), slice(videoHashes(source, true), 3, 7));
}

TEST(TrimThread, InPlaceTrimKeepsTheRunFrameExactInAFileOfTheSameSize)
{
    TempFolder folder;
    const std::string source = makeClip(folder, "clip.mov", "-c:v prores_ks -profile:v 2 -c:a pcm_s24le -timecode 01:00:00:00");
    ASSERT_FALSE(source.empty());
    const auto size = std::filesystem::file_size(source);
    // The hashes are taken before the job runs, because an in-place trim overwrites the only copy.
    // Decoded pictures are compared, so the check doesn't depend on how the packets are stored.
    const std::vector<std::string> pictures = videoHashes(source, true);
    // An empty destination asks for the in-place trim, and the file announced afterwards is the
    // source itself.
    const TrimResult result = runTrim(source, "", false, 3, 7);
    ASSERT_TRUE(result.errors.isEmpty()) << result.errors.join(", ").toStdString();
    EXPECT_EQ(result.files, QStringList{QString::fromStdString(source)});
    EXPECT_EQ(std::filesystem::file_size(source), size);
    // nb_frames comes from the container's own count, so the movie must list just the five frames
    // of the run although the file hasn't shrunk.
    EXPECT_EQ(runTool("ffprobe -v error -select_streams v:0 -show_entries stream=nb_frames -of csv=p=0 " + shellQuote(source)),
              "5\n");
    EXPECT_EQ(videoHashes(source, true), slice(pictures, 3, 7));
    // No copy is left beside it.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST(TrimThread, RefusalsLeaveTheSourceAsItWasAndAnnounceNothing)
{
    TempFolder folder;
    const std::string mov = makeClip(folder, "clip.mov", "-c:v prores_ks -profile:v 0 -an");
    // The DNxHR profile accepts the small default raster, which plain DNxHD would refuse.
    const std::string mxf = makeClip(folder, "clip.mxf", "-c:v dnxhd -profile:v dnxhr_lb -pix_fmt yuv422p -an");
    ASSERT_FALSE(mov.empty());
    ASSERT_FALSE(mxf.empty());
    std::ofstream(folder / "taken.mov") << "someone's file";
    struct Case {
        std::string source, destination;
        uint32_t in, out;
        const char* error;
    };
    // "clip" becomes the source only once the extension is added, and "./clip.mov" is the source
    // under another spelling, so both the completed name and the file it leads to matter. The
    // clip's frames are 0 to 9, which makes 10 the first out point that is too large. Reversed
    // points get the same message as points past the end.
    const Case cases[] = {
        {mov, folder / "clip", 0, 9, "cannot trim to source file"},
        {mov, folder / "./clip.mov", 0, 9, "cannot trim to source file"},
        {mov, folder / "taken", 0, 9, "output file already exists"},
        {mov, folder / "late", 7, 10, "in and out points are outside the clip"},
        {mov, "", 5, 2, "in and out points are outside the clip"},
        {mxf, "", 0, 9, "unsupported feature for that wrapping format"},
        {folder / "missing.mov", folder / "x", 0, 9, "failed to open input file"},
    };
    for (const Case& c : cases) {
        const std::string before = fileText(c.source);
        const TrimResult result = runTrim(c.source, c.destination, false, c.in, c.out);
        // The lists must match exactly, so a job that reports a second error after the first fails
        // here too.
        EXPECT_EQ(result.errors, QStringList{c.error}) << c.destination;
        EXPECT_TRUE(result.files.isEmpty()) << c.destination;
        EXPECT_EQ(fileText(c.source), before) << c.destination;
    }
    EXPECT_EQ(fileText(folder / "taken.mov"), "someone's file");
}

TEST(TrimThread, AFrameLargerThanItsPacketEndsTheJobAndRemovesThePartialFile)
{
    TempFolder folder;
    const std::string source = makeClip(folder, "lying.mov", "-c:v prores_ks -profile:v 0 -an");
    ASSERT_FALSE(source.empty());
    // The fourth picture's header claims more bytes than its packet holds.
    std::istringstream positions(runTool("ffprobe -v error -select_streams v:0 -show_entries packet=pos -of csv=p=0 " +
                                         shellQuote(source)));
    std::string position;
    // Four reads leave the position of the fourth packet, frame 3, in the string. The three frames
    // before it are intact.
    for (int i = 0; i < 4; ++i)
        std::getline(positions, position);
    ASSERT_FALSE(position.empty());
    {
        // Opening for both reading and writing keeps the existing content, where writing alone
        // would empty the file. The block closes the stream, so the changed bytes are on file
        // before the job reads them.
        std::fstream file(source, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(std::stoll(position));
        // A ProRes frame begins with its own size as a big-endian 32-bit number. This makes it
        // 0x7fffffff, far more than the packet has.
        file.write("\x7f\xff\xff\xff", 4);
    }
    const TrimResult result = runTrim(source, folder / "partial.mov", false, 0, 9);
    EXPECT_EQ(result.errors, QStringList{"failed to write file"});
    EXPECT_TRUE(result.files.isEmpty());
    EXPECT_FALSE(std::filesystem::exists(folder / "partial.mov"));
}
