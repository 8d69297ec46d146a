// The helper as a client written apart from the program sees it: media files made by ffmpeg
// scan into records that agree with ffprobe, and the protocol's ends and errors (see
// probe_client.py).

#include "../support/ChildProgram.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

TEST(AssetprobeClient, ScansFfmpegFilesAsFfprobeSeesThemAndKeepsToTheProtocol)
{
    TempFolder folder;
    const std::string said = folder / "client-stderr.txt";
    const int status = runChildProgram({TSY_PYTHON3, TSY_PROBE_CLIENT, "--probe", TSY_ASSETPROBE, "--folder",
                                        folder.path()},
                                       said);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFileText(said);
}
