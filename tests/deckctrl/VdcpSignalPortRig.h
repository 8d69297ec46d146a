#pragma once
// A VDCP signal port over a fake channel, selected by one connection's status, with the
// commands the tests post and the main thread's ticks they run.

#include "deckctrl/TessarayVdcpPortStatus.h"
#include "deckctrl/TessarayVdcpSlaveSignalInputPort.h"
#include "deckctrl/TessarayVdcpSlaveSignalOutputPort.h"
#include "deckctrl/TessarayVdcpSlaveSignalPortImpl.h"
#include "FakeDeckChannel.h"
#include "../support/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

// The keys of the transport commands the tests post.
struct VdcpKey {
    static constexpr int stop = 0x1000;
    static constexpr int play = 0x1001;
    static constexpr int record = 0x1002;
    static constexpr int still = 0x1004;
    static constexpr int step = 0x1005;
    static constexpr int jog = 0x1007;
    static constexpr int variPlay = 0x1008;
    static constexpr int recordInit = 0x2023;
    static constexpr int playCue = 0x2024;
    static constexpr int cueWithData = 0x2025;
};

inline VdcpPortCmd vdcpCmd(int key)
{
    VdcpPortCmd command;
    command.key = key;
    return command;
}

// The play port looks its cues up in `driveDb`; the record port has no clips to look up.
template <typename Port> Port makeVdcpPort(DeckChannel& channel, TessarayDriveDB* driveDb, int channelIndex)
{
    if constexpr (std::is_same_v<Port, TessarayVdcpSlaveSignalOutputPort>)
        return Port(channel, driveDb, channelIndex);
    else
        return Port(channel, channelIndex);
}

template <typename Port> struct VdcpSignalPortRig {
    explicit VdcpSignalPortRig(int channelIndex = 0, TessarayDriveDB* driveDb = nullptr)
        : port(makeVdcpPort<Port>(channel, driveDb, channelIndex))
    {
    }

    // Runs `request` on a reader thread and ticks until it returns.
    template <typename Request> void onReader(Request request)
    {
        std::atomic<bool> done{false};
        std::thread reader([&] {
            request();
            done = true;
        });
        EXPECT_TRUE(spinUntil([&] {
            port.poll();
            return done.load();
        }));
        reader.join();
    }
    void selectNow() { onReader([this] { port.select(handle, &status); }); }
    void unselectNow() { onReader([this] { port.unselect(handle); }); }
    // Posts the commands and runs one tick.
    void run(std::initializer_list<VdcpPortCmd> commands)
    {
        for (const VdcpPortCmd& command : commands)
            port.postCmd(handle, command);
        port.poll();
    }
    uint8_t stateByte() { return status.getByte(TessarayVdcpPortStatus::kStateGroup, 0); }
    uint8_t errorByte(unsigned index) { return status.getByte(TessarayVdcpPortStatus::kErrorGroup, index); }

    FakeDeckChannel::Scene scene;
    FakeDeckChannel channel{scene};
    Port port;
    TessarayVdcpPortStatus status;
    int handle = port.openHandle();
};

using VdcpCalls = std::vector<std::string>;
using VdcpPlayRig = VdcpSignalPortRig<TessarayVdcpSlaveSignalOutputPort>;
using VdcpRecordRig = VdcpSignalPortRig<TessarayVdcpSlaveSignalInputPort>;
