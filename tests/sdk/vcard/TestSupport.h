#pragma once
// Helpers of the virtual-card tests: running outside tools (ffmpeg, ffprobe).

#include <cstdio>
#include <string>

namespace vcardtest {

// Runs a shell command and returns what it printed on stdout (stderr is dropped).
inline std::string runCommand(const std::string& command)
{
    std::string out;
    if (std::FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

} // namespace vcardtest
