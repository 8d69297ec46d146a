// The deck-control system on a channel built over fake record and playback sides: without
// channels it starts nothing; with one, the channel's serial line answers a 9-pin controller on
// the device its COM number names while its RS-422 mode is slave (as prefs.ini names it when the
// role is taken) and stops answering when the mode changes, reporting the deck model its project emulates, and the AMP server answers a
// controller over TCP; a thousand AMP and VDCP controllers that come and go leave no open file. In master mode the line runs the channel's master, which reports to the
// callback the system was given for the channel (or to no one) and takes the channel's preroll. The switch box on COM 8 gets the channel's port set to its role's pinout.
#include "deckctrl/TessarayDeckCtrlSystem.h"

#include "AmpPeer.h"
#include "LoopbackControllers.h"
#include "PtyPair.h"
#include "SwitchBoxPeer.h"
#include "VdcpFakes.h"
#include "VdcpTcpPeer.h"
#include "deckctrl/TessarayDeckCtrlMaster.h"
#include "deckctrl/TessarayDeckCtrlMasterCallback.h"
#include "../qtui/ChannelSidesFake.h"
#include "../support/LogCapture.h"
#include "../support/QtApplication.h"
#include "../support/TempFolder.h"

#include "input/TessaraySignalGeneratorSrc.h"
#include "output/NoOutputStreamer.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DeckEmulationSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/ProjectSettings.h"
#include "settings/RemoteCtrlSettings.h"
#include "utils/Prefs.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(DeckCtrlSystemTest, WithoutChannelsTcpControlIsNotEnabledAndNoServerStarts)
{
    TessarayDeckCtrlSystem decks(nullptr, 1, 0);
    LogCapture log;
    decks.startTcpControl({});
    decks.enableTcpDevices();
    EXPECT_FALSE(decks.startTcpListener());
    decks.stopTcpControl();
    decks.shutdown();
    EXPECT_NE(log.text().find("Deck System: no channels, TCP control not enabled"), std::string::npos);
}

TEST(DeckCtrlSystemTest, ASlaveChannelsLineAnswersAndStopsWhenItsModeChanges)
{
    ChannelOnALine rig;
    rig.remote().setRs422Mode(RemoteCtrlSettings::Slave);
    TessarayDeckCtrlSystem decks(nullptr, 1, 0, 0);
    decks.startComChannel(rig.channel.get(), rig.channel->comPort());
    ASSERT_TRUE(rig.line.send({0x20, 0x01, 0x21}));
    EXPECT_EQ(rig.line.receive(3), (std::vector<uint8_t>{0x10, 0x01, 0x11}));

    rig.remote().setRs422Mode(RemoteCtrlSettings::Off);
    ASSERT_TRUE(rig.line.send({0x20, 0x01, 0x21}));
    EXPECT_TRUE(rig.line.quiet()) << "the listener has stopped";
    decks.shutdown();
}

// The device prefs.ini names for the COM port when the line takes the slave role, not the one
// it named when the line was set up: a pseudo-terminal made while the program runs answers.
TEST(DeckCtrlSystemTest, ASwitchToSlaveOpensTheDeviceThePrefsNameThen)
{
    ChannelOnALine rig;
    rig.remote().setRs422Mode(RemoteCtrlSettings::Off);
    TessarayDeckCtrlSystem decks(nullptr, 1, 0, 0);
    decks.startComChannel(rig.channel.get(), rig.channel->comPort());
    PtyPair later;
    writePrefsValue(("com_device_" + std::to_string(rig.channel->comPort())).c_str(),
                    QString::fromStdString(later.path()));
    rig.remote().setRs422Mode(RemoteCtrlSettings::Slave);
    ASSERT_TRUE(later.send({0x20, 0x01, 0x21}));
    EXPECT_EQ(later.receive(3), (std::vector<uint8_t>{0x10, 0x01, 0x11}));
    decks.shutdown();
}

