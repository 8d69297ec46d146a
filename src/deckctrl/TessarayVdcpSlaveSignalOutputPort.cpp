#include "deckctrl/TessarayVdcpSlaveSignalOutputPort.h"

#include "base/TessarayDbg.h"
#include "deckctrl/TessarayVdcpPortStatus.h"

#include <cmath>

TessarayVdcpSlaveSignalOutputPort::TessarayVdcpSlaveSignalOutputPort(DeckChannel& channel, int channelIndex)
    : TessarayVdcpSlaveSignalPortImpl(channel, channelIndex + 1)
{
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

bool TessarayVdcpSlaveSignalOutputPort::doPlay()
{
    if (onPlayback()) {
        takeCue();
        channel().playButtonClicked();
    }
    clearCueBits();
    return true;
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
