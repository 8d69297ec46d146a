#pragma once
// A channel's VDCP play port: PLAY, STILL, CONTINUE, STOP, STEP, JOG and VARI_PLAY drive the
// channel's playback side (the gang's when ganged), as its operator's buttons would.

#include "deckctrl/TessarayVdcpSlaveSignalPortImpl.h"

class TessarayVdcpSlaveSignalOutputPort : public TessarayVdcpSlaveSignalPortImpl {
public:
    // The play port of channel `channelIndex` (from 0).
    TessarayVdcpSlaveSignalOutputPort(DeckChannel& channel, int channelIndex);

protected:
    bool doStop() override;
    bool doPlay() override;
    bool doStill() override;
    bool doContinue() override;
    bool doStep() override;
    bool doJog(int frames) override;
    bool doVariPlay(float speed) override;
    void activate() override;
    void deactivate() override;

private:
    bool onPlayback() { return channel().page() == DeckChannel::Page::Playback; }
    // A cue's playlist is taken up by the first PLAY or STILL after it.
    bool takeCue();
    void clearCueBits();
};
