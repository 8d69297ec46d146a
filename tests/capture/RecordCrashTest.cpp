// Recordings ended from outside: a recording process killed outright, and a disk that fills
// during a take. The recording runs in the helper program, which prints a line for every frame
// in the file; what it leaves must read back with FFmpeg.

#include "MovingPictureChannel.h"
#include "RecordedFileProbe.h"

#include "../support/TempFolder.h"
#include "../support/Waiting.h"

#include "utils/MediaCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace movingpicture;

// The writers make what they have written readable by rewriting their tables (headers, index,
// sample tables) every so many frames; the frames after the last rewrite may be lost in a crash.
// At 59.94 frames a second the movie rewrites its tables every 60 frames (once a second), the AVI
// writer every 25 frames, and the OP1a writer's index is in the file with every frame (in each
// component of an AS-02 bundle too).
constexpr int64_t kMovRefreshFrames = 60;
constexpr int64_t kAviRefreshFrames = 25;
constexpr int64_t kOp1aRefreshFrames = 1;
// The OP-Atom clip writer refreshes its track files once a second.
constexpr int64_t kOpAtomRefreshFrames = 60;

// What the helper records at 720p59.94: codec, wrapper and quality. The codecs code every frame
// at once (the helper waits for each frame to be written) and none has a fault of its own in
// these wrappers, so that only the end of the recording is judged.
struct CrashRecording {
    const char* name;
    TessarayWrapper wrapper;
    TessarayCodec codec;
    int32_t quality;
    TessarayPixelFormat_t pixelFormat;
    const char* file; // an AS-02 bundle is a folder
    int tmpfsMegabytes; // a disk that holds a few dozen frames
    int64_t refreshFrames;
    // The refreshed header gives the video track's duration. A cut OP1a file rightly leaves it
    // open: readers find its frames through the index tables of the body partitions.
    bool declaresDurations;
};

const CrashRecording kRecordings[] = {
    // The movie's sample tables take their room at the start, for as many frames as the disk holds.
    {"Mov", TsyWrapper::MOV, TsyCodec::DNxHD, 1018, TsyPixelFormat::YUV10, "take.mov", 60, kMovRefreshFrames, true},
    {"Avi", TsyWrapper::AVI, TsyCodec::Uncompressed, 2000, TsyPixelFormat::YUV8, "take.avi", 40, kAviRefreshFrames,
     true},
    {"Op1a", TsyWrapper::OP1aMXF, TsyCodec::DNxHD, 1018, TsyPixelFormat::YUV10, "take.mxf", 12, kOp1aRefreshFrames,
     false},
    // An OP-Atom clip is a folder of one file per track.
    {"OpAtom", TsyWrapper::AvidMXF, TsyCodec::DNxHD, 1018, TsyPixelFormat::YUV10, "take", 60, kOpAtomRefreshFrames,
     true},
    {"As02", TsyWrapper::AS02, TsyCodec::DNxHD, 1018, TsyPixelFormat::YUV10, "take", 12, kOp1aRefreshFrames, false},
};

void PrintTo(const CrashRecording& recording, std::ostream* out)
{
    *out << recording.name;
}

// The helper's arguments for a recording of `frames` frames (0: until stopped) into `path`.
std::vector<std::string> helperArguments(const CrashRecording& recording, long frames, const std::string& path)
{
    return {TSY_RECORD_PROBE,
            std::to_string(recording.codec),
            std::to_string(recording.wrapper),
            std::to_string(offeredQuality(recording.codec, {recording.quality}, recording.pixelFormat, k720p5994)),
            std::to_string(recording.pixelFormat),
            k720p5994.name,
            std::to_string(frames),
            path};
}

std::string commandLine(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty())
            line += ' ';
        line += shellQuote(argument);
    }
    return line;
}

// The helper as a child whose output lines the test reads as they come.
class RecordingProcess {
public:
    RecordingProcess(const std::vector<std::string>& arguments, const std::string& errorFile)
    {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(ends[1], STDOUT_FILENO);
            const int errors = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(errors, STDERR_FILENO);
            close(ends[0]);
            std::vector<char*> argv;
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(ends[1]);
        m_output = ends[0];
    }
    ~RecordingProcess()
    {
        kill(SIGKILL);
        if (m_output >= 0)
            close(m_output);
    }

    // Reads lines until one equals `wanted`; false at the end of the output (the helper ended
    // or failed). A helper that hangs is left to the test runner's time-out.
    bool waitForLine(const std::string& wanted)
    {
        for (;;) {
            for (size_t newline; (newline = m_pending.find('\n')) != std::string::npos;) {
                const std::string line = m_pending.substr(0, newline);
                m_pending.erase(0, newline + 1);
                m_lines.push_back(line);
                if (line == wanted)
                    return true;
            }
            char chunk[4096];
            const ssize_t got = read(m_output, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            m_pending.append(chunk, size_t(got));
        }
    }

    // Ends the child at once, as a crash or a power cut would.
    void kill(int signal)
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, signal);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

