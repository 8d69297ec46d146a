// The deck-control master against a scripted deck on the other end of a pseudo-terminal: what
// each poll step asks, what it reports and in which order, the bytes the queued commands become
// and how their answers are judged, a deck that falls silent, and stopping: while a poll waits
// on a silent deck, from a callback, and with callbacks that queue commands meanwhile. A master
// without a receiver for its reports runs like any other.
#include "deckctrl/TessarayDeckCtrlMaster.h"

#include "DeckReplyBytes.h"
#include "PtyPair.h"
#include "deckctrl/TessarayDeckCtrlCmdParserUtils.h"
#include "deckctrl/TessarayDeckCtrlMasterCallback.h"
#include "deckctrl/TessarayDeckCtrlRS422Master.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A deck that answers the master's senses from its scripted state, ACKs every other command
// (NAKs the keys it is told to) and logs every frame it receives, checksum included.
class MasterScriptedDeck {
public:
    explicit MasterScriptedDeck(PtyPair& line) : m_line(line)
    {
        m_status[1] = 0x80;
        m_thread = std::thread([this] { serve(); });
    }
    ~MasterScriptedDeck()
    {
        m_quit = true;
        m_thread.join();
    }

    void setStatus(int index, uint8_t value) { locked([&] { m_status[size_t(index)] = value; }); }
    // Frames, seconds, minutes, hours as packed decimal.
    void setTime(std::array<uint8_t, 4> time) { locked([&] { m_time = time; }); }
    void setSilent(bool silent) { locked([&] { m_silent = silent; }); }
    // Answers the time sense with 70.0D, time data missing.
    void setTimeMissing(bool missing) { locked([&] { m_timeMissing = missing; }); }
    void setNak(int key, bool nak)
    {
        locked([&] { nak ? (void)m_naks.insert(key) : (void)m_naks.erase(key); });
    }
    void setSupportedSignals(Bytes answer) { locked([&] { m_signals = std::move(answer); }); }
    // The frames received since the last call.
    std::vector<Bytes> takeFrames()
    {
        std::vector<Bytes> frames;
        locked([&] { frames.swap(m_frames); });
        return frames;
    }

private:
    void locked(const std::function<void()>& change)
    {
        std::lock_guard lock(m_lock);
        change();
    }

    Bytes timeAnswer(uint8_t cmd1, uint8_t cmd2) const
    {
        return {cmd1, cmd2, m_time[0], m_time[1], m_time[2], m_time[3]};
    }

    std::optional<Bytes> answerTo(const Bytes& message) const
    {
        if (m_silent)
            return std::nullopt;
        const int key = sony9pin::keyOf(message[0], message[1]);
        if (m_naks.count(key))
            return kNak;
        switch (key) {
        case 0x610C:
            return m_timeMissing ? Bytes{0x70, 0x0D} : timeAnswer(0x74, 0x04);
        case 0x6120: {
            Bytes status = {0x7F, 0x20};
            status.insert(status.end(), m_status.begin(), m_status.end());
            return status;
        }
        case 0x0011:
            return Bytes{0x12, 0x11, 0x20, 0xA1};
        case 0x6124:
            return m_signals;
        case 0x6010:
        case 0x6011:
        case 0x6012:
        case 0x6013:
            return Bytes{0x74, uint8_t(0x10 + (key & 0x0F)), 0x00, 0x00, 0x00, 0x01}; // 01:00:00:00
        case 0x6031:
            return Bytes{0x74, 0x31, 0x00, 0x07, 0x00, 0x00};
        default:
            return kAck;
        }
    }

    void serve()
    {
        Bytes pending;
        while (!m_quit) {
            pollfd wait = {m_line.peer(), POLLIN, 0};
            if (::poll(&wait, 1, 10) <= 0)
                continue;
            uint8_t buffer[256];
            const ssize_t got = ::read(m_line.peer(), buffer, sizeof buffer);
            if (got <= 0) {
                // The master's end is closed: nothing to serve until it opens again.
                pauseBetweenPolls();
                continue;
            }
            pending.insert(pending.end(), buffer, buffer + got);
            while (pending.size() >= 2 && pending.size() >= size_t(pending[0] & 0x0F) + 3) {
                const auto end = pending.begin() + (pending[0] & 0x0F) + 3;
                const Bytes frame(pending.begin(), end);
                pending.erase(pending.begin(), end);
                std::optional<Bytes> answer;
                {
                    std::lock_guard lock(m_lock);
                    m_frames.push_back(frame);
                    answer = answerTo(Bytes(frame.begin(), frame.end() - 1));
                }
                if (answer) {
                    answer->push_back(sony9pin::checksum(answer->data(), answer->size()));
                    m_line.send(*answer);
                }
            }
        }
    }

