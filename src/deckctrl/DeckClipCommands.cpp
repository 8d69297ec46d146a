// The emulated deck's clip server commands: the operations that queue them, and their run on
// the GUI thread: a clip loaded by name, the names and tape id the next recording takes, a
// segment break, and the channel's project. Clip names are looked up in the clip database,
// never used as paths.

#include "deckctrl/TessarayCtrlDevice.h"

#include "base/TessarayDbg.h"
#include "library/TessarayDriveDB.h"
#include "utils/PathHelpers.h"

#include <mutex>

namespace {

using Page = DeckChannel::Page;

// A record name given as empty or "?" leaves the name it would replace.
bool isRecordName(const AmpDeviceCmd& cmd, int bit, const std::string& text)
{
    return cmd.has(bit) && !text.empty() && text != "?";
}

// The command `id` with the texts that are not empty.
AmpDeviceCmd textCmd(int id, const std::string& text1, const std::string& text2 = {}, const std::string& text3 = {})
{
    AmpDeviceCmd cmd;
    cmd.id = id;
    const struct {
        const std::string& text;
        std::string AmpDeviceCmd::*field;
        int bit;
    } texts[] = {{text1, &AmpDeviceCmd::text1, AmpDeviceCmd::kText1},
                 {text2, &AmpDeviceCmd::text2, AmpDeviceCmd::kText2},
                 {text3, &AmpDeviceCmd::text3, AmpDeviceCmd::kText3}};
    for (const auto& text : texts) {
        if (!text.text.empty()) {
            cmd.*text.field = text.text;
            cmd.present |= text.bit;
        }
    }
    return cmd;
}

} // namespace

int32_t TessarayCtrlDevice::inPresetClip(const std::string& name)
{
    return queue(textCmd(IN_PRESET_CLIP, name));
}

int32_t TessarayCtrlDevice::cueUpAtClipStart()
{
    // A cue without a timecode: the clip's start, read once the clip is loaded.
    return queue(CUE_UP_WITH_DATA);
}

// A record name names the take's files and its clip-database row: one that cannot stand as a
// plain file name is refused here, where the controller still gets the answer.
int32_t TessarayCtrlDevice::recordCueUpWithData(const std::string& masterName, const std::string& proxyName)
{
    for (const std::string* name : {&masterName, &proxyName}) {
        std::string id = *name;
        trimString(id);
        if (!id.empty() && id != "?" && !isUsableClipId(id)) {
            TSY_LOG("AmpDevice[%d]: record name %s refused: it cannot name a take's files", m_channel->number(),
                    name->c_str());
            return AmpDeviceCmd::kFailed;
        }
    }
    {
        std::lock_guard<TessarayCritSec> hold(m_statusLock);
        if (m_transportState.known && m_transportState.page == Page::Other) {
            TSY_LOG("AmpDevice[%d]: record names refused: the channel is on neither its play page nor its record page",
                    m_channel->number());
            return AmpDeviceCmd::kWrongState;
        }
    }
    return queue(textCmd(RECORD_CUE_UP_WITH_DATA, masterName, proxyName));
}

int32_t TessarayCtrlDevice::setTapeId(const std::string& tapeId)
{
    return queue(textCmd(SET_TAPE_ID, tapeId));
}

int32_t TessarayCtrlDevice::segmentBreak(const std::string& masterName, const std::string& proxyName,
                                         const std::string& tapeId)
{
    AmpDeviceCmd cmd = textCmd(SEGMENT_BREAK, masterName, proxyName, tapeId);
    {
        // A break whose next files would take the names of those being written is refused by
        // the record side: the controller is told here, and the take goes on in its files.
        std::lock_guard<TessarayCritSec> hold(m_statusLock);
        if (m_transportState.known && m_transportState.recording &&
            !m_transportState.segmentNaming.breakOpensFiles(segmentBreakOverrides(cmd))) {
            TSY_LOG("AmpDevice[%d]: segment break refused: the take has no segment numbers and the command "
                    "names no new file for each encoder",
                    m_channel->number());
            return AmpDeviceCmd::kWrongState;
        }
    }
    return queue(std::move(cmd));
}

// The controller is answered once the interface has begun the restart, so that its
// acknowledgement means the program is going down to start again.
int32_t TessarayCtrlDevice::restart()
{
    AmpDeviceCmd cmd;
    cmd.id = RESTART;
    return queueAndWait(std::move(cmd));
}

int32_t TessarayCtrlDevice::setAssignedProject(const std::string& name)
{
    return queue(textCmd(SET_ASSIGNED_PROJECT, name));
}

// The controller is answered with what the interface made of the text.
int32_t TessarayCtrlDevice::setProjectConfig(const std::string& name, const std::string& json)
{
    return queueAndWait(textCmd(SET_PROJECT_CONFIG, name, json));
}

