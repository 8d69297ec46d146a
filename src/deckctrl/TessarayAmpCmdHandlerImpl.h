#pragma once
// The command handler of one serial port or AMP connection on a channel's emulated deck: sense
// commands are answered from the deck's state, every other command becomes a deck operation and
// an acknowledge, or a refusal when its data does not fit. Keys it does not act on are
// acknowledged. It holds no lock: only the thread of its port or connection uses it.
// With prefs.ini's "deckctrl_log" at 1 (read once a run) every command is logged with its reply;
// with "deckctrl_log2" at 1 (read at every command) every control command but thumbnails.

#include "deckctrl/TessarayAmpCmdHandler.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct TessarayTimecodeValue;

class TessarayAmpCmdHandlerImpl : public TessarayAmpCmdHandler {
public:
    // Milliseconds of a clock that only moves forward; it may wrap at 32 bits.
    using MillisecondClock = std::function<uint32_t()>;
    static uint32_t processMilliseconds();

    explicit TessarayAmpCmdHandlerImpl(TessarayAmpDevice& device, MillisecondClock clock = processMilliseconds);

    bool handleCommand(int key, uint64_t byteCount, const uint8_t* data, std::vector<uint8_t>& reply) override;

    // The keys `processSenseCommand` answers; every other key is a control command.
    static bool isSenseCommand(int key);
    // Appends the one reply of a sense command, or nothing (and a log line) for another key.
    void processSenseCommand(int key, uint64_t byteCount, const uint8_t* data, std::vector<uint8_t>& reply);
    void processControlCommand(int key, uint64_t byteCount, const uint8_t* data, std::vector<uint8_t>& reply);
    // Two lines: the command with its name and data, and the reply cut to 100 characters.
    void logCommandAndResponse(int key, uint64_t byteCount, const uint8_t* data, const std::vector<uint8_t>& reply);

    // 74, `cmd2` and the four timecode bytes of the point that the deck's `read` gives; nothing
    // when the read fails. The read's result.
    using PointRead = int32_t (TessarayAmpDevice::*)(TessarayTimecodeValue&);
    static int32_t appendPointData(std::vector<uint8_t>& reply, uint8_t cmd2, TessarayAmpDevice& device, PointRead read);

    // Where this port or connection stands in the deck's lists, and the project settings texts
    // it is receiving (by project name) or still has to send (pieces by project name).
    struct ListState {
        uint16_t clipListPosition = 0;
        uint16_t volumeListPosition = 0;
        std::map<std::string, std::string> projectConfigIn;
        std::map<std::string, std::deque<std::string>> projectConfigOut;
    };
    // When the last jog command went to the deck, and whether the deck took it: only a jog the
    // deck took thins out the next, so that a jog it cannot carry out is answered for itself.
    struct JogThinning {
        uint32_t lastTime = 0;
        bool lastTaken = false;
    };

private:
    TessarayAmpDevice& m_device;
    MillisecondClock m_clock;
    JogThinning m_jogs;
    ListState m_lists;
};