// The project's emulated deck model is the device type the line reports: once at the start,
// and again after a change of it, which the channel announces.
TEST(DeckCtrlSystemTest, ASlaveChannelsLineReportsTheDeckItsProjectEmulates)
{
    ChannelOnALine rig;
    rig.remote().setRs422Mode(RemoteCtrlSettings::Slave);
    DeckEmulationSettings& emulation = *rig.channel->projectSettingsObject()->deckEmulationModeSettings();
    ASSERT_GE(emulation.codes().size(), 2u);
    TessarayDeckCtrlSystem decks(nullptr, 1, 0, 0);
    decks.startComChannel(rig.channel.get(), rig.channel->comPort());
    const auto reportedType = [&rig] {
        const std::vector<uint8_t> reply = rig.line.send({0x00, 0x11, 0x11}) ? rig.line.receive(5) : std::vector<uint8_t>{};
        return reply.size() == 5 && reply[0] == 0x12 && reply[1] == 0x11 ? reply[2] << 8 | reply[3] : -1;
    };
    EXPECT_EQ(reportedType(), emulation.codes()[0]);

    int announced = 0;
    QObject::connect(rig.channel.get(), &ChannelUIManager::deckEmulationModeChanged, [&announced] { ++announced; });
    emulation.setCurrent(emulation.codes()[1]);
    EXPECT_EQ(announced, 1);
    decks.onDeckEmulationModeChangedByChannel(size_t(rig.channel->number()));
    EXPECT_EQ(reportedType(), emulation.codes()[1]);
    decks.shutdown();
}

// The box is probed when the system is built; the first channel's port 1 then follows the
// channel's role: the slave pinout for every role but master.
TEST(DeckCtrlSystemTest, TheSwitchBoxPortOfAChannelFollowsItsRole)
{
    ChannelOnALine rig;
    SwitchBoxPeer box(SwitchBoxPeer::answering("1.2;"));
    writePrefsValue("com_device_8", QString::fromStdString(box.path()));
    rig.remote().setRs422Mode(RemoteCtrlSettings::Slave);
    TessarayDeckCtrlSystem decks(nullptr, 1, 0, 0);
    decks.startComChannel(rig.channel.get(), rig.channel->comPort());
    rig.remote().setRs422Mode(RemoteCtrlSettings::Master);
    rig.remote().setRs422Mode(RemoteCtrlSettings::Off);
    LogCapture log;
    decks.shutdown();
    EXPECT_NE(log.text().find("RS422Select: Closing serial port " + box.path()), std::string::npos);
    EXPECT_EQ(box.received(4), (std::vector<std::string>{"VER?;", "SW1,1;", "SW1,2;", "SW1,1;"}));
}

const VdcpBytes kSelectPlayPort = {0x02, 0x03, 0x20, 0x22, 0x01, 0xBD};

// The VDCP reader threads of this process, by the names they are given (cut to 15 characters):
// both kinds, or those of the serial line or TCP alone.
int vdcpReaderThreads(const std::string& kind = "VDCP Slave")
{
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        count += name.starts_with(kind);
    }
    return count;
}

