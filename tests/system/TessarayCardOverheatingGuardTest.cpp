/*
 * Feeds made-up temperatures and fan speeds to the overheating guard and checks what it logs, what
 * it signals and whether it keeps running. The tests call onTimer directly, so each call is one
 * check and nothing waits for a real timer. A fake monitor supplies the readings through fields
 * that a test changes between checks. The fixture starts the guard with that monitor, and
 * prefs.ini in a temporary working folder switches the debug log and the dry run.
 */
#include "system/TessarayCardOverheatingGuard.h"
#include "videoio/TessarayCardStateMonitor.h"

#include "../support/LogCapture.h"
#include "../support/QtApplication.h"
#include "../support/TempFolder.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Used for both the core and the board. A reading of 70 is already critical, and the milder
// warning starts at 60.
constexpr int kLimit = 70;

class FakeCard : public TessarayCardStateMonitor {
public:
    // The 3 is the card's number, which comes back in the log lines as Overheating[3].
    FakeCard() : TessarayCardStateMonitor(3, kLimit, kLimit) {}
    bool hasCoreTemperature() override { return hasCore; }
    bool hasBoardTemperature() override { return hasBoard; }
    bool hasFanSpeed() override { return true; }
    int coreTemperature() override { return core; }
    int boardTemperature() override { return board; }
    int fanSpeed() override { return fan; }

    bool hasCore = true;
    bool hasBoard = true;
    int core = 40;
    int board = 40;
    int fan = 3000;
};

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    // Moves on by one character after each match, so overlapping matches count too: "aa" occurs
    // twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class CardOverheatingGuardTest : public ::testing::Test {
protected:
    CardOverheatingGuardTest() : scope(work.path())
    {
        ensureQtApplication();
        // The monitor has to be set before start, which does nothing without one.
        guard.setMonitor(&card);
        guard.start();
    }
    // Off is a missing key rather than 0: prefs.ini is read through a cache that knows a file
    // anew by its time and size, and a rewrite within the same tick must change the size.
    void debugLog(bool on) { std::ofstream(work / "prefs.ini") << (on ? "[debug]\ncoretemp_log=1\n" : "[debug]\n"); }

    TempFolder work;
    WorkingFolderScope scope;
    // Declared before the guard that is given its address, so it is destroyed after it.
    FakeCard card;
    TessarayCardOverheatingGuard guard;
};

TEST_F(CardOverheatingGuardTest, ReadingsAreClassifiedAgainstTheLimit)
{
    // The wording and the signal differ: the "panic" line is only logged, and only with the debug
    // log on, as the two rows with 60 and 55 show, while the onPanic signal goes with the
    // "critical" line. Either sensor is enough: 40 and 69 warn because of the board alone. A core
    // reading of 0 or below is critical as well, unless the card has no core sensor; then even a
    // core of 90 is printed but not judged.
    const struct {
        int core;
        int board;
        bool hasCore;
        bool debug;
        const char* logged; // nullptr: nothing
        bool critical;
    } cases[] = {
        {55, 55, true, true, nullptr, false},
        {59, 40, true, true, nullptr, false},
        {60, 55, true, false, nullptr, false},
        {60, 55, true, true, "Overheating[3]: panic overheating! Core temperature: 60 Board temperature: 55", false},
        {40, 69, true, true, "Overheating[3]: panic overheating! Core temperature: 40 Board temperature: 69", false},
        {70, 55, true, false, "Overheating[3]: critical overheating! Core temperature: 70 Board temperature: 55", true},
        {85, 55, true, false, "Overheating[3]: critical overheating! Core temperature: 85", true},
        {55, 85, true, false, "critical overheating! Core temperature: 55 Board temperature: 85 Fan speed: 3000", true},
        {0, 55, true, false, "Overheating[3]: critical overheating! Core temperature: 0", true},
        {-5, 55, true, false, "Overheating[3]: critical overheating! Core temperature: -5", true},
        // A card without a core sensor is judged on its board alone.
        {0, 55, false, true, nullptr, false},
        {90, 65, false, true, "panic overheating! Core temperature: 90 Board temperature: 65", false},
    };
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.core) + "/" + std::to_string(c.board);
        card.core = c.core;
        card.board = c.board;
        card.hasCore = c.hasCore;
        debugLog(c.debug);
        // A critical row stops the guard, so it is started again for each row; otherwise the
        // isRunning check of the row after it would fail.
        guard.start();
        QSignalSpy panic(&guard, &TessarayCardOverheatingGuard::onPanic);
        LogCapture log;
        guard.onTimer();
        const std::string text = log.text();
        if (c.logged)
            EXPECT_NE(text.find(c.logged), std::string::npos) << name << "\n" << text;
        else
            EXPECT_EQ(text.find("Overheating["), std::string::npos) << name << "\n" << text;
        // One check writes at most one such line, so a critical reading must not also produce the
        // milder one.
        EXPECT_EQ(occurrences(text, "Overheating["), c.logged ? 1 : 0) << name;
        EXPECT_EQ(panic.count(), c.critical ? 1 : 0) << name;
        EXPECT_EQ(guard.isRunning(), !c.critical) << name;
    }
}

