// The transport commands the emulated deck refuses as they arrive, so that the controller gets
// the negative answer instead of an acknowledgement of a command nothing carries out: on the
// play page without a clip loaded; on the record page, where only the playback of the insert
// and seek-in-file modes moves (the record engine here has no run control of its own), and
// nothing moves while it records; on any other page. A preroll needs an IN point to roll back
// from; an auto edit needs the record page, both points and no recording; a record pause needs
// a recording; a record while recording, new files for its segment.

#include "deckctrl/TessarayCtrlDevice.h"

#include "base/TessarayDbg.h"

#include <mutex>
#include <span>

namespace {

using Page = DeckChannel::Page;

struct TransportCommand {
    int id;
    const char* name;
};

constexpr TransportCommand kTransportCommands[] = {
    {PLAY, "PLAY"},
    {PREROLL, "PREROLL"},
    {PLAY_AT_TIMECODE, "PLAY AT TIMECODE"},
    {CUE_UP_WITH_DATA, "CUE UP WITH DATA"},
    {FAST_FORWARD, "FAST FWD"},
    {REWIND, "REWIND"},
    {FRAME_STEP_FORWARD, "FRAME STEP FWD"},
    {FRAME_STEP_REVERSE, "FRAME STEP REV"},
    {JOG_FORWARD, "JOG FWD"},
    {JOG_FORWARD_STEPS, "JOG FWD steps"},
    {SHUTTLE_FORWARD, "SHUTTLE FWD"},
    {VARIABLE_FORWARD, "VAR FWD"},
    {JOG_REVERSE, "JOG REV"},
    {JOG_REVERSE_STEPS, "JOG REV steps"},
    {SHUTTLE_REVERSE, "SHUTTLE REV"},
    {VARIABLE_REVERSE, "VAR REV"},
};

// Commands judged by rules of their own rather than as transport.
constexpr TransportCommand kEditCommands[] = {
    {AUTO_EDIT, "AUTO EDIT"},
    {PAUSE_RECORD, "PAUSE RECORD"},
    {RECORD, "RECORD"},
};

const char* nameIn(std::span<const TransportCommand> commands, int id)
{
    for (const TransportCommand& command : commands) {
        if (command.id == id)
            return command.name;
    }
    return nullptr;
}

const char* transportName(int id) { return nameIn(kTransportCommands, id); }

const char* editName(int id) { return nameIn(kEditCommands, id); }

bool isJogFamily(int id)
{
    return id >= JOG_FORWARD && id <= VARIABLE_REVERSE;
}

} // namespace

bool TessarayCtrlDevice::isJudgedAsItArrives(const AmpDeviceCmd& cmd)
{
    return transportName(cmd.id) || editName(cmd.id);
}

bool TessarayCtrlDevice::transportStateKnown()
{
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    return m_transportState.known;
}

const char* TessarayCtrlDevice::transportRefusal(const AmpDeviceCmd& cmd)
{
    if (!isJudgedAsItArrives(cmd))
        return nullptr;
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    const TransportState& state = m_transportState;
    if (!state.known)
        return nullptr;
    const bool inSet = m_status.testBits(3, 0x01) != 0;
    const bool outSet = m_status.testBits(3, 0x02) != 0;
    if (cmd.id == AUTO_EDIT) {
        if (state.page != Page::Capture)
            return "an auto edit records, and the channel is not on its record page";
        if (!inSet || !outSet)
            return "the IN and OUT points are not both set";
        return state.recording ? kWhyRecording : nullptr;
    }
    // RECORD while recording breaks the take with the names waiting (each starts new files).
    if (cmd.id == RECORD)
        return state.page == Page::Capture && state.recordBreakRefused
                   ? "the take has no segment numbers and the names waiting name no new file for each encoder"
                   : nullptr;
    if (cmd.id == PAUSE_RECORD)
        return state.page == Page::Capture && state.recording ? nullptr : "nothing is recording";
    if (cmd.id == PREROLL && !inSet)
        return "no IN point is set to preroll from";
    switch (state.page) {
    case Page::Other:
        return "the channel is on neither its play page nor its record page";
    case Page::Playback:
        return state.playbackLoaded ? nullptr : "the play page has no clip loaded";
    case Page::Capture:
        break;
    }
    if (cmd.id == PLAY || cmd.id == PLAY_AT_TIMECODE) {
        if (state.recording)
            return kWhyRecording;
        // Over TCP PLAY takes the channel to its play page.
        if (state.recordSidePlayback || m_interfaceKind == TcpInterface)
            return nullptr;
    }
    if (!state.recordSidePlayback)
        return kWhyNoRecordSidePlayback;
    if (cmd.id == CUE_UP_WITH_DATA && !state.captureLoaded)
        return "the record side is not loaded";
    const bool stopping = cmd.num1 == 0 && !cmd.has(AmpDeviceCmd::kNum2);
    if (isJogFamily(cmd.id) && state.recording && !stopping)
        return kWhyRecording;
    return nullptr;
}

void TessarayCtrlDevice::refuse(AmpDeviceCmd& cmd, const char* why)
{
    const char* name = transportName(cmd.id) ? transportName(cmd.id) : editName(cmd.id);
    TSY_LOG("AmpDevice[%d]: %s not carried out: %s", m_channel->number(), name ? name : "command", why);
    cmd.result = AmpDeviceCmd::kWrongState;
}
