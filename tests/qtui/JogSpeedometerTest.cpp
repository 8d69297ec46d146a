// The jog speedometer: the steps of one window become one speed, a quiet window ends the jog,
// and steps that come from another thread count like the interface thread's own.

#include "GuiTestSupport.h"

#include "qtui/ui/JogSpeedometer.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <string>
#include <thread>

namespace {

// What the speedometer emits, in order: "forward 1", "reverse 0.25", "stopped".
class SpeedRecord {
public:
    explicit SpeedRecord(JogSpeedometer& meter)
    {
        QObject::connect(&meter, &JogSpeedometer::forwardSpeedChanged,
                         [this](float speed) { m_lines << QStringLiteral("forward %1").arg(double(speed)); });
        QObject::connect(&meter, &JogSpeedometer::reverseSpeedChanged,
                         [this](float speed) { m_lines << QStringLiteral("reverse %1").arg(double(speed)); });
        QObject::connect(&meter, &JogSpeedometer::stopped, [this] { m_lines << QStringLiteral("stopped"); });
    }
    // Runs the window timer until `count` signals came.
    QStringList waitFor(int count)
    {
        processWhileProgressing([&] { return m_lines.size() >= count; }, [&] { return m_lines.size(); });
        return m_lines;
    }
    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
};

void step(JogSpeedometer& meter, char direction)
{
    if (direction == 'R')
        meter.moveRight();
    else
        meter.moveLeft();
}

} // namespace

// The steps of each row are made without returning to the event loop, so they fall in one window.
TEST(JogSpeedometerTest, TheStepsOfOneWindowGiveOneSpeedAndAQuietWindowStops)
{
    guiApp();
    struct Row {
        std::string steps;
        QString speed;
    };
    const Row rows[] = {
        {"R", "forward 0.25"},
        {"RRR", "forward 1"},
        {"RRRRR", "forward 4"},
        {"RRRRRRRR", "forward 16"},
        {"RRRRRRRRR", "forward 20"},
        {"LLLLLLLLLLLL", "reverse 20"},
        {"LL", "reverse 0.5"},
        {"LLLLLLL", "reverse 12"},
        // A step against the direction counted so far starts the count again.
        {"RRL", "reverse 0.25"},
        {"LLLRR", "forward 0.5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.steps);
        JogSpeedometer meter;
        SpeedRecord record(meter);
        for (char direction : row.steps)
            step(meter, direction);
        EXPECT_EQ(record.waitFor(2), (QStringList{row.speed, "stopped"}));
    }
}

TEST(JogSpeedometerTest, StepsInLaterWindowsGiveOneSpeedEachUntilAWindowIsQuiet)
{
    guiApp();
    JogSpeedometer meter;
    SpeedRecord record(meter);
    meter.moveRight();
    meter.moveRight();
    record.waitFor(1);
    for (int i = 0; i < 6; ++i)
        meter.moveLeft();
    EXPECT_EQ(record.waitFor(3), (QStringList{"forward 0.5", "reverse 8", "stopped"}));
}

TEST(JogSpeedometerTest, StopWhileIdleStillReportsStopped)
{
    guiApp();
    JogSpeedometer meter;
    SpeedRecord record(meter);
    meter.stop();
    EXPECT_EQ(record.lines(), QStringList{"stopped"});
    // A stop in the middle of a window drops its steps and ends the window at once.
    meter.moveRight();
    meter.moveRight();
    meter.stop();
    EXPECT_EQ(record.lines(), (QStringList{"stopped", "stopped"}));
    meter.moveLeft();
    EXPECT_EQ(record.waitFor(4), (QStringList{"stopped", "stopped", "reverse 0.25", "stopped"}));
}

// The reader of a jog controller steps the meter from its own thread; the window still runs on
// the meter's thread and no step is lost.
TEST(JogSpeedometerTest, StepsFromAnotherThreadCountInTheMetersWindow)
{
    guiApp();
    JogSpeedometer meter;
    SpeedRecord record(meter);
    std::thread reader([&] {
        for (int i = 0; i < 4; ++i)
            meter.moveRight();
    });
    reader.join();
    EXPECT_EQ(record.waitFor(2), (QStringList{"forward 2", "stopped"}));
}