    const std::vector<std::string>& lines() const { return m_lines; }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    std::string m_pending;
    std::vector<std::string> m_lines;
};

// What FFmpeg finds in a take: its file or, for a folder, the streams of its files as the
// streams of one file: every component file of an AS-02 bundle's media folder, or the track of
// each track file of an OP-Atom clip (the clip's other tracks that each file lists have their
// essence in their own files), whose AAF file must be there too.
ProbedFile probeTake(const std::string& path)
{
    if (!std::filesystem::is_directory(path))
        return probeRecording(path);
    const bool bundle = std::filesystem::is_directory(path + "/media");
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(bundle ? path + "/media" : path, error)) {
        if (entry.path().extension() == ".mxf")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ProbedFile take;
    take.readable = !files.empty();
    if (!bundle) {
        const std::string aaf = path + "/" + std::filesystem::path(path).filename().string() + ".aaf";
        take.readable = take.readable && std::filesystem::exists(aaf);
        take.output = "AAF file " + aaf + (std::filesystem::exists(aaf) ? "\n" : " missing\n");
    }
    for (const std::string& name : files) {
        const ProbedFile file = probeRecording(name);
        take.readable = take.readable && file.readable && !file.streams.empty();
        if (bundle)
            take.streams.insert(take.streams.end(), file.streams.begin(), file.streams.end());
        else if (!file.streams.empty())
            take.streams.push_back(file.streams.front());
        take.errors += file.errors;
        take.output += name + ":\n" + file.output;
    }
    return take;
}

// A closed AS-02 bundle: its version file, as mediainfo reads it through the components it
// refers to, gives the picture and every sound stream the `frames` the picture component holds.
// (Which sound components mediainfo lists as streams of their own varies from file to file.)
void expectVersionFileOfEveryComponent(const std::string& bundle, int64_t frames)
{
    const std::string version = shellQuote(bundle + "/" + std::filesystem::path(bundle).filename().string() + ".mxf");
    EXPECT_EQ(runTool("mediainfo --Output='Video;%FrameCount%' " + version), std::to_string(frames) + "\n");
    std::istringstream sound(runTool("mediainfo --Output='Audio;%FrameCount% ' " + version));
    int streams = 0;
    for (std::string count; sound >> count; ++streams)
        EXPECT_EQ(count, std::to_string(frames)) << "sound stream " << streams;
    EXPECT_GT(streams, 0);
}

// The helper's last "written <n>": the frames in the file when it was stopped.
long framesReported(const std::string& output)
{
    long frames = 0;
    size_t at = 0;
    while ((at = output.find("written ", at)) != std::string::npos) {
        frames = std::atol(output.c_str() + at + 8);
        at += 8;
    }
    return frames;
}

// Checks that the file holds at least `frames` frames, that every frame FFmpeg finds decodes
// (but the last one where `cutAnywhere`: a kill may cut the file within the frame being written),
// and that the tracks end together: the sound decoded with the pictures (a cut within a frame may
// leave a track a frame short), and the durations the file declares.
void expectFramesAndOneDuration(const ProbedFile& file, const CrashRecording& recording, int64_t frames,
                                bool cutAnywhere)
{
    constexpr double kFrameSeconds = 1001.0 / 60000;
    const auto video = file.ofType("video");
    ASSERT_EQ(video.size(), 1u) << file.output;
    EXPECT_GE(video[0]->framesRead, frames) << file.output;
    EXPECT_GE(video[0]->framesRead, video[0]->packetsRead - (cutAnywhere ? 1 : 0))
        << "every frame found decodes\n" << file.output;
    for (const ProbedStream* sound : file.ofType("audio")) {
        EXPECT_NEAR(double(sound->samples) / 48000, double(video[0]->framesRead) * kFrameSeconds,
                    1.5 * kFrameSeconds)
            << "sound decoded against pictures decoded\n" << file.output;
    }
    if (recording.declaresDurations) {
        EXPECT_GE(video[0]->duration, (double(frames) - 0.5) * kFrameSeconds) << "the header's duration\n"
                                                                              << file.output;
    }
    for (const ProbedStream& stream : file.streams) {
        if (stream.duration >= 0 && video[0]->duration >= 0) {
            EXPECT_NEAR(stream.duration, video[0]->duration, kFrameSeconds)
                << stream.type << " track against the video track\n" << file.output;
        }
    }
}

} // namespace

class RecordKilled : public ::testing::TestWithParam<std::tuple<CrashRecording, int>> {};

