// The VDCP port manager with fake signal and command ports: which opens succeed, locked or not,
// the handles that go back, the order of the tick, and opens, closes and ticks from two threads
// at once.
#include "deckctrl/TessarayVdcpPortMgrImpl.h"

#include "VdcpFakes.h"
#include "../support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each poll appends the port's number to a list that the ports share.
class OrderedSignalPort : public FakeVdcpSignalPort {
public:
    OrderedSignalPort(int number, std::vector<int>& polled) : m_number(number), m_polled(polled) {}
    void poll() override { m_polled.push_back(m_number); }

private:
    const int m_number;
    std::vector<int>& m_polled;
};

// A manager with the record and play ports of two channels (-2, -1, 1, 2).
struct ManagerRig {
    ManagerRig()
    {
        for (int number : {-2, -1, 1, 2})
            manager.addSignalPort(number, ports.emplace(number, std::make_shared<OrderedSignalPort>(number, polled))
                                              .first->second);
    }
    // The handle, or -1 when the open failed (the port returned must agree).
    int open(int port, bool locked)
    {
        int handle = 7;
        const bool opened = manager.openPort(port, locked, handle) != nullptr;
        EXPECT_EQ(opened, handle >= 0);
        return handle;
    }

    TessarayVdcpPortMgrImpl manager;
    std::vector<int> polled;
    std::map<int, std::shared_ptr<OrderedSignalPort>> ports;
};

TEST(VdcpPortMgrTest, APortHasOneOpenerAtATime)
{
    struct Step {
        enum { Open, OpenLocked, Close } what;
        int port;
        int handle; // the open's result, or the handle the close gives back
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> calls; // port 1's
    } rows[] = {
        {"locked, then nothing until closed",
         {{Step::OpenLocked, 1, 0}, {Step::Open, 1, -1}, {Step::OpenLocked, 1, -1}, {Step::Close, 1, 0},
          {Step::Open, 1, 1}},
         {"openHandle", "closeHandle 0", "openHandle"}},
        {"unlocked, then nothing until closed",
         {{Step::Open, 1, 0}, {Step::Open, 1, -1}, {Step::OpenLocked, 1, -1}, {Step::Close, 1, 0},
          {Step::OpenLocked, 1, 1}},
         {"openHandle", "closeHandle 0", "openHandle"}},
        {"other ports stay free", {{Step::OpenLocked, 1, 0}, {Step::OpenLocked, -1, 0}, {Step::Open, 2, 0}}, {"openHandle"}},
        {"unknown ports", {{Step::Open, 5, -1}, {Step::OpenLocked, 0, -1}, {Step::Open, -3, -1}}, {}},
        {"closing what is not open", {{Step::Close, 1, 0}, {Step::Open, 1, 0}, {Step::Close, -1, 0}}, {"openHandle"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ManagerRig rig;
        for (const Step& step : row.steps) {
            if (step.what == Step::Close)
                rig.manager.closePort(step.port, step.handle);
            else
                EXPECT_EQ(rig.open(step.port, step.what == Step::OpenLocked), step.handle) << step.port;
        }
        EXPECT_EQ(rig.ports.at(1)->calls, row.calls);
    }
}

TEST(VdcpPortMgrTest, RefusalsOfUnknownAndUnopenedPortsAreLogged)
{
    ManagerRig rig;
    LogCapture log;
    rig.open(5, false);
    rig.manager.closePort(1, 0);
    const std::string text = log.text();
    EXPECT_NE(text.find("TessarayVdcpPortMgr::openPort: Invalid signal port 5"), std::string::npos) << text;
    EXPECT_NE(text.find("TessarayVdcpPortMgr::closePort: Trying to close unopened signal port 1"), std::string::npos)
        << text;
}

TEST(VdcpPortMgrTest, TheTickPollsTheLockedPortsThenTheUnlockedOnesInPortOrder)
{
    ManagerRig rig;
    rig.manager.pollPorts();
    EXPECT_TRUE(rig.polled.empty());
    rig.open(-1, false);
    rig.open(2, true);
    rig.open(1, false);
    rig.open(-2, true);
    rig.manager.pollPorts();
    EXPECT_EQ(rig.polled, (std::vector<int>{-2, 2, -1, 1}));
    rig.polled.clear();
    rig.manager.closePort(2, 0);
    rig.manager.closePort(-1, 0);
    rig.manager.pollPorts();
    EXPECT_EQ(rig.polled, (std::vector<int>{-2, 1}));
}

TEST(VdcpPortMgrTest, StartAndStopReachEveryCommandPortInTheOrderAdded)
{
    class RecordingCommPort : public WireVdcpCommPort {
    public:
        RecordingCommPort(std::string name, std::vector<std::string>& log)
            : WireVdcpCommPort(nullptr, nullptr), m_name(std::move(name)), m_log(log)
        {
        }
        bool start() override
        {
            m_log.push_back("start " + m_name);
            return true;
        }
        void stop(bool force) override
        {
            m_log.push_back((force ? "force stop " : "stop ") + m_name);
            EXPECT_EQ(signalPort->calls, std::vector<std::string>{"stop"}) << "no reader is held in a select";
        }
        std::shared_ptr<FakeVdcpSignalPort> signalPort;

    private:
        const std::string m_name;
        std::vector<std::string>& m_log;
    };
    std::vector<std::string> log;
    TessarayVdcpPortMgrImpl manager;
    const auto signalPort = std::make_shared<FakeVdcpSignalPort>();
    manager.addSignalPort(1, signalPort);
    for (const char* name : {"serial", "tcp"}) {
        auto commPort = std::make_shared<RecordingCommPort>(name, log);
        commPort->signalPort = signalPort;
        manager.addCommPort(commPort);
    }
    manager.startAll();
    manager.stopAll();
    EXPECT_EQ(log, (std::vector<std::string>{"start serial", "start tcp", "stop serial", "stop tcp"}));
    EXPECT_EQ(signalPort->calls, (std::vector<std::string>{"stop", "start"})) << "the port takes ticks again";
}

// Two reader threads race for the same port, one locked and one not, while the main thread
// ticks: never do both hold it at once, and the maps the tick walks never tear (the address
// and thread checkers watch that).
TEST(VdcpPortMgrTest, OpensClosesAndTicksFromSeveralThreadsKeepOneOpener)
{
    TessarayVdcpPortMgrImpl manager;
    auto port = std::make_shared<FakeVdcpSignalPort>();
    manager.addSignalPort(1, port);
    constexpr int kRounds = 2000;
    std::atomic<int> holders{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> opens{0};
    auto reader = [&](bool locked) {
        for (int r = 0; r < kRounds; ++r) {
            int handle = -1;
            if (!manager.openPort(1, locked, handle))
                continue;
            ++opens;
            if (++holders != 1)
                ++overlaps;
            --holders;
            manager.closePort(1, handle);
        }
    };
    std::atomic<bool> done{false};
    std::thread tick([&] {
        while (!done)
            manager.pollPorts();
    });
    std::thread first(reader, true);
    std::thread second(reader, false);
    first.join();
    second.join();
    done = true;
    tick.join();
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(port->calls.size(), size_t(2 * opens));
}

} // namespace