    PtyPair& m_line;
    mutable std::mutex m_lock;
    std::array<uint8_t, 15> m_status{};
    std::array<uint8_t, 4> m_time = {0x00, 0x00, 0x00, 0x01};
    bool m_silent = false;
    bool m_timeMissing = false;
    std::set<int> m_naks;
    Bytes m_signals = {0x72, 0x24, 0x00, 0x0F};
    std::vector<Bytes> m_frames;
    std::atomic<bool> m_quit{false};
    std::thread m_thread;
};

// The reports a master makes, as words in the order they came ("play:1", "status").
class MasterReportLog : public TessarayDeckCtrlMasterNoCallback {
public:
    std::vector<std::string> take()
    {
        std::lock_guard lock(m_lock);
        return std::exchange(m_words, {});
    }
    // Runs on the command thread inside the reports named, once each.
    std::function<void(const std::string& word)> during;

    void onMasterStarted() override { add("started"); }
    void onMasterStopped() override { add("stopped"); }
    void onConnectedChanged(bool on) override { add("connected", on); }
    void onStandbyChanged(bool on) override { add("standby", on); }
    void onPlayChanged(bool on) override { add("play", on); }
    void onCueChanged(bool on) override { add("cue", on); }
    void onCueComplete() override { add("cueComplete"); }
    void onCurrentTimeChanged() override { add("time"); }
    void onInPointSet(bool set) override { add("inSet", set); }
    void onInPointChanged() override { add("in"); }
    void onOutPointSet(bool set) override { add("outSet", set); }
    void onAudioInPointSet(bool set) override { add("audioInSet", set); }
    void onAudioOutPointSet(bool set) override { add("audioOutSet", set); }
    void onPrerollTimeReceived(uint16_t seconds) override { add("preroll:" + std::to_string(seconds)); }
    void onDeviceTypeChanged(uint16_t type) override { add("deviceType:" + std::to_string(type)); }
    void onEditPresetStatusChanged() override { add("editPreset"); }
    void onStatusChanged() override { add("status"); }

private:
    void add(const std::string& word, bool on) { add(word + (on ? ":1" : ":0")); }
    void add(const std::string& word)
    {
        {
            std::lock_guard lock(m_lock);
            m_words.push_back(word);
        }
        if (during)
            during(word);
    }

    std::mutex m_lock;
    std::vector<std::string> m_words;
};

std::vector<int> keysOf(const std::vector<Bytes>& frames)
{
    std::vector<int> keys;
    for (const Bytes& frame : frames)
        keys.push_back(sony9pin::keyOf(frame[0], frame[1]));
    return keys;
}

using Words = std::vector<std::string>;

// A started master on a scripted deck; its reads wait long enough that a loaded machine's deck
// thread still answers in time. Members end in reverse order: the master stops first.
struct MasterOnScriptedDeck {
    struct Step {
        std::vector<Bytes> frames;
        Words reported;
    };

    explicit MasterOnScriptedDeck(TessarayDeckCtrlMasterCallback* callback)
        : master(0, port, callback)
    {
        port->setReadTimeoutMs(kMustSucceedMs);
    }
    MasterOnScriptedDeck() : MasterOnScriptedDeck(&reports) {}

    // Once the thread has reported its start.
    void start()
    {
        ASSERT_EQ(master.start(), 0);
        ASSERT_TRUE(spinUntil([&] { return reports.take() == Words{"started"}; }));
    }
    // One tick, once the step it runs is over.
    Step step()
    {
        const uint32_t before = master.tickCount();
        master.signalTick();
        EXPECT_TRUE(spinUntil([&] { return master.tickCount() == before + 1; }));
        return {deck.takeFrames(), reports.take()};
    }
    // Ticks up to and through the next command step.
    Step commandStep()
    {
        while (master.tickCount() % 6 != 5)
            step();
        return step();
    }
    PtyPair line;
    MasterScriptedDeck deck{line};
    MasterReportLog reports;
    std::shared_ptr<TessarayDeckCtrlRS422Master> port = std::make_shared<TessarayDeckCtrlRS422Master>(line.path());
    TessarayDeckCtrlMaster master;
};

