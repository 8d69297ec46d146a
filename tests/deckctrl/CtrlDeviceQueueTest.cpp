// The emulated deck's command queue, its enable switch and the queries it answers at once.

#include "CtrlDeviceRig.h"

#include "../support/LogCapture.h"
#include "../support/Waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

namespace {

using Strings = std::vector<std::string>;

TEST(CtrlDeviceQueueTest, QueuedCommandsRunAtTheNextTickInQueueOrder)
{
    // A result of 0 means that the command was accepted, not that it has run. The tick then
    // carries out the calls of PLAY before those of the jog steps, as they were queued.
    CtrlDeviceRig rig;
    rig.loadPaused();
    EXPECT_EQ(rig.device.play(), 0);
    EXPECT_EQ(rig.device.jogForwardSteps(3), 0);
    EXPECT_TRUE(rig.scene.calls.empty()) << "nothing runs before the tick";
    EXPECT_EQ(rig.tick(), (Strings{"setPlaybackSpeed(1.00)", "setPlayDirection(1)", "play", "jumpToFrameOffset(3, 1)",
                                   "play"}));
    EXPECT_EQ(rig.tick(), Strings{}) << "each command runs once";
}

TEST(CtrlDeviceQueueTest, CommandsQueuedFromSeveralThreadsAllRun)
{
    CtrlDeviceRig rig;
    rig.loadPaused();
    // This first update gives the deck a view of the channel, so the commands from the threads
    // below are judged as they arrive and may have to wait for a tick.
    rig.device.tick();
    std::vector<std::thread> threads;
    // Counts the threads still sending. The loop below ticks until it reaches zero; joining while
    // a sender still waits for a tick would never end.
    std::atomic<int> running{4};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                rig.device.jogForwardSteps(1);
            --running;
        });
    // The GUI thread's ticks meanwhile; a command judged as it arrives waits for the next.
    while (running > 0)
        rig.device.tick();
    for (auto& thread : threads)
        thread.join();
    // Picks up commands queued after the loop's last tick. The loop and this line call the
    // device's own tick, so the scene's list keeps growing; rig.tick() returns just the calls of
    // its own tick.
    rig.device.tick();
    // 4 threads with 50 commands each make 200 jumps. A lower count means a lost command, a higher
    // one a command run twice.
    EXPECT_EQ(std::count(rig.scene.calls.begin(), rig.scene.calls.end(), "jumpToFrameOffset(1, 1)"), 200)
        << "each command ran exactly once, wherever the ticks fell";
}

TEST(CtrlDeviceQueueTest, ADisabledDeviceDropsCommandsAndKeepsItsStatus)
{
    CtrlDeviceRig rig;
    rig.loadPaused();
    rig.setPlaying();
    rig.tick();
    // Taken before the disable, as the reference for the comparison after the scene has changed.
    const TessarayAmpStatusBytes before = rig.status();
    EXPECT_TRUE(before.isPlaying());

    rig.device.play(); // queued while enabled, dropped unrun by the tick after disable
    rig.device.disable();
    const TessarayTimecodeValue zero;
    const std::function<int32_t()> commands[] = {
        [&] { return rig.device.play(); },
        [&] { return rig.device.stop(); },
        [&] { return rig.device.record(); },
        [&] { return rig.device.cueUpWithData(zero); },
        [&] { return rig.device.inPreset(zero); },
        [&] { return rig.device.jogForward(64, 0); },
        [&] { return rig.device.setAutoMode(true); },
        [&] { return rig.device.editPreset({0x40}); },
    };
    for (const auto& command : commands)
        EXPECT_EQ(command(), 0xF6);

    // The channel now differs from the last status. The empty tick shows that the PLAY queued
    // before the disable was dropped, and the unchanged bytes show that no update took place.
    rig.scene.playback.paused = true;
    rig.scene.playback.playing = false;
    EXPECT_EQ(rig.tick(), Strings{});
    EXPECT_EQ(rig.status().bytes(), before.bytes()) << "a disabled device keeps its last status";

    rig.device.enable();
    rig.tick();
    EXPECT_FALSE(rig.status().isPlaying()) << "enabled again, the status follows the channel";
}