// The readings would be critical for both sensors and the fan stands still, so each of the three
// switches has to work for the log to stay empty.
TEST_F(CardOverheatingGuardTest, SwitchedOffChecksSeeNothing)
{
    card.core = 90;
    card.board = 90;
    card.fan = 0;
    guard.setCheckCoreTemperature(false);
    guard.setCheckBoardTemperature(false);
    guard.setCheckFanSpeed(false);
    QSignalSpy panic(&guard, &TessarayCardOverheatingGuard::onPanic);
    QSignalSpy fan(&guard, &TessarayCardOverheatingGuard::onFanSpeedFailed);
    LogCapture log;
    guard.onTimer();
    EXPECT_EQ(log.text().find("Overheating["), std::string::npos);
    EXPECT_EQ(panic.count() + fan.count(), 0);
    EXPECT_TRUE(guard.isRunning());
}

// Unlike critical heat, a fan at 0 neither stops the guard nor raises onPanic. Nothing remembers
// the last report, so three checks give three lines and three signals.
TEST_F(CardOverheatingGuardTest, AStandingFanIsReportedOnEveryCheck)
{
    card.fan = 0;
    QSignalSpy fan(&guard, &TessarayCardOverheatingGuard::onFanSpeedFailed);
    QSignalSpy panic(&guard, &TessarayCardOverheatingGuard::onPanic);
    LogCapture log;
    for (int check = 0; check < 3; ++check)
        guard.onTimer();
    EXPECT_EQ(occurrences(log.text(), "Overheating[3]: fan speed is 0 RPM!"), 3);
    EXPECT_EQ(fan.count(), 3);
    EXPECT_EQ(panic.count(), 0);
    EXPECT_TRUE(guard.isRunning());
}

TEST_F(CardOverheatingGuardTest, WithoutStopOnCriticalTheAlarmRepeats)
{
    card.core = 75;
    // By default the first critical reading stops the guard; with this off, both checks at 75
    // raise the alarm.
    guard.setStopOnCritical(false);
    QSignalSpy panic(&guard, &TessarayCardOverheatingGuard::onPanic);
    LogCapture log;
    guard.onTimer();
    guard.onTimer();
    EXPECT_EQ(occurrences(log.text(), "Overheating[3]: critical overheating!"), 2);
    EXPECT_EQ(panic.count(), 2);
    EXPECT_TRUE(guard.isRunning());
}

TEST(CardOverheatingGuardLifeTest, TheMonitorIsTakenOnlyWhileStopped)
{
    ensureQtApplication();
    TessarayCardOverheatingGuard guard;
    EXPECT_FALSE(guard.isRunning());
    guard.start();
    EXPECT_FALSE(guard.isRunning()) << "started without a monitor";
    guard.onTimer(); // nothing to read: no crash, no signal

    FakeCard first;
    FakeCard second;
    // Makes the two cards distinguishable: only a guard that reads the second one can raise
    // onPanic, as the first stays at 40.
    second.core = 99;
    guard.setMonitor(&first);
    guard.start();
    EXPECT_TRUE(guard.isRunning());
    // Ignored while the guard runs; the same call takes effect below, after stop.
    guard.setMonitor(&second);
    QSignalSpy panic(&guard, &TessarayCardOverheatingGuard::onPanic);
    guard.onTimer();
    EXPECT_EQ(panic.count(), 0) << "the monitor was swapped while running";
    guard.stop();
    EXPECT_FALSE(guard.isRunning());
    guard.setMonitor(&second);
    guard.start();
    guard.onTimer();
    EXPECT_EQ(panic.count(), 1);
}

TEST_F(CardOverheatingGuardTest, TheShutdownSlotPowersTheMachineOff)
{
    // Must be written before the slot is called: without the dry run, onPCShutdown would really
    // power off the machine.
    std::ofstream(work / "prefs.ini") << "[prefs]\nsystem_dry_run=true\n";
    LogCapture log;
    guard.onPCShutdown();
    const std::string text = log.text();
    EXPECT_NE(text.find("Overheating[3]: automatic shutdowning of the PC"), std::string::npos) << text;
    EXPECT_NE(text.find("Dry run, not started: systemctl poweroff"), std::string::npos) << text;
}

} // namespace
