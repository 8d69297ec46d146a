#pragma once
// A channel's VDCP record port: RECORD_INIT names the next recording (and may give its
// duration), RECORD starts it on the channel's record side, or breaks the running one into a
// new file, and STOP ends it. The name a controller gives becomes a file name only when it is a
// plain name, which the recorder then places on the project's recording drive.

#include "deckctrl/TessarayVdcpSlaveSignalPortImpl.h"

#include <string>

class TessarayVdcpSlaveSignalInputPort : public TessarayVdcpSlaveSignalPortImpl {
public:
    // The record port of channel `channelIndex` (from 0).
    TessarayVdcpSlaveSignalInputPort(DeckChannel& channel, int channelIndex);

protected:
    bool doStop() override;
    bool doRecord() override;
    bool doRecordInit(const std::string& id, const TessarayTimecode& duration) override;
    void activate() override;
    void deactivate() override;

private:
    bool startRecording();
    void clearRecordInit();

    bool m_recordInitPending = false;
    std::string m_initClipName;
    TessarayTimecode m_initDuration;
};