TEST(DeckCtrlMasterTest, EachStepAsksTheTimeAndThenTheStatusThePointsOrTheQueueByItsNumber)
{
    MasterOnScriptedDeck rig;
    rig.deck.setStatus(3, 0x05); // IN and AUDIO IN set, OUT and AUDIO OUT not
    rig.start();
    const std::vector<int> time = {0x610C};
    const std::vector<int> status = {0x610C, 0x6120};
    const std::vector<int> inPoints = {0x610C, 0x6010, 0x6012};
    const std::vector<std::vector<int>> expected = {
        {0x610C, 0x0011, 0x6124, 0x6120}, status, status, inPoints, time, time,
        status, status, status, inPoints, time, time,
    };
    for (size_t tick = 0; tick < expected.size(); ++tick)
        EXPECT_EQ(keysOf(rig.step().frames), expected[tick]) << "tick " << tick;
    EXPECT_TRUE(rig.master.isConnected());
    EXPECT_EQ(rig.master.getDeviceType(), 0x20A1u);
    EXPECT_EQ(rig.master.getAudioChannelCount(), 4);
    TessarayTimecodeValue in;
    EXPECT_TRUE(rig.master.getInPoint(in));
    EXPECT_EQ(in.hours, 1);
    TessarayTimecodeValue out;
    EXPECT_FALSE(rig.master.getOutPoint(out));
}

// The first six steps report the connection, the time, the point flags and the cue state
// whatever changed; after them only changes are reported, one status bit per step in the
// order of the chain. A restart reports the connection again although it did not change.
TEST(DeckCtrlMasterTest, ReportsAreForcedAfterAStartAndThenOnlyChangesOneStatusBitAStep)
{
    MasterOnScriptedDeck rig;
    rig.deck.setStatus(3, 0x01);
    rig.start();
    const Words cue = {"cue:0", "status"};
    const std::vector<Words> forced = {
        {"time", "connected:1", "deviceType:8353", "cue:0", "status"},
        cue,
        cue,
        {"inSet:1", "audioInSet:0", "cue:0", "status"},
        {"outSet:0", "audioOutSet:0", "cue:0", "status"},
        cue,
    };
    for (size_t tick = 0; tick < forced.size(); ++tick)
        EXPECT_EQ(rig.step().reported, forced[tick]) << "tick " << tick;
    EXPECT_EQ(rig.step().reported, (Words{"standby:1", "status"})) << "held back by the forced cue reports";
    EXPECT_EQ(rig.step().reported, Words{});

    rig.deck.setStatus(1, 0x01); // standby off and play on in one answer
    rig.deck.setTime({0x01, 0x00, 0x00, 0x01});
    EXPECT_EQ(rig.step().reported, (Words{"time", "standby:0", "status"}));
    EXPECT_EQ(rig.step().reported, (Words{"play:1", "status"}));
    EXPECT_EQ(rig.step().reported, Words{});
    EXPECT_TRUE(rig.master.getLastReported(kReportPlay));

    EXPECT_EQ(rig.master.stop(), 0);
    EXPECT_EQ(rig.reports.take(), (Words{"stopped"}));
    rig.start();
    EXPECT_EQ(rig.step().reported, (Words{"time", "connected:1", "cue:0", "status"}));
    EXPECT_EQ(rig.master.tickCount(), 1u);
}

bool hasFrame(const std::vector<Bytes>& frames, const Bytes& frame)
{
    return std::count(frames.begin(), frames.end(), frame) == 1;
}

