#pragma once
// Runs an outside checking tool (ffprobe, ffmpeg, mediainfo, python3, xmllint) through the shell.
// The command's standard input is /dev/null, so a tool that reads the terminal (ffmpeg does)
// never waits for or steals input when suites run in parallel.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

// What the command printed on standard output; its exit status in *exitStatus.
inline std::string runTool(const std::string& command, int* exitStatus = nullptr)
{
    std::string output;
    FILE* pipe = popen(("exec </dev/null; " + command).c_str(), "r");
    if (!pipe) {
        if (exitStatus)
            *exitStatus = -1;
        return output;
    }
    std::array<char, 4096> chunk;
    size_t got;
    while ((got = fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
        output.append(chunk.data(), got);
    const int status = pclose(pipe);
    if (exitStatus)
        *exitStatus = status;
    return output;
}

// The exit status of a command whose output (both streams) is discarded; 0 is success.
inline int runQuietly(const std::string& command)
{
    return std::system(("exec </dev/null >/dev/null 2>&1; " + command).c_str());
}

// Quotes a path for the shell.
inline std::string shellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// What `xmllint --xpath` gives for an expression on an XML file, without the line end it adds;
// its error message when the file does not parse.
inline std::string xpathText(const std::string& path, const std::string& expression)
{
    std::string result = runTool("xmllint --xpath " + shellQuote(expression) + " " + shellQuote(path) + " 2>&1");
    while (!result.empty() && result.back() == '\n')
        result.pop_back();
    return result;
}

// What ffprobe prints of a file for `options` ("-show_entries format=nb_streams", ...), one
// "key=value" a line, and its error messages after them.
inline std::string ffprobe(const std::string& path, const std::string& options)
{
    return runTool("ffprobe -v error -of default=nw=1 " + options + " " + shellQuote(path) + " 2>&1");
}
