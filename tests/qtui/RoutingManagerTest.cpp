#include "qtui/ui/preferences/RoutingManager.h"

#include "../support/LogCapture.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "../videoio/VideoIOTestSupport.h"
#include "utils/Prefs.h"
#include "videoio/TessarayRouter.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QSignalSpy>

#include <memory>
#include <string>
#include <vector>

namespace {

// A card whose routing writes down each applied round; it answers routing as asked, so a card
// that does not route makes apply() fail.
class RoutedCard {
public:
    RoutedCard(uint64_t index, int32_t kind, size_t outputs, bool routes = true)
        : m_device(index, routes), m_impl(&m_device, kind, applied), m_router(&m_impl)
    {
        std::vector<std::shared_ptr<TessarayOutputStreamer>> streamers;
        for (size_t i = 0; i < outputs; ++i)
            streamers.push_back(std::make_shared<videoiotest::RecordingStreamer>(index, m_streamerLog));
        m_device.setEndpoints({}, std::move(streamers));
    }
    TessarayRouter* router() { return &m_router; }

    // One text per applied round: the routes that were on, "1>6 7>6".
    std::vector<std::string> applied;

private:
    class Impl final : public TessarayRoutingImpl {
    public:
        Impl(TessarayVideoIODevice* device, int32_t kind, std::vector<std::string>& applied)
            : TessarayRoutingImpl(device, kind), m_applied(applied)
        {
        }
        void beginRouting() override { m_round.clear(); }
        void route(int32_t source, const RouteTarget& target) override
        {
            if (target.enabled)
                m_round += (m_round.empty() ? "" : " ") + std::to_string(source) + ">" +
                           std::to_string(target.destination);
        }
        void commitRouting() override { m_applied.push_back(m_round); }

    private:
        std::vector<std::string>& m_applied;
        std::string m_round;
    };