// What `receive` returns, while this (the interface) thread runs the system's ticks.
VdcpBytes receiveTicking(const std::function<VdcpBytes()>& receive)
{
    auto reply = std::async(std::launch::async, receive);
    while (reply.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return reply.get();
}

// The channel's VDCP moves with its roles: on its line in slave-vdcp, over its TCP port while
// the line has no role and the TCP/IP mode is slave-vdcp, nowhere while the line speaks 9-pin.
// Each switch ends the readers of the role before it, even one that waits in a select no tick
// has carried out.
TEST(DeckCtrlSystemTest, VdcpIsServedWhereTheChannelsRolesSayAndASwitchEndsItsReaders)
{
    ChannelOnALine rig;
    const uint16_t tcpPort = unusedLoopbackPort();
    writePrefsValue("vdcp_tcp_port_base", QString::number(tcpPort));
    writePrefsValue("amp_listen_address", "127.0.0.1");
    rig.remote().setRs422Mode(RemoteCtrlSettings::SlaveVdcp);
    TessarayDeckCtrlSystem decks(nullptr, 1, 0, 0);
    decks.startComChannel(rig.channel.get(), rig.channel->comPort());
    decks.startTcpControl({rig.channel.get()});
    decks.enableTcpDevices();
    ASSERT_TRUE(decks.startTcpListener());
    EXPECT_EQ(vdcpReaderThreads("VDCP Slave Seri"), 1);
    EXPECT_EQ(vdcpReaderThreads(), 1);
    ASSERT_TRUE(rig.line.send(kOpenPlayPort));
    EXPECT_EQ(receiveTicking([&] { return rig.line.receive(kOpened.size()); }), kOpened);
    ASSERT_TRUE(rig.line.send(kSelectPlayPort)); // and no tick runs

    rig.remote().setRs422Mode(RemoteCtrlSettings::Off);
    rig.remote().setTcpIpMode(RemoteCtrlSettings::SlaveVdcp);
    EXPECT_EQ(vdcpReaderThreads("VDCP Slave TCP"), 1);
    EXPECT_EQ(vdcpReaderThreads(), 1) << "the line's reader has ended";
    // The reader let go of the select may have acknowledged it on its way out.
    while (!rig.line.quiet())
        rig.line.receive(1);
    {
        VdcpTcpPeer controller(tcpPort);
        ASSERT_TRUE(controller.connected());
        ASSERT_TRUE(controller.send(kOpenPlayPort));
        EXPECT_EQ(receiveTicking([&] { return controller.receive(kOpened.size()); }), kOpened);
        ASSERT_TRUE(controller.send(kSelectPlayPort));
        EXPECT_EQ(receiveTicking([&] { return controller.receive(1); }), kVdcpAck);
    }

    rig.remote().setRs422Mode(RemoteCtrlSettings::Slave);
    EXPECT_EQ(vdcpReaderThreads(), 0);
    EXPECT_FALSE(VdcpTcpPeer(tcpPort).connected()) << "the TCP port has closed";
    ASSERT_TRUE(rig.line.send({0x20, 0x00, 0x20}));
    EXPECT_EQ(receiveTicking([&] { return rig.line.receive(3); }), (VdcpBytes{0x10, 0x01, 0x11})) << "9-pin";

    // Back on the line, the port is still open from before, and a select is carried out.
    rig.remote().setRs422Mode(RemoteCtrlSettings::SlaveVdcp);
    ASSERT_TRUE(rig.line.send(vdcpFrame({0x20, 0x22, 0x01})));
    EXPECT_EQ(receiveTicking([&] { return rig.line.receive(1); }), kVdcpAck);
    decks.stopTcpControl();
    EXPECT_EQ(vdcpReaderThreads(), 0);
    decks.shutdown();
}

TEST(DeckCtrlSystemTest, TheAmpServerAnswersOverTcpUntilItStops)
{
    ChannelOnALine rig;
    TessarayDeckCtrlSystem decks(nullptr, 1, 0, 0);
    decks.startTcpControl({rig.channel.get()});
    decks.enableTcpDevices();
    ASSERT_TRUE(decks.startTcpListener());
    {
        AmpPeer controller(decks.ampPort());
        ASSERT_TRUE(controller.connected());
        EXPECT_EQ(controller.bind(), "1001\n");
        // A command's reply is its bytes in hexadecimal, with no line end.
        ASSERT_TRUE(controller.send(kPlayFrame));
        EXPECT_EQ(controller.read(4), "1001");
    }
    decks.stopTcpControl();
    decks.shutdown();
    AmpPeer late(decks.ampPort());
    EXPECT_FALSE(late.connected());
}

// Automation systems connect for every command: each AMP connection asks the clip database on a
// thread of its own, each VDCP controller opens and closes the channel's port. None of them may
// leave an open file behind it, or the program runs out of descriptors.
TEST(DeckCtrlSystemTest, ControllersThatComeAndGoLeaveNoOpenFileBehind)
{
    LoopbackControllers controllers;
    ASSERT_TRUE(controllers.started());
    // The first of each opens what stays for the system's life.
    EXPECT_EQ(controllers.ampConnection(), LoopbackControllers::kAmpReplies);
    EXPECT_EQ(controllers.vdcpCycle(), LoopbackControllers::kVdcpReplies);
    const size_t before = openFiles();
    for (int cycle = 0; cycle < 1000; ++cycle) {
        ASSERT_EQ(controllers.ampConnection(), LoopbackControllers::kAmpReplies) << cycle;
        ASSERT_EQ(controllers.vdcpCycle(), LoopbackControllers::kVdcpReplies) << cycle;
    }
    // The last connections' threads may still be ending.
    EXPECT_TRUE(spinUntil([&] { return openFiles() <= before + 5; }))
        << before << " open files before, " << openFiles() << " after";
}

struct MasterRunReports : TessarayDeckCtrlMasterNoCallback {
    void onMasterStarted() override { ++started; }
    void onMasterStopped() override { ++stopped; }
    std::atomic<int> started{0};
    std::atomic<int> stopped{0};
};

TEST(DeckCtrlSystemTest, AMasterChannelRunsItsMasterWithTheChannelsCallbackAndPreroll)
{
    ChannelOnALine rig;
    rig.remote().setRs422Mode(RemoteCtrlSettings::Master);
    MasterRunReports reports;
    TessarayDeckCtrlSystem decks(nullptr, 1, 0, 0);
    ChannelUIManager* asked = nullptr;
    decks.setMasterCallbackSource([&](ChannelUIManager& channel) {
        asked = &channel;
        return &reports;
    });
    decks.startComChannel(rig.channel.get(), rig.channel->comPort());
    EXPECT_EQ(asked, rig.channel.get());
    const std::shared_ptr<TessarayDeckCtrlMaster> master = decks.getMaster(size_t(rig.channel->number()));
    ASSERT_TRUE(master);
    EXPECT_EQ(decks.getMaster(size_t(rig.channel->number()) + 1), nullptr);
    EXPECT_TRUE(master->isStarted());
    EXPECT_TRUE(spinUntil([&] { return reports.started == 1; }));

    decks.onPrerollChanged(size_t(rig.channel->number()), 5);
    const std::vector<DeckCtrlMasterCmd> queued = master->queuedCommands();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].key, 0x4431);
    EXPECT_EQ(queued[0].timecode.seconds, 5);

    rig.remote().setRs422Mode(RemoteCtrlSettings::Slave);
    EXPECT_FALSE(master->isStarted());
    EXPECT_EQ(reports.stopped, 1);
    decks.onPrerollChanged(size_t(rig.channel->number()), 6);
    EXPECT_EQ(master->queuedCommands().size(), 1u) << "a slave's preroll goes to its emulated deck";
    decks.shutdown();
}

TEST(DeckCtrlSystemTest, AChannelWithoutACallbackGetsAMasterThatRunsAllTheSame)
{
    ChannelOnALine rig;
    rig.remote().setRs422Mode(RemoteCtrlSettings::Master);
    TessarayDeckCtrlSystem decks(nullptr, 1, 0, 0);
    decks.startComChannel(rig.channel.get(), rig.channel->comPort());
    const std::shared_ptr<TessarayDeckCtrlMaster> master = decks.getMaster(size_t(rig.channel->number()));
    ASSERT_TRUE(master);
    EXPECT_TRUE(master->isStarted());
    master->signalTick();
    EXPECT_TRUE(spinUntil([&] { return master->tickCount() == 1; }));
    decks.shutdown();
}

} // namespace