// The caller of a command that waits, on a thread of its own as a controller's port is; its
// result once the call has returned.
class WaitingCaller {
public:
    // The result is stored before the flag, so a reader that sees returned() as true also reads
    // the final result.
    explicit WaitingCaller(std::function<int32_t()> call)
        : m_thread([this, call = std::move(call)] {
              m_result = call();
              m_returned = true;
          })
    {
    }
    // Joining blocks until the call has returned, so the deck has to be ticked or disabled before
    // a caller goes out of scope. It also keeps the objects that the call refers to alive while it
    // runs.
    ~WaitingCaller() { m_thread.join(); }
    bool returned() const { return m_returned; }
    int32_t result() const { return m_result; }

private:
    std::atomic<bool> m_returned{false};
    std::atomic<int32_t> m_result{0};
    // Declared last because members are initialised in this order: the thread starts at once and
    // writes to both atomics, which must exist by then.
    std::thread m_thread;
};

// A project's settings and a restart are answered with what the interface made of them, once
// the GUI thread's tick has carried them out.
TEST(CtrlDeviceQueueTest, ProjectSettingsAndRestartAnswerOnceTheInterfaceHasActed)
{
    // accepts is what the fake interface answers. The deck turns a yes into 0 and a no into -1,
    // and it logs both outcomes.
    const struct {
        const char* what;
        std::function<int32_t(TessarayAmpDevice&)> call;
        bool accepts;
        int32_t result;
        std::string interfaceCall, logged;
    } rows[] = {
        {"settings applied", [](TessarayAmpDevice& d) { return d.setProjectConfig("P", "{}"); }, true, 0,
         "updateProject(P, {})", "AmpDevice[2]: applied the settings sent for project 'P'"},
        {"settings refused", [](TessarayAmpDevice& d) { return d.setProjectConfig("P", "no json"); }, false, -1,
         "updateProject(P, no json)", "AmpDevice[2]: the settings sent for project 'P' were not applied"},
        {"restart begun", [](TessarayAmpDevice& d) { return d.restart(); }, true, 0, "restartProgram",
         "AmpDevice[2]: restarting the program, as deck control asks"},
        {"restart without an interface", [](TessarayAmpDevice& d) { return d.restart(); }, false, -1,
         "restartProgram", "AmpDevice[2]: no interface holds the channel to restart the program"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CtrlDeviceRig rig;
        rig.scene.interfaceAccepts = row.accepts;
        LogCapture log;
        WaitingCaller caller([&] { return row.call(rig.device); });
        // Here the spin is expected to time out: nothing ticks, so the caller must still be
        // waiting.
        EXPECT_FALSE(spinUntil([&] { return caller.returned(); }, std::chrono::milliseconds(kNothingHappensMs)))
            << "no answer before the tick";
        // The ticks happen inside the condition, on this thread, until the caller is released.
        // Several may be needed, since the caller's thread may not have queued its command by the
        // first one.
        ASSERT_TRUE(spinUntil([&] {
            rig.device.tick();
            return caller.returned();
        }));
        EXPECT_EQ(caller.result(), row.result);
        EXPECT_NE(std::find(rig.scene.calls.begin(), rig.scene.calls.end(), row.interfaceCall), rig.scene.calls.end());
        EXPECT_NE(log.text().find(row.logged), std::string::npos) << log.text();
    }
}

// A disabled deck lets its waiting callers go with the disabled result: one that came after it
// was disabled, one whose command was still queued, and one whose command, while it ran,
// disabled the deck (as a project's new deck emulation stops the serial line whose thread waits).
TEST(CtrlDeviceQueueTest, ADisabledDeckLetsItsWaitingCallersGo)
{
    CtrlDeviceRig rig;
    {
        // The restart may be queued before or after the disable, depending on which thread is
        // faster. Both orders must end in 0xF6 and without a tick, so the test does not depend on
        // the timing.
        WaitingCaller queued([&] { return rig.device.restart(); });
        rig.device.disable();
        ASSERT_TRUE(spinUntil([&] { return queued.returned(); }));
        EXPECT_EQ(queued.result(), 0xF6);
    }
    // Called on the test's own thread, where nobody could tick for it: a disabled deck must answer
    // at once. The empty tick that follows shows that neither this command nor the dropped restart
    // runs later.
    EXPECT_EQ(rig.device.setProjectConfig("P", "{}"), 0xF6);
    EXPECT_EQ(rig.tick(), Strings{});

    rig.device.enable();
    // The hook disables the deck from inside the running command. The caller must then get the
    // disabled result and not the 0 of a successful change, and the disable must not block on the
    // tick it is called from.
    rig.scene.whileInterfaceRuns = [&] { rig.device.disable(); };
    WaitingCaller running([&] { return rig.device.setProjectConfig("P", "{}"); });
    ASSERT_TRUE(spinUntil([&] {
        rig.device.tick();
        return running.returned();
    }));
    EXPECT_EQ(running.result(), 0xF6);
}

TEST(CtrlDeviceQueueTest, StatusBitOperations)
{
    CtrlDeviceRig rig;
    const auto data0 = [&] { return rig.status().byte(0); };

    // The status has 15 bytes, 0 to 14, so index 15 is the first one out of range. Byte 1 reads
    // 0x80 on a fresh deck, which is why the loop makes an exception for it.
    rig.device.setStatusBits(15, 0xFF);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(rig.status().byte(i), i == 1 ? 0x80 : 0) << "index 15 changes nothing, byte " << i;

    // both decides whether the second bit takes part. On without both sets 0x01 alone; off without
    // both changes nothing, so 0x03 stays; off with both clears the two bits.
    const struct {
        bool on, both;
        uint8_t from, expected;
    } local[] = {
        {true, true, 0x00, 0x03},
        {true, false, 0x00, 0x01},
        {false, true, 0x03, 0x00},
        {false, false, 0x03, 0x03},
    };
    for (const auto& row : local) {
        rig.device.clearStatusBits(0, 0xFF);
        rig.device.setStatusBits(0, row.from);
        rig.device.setLocalStatus(row.on, row.both);
        EXPECT_EQ(data0(), row.expected) << row.on << row.both;
    }

    rig.device.setStatusBits(0, 0xFF);
    rig.device.clearStatusErrors();
    // 0xFF without bits 2 to 5, which are 0x3C, leaves 0xC3. The bits around the errors must
    // survive.
    EXPECT_EQ(data0(), 0xC3) << "bits 2 to 5 are the errors";

    rig.device.setDropFrameStatus(true);
    rig.device.setData4Bit6(true);
    rig.device.setData4Bit4(true);
    EXPECT_EQ(rig.status().byte(13), 0x04);
    // Bits 6 and 4 share this byte: 0x40 and 0x10 make 0x50. Clearing bit 6 must leave 0x10.
    EXPECT_EQ(rig.status().byte(4), 0x50);
    rig.device.setData4Bit6(false);
    EXPECT_EQ(rig.status().byte(4), 0x10);
}

TEST(CtrlDeviceQueueTest, QueriesAnswerFromTheDeviceState)
{
    CtrlDeviceRig rig;
    std::string text;
    // Twelve characters are given and the deck keeps the first eight.
    rig.device.setIdString("ABCDEFGHIJKL");
    rig.device.getIdString(text);
    EXPECT_EQ(text, "ABCDEFGH");

    uint8_t type[2] = {};
    rig.device.deviceTypeRequest(type);
    EXPECT_EQ(type[0], 0x20);
    EXPECT_EQ(type[1], 0xA1);
    const uint8_t other[2] = {0x21, 0x25};
    rig.device.setDeviceType(other);
    rig.device.deviceTypeRequest(type);
    EXPECT_EQ(type[0], 0x21);
    EXPECT_EQ(type[1], 0x25);

    EXPECT_EQ(rig.device.channelIndex(), 2);
    EXPECT_EQ(rig.device.getNumChannels(), 4);
    EXPECT_EQ(rig.device.getJogSensitive(), 7);
    rig.device.commandReceived(0x2001, 0, nullptr);
    EXPECT_EQ(rig.scene.calls, Strings{"commandReceived"});
    // An edit preset without data is rejected at the call with -1, since there is no first byte to
    // read.
    EXPECT_EQ(rig.device.editPreset({}), -1);
    std::string loaded;
    EXPECT_EQ(rig.device.idLoadedRequest(loaded), 0);

    // The processor count is passed to the constructor and chooses the name, so each row builds
    // its own deck. The names do not simply change with size: 16 has a name of its own, between 8
    // and 24.
    const struct {
        unsigned processors;
        const char* name;
    } names[] = {{8, "Tessaray VL"}, {24, "Tessaray VJ"}, {48, "Tessaray VJ"}, {16, "Tessaray KJ"}};
    for (const auto& row : names) {
        FakeDeckChannel::Scene scene;
        TessarayCtrlDevice device(std::make_unique<FakeDeckChannel>(scene), nullptr, 0, 0x20A1, row.processors);
        device.deviceNameRequest(text);
        EXPECT_EQ(text, row.name) << row.processors;
    }
}

TEST(CtrlDeviceQueueTest, ActiveSignalOnlyWhileTheInputStreams)
{
    CtrlDeviceRig rig;
    uint32_t format[4] = {};
    EXPECT_FALSE(rig.device.getActiveSignal(format));
    EXPECT_EQ(format[0], 0u) << "nothing written while the input does not stream";
    rig.capturePage(false);
    rig.tick();
    // Asserted, not just expected, because the array is filled only when the call returns true and
    // the checks below would otherwise read the initial zeros.
    ASSERT_TRUE(rig.device.getActiveSignal(format));
    EXPECT_EQ(format[0], 5u);
    EXPECT_EQ(format[1], 2u);
}

TEST(CtrlDeviceQueueTest, TimecodeForTheDeckHalvesFramesAtHighBases)
{
    CtrlDeviceRig rig;
    rig.loadPaused();
    // At base 60, frame 58 becomes 29; at base 50, frame 49 becomes 24, as the half is dropped; at
    // base 25, frame 24 stays. Sources 0, 1 and 2 give the position here, while source 3 leaves
    // the timecode at zero.
    const struct {
        int base;
        const char* position;
        int source;
        int frames, seconds;
    } rows[] = {
        {60, "01:02:03:58", 0, 29, 3}, {50, "01:02:03:49", 2, 24, 3}, {25, "01:02:03:24", 1, 24, 3},
        {60, "01:02:03:58", 3, 0, 0},
    };
    for (const auto& row : rows) {
        rig.scene.playback.current = TessarayTimecode(row.position, row.base);
        rig.tick();
        TessarayTimecode out;
        rig.device.getTimecode(out, row.source);
        EXPECT_EQ(out.frames, row.frames) << row.position << " at " << row.base;
        EXPECT_EQ(out.seconds, row.seconds) << row.position << " source " << row.source;
        EXPECT_EQ(out.tcBase, 30) << "the caller's base is kept";
    }
}

TEST(CtrlDeviceQueueTest, StandbyIsSignalledThenKept)
{
    CtrlDeviceRig rig;
    std::vector<bool> seen;
    QObject::connect(&rig.device, &TessarayCtrlDevice::standbyChanged, [&](bool on) { seen.push_back(on); });
    // The signal goes out with the call, without waiting for a tick. A false on a fresh deck is
    // signalled too, so a listener hears of it first in the expected list.
    rig.device.setStandby(false);
    rig.device.setStandby(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

} // namespace
