#pragma once
// A channel's VDCP play port: a cue (with or without its start and duration) readies a clip of
// the clip database as a playlist of its own, and PLAY, STILL, CONTINUE, STOP, STEP, JOG and
// VARI_PLAY drive the channel's playback side (the gang's when ganged), as its operator's
// buttons would. A controller's clip ID is only looked up in the clip database, never opened
// as a path of its own.

#include "deckctrl/TessarayVdcpSlaveSignalPortImpl.h"

class TessarayDriveDB;

class TessarayVdcpSlaveSignalOutputPort : public TessarayVdcpSlaveSignalPortImpl {
public:
    // The play port of channel `channelIndex` (from 0); cues find their clips in `driveDb`
    // (not owned; null: every cue finds nothing).
    TessarayVdcpSlaveSignalOutputPort(DeckChannel& channel, TessarayDriveDB* driveDb, int channelIndex);

protected:
    bool doStop() override;
    bool doPlay() override;
    bool doStill() override;
    bool doContinue() override;
    bool doStep() override;
    bool doJog(int frames) override;
    bool doVariPlay(float speed) override;
    bool playCue(const VdcpPortCmd& command) override;
    void activate() override;
    void deactivate() override;

private:
    bool onPlayback() { return channel().page() == DeckChannel::Page::Playback; }
    // A cue's playlist is taken up by the first PLAY or STILL after it.
    bool takeCue();
    void clearCueBits();

    TessarayDriveDB* m_driveDb;
};
