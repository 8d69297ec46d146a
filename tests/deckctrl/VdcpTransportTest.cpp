// The VDCP serial and TCP transports with the real command port and port manager over a
// pseudo-terminal pair and loopback TCP, a fake signal port behind them: sessions on both
// transports, what a refused frame does to each, one controller at a time on TCP, the peers
// allowed, the port setting, start failures and a stop that ends the reader whatever it waits on.
#include "deckctrl/TessarayVdcpPortMgrImpl.h"
#include "deckctrl/TessarayVdcpSlaveSerialPort.h"
#include "deckctrl/TessarayVdcpSlaveTcpPort.h"

#include "PtyPair.h"
#include "VdcpFakes.h"
#include "VdcpTcpPeer.h"
#include "../support/LogCapture.h"
#include "../support/TempFolder.h"
#include "../support/Waiting.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const VdcpBytes kOpenPlayPort = {0x02, 0x04, 0x30, 0x01, 0x01, 0x00, 0xCE};
const VdcpBytes kOpened = {0x02, 0x03, 0x30, 0x81, 0x01, 0x4E};
const VdcpBytes kSelectPlayPort = {0x02, 0x03, 0x20, 0x22, 0x01, 0xBD};
const VdcpBytes kOpenedAlready = {0x02, 0x03, 0x30, 0x81, 0x00, 0x4F};
// A key that is in no name table.
const VdcpBytes kUnknownCommand = vdcpFrame({0x30, 0x7E});

// In a folder of its own, with a prefs.ini of `lines` (Qt takes a file of the same size and
// time for the one it read, so each settings row gets a new folder).
class PrefsScope {
public:
    explicit PrefsScope(const std::string& lines) { std::ofstream("prefs.ini") << "[prefs]\n" << lines << "\n"; }

private:
    TempFolder m_folder;
    WorkingFolderScope m_scope{m_folder.path()};
};

// The channel's manager with a fake play port 1 and record port -1.
struct VdcpManagerRig {
    VdcpManagerRig()
    {
        for (int number : {-1, 1})
            manager.addSignalPort(number, ports.emplace(number, std::make_shared<FakeVdcpSignalPort>()).first->second);
    }
    TessarayVdcpPortMgrImpl manager;
    std::map<int, std::shared_ptr<FakeVdcpSignalPort>> ports;
};

// One transport of a command port and the controller at its other end.
class VdcpLink {
public:
    virtual ~VdcpLink() = default;
    virtual TessarayVdcpSlaveCommPort& port() = 0;
    virtual bool send(const VdcpBytes& bytes) = 0;
    virtual VdcpBytes receive(size_t count) = 0;
    virtual bool quiet() = 0;

    PrefsScope prefs{""};
    VdcpManagerRig rig;
};

class SerialLink : public VdcpLink {
public:
    TessarayVdcpSlaveCommPort& port() override { return serial; }
    bool send(const VdcpBytes& bytes) override { return line.send(bytes); }
    VdcpBytes receive(size_t count) override { return line.receive(count); }
    bool quiet() override { return line.quiet(); }

    PtyPair line;
    TessarayVdcpSlaveSerialPort serial{&rig.manager, nullptr, line.path()};
};

// Connects its controller on the first exchange, once the port listens.
class TcpLink : public VdcpLink {
public:
    TessarayVdcpSlaveCommPort& port() override { return tcp; }
    bool send(const VdcpBytes& bytes) override { return controller().send(bytes); }
    VdcpBytes receive(size_t count) override { return controller().receive(count); }
    bool quiet() override { return controller().quiet(); }
    VdcpTcpPeer& controller()
    {
        if (!peer)
            peer.emplace(tcp.boundPort());
        return *peer;
    }

    TessarayVdcpSlaveTcpPort tcp{&rig.manager, nullptr, 0};
    std::optional<VdcpTcpPeer> peer;
};

struct TransportRow {
    const char* name;
    std::function<std::unique_ptr<VdcpLink>()> make;
    // A NAK ends the connection, and a connection that ends (a stop ends it too) closes the
    // ports it opened.
    bool connectionEnds;
};

