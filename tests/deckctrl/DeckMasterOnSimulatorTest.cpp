// The deck-control master against a tape deck written apart from it (peer/deck_simulator.py,
// from the 9-pin tables alone) on the other end of a pseudo-terminal: what the deck receives
// on each poll step, the bytes of the preroll preset and of a jog, and a deck that falls
// silent. The test ticks the master one output frame at a time, each tick once the previous
// step is over, so that every tick makes one step.

#include "DeckSimulatorPeer.h"

#include "../support/Waiting.h"
#include "deckctrl/TessarayDeckCtrlMaster.h"
#include "deckctrl/TessarayDeckCtrlMasterCallback.h"
#include "deckctrl/TessarayDeckCtrlRS422Master.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// The connection reports, in order.
class ConnectionReports : public TessarayDeckCtrlMasterNoCallback {
public:
    void onConnectedChanged(bool connected) override
    {
        std::lock_guard lock(m_lock);
        m_reports.push_back(connected);
    }
    std::vector<bool> reports() const
    {
        std::lock_guard lock(m_lock);
        return m_reports;
    }

private:
    mutable std::mutex m_lock;
    std::vector<bool> m_reports;
};

// The commands of one poll step: from its CURRENT TIME SENSE to the next one.
using Step = std::vector<DeckCommand>;

std::vector<Step> pollSteps(const std::vector<DeckCommand>& commands)
{
    std::vector<Step> steps;
    for (const auto& command : commands) {
        if (command.name == "CURRENT_TIME_SENSE" || steps.empty())
            steps.emplace_back();
        steps.back().push_back(command);
    }
    return steps;
}

std::multiset<std::string> names(const Step& step)
{
    std::multiset<std::string> seen;
    for (const auto& command : step)
        seen.insert(command.name);
    return seen;
}

size_t countBytes(const std::vector<DeckCommand>& commands, const std::string& bytes)
{
    return size_t(std::count_if(commands.begin(), commands.end(),
                                [&](const DeckCommand& command) { return command.bytes == bytes; }));
}

class DeckMasterOnSimulator : public ::testing::Test {
protected:
    DeckMasterOnSimulator()
        : m_port(std::make_shared<TessarayDeckCtrlRS422Master>(m_deck.devicePath())),
          m_master(0, m_port, &m_reports)
    {
        // The deck answers from another process, which a loaded machine may hold up far longer
        // than a deck on a real line takes: only silence counts as a lost deck.
        m_port->setReadTimeoutMs(kAnswerMs);
    }
    ~DeckMasterOnSimulator() override { m_master.stop(); }

    void start() { ASSERT_EQ(m_master.start(), 0); }
    // One output frame: waits until its poll step is over.
    void tick()
    {
        const uint32_t done = m_master.tickCount();
        m_master.signalTick();
        ASSERT_TRUE(spinUntil([&] { return m_master.tickCount() > done; })) << "a tick made no poll step";
    }
    void ticks(int count)
    {
        for (int i = 0; i < count && !HasFatalFailure(); ++i)
            tick();
    }
    // Ends the master: its last step is over once stop returns, and the deck logs a command
    // before it answers.
    std::vector<Step> stopAndReadSteps()
    {
        m_master.stop();
        return pollSteps(m_deck.commands());
    }

    static constexpr uint32_t kAnswerMs = 5000;

    DeckSimulatorPeer m_deck{{"--start", "00:59:50:00", "--mode", "play"}};
    ConnectionReports m_reports;
    std::shared_ptr<TessarayDeckCtrlRS422Master> m_port;
    TessarayDeckCtrlMaster m_master;
};

