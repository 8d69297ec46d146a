/*
 * Turns a controller's record commands into calls on a DeckChannel. RECORD_INIT only stores a clip
 * name and a duration; the next RECORD brings up the record page, turns them into RecOverrides and
 * starts a take or breaks the running one. A RECORD that goes through uses the init up, so the
 * next one needs its own. The base class's poll makes these calls with its lock held, so the
 * fields here need no lock of their own.
 */
#include "deckctrl/TessarayVdcpSlaveSignalInputPort.h"

#include "base/TessarayDbg.h"
#include "capture/RecOverrides.h"
#include "deckctrl/TessarayVdcpPortStatus.h"
#include "utils/PathHelpers.h"

namespace {

std::string trimmed(std::string text)
{
    trimString(text);
    return text;
}

// The clip name a file name gives: blanks trimmed, the extension dropped.
std::string clipNameOf(const std::string& fileName)
{
    const size_t first = fileName.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const size_t last = fileName.find_last_not_of(" \t");
    std::string name = fileName.substr(first, last - first + 1);
    // Only the last dot counts: " promo.v2.mxf " gives "promo.v2", and ".mxf" gives an empty name.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace

// The sign tells a channel's two ports apart: channel 0 has record port -1 and play port 1.
TessarayVdcpSlaveSignalInputPort::TessarayVdcpSlaveSignalInputPort(DeckChannel& channel, int channelIndex)
    : TessarayVdcpSlaveSignalPortImpl(channel, -(channelIndex + 1))
{
}

void TessarayVdcpSlaveSignalInputPort::activate()
{
    TSY_LOG("VDCPSigPort[%d]: activating input port", portNumber());
    if (channel().page() == DeckChannel::Page::Playback) {
        channel().unloadPlayback();
        channel().switchToCaptureView();
    }
}

// Drops an init that no RECORD has used, so the next controller to select the port cannot start a
// take under it.
void TessarayVdcpSlaveSignalInputPort::deactivate()
{
    TSY_LOG("VDCPSigPort[%d]: deactivating input port", portNumber());
    clearRecordInit();
}

// The ID names the take's files and its clip-database row: one that cannot stand as a plain
// file name is refused with the command, and so is any on a channel that cannot record.
bool TessarayVdcpSlaveSignalInputPort::doRecordInit(const std::string& id, const TessarayTimecode& duration)
{
    // An empty ID passes, and the take then gets no name override. A refusal also drops an init
    // accepted earlier, so a later RECORD cannot fall back on the old name.
    if (!id.empty() && !isUsableClipId(trimmed(id))) {
        TSY_LOG("VDCPSigPort[%d]: RECORD_INIT refused, clip ID %s is not a plain file name", portNumber(), id.c_str());
        clearRecordInit();
        return false;
    }
    if (channel().page() == DeckChannel::Page::Other) {
        TSY_LOG("VDCPSigPort[%d]: RECORD_INIT refused, the channel is on neither its play page nor its record page",
                portNumber());
        clearRecordInit();
        return false;
    }
    m_recordInitPending = true;
    m_initClipName = id;
    m_initDuration = duration;
    setStateBits(TessarayVdcpPortStatus::kCueInProgress, false);
    setStateBits(TessarayVdcpPortStatus::kCueComplete, true);
    return true;
}

bool TessarayVdcpSlaveSignalInputPort::doRecord()
{
    const DeckChannel::Page page = channel().page();
    if (page != DeckChannel::Page::Capture) {
        if (page == DeckChannel::Page::Playback)
            channel().unloadPlayback();
        channel().switchToCaptureView();
    }
    const bool started = startRecording();
    // The cue bits go down whether or not the take started; a false result makes execute raise the
    // failed-command bit.
    setStateBits(TessarayVdcpPortStatus::kCueComplete | TessarayVdcpPortStatus::kCueInProgress, false);
    return started;
}

bool TessarayVdcpSlaveSignalInputPort::startRecording()
{
    // Without an init only the wrong-state bit is raised: returning true keeps execute from adding
    // the failed-command bit.
    if (!m_recordInitPending) {
        setErrorBit(2, kNotInThisState);
        return true;
    }
    RecOverrides overrides;
    if (!m_initClipName.empty()) {
        overrides.entries[0] = m_initClipName;
        overrides.name = clipNameOf(m_initClipName);
    }
    if (m_initDuration.toFrames() != 0) {
        overrides.hasDuration = true;
        overrides.duration = m_initDuration.value();
    }
    const DeckChannel::CaptureFacts capture = channel().capture();
    if (capture.recording && !capture.segmentNaming.breakOpensFiles(overrides)) {
        // The next files would take the names of those being written: the take goes on in them.
        TSY_LOG("VDCPSigPort[%d]: RECORD while recording refused: the take has no segment numbers and the "
                "record init names no new file for each encoder",
                portNumber());
        // The init stays pending, so a RECORD sent once the take has stopped can still use it.
        return false;
    }
    if (capture.recording)
        channel().segmentBreakWithOverrides(overrides);
    else
        channel().recordWithOverrides(overrides);
    clearRecordInit();
    return true;
}

bool TessarayVdcpSlaveSignalInputPort::doStop()
{
    if (channel().page() == DeckChannel::Page::Capture)
        channel().stopRecord();
    return true;
}

void TessarayVdcpSlaveSignalInputPort::clearRecordInit()
{
    m_recordInitPending = false;
    m_initClipName.clear();
    m_initDuration = TessarayTimecode();
}
