/*
 * Tests the two functions that tie opened devices to the rest of the program: one connects the
 * warning signals of overheating guards to the interface, the other hands the routers of routing
 * devices to a callback. Guards and interface are passed as plain QObjects, so signals and slots
 * are found by name at run time and a mismatch shows up in the log, not at compile time.
 */
#include "startup/ChannelLayoutWiring.h"

#include "../support/LogCapture.h"
#include "ChannelLayoutFakes.h"

#include <gtest/gtest.h>

#include <QObject>

#include <map>

using namespace layouttest;

namespace {

// The signal names are what gets looked up, so they must match the wiring code. A Q_OBJECT class
// inside a .cpp file also needs the .moc include at the end of the file.
class FakeGuard : public QObject {
    Q_OBJECT
signals:
    void onPanic();
    void onOverheating();
    void onFanSpeedFailed();
};

class FakeInterface : public QObject {
    Q_OBJECT
public:
    int panics = 0;
    int overheatings = 0;
public slots:
    void showPanicOverheatingMessage() { ++panics; }
    void showOverheatingMessage() { ++overheatings; }
};

} // namespace

TEST(ChannelLayoutWiring, GuardWarningsReachTheInterface)
{
    VideoIOManager devices;
    addCards(devices, {deckLink(0, 1, 1), kBf2i2o, kBf4i});
    FakeGuard second;
    FakeGuard third;
    // Device 0 has no entry, so the lookup below returns null for it and the wiring must carry on
    // with the other two.
    std::map<const TessarayVideoIODevice*, QObject*> guards{{&devices.device(1), &second},
                                                            {&devices.device(2), &third}};
    FakeInterface ui;
    connectOverheatingGuards(
        devices, [&](TessarayVideoIODevice& device) { return guards.count(&device) ? guards[&device] : nullptr; },
        &ui);

    emit second.onPanic();
    emit third.onFanSpeedFailed();
    emit third.onOverheating();
    // A failed fan counts as overheating: two of the three signals reach that slot and one the
    // panic slot.
    EXPECT_EQ(ui.panics, 1);
    EXPECT_EQ(ui.overheatings, 2);
}

TEST(ChannelLayoutWiring, AnInterfaceWithoutTheWarningSlotsIsLogged)
{
    VideoIOManager devices;
    addCards(devices, {kBf2i2o});
    FakeGuard guard;
    // Has neither of the two slots, so connecting to it fails at run time.
    QObject ui;
    LogCapture log;
    connectOverheatingGuards(devices, [&](TessarayVideoIODevice&) { return &guard; }, &ui);
    EXPECT_NE(log.text().find("Cannot connect the overheating warnings of video device 0"), std::string::npos);
}

TEST(ChannelLayoutWiring, RoutersOfRoutingDevicesAreRegisteredByPosition)
{
    VideoIOManager devices;
    CardSpec routing = kBf2i2o;
    routing.routing = true;
    addCards(devices, {kBf2i2o, routing, deckLink(0, 1, 1), routing});
    std::vector<std::pair<TessarayRouter*, int>> registered;
    registerDeviceRouters(devices, [&](TessarayRouter* router, int index) { registered.emplace_back(router, index); });
    // The index is the device's position, not a running count of routers: 1 and 3, not 0 and 1.
    EXPECT_EQ(registered, (std::vector<std::pair<TessarayRouter*, int>>{{devices.device(1).router(), 1},
                                                                       {devices.device(3).router(), 3}}));
}

#include "ChannelLayoutWiringTest.moc"
