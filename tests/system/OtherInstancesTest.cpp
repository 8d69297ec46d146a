#include "system/OtherInstances.h"

#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A process of the program file `program` (a copy of sleep) that runs until it is ended.
pid_t startNamed(const std::string& program)
{
    std::filesystem::copy_file("/bin/sleep", program);
    std::string seconds = "600";
    char* argv[] = {const_cast<char*>(program.c_str()), seconds.data(), nullptr};
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    return pid;
}

TEST(OtherInstances, ProcessesOfTheNamedProgramsAreKilledAndNoOthers)
{
    TempFolder folder;
    // Names of this test's own, so that no other process of the machine can match them.
    const std::string stale = "Tsy-Stale-" + std::to_string(::getpid());
    const std::string other = "tsy-other-" + std::to_string(::getpid());
    const pid_t staleCopy = startNamed(folder / stale);
    const pid_t otherProgram = startNamed(folder / other);
    // The spawn returns once the new process runs its program.
    ASSERT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(staleCopy) + "/exe").filename(), stale);

    EXPECT_EQ(terminateProcessesNamed({"tsy-stale-" + std::to_string(::getpid())}), 1); // case is ignored
    int status = 0;
    ASSERT_EQ(::waitpid(staleCopy, &status, 0), staleCopy);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(::waitpid(otherProgram, &status, WNOHANG), 0) << "the other program still runs";
    ::kill(otherProgram, SIGKILL);
    ::waitpid(otherProgram, &status, 0);

    EXPECT_EQ(terminateProcessesNamed({stale}, folder / "no-proc"), 0);
}

} // namespace