const TransportRow kTransports[] = {
    {"serial", [] { return std::unique_ptr<VdcpLink>(new SerialLink); }, false},
    {"TCP", [] { return std::unique_ptr<VdcpLink>(new TcpLink); }, true},
};

TEST(VdcpTransportTest, OpensAndSelectsAPortOnEitherTransport)
{
    for (const TransportRow& row : kTransports) {
        SCOPED_TRACE(row.name);
        auto link = row.make();
        ASSERT_TRUE(link->port().start());
        ASSERT_TRUE(link->send(kOpenPlayPort));
        EXPECT_EQ(link->receive(kOpened.size()), kOpened);
        ASSERT_TRUE(link->send(kSelectPlayPort));
        EXPECT_EQ(link->receive(1), kVdcpAck);
        link->port().stop(false);
        FakeVdcpSignalPort& play = *link->rig.ports.at(1);
        std::vector<std::string> calls = {"openHandle", "select 0"};
        if (row.connectionEnds)
            calls.insert(calls.end(), {"unselect 0", "closeHandle 0"});
        EXPECT_EQ(play.calls, calls);
    }
}

// A frame refused with NAK drops a TCP controller, and the port it opened is closed with its
// connection, so its successor opens it afresh; the serial line goes on answering, the port
// still open.
TEST(VdcpTransportTest, ARefusedFrameDropsOnlyATcpController)
{
    for (const TransportRow& row : kTransports) {
        SCOPED_TRACE(row.name);
        auto link = row.make();
        ASSERT_TRUE(link->port().start());
        ASSERT_TRUE(link->send(vdcpJoined({kOpenPlayPort, kUnknownCommand})));
        EXPECT_EQ(link->receive(kOpened.size() + kVdcpNak.size()), vdcpJoined({kOpened, kVdcpNak}));
        if (row.connectionEnds) {
            auto& tcp = static_cast<TcpLink&>(*link);
            EXPECT_TRUE(tcp.controller().closedByPort());
            tcp.peer.reset();
        }
        ASSERT_TRUE(link->send(kOpenPlayPort));
        EXPECT_EQ(link->receive(kOpened.size()), row.connectionEnds ? kOpened : kOpenedAlready);
        ASSERT_TRUE(link->send(kSelectPlayPort));
        EXPECT_EQ(link->receive(1), kVdcpAck);
        link->port().stop(false);
    }
}

TEST(VdcpTransportTest, ASecondTcpControllerWaitsUntilTheFirstHasGone)
{
    VdcpManagerRig rig;
    TessarayVdcpSlaveTcpPort tcp(&rig.manager, nullptr, 0);
    ASSERT_TRUE(tcp.start());
    auto first = std::make_unique<VdcpTcpPeer>(tcp.boundPort());
    ASSERT_TRUE(first->send(kOpenPlayPort));
    ASSERT_EQ(first->receive(kOpened.size()), kOpened);

    VdcpTcpPeer second(tcp.boundPort());
    ASSERT_TRUE(second.connected()); // in the backlog
    ASSERT_TRUE(second.send(kSelectPlayPort));
    // The first is still served, the second not at all.
    ASSERT_TRUE(first->send(kOpenPlayPort));
    EXPECT_EQ(first->receive(kOpened.size()), kOpenedAlready);
    EXPECT_TRUE(second.quiet());

    // The first one gone without closing its port, the port is closed: the second finds it not
    // open and selects nothing.
    first.reset();
    EXPECT_EQ(second.receive(1), kVdcpAck);
    tcp.stop(false);
    EXPECT_EQ(rig.ports.at(1)->calls, (std::vector<std::string>{"openHandle", "closeHandle 0"}));
}