void TessarayCtrlDevice::cmdSetRecordNames(const AmpDeviceCmd& cmd)
{
    if (isRecordName(cmd, AmpDeviceCmd::kText1, cmd.text1))
        m_recordOverrides.entries[0] = cmd.text1;
    if (isRecordName(cmd, AmpDeviceCmd::kText2, cmd.text2))
        m_recordOverrides.entries[1] = cmd.text2;
    if (m_channel->page() != Page::Capture)
        m_channel->switchToCaptureView();
}

// The clip is named as the clip list names it, by its stored file name, or by the plain ID a
// record command gave its take; the player opens it by its stored file name.
void TessarayCtrlDevice::cmdLoadClip(AmpDeviceCmd& cmd)
{
    TYDbTakeInfo take;
    if (!cmd.has(AmpDeviceCmd::kText1) || !m_driveDB || !findClip(cmd.text1, take)) {
        cmd.result = AmpDeviceCmd::kClipNotFound;
        return;
    }
    const std::string file = clipFullName(take);
    switch (m_channel->page()) {
    case Page::Playback:
        m_channel->unloadPlayback();
        m_channel->setPlaylistClip(take, file);
        m_channel->loadPlaylistSelection();
        return;
    case Page::Capture:
        if (m_channel->capture().recording) {
            cmd.result = AmpDeviceCmd::kWrongState;
            return;
        }
        m_channel->setPlaylistClip(take, file);
        m_channel->switchToPlaybackView();
        return;
    default:
        cmd.result = AmpDeviceCmd::kWrongState;
    }
}

// New names for the new segment go with it alone; the deck's own record overrides stay.
void TessarayCtrlDevice::cmdSegmentBreak(AmpDeviceCmd& cmd)
{
    if (m_channel->page() != Page::Capture || !m_channel->capture().recording) {
        cmd.result = AmpDeviceCmd::kWrongState;
        return;
    }
    if (!cmd.has(AmpDeviceCmd::kText1))
        m_channel->segmentBreak();
    else
        m_channel->segmentBreakWithOverrides(segmentBreakOverrides(cmd));
}

RecOverrides TessarayCtrlDevice::segmentBreakOverrides(const AmpDeviceCmd& cmd)
{
    RecOverrides overrides;
    if (cmd.has(AmpDeviceCmd::kText1) && !cmd.text1.empty())
        overrides.entries[0] = cmd.text1;
    if (cmd.has(AmpDeviceCmd::kText2) && !cmd.text2.empty())
        overrides.entries[1] = cmd.text2;
    if (cmd.has(AmpDeviceCmd::kText3))
        overrides.tapeName = cmd.text3;
    return overrides;
}

// Only a project the clip database holds can be assigned: adding one is the interface's.
void TessarayCtrlDevice::cmdSetAssignedProject(const AmpDeviceCmd& cmd)
{
    // The channel's own project is assigned already: a switch would only reload the channel.
    if (cmd.text1 == m_channel->projectName()) {
        TSY_LOG("AmpDevice[%d]: project '%s' is assigned already", m_channel->number(), cmd.text1.c_str());
        return;
    }
    const TYInt64 id = m_driveDB ? m_driveDB->getProjectId(cmd.text1) : 0;
    if (id == 0) {
        TSY_LOG("AmpDevice[%d]: invalid project '%s'", m_channel->number(), cmd.text1.c_str());
        return;
    }
    TSY_LOG("AmpDevice[%d]: changed project to '%s'", m_channel->number(), cmd.text1.c_str());
    m_channel->setProjectId(id);
}

// The interface applies the text, with the checks a project file gets at its load; the values
// it refuses are logged by it, key by key.
void TessarayCtrlDevice::cmdSetProjectConfig(AmpDeviceCmd& cmd)
{
    if (!cmd.has(AmpDeviceCmd::kText1) || !cmd.has(AmpDeviceCmd::kText2) ||
        !m_channel->updateProject(cmd.text1, cmd.text2)) {
        TSY_LOG("AmpDevice[%d]: the settings sent for project '%s' were not applied", m_channel->number(),
                cmd.text1.c_str());
        cmd.result = AmpDeviceCmd::kFailed;
        return;
    }
    TSY_LOG("AmpDevice[%d]: applied the settings sent for project '%s'", m_channel->number(), cmd.text1.c_str());
}

void TessarayCtrlDevice::cmdRestart(AmpDeviceCmd& cmd)
{
    TSY_LOG("AmpDevice[%d]: restarting the program, as deck control asks", m_channel->number());
    if (!m_channel->restartProgram()) {
        TSY_LOG("AmpDevice[%d]: no interface holds the channel to restart the program", m_channel->number());
        cmd.result = AmpDeviceCmd::kFailed;
    }
}

bool TessarayCtrlDevice::recordWithOverrides(bool recording)
{
    if (!m_recordOverrides.hasContent())
        return false;
    if (recording)
        m_channel->segmentBreakWithOverrides(m_recordOverrides);
    else
        m_channel->recordWithOverrides(m_recordOverrides);
    m_recordOverrides = RecOverrides();
    return true;
}
