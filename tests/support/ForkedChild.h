#pragma once
// Work run in a child process of the test, which the child ends (a crash, a kill, an exit with
// a count), and a small volume of the child's own to fill.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// The exit status of a child process that runs `work`, which ends the process; -1 when the
// child did not exit by itself.
inline int exitStatusOfChild(const std::function<void()>& work)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        work();
        std::_Exit(255);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// In a child: mounts a tmpfs of `bytes` over `folder`, in a mount namespace of the process, so
// that the volume goes with the process; false where no volume can be made here.
inline bool mountSmallVolume(const std::string& folder, uint64_t bytes)
{
    const std::string size = "size=" + std::to_string(bytes);
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) == 0;
}
