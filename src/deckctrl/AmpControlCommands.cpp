// The control commands of the deck-command handler: one row per command that does more than
// acknowledge. A key without a row (named or not) is acknowledged and has no other effect. A
// command the deck refuses at once, as one that cannot act in the channel's state, gets the NAK.

#include "deckctrl/AmpControlCall.h"

#include "utils/PrefsFlags.h"

#include <algorithm>
#include <map>

namespace {

using namespace ampcontrol;


// A request for what the deck keeps no record of (clip status, changed clips, free storage, a
// device ID), or an edit of it (erasing a clip, striping a timecode, setting the device ID):
// nothing carries it out, so nothing acknowledges it.
ControlReply notKept(ControlCall& c)
{
    // The key packs the command's two bytes, the first in the high one: 0xA810 is logged as
    // [a8.10].
    TSY_LOG("Amp cmd handler: [%02x.%02x] not carried out: the deck keeps no such record", (c.key >> 8) & 0xFF,
            c.key & 0xFF);
    return ControlReply::Nak;
}

// Each row gives one to three keys the same action; the slots left out of the braces are zero. The
// lambdas capture nothing, which is what lets them convert to the plain function pointer of
// ControlAction, so all they need has to come through the ControlCall.
const ControlRow kControlRows[] = {
    {{0x0011},
     [](ControlCall& c) {
         // Zeroed first, so the reply has defined bytes even where the deck fills in nothing.
         uint8_t type[2] = {0, 0};
         c.device.deviceTypeRequest(type);
         // The row writes its whole answer itself and returns Written, which keeps
         // processControlCommand from adding an ACK behind it.
         c.reply.insert(c.reply.end(), {0x12, 0x11, type[0], type[1]});
         return ControlReply::Written;
     }},
    {{0x2000}, [](ControlCall& c) { return c.run(&TessarayAmpDevice::stop); }},
    {{0x2001}, [](ControlCall& c) { return c.run(&TessarayAmpDevice::play); }},
    {{0x2002}, [](ControlCall& c) { return c.run(&TessarayAmpDevice::record); }},
    {{0x2004}, [](ControlCall& c) { c.device.setStandby(false); return ControlReply::Ack; }},
    {{0x2005}, [](ControlCall& c) { c.device.setStandby(true); return ControlReply::Ack; }},
    {{0x2006}, [](ControlCall& c) { return c.run(&TessarayAmpDevice::pauseRecord); }},
    {{0x200F}, [](ControlCall& c) { return c.run(&TessarayAmpDevice::eject); }},
    {{0x2010}, [](ControlCall& c) { return c.run(&TessarayAmpDevice::fastForward); }},
    {{0x2014}, [](ControlCall& c) { return ControlCall::answer(c.device.frameStep(false)); }},
    {{0x2020}, [](ControlCall& c) { return c.run(&TessarayAmpDevice::rewind); }},
    {{0x2024}, [](ControlCall& c) { return ControlCall::answer(c.device.frameStep(true)); }},
    {{0x2030}, [](ControlCall& c) { return c.run(&TessarayAmpDevice::preroll); }},
    {{0x2042},
     [](ControlCall& c) {
         TSY_LOG("[AMP cmd handler] Cmd = 20_42_AUTO_EDIT");
         return c.run(&TessarayAmpDevice::autoEdit);
     }},
    // The cue forms without a four-byte timecode name no frame the deck could cue to.
    {{0x2031, 0x2831, 0x2C31},
     [](ControlCall& c) {
         TSY_LOG("Amp cmd handler: [%02x.%02x] not carried out: the cue carries no four-byte timecode",
                 (c.key >> 8) & 0xFF, c.key & 0xFF);
         return ControlReply::Nak;
     }},
    {{0x2064}, [](ControlCall& c) { return c.run(&TessarayAmpDevice::editOff); }},
    {{0x2065}, [](ControlCall& c) { return c.run(&TessarayAmpDevice::editOn); }},
    {{0x2111, 0x2211}, [](ControlCall& c) { return c.jog(&TessarayAmpDevice::jogForward); }},
    {{0x2112, 0x2212}, [](ControlCall& c) { return c.runAtSpeed(&TessarayAmpDevice::variableForward); }},
    {{0x2113, 0x2213}, [](ControlCall& c) { return c.runAtSpeed(&TessarayAmpDevice::shuttleForward); }},
    {{0x2121, 0x2221}, [](ControlCall& c) { return c.jog(&TessarayAmpDevice::jogReverse); }},
    {{0x2122, 0x2222}, [](ControlCall& c) { return c.runAtSpeed(&TessarayAmpDevice::variableReverse); }},
    {{0x2123, 0x2223}, [](ControlCall& c) { return c.runAtSpeed(&TessarayAmpDevice::shuttleReverse); }},
    {{0x2411}, [](ControlCall& c) { return c.runFrameCount(&TessarayAmpDevice::jogForwardSteps); }},
    {{0x2421}, [](ControlCall& c) { return c.runFrameCount(&TessarayAmpDevice::jogReverseSteps); }},
    {{0x2400}, [](ControlCall& c) { return c.runAtTimecode(&TessarayAmpDevice::stopAtTimecode); }},
    {{0x2401}, [](ControlCall& c) { return c.runAtTimecode(&TessarayAmpDevice::playAtTimecode); }},
    {{0x2402}, [](ControlCall& c) { return c.runAtTimecode(&TessarayAmpDevice::recordAtTimecode); }},
    {{0x2431},
     [](ControlCall& c) {
         // FF in any of the four bytes asks for no position: the IN and OUT points are cleared.
         if (c.byteCount == 4 && std::find(c.data, c.data + 4, 0xFF) != c.data + 4) {
             // The count is tested before the search, which would otherwise read past shorter
             // data. With FF 00 00 00 the points are cleared and no cue starts; 00 10 00 01 holds
             // no FF and goes on to the cue below.
             c.device.clearInOutPoints();
             return ControlReply::Ack;
         }
         // Data of another length also gets here, and runAtTimecode refuses it with the NAK before
         // the deck is asked to cue.
         return c.runAtTimecode(&TessarayAmpDevice::cueUpWithData);
     }},
    {{0x4010}, [](ControlCall& c) { return c.presetCurrentTime(&TessarayAmpDevice::inPreset); }},
    {{0x4011}, [](ControlCall& c) { return c.presetCurrentTime(&TessarayAmpDevice::outPreset); }},
    {{0x4020}, [](ControlCall& c) { return c.run(&TessarayAmpDevice::inFlagReset); }},
    {{0x4021}, [](ControlCall& c) { return c.run(&TessarayAmpDevice::outFlagReset); }},
    {{0x4024, 0x4026}, [](ControlCall& c) { c.device.clearStatusBits(3, 0x01); return ControlReply::Ack; }},
    {{0x4025, 0x4027}, [](ControlCall& c) { c.device.clearStatusBits(3, 0x02); return ControlReply::Ack; }},
    {{0x4040}, [](ControlCall& c) { c.device.setAutoMode(false); return ControlReply::Ack; }},
    {{0x4041}, [](ControlCall& c) { c.device.setAutoMode(true); return ControlReply::Ack; }},
    {{0x4130, 0x4230, 0x4330},
     [](ControlCall& c) {
         // The deck gets a vector with its own copy of the bytes, however many came; a command
         // without data hands over an empty one.
         c.device.editPreset(std::vector<uint8_t>(c.data, c.data + c.byteCount));
         return ControlReply::Ack;
     }},
    {{0x4142},
     [](ControlCall& c) {
         // Exactly one byte is required, since data[0] is read below and does not exist when the
         // count is 0.
         if (c.byteCount != 1)
             return ControlReply::Nak;
         c.device.setLoopPlayMode(c.data[0]);
         return ControlReply::Ack;
     }},
    {{0x4414},
     [](ControlCall& c) {
         // The lambda returns nothing, so withTimecode takes its void branch: once four bytes are
         // parsed the answer is the ACK, and the deck's own result plays no part in it.
         return c.withTimecode([&](const TessarayTimecode& timecode) {
             TSY_LOG("[AMP cmd handler] Cmd = 44_14_IN_PRESET, tc=%s", timecode.toString().c_str());
             c.device.inPreset(timecode);
         });
     }},
    {{0x4415},
     [](ControlCall& c) {
         // Answered as IN PRESET above: the NAK for a count other than four, otherwise the ACK
         // after the call.
         return c.withTimecode([&](const TessarayTimecode& timecode) {
             TSY_LOG("[AMP cmd handler] Cmd = 44_15_OUT_PRESET, tc=%s", timecode.toString().c_str());
             c.device.outPreset(timecode);
         });
     }},
    {{0x4431},
     [](ControlCall& c) {
         // The label makes runAtTimecode log the fields before the deck is called, for example
         // "preroll value = 00:00:05:00" for five seconds.
         return c.runAtTimecode(&TessarayAmpDevice::prerollTimePreset,
                                "AMPCMD_44_31_PREROLL_TIME_PRESET: preroll value");
     }},
    {{0x8010},
     [](ControlCall& c) {
         // Here the deck's result does count, unlike in 44.14: runAtTimecode passes it to
         // answer(), and a negative one becomes the NAK.
         return c.runAtTimecode(&TessarayAmpDevice::setRemoteInPreset, "AMPCMD_80_10_SET_REMOTE_IN_PRESET: value");
     }},
    {{0x8011},
     [](ControlCall& c) {
         return c.runAtTimecode(&TessarayAmpDevice::setRemoteOutPreset,
                                "AMPCMD_80_11_SET_REMOTE_OUT_PRESET: value");
     }},
    {{0x8012}, [](ControlCall& c) { return c.run(&TessarayAmpDevice::remoteInFlagReset); }},
    {{0x8013}, [](ControlCall& c) { return c.run(&TessarayAmpDevice::remoteOutFlagReset); }},
    {{0x8014}, [](ControlCall& c) { return c.writeRemotePoint(0x15, &TessarayAmpDevice::getRemoteInPoint); }},
    {{0x8015}, [](ControlCall& c) { return c.writeRemotePoint(0x16, &TessarayAmpDevice::getRemoteOutPoint); }},
    {{0x8016}, [](ControlCall& c) { return c.run(&TessarayAmpDevice::clearRemoteAutoStatus); }},
    {{0x8017}, [](ControlCall& c) { return c.run(&TessarayAmpDevice::setRemoteAutoStatus); }},
    {{0xA015},
     [](ControlCall&) {
         // A key without a row would get the same ACK; this row adds just the log line, and that
         // only while the deck control log is switched on.
         if (isDeckCtrlLogEnabled())
             TSY_LOG("[AMP server] Cmd = A0_15_LIST_NEXT_ID");
         return ControlReply::Ack;
     }},
    {{0xA210}, [](ControlCall& c) { return c.run(&TessarayAmpDevice::getStillImage); }},
    {{0xA810, 0xAA10, 0xA42D}, notKept},
    {{0xAA2D, 0xA818, 0xAA18}, notKept},
    {{0xA012, 0xA01C, 0xA11C}, notKept},
    {{0xA021, 0xA820}, notKept},
};

// The lookup table from key to action, built from both row tables on the first call and unchanged
// afterwards. As a local static it is initialized once even if threads arrive together, and
// clipControlRows() is not called before the first command, so the order in which the files'
// static data is set up does not matter.
const std::map<int, ControlAction>& controlActions()
{
    static const std::map<int, ControlAction> actions = [] {
        std::map<int, ControlAction> byKey;
        // The rows of this file go in first, and emplace leaves an existing entry alone: if a key
        // stood in both tables, or twice in one, the earlier row would win.
        for (std::span<const ControlRow> rows : {std::span<const ControlRow>(kControlRows), clipControlRows()}) {
            for (const ControlRow& row : rows) {
                for (int key : row.keys) {
                    // Unused slots must be skipped. The first row, {0x0011, 0, 0}, would otherwise
                    // register key 0 as well, and a command with that key would be answered with
                    // the device type.
                    if (key != 0)
                        byKey.emplace(key, row.action);
                }
            }
        }
        return byKey;
    }();
    return actions;
}

} // namespace

// Finds the row for the key, runs it and turns its ControlReply into bytes at the end of `reply`.
// What `reply` already holds stays in place, as rows and helpers only append.
void TessarayAmpCmdHandlerImpl::processControlCommand(int key, uint64_t byteCount, const uint8_t* data,
                                                      std::vector<uint8_t>& reply)
{
    const auto found = controlActions().find(key);
    ControlReply answer = ControlReply::Ack;
    if (found != controlActions().end()) {
        // The initializers follow the order of ControlCall's members. The clock, jog and list
        // state are references to the handler's own, so what a row changes there, such as the time
        // of the last jog, is still there for the next command; the call itself must not outlive
        // this function.
        ControlCall call{m_device, key, byteCount, data, reply, m_clock, m_jogs, m_lists};
        answer = found->second(call);
    }
    // Written matches neither branch: the row has already appended its reply, and an ACK or NAK
    // after it would be a second answer to one command.
    if (answer == ControlReply::Ack)
        appendAck(reply);
    else if (answer == ControlReply::Nak)
        appendNak(reply);
}
