#pragma once
// Runs an outside checking tool (ffprobe, ffmpeg, mediainfo, python3) through the shell and
// returns what it printed on standard output.

#include <array>
#include <cstdio>
#include <string>

inline std::string runTool(const std::string& command, int* exitStatus = nullptr)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    std::array<char, 4096> chunk;
    size_t got;
    while ((got = fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
        output.append(chunk.data(), got);
    const int status = pclose(pipe);
    if (exitStatus)
        *exitStatus = status;
    return output;
}

// Quotes a path for the shell.
inline std::string shellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