// The queued commands go out on the sixth step with their checksums; a repeated jog that
// would not change the deck's motion stays off the line until a transport command resets it.
TEST(DeckCtrlMasterTest, QueuedCommandsGoOutAsTheirBytesOnTheCommandStep)
{
    MasterOnScriptedDeck rig;
    rig.start();
    EXPECT_EQ(rig.master.setPrerollTime(5), 0);
    EXPECT_EQ(rig.master.jogForward(1.0f), 0);
    EXPECT_EQ(rig.master.jogForward(1.0f), 0);
    EXPECT_EQ(rig.step().frames.size(), 4u) << "nothing is sent before the command step";
    std::vector<Bytes> sent = rig.commandStep().frames;
    EXPECT_EQ(sent, (std::vector<Bytes>{{0x61, 0x0C, 0x33, 0xA0},
                                       {0x44, 0x31, 0x00, 0x05, 0x00, 0x00, 0x7A},
                                       {0x21, 0x11, 0x40, 0x72}}));
    EXPECT_TRUE(rig.master.queuedCommands().empty());

    rig.master.jogForward(1.0f);
    rig.master.stopTransport();
    rig.master.jogForward(1.0f);
    sent = rig.commandStep().frames;
    EXPECT_EQ(sent, (std::vector<Bytes>{{0x61, 0x0C, 0x33, 0xA0}, {0x20, 0x00, 0x20}, {0x21, 0x11, 0x40, 0x72}}));

    rig.deck.setStatus(2, 0x04); // the deck now runs in reverse
    rig.master.jogForward(1.0f);
    EXPECT_TRUE(hasFrame(rig.commandStep().frames, {0x21, 0x11, 0x40, 0x72})) << "the direction differs";
}

TEST(DeckCtrlMasterTest, AnswersDecideTheConnectionAndTheReportsOfCommands)
{
    MasterOnScriptedDeck rig;
    rig.start();
    TessarayTimecodeValue in;
    in.hours = 2;
    rig.deck.setNak(0x4414, true);
    rig.master.setInPoint(in);
    MasterOnScriptedDeck::Step step = rig.commandStep();
    EXPECT_TRUE(hasFrame(step.frames, {0x44, 0x14, 0x00, 0x00, 0x00, 0x02, 0x5A}));
    EXPECT_EQ(std::count(step.reported.begin(), step.reported.end(), "in"), 0);
    EXPECT_FALSE(rig.master.isConnected()) << "a NAK counts as a lost deck";

    // Both are sent; the last answer decides.
    rig.master.setInPoint(in);
    rig.master.play();
    step = rig.commandStep();
    EXPECT_EQ(keysOf(step.frames), (std::vector<int>{0x610C, 0x4414, 0x2001}));
    EXPECT_TRUE(rig.master.isConnected());

    rig.deck.setNak(0x4414, false);
    rig.master.setInPoint(in);
    rig.master.requestPrerollTime();
    step = rig.commandStep();
    EXPECT_EQ(step.reported, (Words{"in", "preroll:7"}));
}

TEST(DeckCtrlMasterTest, OperationsQueueTheirRecordsAndRefuseWhileStopped)
{
    struct Row {
        const char* name;
        std::function<int32_t(TessarayDeckCtrlMaster&)> call;
        int key;
        std::array<uint8_t, 3> data;
        int seconds;
        bool queuesWhileStopped;
    };
    TessarayTimecodeValue tc;
    tc.seconds = 9;
    using M = TessarayDeckCtrlMaster&;
    const Row rows[] = {
        {"play", [](M m) { return m.play(); }, 0x2001, {}, 0, false},
        {"standby on", [](M m) { return m.setStandby(true); }, 0x2005, {}, 0, false},
        {"EE off", [](M m) { return m.setEE(false); }, 0x2060, {}, 0, false},
        {"auto mode on", [](M m) { return m.setAutoMode(true); }, 0x4041, {}, 0, false},
        {"audio out entry", [](M m) { return m.audioOutEntry(); }, 0x4013, {}, 0, false},
        {"out flag reset", [](M m) { return m.resetOutPoint(); }, 0x4021, {}, 0, false},
        {"audio in preset", [&](M m) { return m.setAudioInPoint(tc); }, 0x4416, {}, 9, false},
        {"cue up", [&](M m) { return m.cueUpWithData(tc); }, 0x2431, {}, 9, true},
        {"preroll time", [](M m) { return m.setPrerollTime(5); }, 0x4431, {}, 5, false},
        {"shuttle reverse", [](M m) { return m.shuttleReverse(-2.0f); }, 0x2123, {0x4A, 0, 0}, 0, false},
        {"var forward", [](M m) { return m.varForward(0.5f); }, 0x2112, {0x37, 0, 0}, 0, false},
        {"assemble", [](M m) { return m.setAssembleEdit(true); }, 0x4130, {0x34, 0, 0}, 0, false},
        {"insert video", [](M m) { return m.setInsertVideo(true); }, 0x4130, {0x50, 0, 0}, 0, false},
        {"insert audio", [](M m) { return m.setInsertAudio({0, 9}); }, 0x4130, {0x40, 0, 0}, 0, false},
        {"edit preset", [](M m) { return m.sendEditPreset(0x44, 1, 2); }, 0x4130, {0x44, 0, 0}, 0, true},
        {"VITC bypass", [](M m) { return m.setVitcBypass(true); }, 0x4160, {1, 0, 0}, 0, false},
        {"posted", [](M m) { return m.postCmd(0x2041); }, 0x2041, {}, 0, false},
    };
    PtyPair line;
    TessarayDeckCtrlMaster master(0, std::make_shared<TessarayDeckCtrlRS422Master>(line.path()), nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.call(master), row.queuesWhileStopped ? 0 : int32_t(0xE0008000));
    }
    EXPECT_EQ(master.queuedCommands().size(), 2u);
    ASSERT_EQ(master.start(), 0); // no tick: nothing is sent, the deck's audio channel count stays 0
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t before = master.queuedCommands().size();
        EXPECT_EQ(row.call(master), 0);
        const std::vector<DeckCtrlMasterCmd> queued = master.queuedCommands();
        ASSERT_EQ(queued.size(), before + 1);
        const DeckCtrlMasterCmd& record = queued.back();
        EXPECT_EQ(record.key, row.key);
        EXPECT_EQ((std::array<uint8_t, 3>{record.data1, record.data2, record.data3}), row.data);
        EXPECT_EQ(record.timecode.seconds, row.seconds);
    }
}

