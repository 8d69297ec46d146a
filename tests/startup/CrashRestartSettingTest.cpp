// The crash handler's restart switch follows "crash_res_off" in prefs.ini.

#include "startup/CrashRestartSetting.h"

#include "base/CrashHandler.h"

#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(CrashRestartSetting, SwitchIsOnExactlyWhenCrashResOffIsZeroOrMissing)
{
    const struct {
        const char* value; // nullptr: no such key
        bool restart;
    } rows[] = {{nullptr, true}, {"0", true}, {"1", false}, {"2", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value ? row.value : "missing");
        TempFolder folder;
        WorkingFolderScope inFolder(folder.path());
        // Without a value the section is written but holds no key.
        std::ofstream("prefs.ini") << "[prefs]\n" << (row.value ? std::string("crash_res_off=") + row.value : "") << "\n";
        // Starts from the opposite of the expected state, so a call that changed nothing would
        // fail in every row.
        setRestartOnCrash(!row.restart);
        PrefsFlagCache flags;
        applyCrashRestartSetting(flags);
        EXPECT_EQ(restartOnCrash(), row.restart);
    }
    // The switch outlives the test, so it is left on for whatever runs next.
    setRestartOnCrash(true);
}

} // namespace