TEST(VdcpTransportTest, OnlyTheAllowedPeersAreServed)
{
    const struct {
        const char* setting;
        bool served;
    } rows[] = {
        {"", true},
        {"amp_allowed_peers=127.0.0.1", true},
        {"amp_allowed_peers=192.0.2.1", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.setting);
        PrefsScope prefs(row.setting);
        VdcpManagerRig rig;
        TessarayVdcpSlaveTcpPort tcp(&rig.manager, nullptr, 0);
        LogCapture log;
        ASSERT_TRUE(tcp.start());
        VdcpTcpPeer peer(tcp.boundPort());
        ASSERT_TRUE(peer.send(kOpenPlayPort));
        if (row.served)
            EXPECT_EQ(peer.receive(kOpened.size()), kOpened);
        else
            EXPECT_TRUE(peer.closedByPort());
        tcp.stop(false);
        const std::string text = log.text();
        EXPECT_NE(text.find("started from 127.0.0.1:"), std::string::npos) << text;
        EXPECT_EQ(text.find("is not allowed") != std::string::npos, !row.served) << text;
    }
}

TEST(VdcpTransportTest, EachChannelListensOnThePortBasePlusItsIndex)
{
    const struct {
        const char* setting;
        int channelIndex;
        uint16_t port;
    } rows[] = {
        {"", 0, 3812},
        {"", 2, 3814},
        {"vdcp_tcp_port_base=5000", 1, 5001},
        {"vdcp_tcp_port_base=0", 3, 0},
        {"vdcp_tcp_port_base=65535", 1, 3813},
        {"vdcp_tcp_port_base=-4", 0, 3812},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.setting);
        PrefsScope prefs(row.setting);
        EXPECT_EQ(TessarayVdcpSlaveTcpPort::portOfChannel(row.channelIndex), row.port);
    }
}

TEST(VdcpTransportTest, StartFailsWhenTheTransportCannotBeSetUp)
{
    TempFolder folder;
    std::ofstream(folder / "plain") << "x";
    VdcpManagerRig rig;
    const struct {
        std::string path;
        const char* logged;
    } rows[] = {
        {folder / "missing", "]: Failed to open serial port, error = 0x00000002"},
        {folder / "plain", "]: Failed to open serial port, error = 0x00000019"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        TessarayVdcpSlaveSerialPort serial(&rig.manager, nullptr, row.path);
        LogCapture log;
        EXPECT_FALSE(serial.start());
        serial.stop(false);
        const std::string text = log.text();
        EXPECT_NE(text.find(row.logged), std::string::npos) << text;
        EXPECT_NE(text.find("]: Failed to close serial port, error = 0x00000009"), std::string::npos) << text;
    }
    {
        PrefsScope prefs("amp_listen_address=not-an-address");
        TessarayVdcpSlaveTcpPort tcp(&rig.manager, nullptr, 0);
        EXPECT_FALSE(tcp.start());
    }
}

// Stop ends the reader however it waits: on a quiet line or connection, on a hung-up line, or
// in an answer the controller never takes; the port then starts again and is served.
TEST(VdcpTransportTest, StopEndsTheReaderWhereverItWaits)
{
    for (const TransportRow& row : kTransports) {
        SCOPED_TRACE(row.name);
        auto link = row.make();
        ASSERT_TRUE(link->port().start());
        EXPECT_FALSE(link->port().start()); // running already
        ASSERT_TRUE(link->send(kOpenPlayPort));
        ASSERT_EQ(link->receive(kOpened.size()), kOpened);
        link->port().stop(false); // the controller connected and quiet
        ASSERT_TRUE(link->port().start());
        if (row.connectionEnds)
            static_cast<TcpLink&>(*link).peer.reset();
        ASSERT_TRUE(link->send(kSelectPlayPort));
        EXPECT_EQ(link->receive(1), kVdcpAck);
        link->port().stop(false);
    }
    {
        SerialLink link;
        ASSERT_TRUE(link.port().start());
        link.line.closePeer();
        link.port().stop(false);
    }
    {
        // Status requests whose answers the controller never reads fill the socket until the
        // reader waits to send.
        TcpLink link;
        ASSERT_TRUE(link.port().start());
        const VdcpBytes request = vdcpFrame({0x30, 0x05, 0x1F});
        while (link.send(request) || link.controller().writable()) {
        }
        link.port().stop(false);
    }
}

} // namespace
