#pragma once
// The folder of a run that plays a clip from the window (WindowPlayback.h): an ffmpeg-made ProRes
// HQ movie of 4 s at 1080p25 with a 1 kHz tone and the timecode 10:00:00:00 in e/Play/, entered
// in the clip database on drive E:, which prefs.ini binds to e/; a board with a manual clock.
// FFmpeg's plain ProRes coder makes it in a seventh of the time prores_ks takes.

#include "DriveEClips.h"
#include "ProbeRun.h"

#include "../../support/RunTool.h"
#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

inline void preparePlaybackFolder(const TempFolder& folder)
{
    prepareProbeFolder(folder.path(), R"({"boards": [{"clock": "manual", "inputs": [{}], "outputs": [{}]}]})");
    int status = -1;
    const std::string made = runTool(
        "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=1920x1080:r=25 -f lavfi -i sine=f=1000:r=48000 -t 4 "
        "-c:v prores -profile:v 3 -c:a pcm_s24le -timecode 10:00:00:00 " +
            shellQuote(makeDriveEPlayFolder(folder) + "/a.mov") + " 2>&1",
        &status);
    ASSERT_EQ(status, 0) << made;
    ASSERT_EQ(enterDriveEClips(folder, "INSERT INTO takes (id, name, path_id, codec, quality, resolution, fps, "
                                       "interlaced, dropframe, startTimecodeFrames, durationFrames, audioChannels, "
                                       "wrapper, pixelFormat) VALUES (1, 'a.mov', 2, 3, 103, 5, 2, 0, 0, 900000, 100, 1, "
                                       "1, 2);"),
              "");
}