// The refresh interval is the writers' promise: a frame written before the last rewrite of the
// tables is found through them.
TEST_P(RecordKilled, KeepsEveryFrameUpToTheLastRefreshAndTracksOfOneDuration)
{
    if (kThreadSanitizerBuild)
        GTEST_SKIP() << "the address-sanitizer build kills this recording";
    const auto& [recording, frames] = GetParam();
    TempFolder folder;
    const std::string path = folder / recording.file;
    RecordingProcess helper(helperArguments(recording, 0, path), folder / "helper-errors.txt");
    ASSERT_TRUE(helper.waitForLine("written " + std::to_string(frames)))
        << testing::PrintToString(helper.lines()) << readFileText(folder / "helper-errors.txt");
    helper.kill(SIGKILL);

    const ProbedFile file = probeTake(path);
    const int64_t kept = frames / recording.refreshFrames * recording.refreshFrames;
    if (kept > 0) {
        ASSERT_TRUE(file.readable) << file.output;
    }
    if (file.readable)
        expectFramesAndOneDuration(file, recording, kept, true);
}

// Killed between the movie's and the OP-Atom clip's first and second refresh, at the second
// itself, and past it; the AVI writer's refreshes fall on the first kill and before the others.
INSTANTIATE_TEST_SUITE_P(Crashes, RecordKilled,
                         ::testing::Combine(::testing::ValuesIn(kRecordings), ::testing::Values(100, 120, 130)),
                         [](const ::testing::TestParamInfo<std::tuple<CrashRecording, int>>& info) {
                             return std::string(std::get<0>(info.param).name) + "After" +
                                    std::to_string(std::get<1>(info.param)) + "Frames";
                         });

namespace {

// The shell prefix that runs a command in a mount namespace of its own, where it may mount a
// file system: as an unprivileged user in a user namespace too, or as root; empty when neither
// works here.
std::string mountNamespacePrefix(const std::string& mountPoint)
{
    for (const char* prefix : {"unshare -rm ", "unshare -m "}) {
        const std::string probe =
            prefix + std::string("sh -c ") + shellQuote("mount -t tmpfs -o size=1m tmpfs " + shellQuote(mountPoint));
        if (runQuietly(probe) == 0)
            return prefix;
    }
    return "";
}

} // namespace

class RecordDiskFull : public ::testing::TestWithParam<CrashRecording> {};

TEST_P(RecordDiskFull, ReportsTheErrorAndKeepsEveryFrameWrittenBeforeIt)
{
    if (kThreadSanitizerBuild)
        GTEST_SKIP() << "the address-sanitizer build fills this disk";
    const CrashRecording& recording = GetParam();
    TempFolder folder;
    const std::string disk = folder / "disk";
    const std::string kept = folder / "kept";
    std::filesystem::create_directories(disk);
    std::filesystem::create_directories(kept);
    const std::string prefix = mountNamespacePrefix(disk);
    if (prefix.empty())
        GTEST_SKIP() << "no mount namespace here (neither unshare -rm nor root): a small disk cannot be made";

    // The recording fills the disk long before its last frame; the files are copied out before
    // the namespace, and the disk with it, goes away.
    const std::string script =
        std::string("mount -t tmpfs -o size=") + std::to_string(recording.tmpfsMegabytes) + "m tmpfs " + shellQuote(disk) + " && " +
        commandLine(helperArguments(recording, 2000, disk + "/" + recording.file)) + " 2>" +
        shellQuote(folder / "helper-errors.txt") + "; status=$?; cp -r " + shellQuote(disk) + "/. " + shellQuote(kept) +
        "; exit $status";
    int status = -1;
    const std::string output = runTool(prefix + "sh -c " + shellQuote(script), &status);
    EXPECT_EQ(status, 0) << output << readFileText(folder / "helper-errors.txt");
    EXPECT_NE(output.find("\nerror "), std::string::npos) << "the full disk is reported\n" << output;
    const long written = framesReported(output);
    ASSERT_GT(written, 0) << output;

    const std::string path = kept + "/" + recording.file;
    const ProbedFile file = probeTake(path);
    ASSERT_TRUE(file.readable) << file.output;
    SCOPED_TRACE(output);
    expectFramesAndOneDuration(file, recording, written, false);
    EXPECT_EQ(file.errors, "");
    if (recording.wrapper == TsyWrapper::AS02)
        expectVersionFileOfEveryComponent(path, file.ofType("video")[0]->framesRead);
}

INSTANTIATE_TEST_SUITE_P(Crashes, RecordDiskFull, ::testing::ValuesIn(kRecordings),
                         [](const ::testing::TestParamInfo<CrashRecording>& info) { return info.param.name; });
