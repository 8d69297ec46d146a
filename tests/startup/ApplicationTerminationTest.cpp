// SIGTERM during a take ends the program as its quit button does: the take stops and its files
// are closed whole, the log tells which signal ended the program and then the orderly shutdown,
// and the exit status is 0. A second signal during the shutdown ends the process at once.

#include "../support/MxfStructureCheck.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/ProbeRanWell.h"
#include "helpers/ProbeRun.h"
#include "helpers/RecordedTake.h"
#include "startup/TerminationSignals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A fresh machine's project (the master and its proxy) records from the card's input.
TEST(Application, SigtermDuringATakeClosesItsFilesAndShutsDownInOrder)
{
    TempFolder folder;
    prepareProbeFolder(folder.path(), R"({"boards": [{"clock": "manual", "inputs": [{}], "outputs": [{}]}]})");
    ASSERT_TRUE(ranWell(folder, {"record-input-terminated", "12"}));

    const std::string log = probeLogText(folder);
    size_t at = 0;
    for (const char* line : {"Ended by signal SIGTERM: stopping every channel",
                             "--------------------- NORMAL EXIT -------------------------", "Exiting from message pump."}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " (in this order)\n" << log;
    }

    const std::string list = folder / "list.xml";
    const int noted = std::atoi(readFileText(folder / "takes.txt").c_str());
    ASSERT_GE(noted, 12);
    // ffprobe reads each of the master's track files without a complaint, the pictures to the
    // last one noted, and the files keep the rules of a strict MXF reader for a take of the
    // pictures' length.
    std::vector<std::string> tracks;
    int frames = -1;
    std::string frameRate;
    for (const RecordedFile& file : recordedFiles(list)) {
        if (!file.path.ends_with(".mxf"))
            continue;
        tracks.push_back(file.path);
        EXPECT_EQ(runTool("ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 " + shellQuote(file.path) +
                          " 2>&1 >/dev/null"),
                  "")
            << file.type << " " << file.path;
        if (file.type.ends_with("Video")) {
            const ProbedVideo video = probeVideo(file.path);
            EXPECT_GE(video.frames, noted) << file.path << "\n" << video.output;
            frames = video.frames;
            frameRate = runTool("ffprobe -v error -select_streams v:0 -show_entries stream=r_frame_rate "
                                "-of default=nw=1:nk=1 " +
                                shellQuote(file.path));
        }
    }
    ASSERT_GE(tracks.size(), 2u) << readFileText(list);
    int perSeconds = 0;
    int framesPerSecond = 0;
    ASSERT_EQ(std::sscanf(frameRate.c_str(), "%d/%d", &framesPerSecond, &perSeconds), 2) << frameRate;
    EXPECT_EQ(movingpicture::mxfStructureProblems(tracks, frames, {framesPerSecond, perSeconds}),
              std::vector<std::string>{});
}

// Outside an event loop, where the first signal can only be noted, the second ends the process
// with the signal's status.
TEST(TerminationSignals, ASecondSignalEndsTheProcessAtOnce)
{
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        int argc = 1;
        char name[] = "signals";
        char* argv[] = {name, nullptr};
        QCoreApplication app(argc, argv);
        const TerminationSignals caught;
        raise(SIGTERM);
        raise(SIGINT);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
}

} // namespace
