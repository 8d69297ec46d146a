// The single-instance lock: one holder at a time, freed by the kernel however the holder ends,
// and never taken through something planted in its shared folder.

#include "startup/InstanceLock.h"

#include "../support/TempFolder.h"
#include "../support/Waiting.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Passed wherever a refusal is expected, so that no test has to sit out a long wait.
constexpr std::chrono::milliseconds kShortWait{100};

TEST(InstanceLock, SecondHolderIsRefusedAfterTheWaitUntilTheFirstLetsGo)
{
    TempFolder folder;
    auto first = acquireInstanceLock(folder.path(), kShortWait);
    ASSERT_TRUE(first);
    struct stat status{};
    ASSERT_EQ(stat((folder / kInstanceLockName).c_str(), &status), 0);
    // The mask drops the file type bits: the owner may write the file, everyone else may only read
    // it.
    EXPECT_EQ(status.st_mode & 0777, 0644u);

    // Asked for by the same process, so the lock has to count per holder; one owned by the process
    // as a whole would be granted again here.
    EXPECT_FALSE(acquireInstanceLock(folder.path(), kShortWait));
    first.reset();
    EXPECT_TRUE(acquireInstanceLock(folder.path(), kShortWait));
}

TEST(InstanceLock, HolderKilledOutrightLeavesTheLockFree)
{
    TempFolder folder;
    // The child reports through this pipe once it has tried for the lock. Without it the parent
    // could ask first and take the lock itself.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        auto lock = acquireInstanceLock(folder.path(), kMustSucceed);
        const char held = lock ? 'y' : 'n';
        // The child leaves by _exit, so the destructors of its copied objects, such as the
        // folder's, don't run.
        if (write(ready[1], &held, 1) != 1 || !lock)
            _exit(1);
        for (;;)
            pause();
    }
    // With the parent's copy of the writing end closed, a child that dies early makes the read
    // below return 0 instead of blocking.
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    ASSERT_EQ(held, 'y');

    EXPECT_FALSE(acquireInstanceLock(folder.path(), kShortWait));
    // SIGKILL can't be caught, so no destructor in the child gets to release the lock.
    kill(holder, SIGKILL);
    int status = 0;
    waitpid(holder, &status, 0);
    EXPECT_TRUE(acquireInstanceLock(folder.path(), kMustSucceed));
}

TEST(InstanceLock, SomethingPlantedInPlaceOfTheFileIsRefused)
{
    const struct {
        const char* name;
        void (*plant)(const TempFolder& folder);
    } rows[] = {
        {"link", [](const TempFolder& folder) {
             writeFileBytes(folder / "target", {'k', 'e', 'e', 'p'});
             std::filesystem::create_symlink(folder / "target", folder / kInstanceLockName);
         }},
        {"dangling link", [](const TempFolder& folder) {
             std::filesystem::create_symlink(folder / "missing", folder / kInstanceLockName);
         }},
        {"pipe", [](const TempFolder& folder) { ASSERT_EQ(mkfifo((folder / kInstanceLockName).c_str(), 0644), 0); }},
        {"folder", [](const TempFolder& folder) { std::filesystem::create_directory(folder / kInstanceLockName); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        row.plant(folder);
        EXPECT_FALSE(acquireInstanceLock(folder.path(), kShortWait));
        // Matters for the dangling link: opening it with permission to create would follow it and
        // make the file it names.
        EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    }
}

} // namespace
