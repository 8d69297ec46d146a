// SIGTERM during a take ends the program as its quit button does: the take stops and its files
// are closed whole, the log tells which signal ended the program and then the orderly shutdown,
// and the exit status is 0. A second signal during the shutdown ends the process at once.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/ProbeRanWell.h"
#include "helpers/ProbeRun.h"
#include "helpers/RecordedTake.h"
#include "startup/TerminationSignals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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
    // last one noted.
    int tracks = 0;
    for (const RecordedFile& file : recordedFiles(list)) {
        if (!file.path.ends_with(".mxf"))
            continue;
        ++tracks;
        EXPECT_EQ(runTool("ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 " + shellQuote(file.path) +
                          " 2>&1 >/dev/null"),
                  "")
            << file.type << " " << file.path;
        if (file.type.ends_with("Video")) {
            const ProbedVideo video = probeVideo(file.path);
            EXPECT_GE(video.frames, noted) << file.path << "\n" << video.output;
        }
    }
    EXPECT_GE(tracks, 2) << readFileText(list);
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
