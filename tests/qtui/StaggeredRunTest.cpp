// A staggered run on a clock the test moves: the first command at once, each next one a gap
// later, finished() after the last (also when the last ran at once), and a refusing command
// dropping the rest.

#include "GuiTestSupport.h"
#include "ManualStaggerClock.h"

#include "qtui/ui/channel/StaggeredRun.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RunRig {
    RunRig() { guiApp(); }

    // A run whose commands note their name and the second they ran at, and answer `answers`.
    StaggeredRun* makeRun(const std::vector<bool>& answers)
    {
        std::vector<StaggeredRun::Command> commands;
        for (size_t i = 0; i < answers.size(); ++i)
            commands.push_back([this, i, answer = answers[i]] {
                ran.push_back(std::to_string(i) + "@" + std::to_string(clock.now()));
                return answer;
            });
        return new StaggeredRun(std::move(commands), clock.timerMaker()(), &owner);
    }

    ManualStaggerClock clock;
    QObject owner;
    std::vector<std::string> ran;
};

TEST(StaggeredRunTest, CommandsRunAGapApartInTheirOrderAndTheRunFinishesAfterTheLast)
{
    RunRig rig;
    StaggeredRun* run = rig.makeRun({true, true, true});
    QSignalSpy finished(run, &StaggeredRun::finished);
    QSignalSpy error(run, &StaggeredRun::error);
    run->start(5);
    EXPECT_EQ(rig.ran, (std::vector<std::string>{"0@0"}));
    rig.clock.advance(4);
    EXPECT_EQ(rig.ran.size(), 1u);
    rig.clock.advance(11);
    EXPECT_EQ(rig.ran, (std::vector<std::string>{"0@0", "1@5", "2@10"}));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(error.count(), 0);
    EXPECT_EQ(rig.clock.running(), 0u);
    rig.clock.advance(10);
    EXPECT_EQ(rig.ran.size(), 3u);
}

TEST(StaggeredRunTest, ASingleCommandRunsAtOnceAndFinishesWithoutATimer)
{
    RunRig rig;
    StaggeredRun* run = rig.makeRun({true});
    QSignalSpy finished(run, &StaggeredRun::finished);
    run->start(5);
    EXPECT_EQ(rig.ran, (std::vector<std::string>{"0@0"}));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(rig.clock.running(), 0u);
}

TEST(StaggeredRunTest, ARefusingCommandDropsTheRestWithAnErrorAndStillFinishes)
{
    RunRig rig;
    StaggeredRun* run = rig.makeRun({true, false, true});
    QSignalSpy finished(run, &StaggeredRun::finished);
    QSignalSpy error(run, &StaggeredRun::error);
    run->start(2);
    rig.clock.advance(10);
    EXPECT_EQ(rig.ran, (std::vector<std::string>{"0@0", "1@2"}));
    EXPECT_EQ(error.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(rig.clock.running(), 0u);
}

} // namespace
