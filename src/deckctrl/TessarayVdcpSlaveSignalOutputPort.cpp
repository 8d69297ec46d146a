#include "deckctrl/TessarayVdcpSlaveSignalOutputPort.h"

#include "base/TessarayDbg.h"
#include "deckctrl/TessarayVdcpPortStatus.h"
#include "library/TakeOfClipId.h"
#include "library/TessarayDriveDB.h"
#include "playback/TessarayPlaybackClip.h"
#include "playback/TessarayPlaylist.h"

#include <cmath>
#include <string>

namespace {

constexpr const char* kPlayCueWhere = "TessarayVdcpSlaveSignalOutputPort::playCue";

// The take a cue's ID names and the file the player opens it by: the ID itself when it is the
// stored file name the ID list gives, else the stored file name of the take a record named by
// that plain ID.
bool findCuedTake(TessarayDriveDB& db, const std::string& id, TYDbTakeInfo& take, std::string& file)
{
    if (db.findTakeByFile(id, take, false)) {
        file = id;
        return true;
    }
    if (!findTakeOfClipId(db, id, take))
        return false;
    file = db.getLivePathName(take.path_id) + take.name;
    return true;
}

// A cue's start marks the clip's in point and its duration the out point after it, both read at
// the clip's own timecode base; a mark the cue leaves out clears that point.
void markTheCue(TessarayPlaybackClip& clip, const VdcpPortCmd& command)
{
    const int32_t base = clip.getTimecodeBase();
    if (command.flags & VdcpPortCmd::kStartTcSet)
        clip.setClipInPoint(command.startTc.toFrames(base));
    else
        clip.clearClipInPoint();
    if (command.flags & VdcpPortCmd::kDurationTcSet)
        clip.setClipOutPoint(clip.getClipInFrame() + command.durationTc.toFrames(base) - 1);
    else
        clip.clearClipOutPoint();
}

} // namespace

TessarayVdcpSlaveSignalOutputPort::TessarayVdcpSlaveSignalOutputPort(DeckChannel& channel, TessarayDriveDB* driveDb,
                                                                     int channelIndex)
    : TessarayVdcpSlaveSignalPortImpl(channel, channelIndex + 1), m_driveDb(driveDb)
{
}

// Every way a cue ends is an answered command: what went wrong is in the status bits.
bool TessarayVdcpSlaveSignalOutputPort::playCue(const VdcpPortCmd& command)
{
    TYDbTakeInfo take;
    std::string file;
    if (!m_driveDb || !findCuedTake(*m_driveDb, command.id, take, file)) {
        TSY_LOG("VDCPSigPort[%d]: %s, Clip %s not found in DB", portNumber(), kPlayCueWhere, command.id.c_str());
        setStateBits(TessarayVdcpPortStatus::kCueInProgress, false);
        setErrorBit(1, TessarayVdcpPortStatus::kIdNotFound);
        return true;
    }
    const TessarayPlaylist::TPlaylist playlist = TessarayPlaylist::createFromTakes(*m_driveDb, {take}, {file}, {});
    const TessarayPlaylist::TClip clip = playlist ? playlist->getClip(0) : nullptr;
    if (clip)
        markTheCue(*clip, command);
    if (channel().page() == DeckChannel::Page::Capture && channel().capture().recording) {
        TSY_LOG("VDCPSigPort[%d]: %s, Cannot cue clip %s while recording", portNumber(), kPlayCueWhere, command.id.c_str());
        setErrorBit(2, kNotInThisState);
        return true;
    }
    // A clip whose media does not open makes no playlist; the player refuses such a cue.
    if (clip && channel().cuePlaylist(playlist))
        setStateBits(TessarayVdcpPortStatus::kCueComplete, true);
    else
        TSY_LOG("VDCPSigPort[%d]: %s, Clip %s could not be cued", portNumber(), kPlayCueWhere, command.id.c_str());
    setStateBits(TessarayVdcpPortStatus::kCueInProgress, false);
    return true;
}

void TessarayVdcpSlaveSignalOutputPort::activate()
{
    TSY_LOG("VDCPSigPort[%d]: activating output port", portNumber());
}

void TessarayVdcpSlaveSignalOutputPort::deactivate()
{
    TSY_LOG("VDCPSigPort[%d]: deactivating output port", portNumber());
    if (onPlayback())
        channel().unloadPlayback();
    channel().switchToCaptureView();
}

bool TessarayVdcpSlaveSignalOutputPort::takeCue()
{
    if (!stateBitSet(TessarayVdcpPortStatus::kCueComplete))
        return false;
    channel().switchToCuedPlaylist();
    return true;
}

void TessarayVdcpSlaveSignalOutputPort::clearCueBits()
{
    setStateBits(TessarayVdcpPortStatus::kCueComplete | TessarayVdcpPortStatus::kCueInProgress, false);
}

// The player takes a play only once a clip it loads has prerolled, so a PLAY that switches to
// the cued clip plays it when it is ready.
bool TessarayVdcpSlaveSignalOutputPort::doPlay()
{
    if (onPlayback()) {
        if (takeCue())
            m_playWhenCued = true;
        else
            channel().playButtonClicked();
    }
    clearCueBits();
    return true;
}

void TessarayVdcpSlaveSignalOutputPort::onTick()
{
    if (!m_playWhenCued)
        return;
    const DeckChannel::PlaybackFacts playback = channel().playback();
    if (playback.loaded && !playback.paused && !playback.playing)
        return; // still prerolling
    m_playWhenCued = false;
    if (playback.playing)
        return;
    if (!onPlayback() || !playback.loaded) {
        TSY_LOG("VDCPSigPort[%d]: the cued clip did not load, nothing to play", portNumber());
        return;
    }
    channel().playButtonClicked();
}

bool TessarayVdcpSlaveSignalOutputPort::doContinue()
{
    if (onPlayback())
        channel().playButtonClicked();
    clearCueBits();
    return true;
}

bool TessarayVdcpSlaveSignalOutputPort::doStill()
{
    if (onPlayback() && !takeCue())
        channel().pauseButtonClicked();
    clearCueBits();
    return true;
}

bool TessarayVdcpSlaveSignalOutputPort::doStop()
{
    if (channel().page() == DeckChannel::Page::Capture)
        channel().stopRecord();
    else
        channel().unloadPlayback();
    clearCueBits();
    return true;
}

// Jogging moves between clips: back for a negative count, on for any other.
bool TessarayVdcpSlaveSignalOutputPort::doJog(int frames)
{
    if (onPlayback()) {
        channel().pauseButtonClicked();
        channel().goToAdjacentClip(frames < 0);
    }
    return true;
}

bool TessarayVdcpSlaveSignalOutputPort::doStep()
{
    return doJog(1);
}

bool TessarayVdcpSlaveSignalOutputPort::doVariPlay(float speed)
{
    if (!onPlayback())
        return true;
    channel().setPlaybackSpeed(std::fabs(speed));
    channel().setPlayDirection(speed >= 0.0f ? 1 : -1);
    if (!channel().playback().playing)
        channel().play();
    return true;
}