TEST_F(DeckMasterOnSimulator, EachTickSensesTheTimeAndTheStepNumberPicksTheStatusOrAPointSense)
{
    m_deck.control("in 01:00:00:00");
    m_deck.control("out 01:00:10:00");
    start();
    ticks(12);
    const std::vector<Step> steps = stopAndReadSteps();
    // Twelve ticks and the step that stop runs.
    ASSERT_EQ(steps.size(), 13u);
    // The sense each step number asks after the current time; 5 sends the (empty) queue.
    const std::vector<std::multiset<std::string>> bySixth = {
        {"CURRENT_TIME_SENSE", "STATUS_SENSE"}, {"CURRENT_TIME_SENSE", "STATUS_SENSE"},
        {"CURRENT_TIME_SENSE", "STATUS_SENSE"}, {"CURRENT_TIME_SENSE", "IN_DATA_SENSE"},
        {"CURRENT_TIME_SENSE", "OUT_DATA_SENSE"}, {"CURRENT_TIME_SENSE"}};
    for (size_t i = 0; i < 12; ++i) {
        std::multiset<std::string> asked = names(steps[i]);
        if (i == 0) {
            // The first step reports the connection and reads what the deck is.
            EXPECT_EQ(asked.erase("DEVICE_TYPE_REQUEST"), 1u);
            EXPECT_EQ(asked.erase("SUPPORTED_SIGNAL_SENSE"), 1u);
        }
        EXPECT_EQ(steps[i].front().name, "CURRENT_TIME_SENSE") << "step " << i;
        EXPECT_EQ(asked, bySixth[i % 6]) << "step " << i;
    }
    // The current-time sense asks for LTC time and user bits, and the deck's running time is
    // what the master holds: the answer to the last sense before the stop step.
    EXPECT_EQ(steps[0].front().bytes, "61 0c 33 a0");
    TessarayTimecodeValue time;
    m_master.getCurrentTime(time);
    EXPECT_TRUE(steps.back().front().reply.starts_with("74 04 12 50 59 00 ")) << "the deck ran one frame a tick";
    EXPECT_EQ((std::vector<int>{time.hours, time.minutes, time.seconds, time.frames}),
              (std::vector<int>{0, 59, 50, 12}));
    EXPECT_EQ(m_reports.reports(), std::vector<bool>{true});
}

TEST_F(DeckMasterOnSimulator, APrerollPresetAndAJogGoOutOnTheCommandStepAndARepeatedJogStaysHome)
{
    start();
    ASSERT_EQ(m_master.setPrerollTime(5), 0);
    ticks(6);
    // The jog is acknowledged and the deck then reports forward jog: the same jog again would
    // not change its motion.
    ASSERT_EQ(m_master.jogForward(1.0f), 0);
    ticks(6);
    ASSERT_EQ(m_master.jogForward(1.0f), 0);
    ticks(6);
    // A stop resets the motion the master remembers: the jog after it is sent.
    ASSERT_EQ(m_master.stopTransport(), 0);
    ticks(6);
    ASSERT_EQ(m_master.jogForward(1.0f), 0);
    ticks(6);
    const std::vector<Step> steps = stopAndReadSteps();
    ASSERT_GE(steps.size(), 30u);
    EXPECT_EQ(countBytes(steps[5], "44 31 00 05 00 00 7a"), 1u) << "the preset goes out on the sixth step";
    EXPECT_EQ(countBytes(steps[11], "21 11 40 72"), 1u);
    EXPECT_EQ(countBytes(steps[17], "21 11 40 72"), 0u) << "the repeated jog went out";
    EXPECT_EQ(countBytes(steps[23], "20 00 20"), 1u);
    EXPECT_EQ(countBytes(steps[29], "21 11 40 72"), 1u) << "the jog after the stop stayed home";
    const std::vector<DeckCommand> all = m_deck.commands();
    EXPECT_EQ(countBytes(all, "44 31 00 05 00 00 7a"), 1u);
    EXPECT_EQ(countBytes(all, "21 11 40 72"), 2u);
    for (const auto& command : all)
        EXPECT_NE(command.reply, "-") << command.bytes << " was not answered";
    EXPECT_EQ(m_reports.reports(), std::vector<bool>{true});
}

TEST_F(DeckMasterOnSimulator, ADeckThatFallsSilentIsLostAfterOneStepAndFoundAgainWhenItAnswers)
{
    start();
    // Steps 0 to 2 read the status; step 3 with no point set asks only the time.
    ticks(3);
    ASSERT_EQ(m_reports.reports(), std::vector<bool>{true});
    m_deck.control("silent on");
    // A silent deck sends nothing however long the master listens: its step need not wait for
    // an answer from a slow process.
    m_port->setReadTimeoutMs(kNothingHappensMs);
    tick();
    ASSERT_TRUE(spinUntil([&] { return m_reports.reports().size() == 2; }))
        << "one step with a silent deck did not report the connection lost";
    EXPECT_EQ(m_reports.reports(), (std::vector<bool>{true, false}));
    EXPECT_FALSE(m_master.isConnected());
    EXPECT_EQ(m_master.getDeviceType(), 0u) << "a lost deck keeps its device type";
    m_port->setReadTimeoutMs(kAnswerMs);
    m_deck.control("silent off");
    tick();
    ASSERT_TRUE(spinUntil([&] { return m_reports.reports().size() == 3; }));
    EXPECT_EQ(m_reports.reports(), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(m_master.isConnected());
    const std::vector<Step> steps = stopAndReadSteps();
    ASSERT_GE(steps.size(), 5u);
    EXPECT_EQ(steps[3].front().reply, "-");
    // Found again, the master reads what the deck is anew.
    EXPECT_EQ(names(steps[4]).count("DEVICE_TYPE_REQUEST"), 1u);
}

} // namespace
