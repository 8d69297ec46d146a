#pragma once
// Whether a run of the program probe in a test's folder went well: it ended with 0, without a
// failed step ("failed.txt") and without a single QML warning on its standard error.

#include "ProbeRun.h"

#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

inline ::testing::AssertionResult ranWell(const TempFolder& folder, const std::vector<std::string>& args)
{
    const ProbeResult run = runProbe(TSY_APPLICATION_PROBE, TSY_XVFB, folder.path(), args);
    const std::string errors = readFileText(folder / "stderr.txt");
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0)
        return ::testing::AssertionFailure() << args[0] << ": wait status " << run.status << "\n" << errors;
    if (std::filesystem::exists(folder / "failed.txt"))
        return ::testing::AssertionFailure() << args[0] << ": " << readFileText(folder / "failed.txt") << errors;
    for (const char* warning : {"qrc:/", "QML"})
        if (errors.find(warning) != std::string::npos)
            return ::testing::AssertionFailure() << args[0] << ": a QML warning:\n" << errors;
    return ::testing::AssertionSuccess();
}
