// The whole program's case-fan regulation: start-up starts it on a machine that is neither VJ
// nor VL unless prefs.ini switches it off, and the program still ends cleanly. No machine here
// gives the hardware monitor's ports, so a started regulation says so once and ends, unless
// prefs.ini puts the simulated monitor in their place.

#include "helpers/ProbeRun.h"

#include "../support/RunTool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(Application, FanRegulationStartsOnlyWhereWantedAndTheProgramEndsCleanly)
{
    const struct {
        const char* processors;
        const char* prefs;
        bool started;
    } cases[] = {
        {"16", "[prefs]\n", true},
        {"16", "[prefs]\nwinbond_off=1\n", false},
        {"8", "[prefs]\n", false},
        {"24", "[prefs]\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.processors) + " processors, " + c.prefs);
        TempFolder folder;
        std::ofstream(folder / "prefs.ini") << c.prefs;
        const std::string errors = folder / "stderr.txt";
        const int status = runChildProgram({TSY_APPLICATION_PROBE, folder.path(), "machine", c.processors}, errors);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << readFileText(errors);
        const std::string log = probeLogText(folder);
        EXPECT_NE(log.find("Exiting from message pump."), std::string::npos);
        EXPECT_EQ(log.find("no winbond io - are you running win64 ?") != std::string::npos, c.started) << log;
    }
}

TEST(Application, FanRegulationLogsEveryCycleFollowingTheSimulatedTemperatures)
{
    TempFolder folder;
    std::ofstream(folder / "prefs.ini") << "[prefs]\nfan_log=1\nfan_monitor_temperatures=100,100,90\n";
    const std::string errors = folder / "stderr.txt";
    const int status = runChildProgram({TSY_APPLICATION_PROBE, folder.path(), "fan-log", "3"}, errors);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << readFileText(errors);
    // From 112 at the start, 11 speed units per degree away from 95 degrees, once a cycle; a
    // cycle more may have run while the program ended.
    int awkStatus = -1;
    EXPECT_EQ(runTool("awk -F '\\t' 'NR <= 3 && NF == 2 { print $1, $2 }' " + shellQuote(folder / "fanlog.txt"),
                      &awkStatus),
              "100 167\n100 222\n90 167\n");
    EXPECT_EQ(awkStatus, 0);
    const std::string log = probeLogText(folder);
    EXPECT_NE(log.find("Fan ctrl: Setting initial fan speed mode to 0"), std::string::npos) << log;
    EXPECT_NE(log.find("Fan thread exiting."), std::string::npos) << log;
}

} // namespace
