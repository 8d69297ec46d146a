// The whole program opens a playlist in its playlist editor from the window, as an operator does,
// without a QML warning: a playlist of three FFmpeg-made ProRes clips in E:\Play\, kept as its
// file and its row, is chosen on the clip manager's playlists tab and "edit" shows the editor's
// page with its three assets in playlist order; the window, drawn on a virtual X server where the
// machine has one, is kept as "editor.png" for a look.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/DriveEClips.h"
#include "helpers/ProbeRun.h"
#include "settings/EnumNameTables.h"
#include "settings/TessarayXMLConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

TEST(Application, EditOnThePlaylistsTabShowsThePlaylistsAssetsInTheEditor)
{
    // The playlist file names its format by the program's texts.
    initEnumNameTables();
    TempFolder folder;
    prepareProbeFolder(folder.path(), R"({"boards": [{"inputs": [{}], "outputs": [{}]}]})");
    const std::string play = makeDriveEPlayFolder(folder);
    std::vector<PlaylistClipEntry> clips;
    for (const char* name : {"a.mov", "b.mov", "c.mov"}) {
        ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i 'testsrc2=size=720x576:rate=25' -frames:v 5 "
                             "-c:v prores_ks -profile:v 0 " +
                             shellQuote(play + "/" + name)),
                  0);
        PlaylistClipEntry entry;
        entry.position = int64_t(clips.size());
        entry.take.name = name;
        entry.take.path_id = 2;
        entry.take.durationFrames = 5;
        entry.take.fps = 2;        // 25
        entry.take.resolution = 8; // PAL progressive
        entry.take.pixelFormat = 2;
        entry.fileName = std::string("E:\\Play\\") + name;
        clips.push_back(entry);
    }
    TYDbPlaylistInfo show;
    show.name = "show";
    show.path_id = 2;
    show.frame_rate = 2;
    show.resolution = 8;
    show.duration = 15;
    ASSERT_EQ(writePlaylistXMLFile(play + "/show.cpl", show, clips, {}), TSY_OK);
    ASSERT_EQ(enterDriveEClips(folder, "INSERT INTO playlists (path_id, name, fps, resolution, pixelFormat, "
                                       "dropTimecode, duration) VALUES (2, 'show', 2, 8, 0, 0, 15);"),
              "");

    const ProbeResult run = runProbe(TSY_APPLICATION_PROBE, TSY_XVFB, folder.path(), {"edit-playlist"});
    const std::string errors = readFileText(folder / "stderr.txt");
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "wait status " << run.status << "\n" << errors;
    ASSERT_FALSE(std::filesystem::exists(folder / "failed.txt")) << readFileText(folder / "failed.txt") << errors;
    ASSERT_EQ(readFileText(folder / "recorded.txt"), "done\n");
    EXPECT_EQ(readFileText(folder / "assets.txt"), "a.mov\nb.mov\nc.mov\n");
    for (const char* warning : {"qrc:/", "QML"})
        EXPECT_EQ(errors.find(warning), std::string::npos) << errors;
    if (!run.drawn) {
        std::cerr << "No X server (Xvfb) was found when the tests were configured: the window was not drawn.\n";
        return;
    }
    EXPECT_EQ(runTool("identify -format '%m' " + shellQuote(folder / "editor.png")), "PNG");
}

} // namespace
