#include "startup/GarminAvailableNotification.h"

#include "qtui/UIManager.h"

#include "TestApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <thread>

// The GPS thread's news reaches the interface on the interface's thread, and the `garmin`
// property announces only real changes.
TEST(GarminAvailableNotification, TheInterfaceHearsOfTheReceiverOnItsOwnThread)
{
    widgetApplication();
    UIManager ui;
    int changes = 0;
    QObject::connect(&ui, &UIManager::garminChanged, [&changes] { ++changes; });
    const GarminAvailableNotification notify(&ui);
    struct Step {
        bool open;
        int announced; // garminChanged so far
    } steps[] = {{true, 1}, {true, 1}, {false, 2}, {false, 2}, {true, 3}};
    int before = 0;
    for (const Step& step : steps) {
        std::thread([&] { notify(step.open); }).join();
        EXPECT_EQ(changes, before) << "queued, not yet run";
        QCoreApplication::sendPostedEvents(&ui);
        EXPECT_EQ(ui.garmin(), step.open);
        EXPECT_EQ(changes, step.announced);
        before = step.announced;
    }
}
