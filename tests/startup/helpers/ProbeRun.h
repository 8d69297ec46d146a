#pragma once
// A run of the program probe (ApplicationProbe.cpp) for the program test and the interface
// benchmark. Its working folder starts as a fresh machine's does, without prefs.ini or a
// project, and holds only the rig file "rig.json" that the probe takes as its card. The window
// is drawn on a virtual X server of the run's own when the machine has one (`server`, the path
// of Xvfb; empty when it has none), else on Qt's offscreen platform, which draws nothing. On the
// X server the window is drawn in software, as the program does where OpenGL is missing: the
// software OpenGL's code generator registers its code's unwind tables while the address
// sanitizer's allocator walks stacks through them, and the two wait for each other. A run that
// must draw what only OpenGL draws (the channels' pictures, the scene graph's geometry nodes)
// asks for OpenGL, which it gets from the software OpenGL's plain rasterizer, which generates no
// code; the rasterizer keeps allocations of its own to the end, whose stacks the leak checker
// cannot follow into it, so that run checks no leaks.

#include "VirtualDisplay.h"

#include "../../support/ChildProgram.h"
#include "../../support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// What the program wrote to its log files in its working folder `folder`; empty without any.
inline std::string probeLogText(const TempFolder& folder)
{
    std::string text;
    if (std::filesystem::exists(folder / "logs"))
        for (const auto& entry : std::filesystem::directory_iterator(folder / "logs"))
            text += readFileText(entry.path().string());
    return text;
}

// Writes `rig` as the rig file.
inline void prepareProbeFolder(const std::string& folder, const std::string& rig)
{
    std::ofstream(folder + "/rig.json") << rig;
}

enum class ProbeDrawing { Software, OpenGl };

struct ProbeResult {
    int status = -1;    // the wait status; -1: the probe or the X server did not start
    bool drawn = false; // the window was drawn on an X server
};

// Runs the probe in `folder` with `args` after the folder; its standard error goes to
// "stderr.txt" there.
inline ProbeResult runProbe(const std::string& probe, const std::string& server, const std::string& folder,
                            const std::vector<std::string>& args, ProbeDrawing drawing = ProbeDrawing::Software)
{
    std::vector<std::string> command = {probe, folder};
    command.insert(command.end(), args.begin(), args.end());
    // The run's own environment, with the display settings of this run in place of the test's.
    const auto replaced = [drawing](const std::string& variable) {
        for (const char* name : {"DISPLAY=", "QT_QPA_PLATFORM=", "QT_XCB_GL_INTEGRATION=", "GALLIUM_DRIVER="})
            if (variable.starts_with(name))
                return true;
        return drawing == ProbeDrawing::OpenGl && variable.starts_with("ASAN_OPTIONS=");
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (!replaced(*entry))
            environment.push_back(*entry);
    ProbeResult result;
    if (server.empty()) {
        environment.push_back("QT_QPA_PLATFORM=offscreen");
        result.status = runChildProgram(command, folder + "/stderr.txt", environment);
        return result;
    }
    const VirtualDisplay display(server, "1280x800x24");
    if (display.name().empty())
        return result;
    environment.insert(environment.end(), {"DISPLAY=" + display.name(), "QT_QPA_PLATFORM=xcb"});
    if (drawing == ProbeDrawing::Software) {
        environment.push_back("QT_XCB_GL_INTEGRATION=none");
    } else {
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        environment.insert(environment.end(),
                           {"GALLIUM_DRIVER=softpipe",
                            std::string("ASAN_OPTIONS=") + (sanitizer ? std::string(sanitizer) + ":" : "") + "detect_leaks=0"});
    }
    result.status = runChildProgram(command, folder + "/stderr.txt", environment);
    result.drawn = true;
    return result;
}

// Why a run that should have ended well and written the file `result` into `folder` did not:
// what the probe wrote into "failed.txt" and the start of its standard error; empty when it did.
inline std::string probeRunFailure(const ProbeResult& run, const std::string& folder, const std::string& result)
{
    if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0 && std::ifstream(folder + "/" + result))
        return {};
    return readFileText(folder + "/failed.txt") + readFileText(folder + "/stderr.txt").substr(0, 2000);
}
