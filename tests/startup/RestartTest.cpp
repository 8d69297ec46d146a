// A restart leaves the event loop and starts a detached copy of the program, without the first
// copy's arguments, in its working folder.

#include "../support/ChildProgram.h"
#include "../support/TempFolder.h"
#include "../support/Waiting.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Restart, CopyStartsWithoutArgumentsInTheWorkingFolder)
{
    TempFolder folder;
    const std::string log = folder / "stderr.txt";
    const int status = runChildProgram({TSY_RESTART_PROBE, folder.path(), "--channel", "2"}, log);
    ASSERT_TRUE(WIFEXITED(status)) << readFileText(log);
    EXPECT_EQ(WEXITSTATUS(status), 0) << readFileText(log);
    EXPECT_NE(readFileText(log).find("--------------------- RESTARTING -------------------------"), std::string::npos);

    const std::string written = folder / "restarted.txt";
    ASSERT_TRUE(spinUntil([&] { return std::filesystem::exists(written); }));
    EXPECT_EQ(readFileText(written), "0 " + std::filesystem::canonical(folder.path()).string() + "\n");
}

} // namespace
