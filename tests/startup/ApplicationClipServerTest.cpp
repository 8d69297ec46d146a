// The whole program browsed as a clip server: an automation client written apart from the
// program, in Python's standard library, binds an AMP connection over loopback TCP to the first
// channel and walks its clip list, asks each clip's duration and thumbnail, writes and reads a
// clip's user data, fetches the project's configuration in pieces and sends it back changed (a
// value the program refuses with a log line among values it applies); it judges each answer by
// the clip database (sqlite3), the movies (ffprobe), the pictures (ImageMagick) and the project
// files (jq); a thousand short connections after it leave the program's open files (counted in
// /proc) as they were. The clips are short ffmpeg-made ProRes movies of moving, noisy pictures on drive
// E:, each entered in the clip database with a thumbnail.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/DriveEClips.h"
#include "helpers/PeerRun.h"
#include "helpers/ProbeRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Clip {
    const char* name;
    int frames;
};

// Names with a capital and a space, and lengths of less and more than a few seconds at 25 fps.
constexpr Clip kClips[] = {{"a.mov", 60}, {"B roll.mov", 37}, {"take-3.mov", 83}};

// The movies, their takes (720p25 ProRes HQ from 10:00:00:00) and a thumbnail of each. FFmpeg's
// plain ProRes coder makes them: prores_ks spends ten times as long on the noisy pictures.
void prepareClipServerFolder(const TempFolder& folder)
{
    prepareProbeFolder(folder.path(), R"({"boards": [{"clock": "manual", "inputs": [{}], "outputs": [{}]}]})");
    const std::string play = makeDriveEPlayFolder(folder);
    std::string rows;
    int id = 0;
    for (const Clip& clip : kClips) {
        ++id;
        const std::string thumbnail = "thumbnail-source-" + std::to_string(id) + ".png";
        int status = -1;
        const std::string made = runTool(
            "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=1280x720:r=25,noise=alls=30:allf=t+u -frames:v " +
                std::to_string(clip.frames) + " -c:v prores -profile:v 3 " + shellQuote(play + "/" + clip.name) +
                " -f lavfi -i testsrc2=s=160x90 -frames:v 1 " + shellQuote(folder / thumbnail) + " 2>&1",
            &status);
        ASSERT_EQ(status, 0) << made;
        const std::string n = std::to_string(id);
        rows += "INSERT INTO takes (id, name, path_id, codec, quality, resolution, fps, interlaced, dropframe, "
                "startTimecodeFrames, durationFrames, audioChannels, wrapper, pixelFormat) VALUES (" +
                n + ", '" + clip.name + "', 2, 3, 103, 3, 2, 0, 0, 900000, " + std::to_string(clip.frames) +
                ", 0, 1, 2);"
                "INSERT INTO thumbnails (take_id, image) VALUES (" +
                n + ", readfile('" + thumbnail + "'));";
    }
    ASSERT_EQ(enterDriveEClips(folder, rows), "");
}

} // namespace

TEST(Application, AnAutomationClientBrowsesTheFirstChannelsClipsOverAmp)
{
    TempFolder folder;
    prepareClipServerFolder(folder);
    if (HasFatalFailure())
        return;
    const PeerResult run = runPeer(TSY_PYTHON3, TSY_CLIP_SERVER_CLIENT, TSY_APPLICATION_PROBE, folder.path());
    EXPECT_TRUE(run.passed) << run.said;
}
