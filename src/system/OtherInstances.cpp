/*
 * Finds processes by walking the numbered folders of a proc tree and kills those whose program
 * file has one of the given names. The name comes from the "exe" link rather than the command
 * line, which a process can set freely.
 */
#include "system/OtherInstances.h"

#include "base/TessarayDbg.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The casts matter: std::tolower is undefined for negative char values, which bytes above 127 may
// be.
bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

int terminateProcessesNamed(const std::vector<std::string>& names, const std::string& procRoot)
{
    const pid_t self = ::getpid();
    int killed = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(procRoot, error)) {
        const std::string id = entry.path().filename().string();
        // Only folders named by digits alone are processes; "self" and "meminfo" are passed over.
        if (id.empty() || !std::all_of(id.begin(), id.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            continue;
        const pid_t pid = pid_t(std::atol(id.c_str()));
        // kill() with 0 would signal this process's whole group.
        if (pid == 0 || pid == self)
            continue;
        std::error_code unreadable;
        const fs::path program = fs::read_symlink(entry.path() / "exe", unreadable);
        // Kernel threads have no program file, and other users' links may not be readable.
        if (unreadable)
            continue;
        const std::string name = program.filename().string();
        if (std::none_of(names.begin(), names.end(), [&name](const std::string& n) { return sameName(n, name); }))
            continue;
        // SIGKILL cannot be caught, so the other process gets no chance to save or clean up. Only
        // accepted signals are counted.
        if (::kill(pid, SIGKILL) == 0) {
            TSY_LOG("Ended another instance: process %d (%s)", int(pid), name.c_str());
            ++killed;
        }
    }
    return killed;
}

int terminateOtherInstances()
{
    std::error_code error;
    const std::string own = fs::read_symlink("/proc/self/exe", error).filename().string();
    std::vector<std::string> names = {"tessaray"};
    // Covers a program file that was renamed; if its link cannot be read, the fixed name alone is
    // used.
    if (!error && !own.empty())
        names.push_back(own);
    return terminateProcessesNamed(names);
}