TEST(DeckCtrlMasterTest, EditPresetsCarryTheChannelBytesTheDecksChannelCountCallsFor)
{
    MasterOnScriptedDeck rig;
    rig.deck.setSupportedSignals({0x73, 0x24, 0x00, 0xFF, 0x03}); // 10 audio channels
    rig.deck.setStatus(5, 0x34);                                     // assemble, video, TC
    rig.deck.setStatus(12, 0x03);
    rig.start();
    rig.step();
    EXPECT_EQ(rig.master.getAudioChannelCount(), 10);
    EXPECT_TRUE(rig.master.isAssembleEdit() && rig.master.isInsertTimecode() && rig.master.isInsertVideo());
    EXPECT_EQ(rig.master.getAudioChannels(), (std::set<uint8_t>{0, 1}));
    rig.master.setAssembleEdit(true);
    rig.master.setInsertAudio({2, 9});
    const std::vector<DeckCtrlMasterCmd> queued = rig.master.queuedCommands();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].key, 0x4330);
    EXPECT_EQ((std::array<uint8_t, 3>{queued[0].data1, queued[0].data2, queued[0].data3}),
              (std::array<uint8_t, 3>{0x34, 0xFF, 0x03}));
    // Timecode and video insert as the deck has them, channels 3 and 10.
    EXPECT_EQ((std::array<uint8_t, 3>{queued[1].data1, queued[1].data2, queued[1].data3}),
              (std::array<uint8_t, 3>{0x54, 0x04, 0x02}));
}

// A deck that has no time to give still answers, and one that does not say its audio channels
// has the count of its model. A cue that is complete is reported again on each forced step.
TEST(DeckCtrlMasterTest, MissingTimeStillConnectsAndUnknownSignalsFallBackOnTheDeviceType)
{
    MasterOnScriptedDeck rig;
    rig.deck.setTimeMissing(true);
    rig.deck.setNak(0x6124, true);
    rig.deck.setStatus(2, 0x01); // CUE COMPLETE
    rig.start();
    std::vector<Words> reported;
    for (int tick = 0; tick < 7; ++tick)
        reported.push_back(rig.step().reported);
    EXPECT_TRUE(rig.master.isConnected());
    EXPECT_EQ(rig.master.getTimeDataKind(), 0);
    TessarayTimecodeValue now;
    now.hours = 7;
    rig.master.getCurrentTime(now);
    EXPECT_EQ(now.hours, 0) << "the time stays as it was";
    EXPECT_EQ(rig.master.getAudioChannelCount(), 12) << "device type 0x20A1";
    for (int tick = 0; tick < 6; ++tick) {
        EXPECT_EQ(std::count(reported[size_t(tick)].begin(), reported[size_t(tick)].end(), "cueComplete"), 1)
            << tick;
    }
    EXPECT_EQ(reported[6], (Words{"standby:1", "status"}));
}