    std::vector<std::string> m_streamerLog;
    videoiotest::FakeDevice m_device;
    Impl m_impl;
    TessarayRouter m_router;
};

class RoutingManagerTest : public ::testing::Test {
protected:
    // The spies keep the channel index of a request under its typedef's name.
    RoutingManagerTest() { qRegisterMetaType<size_t>("size_t"); }
    void writePrefs(const std::string& text) { writeFileBytes(folder / "prefs.ini", {text.begin(), text.end()}); }
    // The value python's configparser reads from prefs.ini; "missing" when there is none.
    std::string storedByPython(const std::string& section, const std::string& key)
    {
        const std::string script = "import configparser; c = configparser.ConfigParser(); c.read('prefs.ini'); "
                                   "print(c.get('" + section + "', '" + key + "', fallback='missing'))";
        std::string text = runTool("python3 -c " + shellQuote(script));
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    RoutingManager manager;
};

bool property(const RoutingManager& manager, const char* name) { return manager.property(name).toBool(); }

TEST_F(RoutingManagerTest, WithoutDevicesNothingIsOnYetSavingStillStopsAndRestartsTheChannels)
{
    QSignalSpy started(&manager, &RoutingManager::routingStarted);
    QSignalSpy finished(&manager, &RoutingManager::routingFinished);
    QSignalSpy charoverlay(&manager, &RoutingManager::charoverlayChanged);
    QSignalSpy changed(&manager, &RoutingManager::routeInputStateChanged);
    manager.open();
    manager.onRoute(0, 0, 0, 1, false, true);
    EXPECT_EQ(changed.count(), 1);
    for (const char* name : {"channel1_outA", "channelOut2_aux1", "channel4_outBmd4", "channel1_charOverlay"})
        EXPECT_FALSE(property(manager, name)) << name;
    EXPECT_FALSE(manager.bmdAvailable());

    LogCapture log;
    manager.attach();
    const std::string text = log.text();
    EXPECT_NE(text.find("RoutingManager: routing started - stopping of the inputs and outputs"), std::string::npos);
    EXPECT_NE(text.find("RoutingManager: router finished - restarting of the inputs and outputs"), std::string::npos);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(charoverlay.count(), 1);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(RoutingManagerTest, RegistrationStoresAndAppliesTheCardDefaultsAndReadsStoredRoutes)
{
    writePrefs("[device_routing_1]\ninput_b_to_output_a=true\noutput_b_to_output_a=true\ninput_a_to_output_a=false\n");
    RoutedCard first(0, kCardRouting, 3);
    RoutedCard second(1, kCardRouting, 2);
    manager.addDevice(0, first.router());
    manager.addDevice(1, second.router());
    manager.addDevice(1, first.router()); // refused: the position keeps its router
    manager.addDevice(2, nullptr);

    EXPECT_EQ(first.applied, (std::vector<std::string>{"1>6 2>7 6>6 7>7 7>8"}));
    EXPECT_EQ(second.applied, (std::vector<std::string>{"2>6 2>7 6>6 7>6 7>7 7>8"}));
    EXPECT_TRUE(property(manager, "channel1_outA"));
    EXPECT_TRUE(property(manager, "channel2_outB"));
    EXPECT_TRUE(property(manager, "channelOut2_aux1"));
    EXPECT_FALSE(property(manager, "channelOut1_aux1"));
    EXPECT_FALSE(property(manager, "channel3_outA")); // input_a of the second card is off now
    EXPECT_TRUE(property(manager, "channel4_outA"));

    // Every route of the table has its key, with the default where none was stored.
    EXPECT_EQ(storedByPython("device_routing_0", "input_a_to_output_a"), "true");
    EXPECT_EQ(storedByPython("device_routing_0", "output_a_to_output_c"), "false");
    EXPECT_EQ(storedByPython("device_routing_0", "output_b_to_output_c"), "true");
    EXPECT_EQ(storedByPython("device_routing_1", "input_b_to_output_a"), "true");
    EXPECT_EQ(storedByPython("device_routing_1", "input_a_to_output_a"), "false");
    EXPECT_EQ(storedByPython("device_routing_2", "input_a_to_output_a"), "missing");
    // One switch per output, off until stored.
    EXPECT_EQ(manager.charOverlays().size(), 5u);
}

TEST_F(RoutingManagerTest, SoftRoutedDevicesFeedTheirOwnOutputByDeviceIndex)
{
    struct Row {
        uint64_t index;
        const char* routes; // what registration applies
    };
    const Row rows[] = {
        {0, "1>6 6>6"}, {1, "2>7 7>7"}, {2, "3>8 8>8"}, {3, "4>9 9>9"},
    };
    for (const Row& row : rows) {
        RoutingManager own;
        RoutedCard card(row.index, kSoftRouting, 1);
        own.addDevice(row.index, card.router());
        EXPECT_EQ(card.applied, (std::vector<std::string>{row.routes})) << row.index;
    }
    // A soft device past the fourth has no routes, so there is nothing to apply.
    RoutedCard fifth(4, kSoftRouting, 1);
    manager.addDevice(4, fifth.router());
    EXPECT_TRUE(fifth.router()->routes().empty());
    EXPECT_TRUE(fifth.applied.empty());
}

TEST_F(RoutingManagerTest, AnOutputButtonSwitchesOneChannelOnOrOnlyItsOwnRoutesOff)
{
    RoutedCard card(0, kCardRouting, 3);
    manager.addDevice(0, card.router());
    manager.open();
    QSignalSpy changed(&manager, &RoutingManager::routeInputStateChanged);

    // Channel 2 onto output A: channel 1 leaves it.
    manager.onRoute(0, 1, 0, 1, false, false);
    manager.onRoute(0, 1, 0, 0, false);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(property(manager, "channel2_outA"));
    EXPECT_FALSE(property(manager, "channel1_outA"));

    // Switching channel 2 off takes only its own two routes away.
    card.router()->setRoute(6, 6, true);
    manager.onRoute(0, 1, 0, 1, true, false);
    manager.onRoute(0, 1, 0, 0, true, true);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(property(manager, "channel2_outA"));
    EXPECT_FALSE(card.router()->hasRoute(2, 6));
    EXPECT_FALSE(card.router()->hasRoute(7, 6));
    EXPECT_TRUE(card.router()->hasRoute(6, 6));

    // An unknown device and channels beyond the connectors change nothing.
    const RouteTable before = card.router()->routes();
    manager.onRoute(5, 0, 0, 1, false, true);
    manager.onRoute(0, 7, 9, 1, true, true);
    EXPECT_EQ(card.router()->routes().size(), before.size());
    for (auto a = before.begin(), b = card.router()->routes().begin(); a != before.end(); ++a, ++b)
        EXPECT_EQ(a->second.enabled, b->second.enabled);
}

TEST_F(RoutingManagerTest, AnAuxOutputKeepsExactlyOneSource)
{
    RoutedCard card(0, kCardRouting, 3);
    manager.addDevice(0, card.router());
    manager.open();
    QSignalSpy changed(&manager, &RoutingManager::routeInputStateChanged);

    // Pressing the only source on aux does nothing at all.
    manager.onRoute(0, 1, 2, 2, true, true);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(property(manager, "channelOut2_aux1"));

    // Choosing the other source replaces it.
    manager.onRoute(0, 0, 2, 2, false, true);
    EXPECT_TRUE(property(manager, "channelOut1_aux1"));
    EXPECT_FALSE(property(manager, "channelOut2_aux1"));

    // With two sources on, pressing one switches both off.
    card.router()->setRoute(7, 8, true);
    manager.onRoute(0, 0, 2, 2, true, true);
    EXPECT_FALSE(property(manager, "channelOut1_aux1"));
    EXPECT_FALSE(property(manager, "channelOut2_aux1"));
}

TEST_F(RoutingManagerTest, FreezeKeepsTheEditsOverOneOpenCancelAndResetRestoreWithoutStoring)
{
    RoutedCard card(1, kCardRouting, 2);
    manager.addDevice(1, card.router());
    manager.open();
    manager.onRoute(1, 1, 0, 1, false, false);
    manager.onRoute(1, 1, 0, 0, false);
    manager.setProperty("channel1_charOverlay", true);
    ASSERT_TRUE(property(manager, "channel4_outA"));

    // Something else writes prefs.ini meanwhile: the frozen open reads none of it.
    openPrefsIni()->setValue("device_routing_1/input_b_to_output_b", false);
    manager.freeze();
    manager.open();
    EXPECT_TRUE(property(manager, "channel4_outA"));
    EXPECT_TRUE(property(manager, "channel1_charOverlay"));
    EXPECT_TRUE(property(manager, "channel4_outB"));

    // Cancel goes back to the last real open; the next open reloads from prefs.ini.
    manager.cancel();
    EXPECT_TRUE(property(manager, "channel3_outA"));
    EXPECT_FALSE(property(manager, "channel4_outA"));
    EXPECT_FALSE(property(manager, "channel1_charOverlay"));
    manager.open();
    EXPECT_FALSE(property(manager, "channel4_outB"));

    manager.setProperty("channel2_charOverlay", true);
    manager.reset();
    EXPECT_TRUE(property(manager, "channel4_outB"));
    EXPECT_FALSE(property(manager, "channel2_charOverlay"));
    EXPECT_EQ(storedByPython("device_routing_1", "input_b_to_output_b"), "false");

    // A switch without an entry stays off and says nothing.
    QSignalSpy changed(&manager, &RoutingManager::routeInputStateChanged);
    manager.setProperty("channel8_charOverlay", true);
    EXPECT_FALSE(property(manager, "channel8_charOverlay"));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(RoutingManagerTest, SavingStoresAppliesAndAsksForTheCharOverlayOfTheRoutedChannel)
{
    RoutedCard card(1, kCardRouting, 2);
    RoutedCard refusing(2, kCardRouting, 1, false);
    manager.addDevice(1, card.router());
    manager.addDevice(2, refusing.router());
    manager.open();
    manager.onRoute(1, 1, 0, 1, false, false);
    manager.onRoute(1, 1, 0, 0, false); // channel 2's input feeds output A
    manager.setProperty("channel1_charOverlay", true);
    manager.setProperty("channel3_charOverlay", true);
    QSignalSpy requests(&manager, &RoutingManager::charoverlayRequest);
    QSignalSpy started(&manager, &RoutingManager::routingStarted);
    QSignalSpy finished(&manager, &RoutingManager::routingFinished);

    LogCapture log;
    manager.attach();
    EXPECT_NE(log.text().find("RoutingManager: failed to apply routing to device: 2"), std::string::npos);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(card.applied.back(), "2>6 2>7 7>6 7>7 7>8");

    EXPECT_EQ(storedByPython("device_routing_1", "input_a_to_output_a"), "false");
    EXPECT_EQ(storedByPython("device_routing_1", "input_b_to_output_a"), "true");
    EXPECT_EQ(storedByPython("device_charout_1_0", "charout_enabled"), "true");
    EXPECT_EQ(storedByPython("device_charout_1_1", "charout_enabled"), "false");
    EXPECT_EQ(storedByPython("device_charout_2_0", "charout_enabled"), "true");

    // Both outputs of the first card carry channel 2's input; the refusing card's output A its
    // table's channel 1, though the card did not take the table.
    ASSERT_EQ(requests.count(), 3);
    EXPECT_EQ(requests[0], (QList<QVariant>{QVariant::fromValue(size_t(1)), true, true}));
    EXPECT_EQ(requests[1], (QList<QVariant>{QVariant::fromValue(size_t(1)), true, false}));
    EXPECT_EQ(requests[2], (QList<QVariant>{QVariant::fromValue(size_t(0)), true, true}));
}

} // namespace
