#pragma once
// A QuickTime take as a kill leaves it: uncompressed PAL pictures of bars at 25 frames a second
// with stereo tone (1920 samples a frame), its journal beside it as the write manager makes it
// at the first frame, written by a child process that is killed before any close.

#include "MediaFixtures.h"
#include "PalV210Params.h"

#include "utils/MediaCodes.h"
#include "utils/TakeJournal.h"
#include "writers/mov/TessarayMOVWriter.h"

#include <csignal>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

inline constexpr uint32_t kKilledTakeSamplesPerFrame = 1920;

// Records `frames` frames into `path` (a movie, or the take folder of mov_wav) in a child and
// kills it; true when the child died of the kill.
inline bool makeKilledMovieTake(const std::string& path, TessarayWrapper wrapper, uint32_t frames)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        TessarayMOVWriter writer(true);
        MediaFixtures media(TsyResolution::PAL, 2);
        bool ok = writer.open(path, palV210Params(wrapper));
        for (uint32_t i = 0; i < frames && ok; ++i) {
            TessarayTimecode timecode(10, 0, 0, 0, false, 25);
            timecode.addFrames(int32_t(i), 25);
            int32_t bytes = 0;
            ok = writer.writeFrame(i, media.picture(i), media.audio(kKilledTakeSamplesPerFrame), timecode, bytes) &&
                 (i != 0 || writeTakeJournal(path));
        }
        std::raise(SIGKILL);
        std::_Exit(1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