TEST(DeckCtrlMasterTest, ASilentDeckIsLostAfterOneStepAndReportedOnce)
{
    MasterOnScriptedDeck rig;
    rig.start();
    rig.step();
    ASSERT_TRUE(rig.master.isConnected());
    rig.deck.setSilent(true);
    rig.port->setReadTimeoutMs(TessarayDeckCtrlRS422Master::kReadTimeoutMs);
    const MasterOnScriptedDeck::Step lost = rig.step();
    EXPECT_FALSE(rig.master.isConnected());
    EXPECT_EQ(std::count(lost.reported.begin(), lost.reported.end(), "connected:0"), 1);
    EXPECT_EQ(std::count(lost.reported.begin(), lost.reported.end(), "deviceType:0"), 1);
    EXPECT_EQ(rig.master.getAudioChannelCount(), 0);
    const Words after = rig.step().reported;
    EXPECT_EQ(std::count(after.begin(), after.end(), "connected:0"), 0);
}

// The stop ends a poll step that waits on a silent deck and runs at most one more step for a
// tick that was pending; callbacks that queue commands and read the master meanwhile hold
// nothing up.
TEST(DeckCtrlMasterTest, AStopWhileAPollWaitsEndsTheThreadAfterAtMostTwoMoreSteps)
{
    MasterOnScriptedDeck rig;
    rig.reports.during = [&rig](const std::string&) {
        rig.master.play();
        TessarayTimecodeValue now;
        rig.master.getCurrentTime(now);
    };
    rig.start();
    rig.step();
    rig.deck.setSilent(true);
    rig.port->setReadTimeoutMs(TessarayDeckCtrlRS422Master::kReadTimeoutMs);
    rig.master.signalTick();
    ASSERT_TRUE(spinUntil([&] { return !rig.deck.takeFrames().empty(); })) << "the poll waits for an answer";
    rig.master.signalTick();
    rig.master.signalTick();
    std::thread commands([&] {
        for (int i = 0; i < 20; ++i)
            rig.master.setInPoint({});
    });
    EXPECT_EQ(rig.master.stop(), 0);
    commands.join();
    EXPECT_FALSE(rig.master.isStarted());
    EXPECT_LE(rig.master.tickCount(), 4u);
    const Words reported = rig.reports.take();
    EXPECT_EQ(reported.back(), "stopped");
    EXPECT_FALSE(rig.port->isOpen());
}

// A callback cannot wait for its own thread: its stop lets the thread end, and the stop from
// outside that follows closes the line.
TEST(DeckCtrlMasterTest, AStopFromACallbackEndsTheThreadWithoutWaitingForItself)
{
    MasterOnScriptedDeck rig;
    rig.reports.during = [&rig](const std::string& word) {
        if (word == "connected:1")
            rig.master.stop();
    };
    rig.start();
    rig.master.signalTick();
    ASSERT_TRUE(spinUntil([&] {
        const Words words = rig.reports.take();
        return std::find(words.begin(), words.end(), "stopped") != words.end();
    }));
    EXPECT_EQ(rig.master.stop(), 0);
    EXPECT_FALSE(rig.port->isOpen());
    EXPECT_EQ(rig.master.start(), 0) << "and it starts again";
}

// No receiver: the steps run, the commands go out, the stop ends it all.
TEST(DeckCtrlMasterTest, AMasterWithoutACallbackPollsAndSendsLikeAnyOther)
{
    MasterOnScriptedDeck rig(nullptr);
    ASSERT_EQ(rig.master.start(), 0);
    rig.master.play();
    const MasterOnScriptedDeck::Step step = rig.commandStep();
    EXPECT_TRUE(hasFrame(step.frames, {0x20, 0x01, 0x21}));
    EXPECT_TRUE(rig.master.isConnected());
    EXPECT_EQ(rig.master.getDeviceType(), 0x20A1u);
    EXPECT_TRUE(rig.reports.take().empty());
    EXPECT_EQ(rig.master.stop(), 0);
}

} // namespace
