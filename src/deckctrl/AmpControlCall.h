#pragma once
// A control command as the rows of the handler's one dispatch table see it, and the row type:
// the transport and edit commands and the clip, list and project commands each keep their rows
// in a file of their own, and the handler looks a key up in both.

#include "deckctrl/TessarayAmpCmdHandlerImpl.h"

#include "base/TessarayDbg.h"
#include "deckctrl/TessarayAmpDevice.h"
#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace ampcontrol {

enum class ControlReply { Ack, Nak, Written };

// `label`, " = " and the hours, minutes, seconds and frames of the timecode received.
inline void logTimecodeFields(const char* label, const TessarayTimecodeValue& timecode)
{
    TSY_LOG("%s = %02d:%02d:%02d:%02d", label, timecode.hours, timecode.minutes, timecode.seconds, timecode.frames);
}

// One command as its row sees it. The data holds exactly `byteCount` bytes.
struct ControlCall {
    using Operation = int32_t (TessarayAmpDevice::*)();
    using SpeedOperation = int32_t (TessarayAmpDevice::*)(int, int);
    using TimecodeOperation = int32_t (TessarayAmpDevice::*)(const TessarayTimecodeValue&);
    using FrameCountOperation = int32_t (TessarayAmpDevice::*)(uint32_t);

    TessarayAmpDevice& device;
    int key;
    uint64_t byteCount;
    const uint8_t* data;
    std::vector<uint8_t>& reply;
    const TessarayAmpCmdHandlerImpl::MillisecondClock& clock;
    TessarayAmpCmdHandlerImpl::JogThinning& jogs;
    TessarayAmpCmdHandlerImpl::ListState& lists;

    // A command the deck refuses at once (a negative result: it cannot act in the channel's
    // state) gets the NAK; the deck has logged why.
    static ControlReply answer(int32_t result) { return result < 0 ? ControlReply::Nak : ControlReply::Ack; }

    ControlReply run(Operation operation) { return answer((device.*operation)()); }

    // The speed bytes: the first data byte, and the second when there are exactly two.
    int speed1() const { return byteCount > 0 ? data[0] : 0; }
    int speed2() const { return byteCount == 2 ? data[1] : 0; }
    ControlReply runAtSpeed(SpeedOperation operation) { return answer((device.*operation)(speed1(), speed2())); }
    ControlReply jog(SpeedOperation operation)
    {
        if (!jogDue())
            return ControlReply::Ack;
        const ControlReply answered = answer((device.*operation)(speed1(), speed2()));
        jogs.lastTaken = answered == ControlReply::Ack;
        return answered;
    }

    // Jogs are thinned to the channel's jog sensitivity a second after one the deck took; a
    // sensitivity of 0 or less sets no rate, and every jog goes to the deck.
    bool jogDue()
    {
        const int sensitivity = device.getJogSensitive();
        const uint32_t now = clock();
        if (sensitivity > 0 && jogs.lastTaken && uint32_t(now - jogs.lastTime) <= uint32_t(1000 / sensitivity))
            return false;
        jogs.lastTime = now;
        return true;
    }

    // A timecode command carries exactly the four timecode bytes; any other count is refused
    // before the deck is called. `use` returns the deck's result, or nothing.
    template <typename Use>
    ControlReply withTimecode(Use use)
    {
        if (byteCount != 4) {
            TSY_LOG("Amp cmd handler: [%02x.%02x] cannot parse timecode", (key >> 8) & 0xFF, key & 0xFF);
            return ControlReply::Nak;
        }
        TessarayTimecode timecode;
        TessarayDeckCtrlCmdParserUtils::parseTimecode(data, timecode.value());
        if constexpr (std::is_void_v<decltype(use(timecode))>) {
            use(timecode);
            return ControlReply::Ack;
        } else {
            return answer(use(timecode));
        }
    }
    // With a `label`, the timecode is logged after it first.
    ControlReply runAtTimecode(TimecodeOperation operation, const char* label = nullptr)
    {
        return withTimecode([&](const TessarayTimecode& timecode) {
            if (label)
                logTimecodeFields(label, timecode);
            return (device.*operation)(timecode);
        });
    }

    // IN and OUT ENTRY: the point is the current (VITC) time.
    ControlReply presetCurrentTime(TimecodeOperation preset)
    {
        TessarayTimecode current;
        device.getTimecode(current, 0);
        (device.*preset)(current);
        return ControlReply::Ack;
    }

    // A frame count of four bytes, big-endian; any other count is refused.
    ControlReply runFrameCount(FrameCountOperation operation)
    {
        if (byteCount != 4)
            return ControlReply::Nak;
        return answer(
            (device.*operation)(uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3]));
    }

    // A point the deck cannot read (there is no outside deck) gets the NAK.
    ControlReply writeRemotePoint(uint8_t replyKey, TessarayAmpCmdHandlerImpl::PointRead read)
    {
        if (TessarayAmpCmdHandlerImpl::appendPointData(reply, replyKey, device, read) < 0)
            return ControlReply::Nak;
        return ControlReply::Written;
    }
};

using ControlAction = ControlReply (*)(ControlCall&);

struct ControlRow {
    int keys[3]; // 0 for none
    ControlAction action;
};

// The rows of the clip, list and project commands.
std::span<const ControlRow> clipControlRows();

} // namespace ampcontrol
