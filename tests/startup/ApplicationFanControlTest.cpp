// The whole program's case-fan regulation: start-up starts it on a machine that is neither VJ
// nor VL unless prefs.ini switches it off, and the program still ends cleanly. No machine here
// gives the hardware monitor's ports, so a started regulation says so once and ends.

#include "helpers/ProbeRun.h"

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

} // namespace
