#pragma once
// What both output managers keep of the frame they put out last: its timecodes by source and
// the source that is the frame's own, stored from the output's threads and read from any.

#include "output/TessarayOutputMgr.h"

#include "base/TessarayCritSec.h"
#include "buffers/TessarayFrame.h"

#include <cstdint>

class OutputMgrTimecodes : public TessarayOutputMgr {
public:
    void getCurrentTimecode(TessarayTimecode& timecode) const final;
    void getTimecode(int32_t source, TessarayTimecode& timecode) const final;

protected:
    // `ownSource` counts as the frame's own source until the first frame is stored.
    explicit OutputMgrTimecodes(int32_t ownSource) : m_ownSource(ownSource) {}

    // Keeps the timecodes of a frame that went out, then announces currentTimecodeChanged.
    void storeTimecodes(const TimecodeMap& timecodes, int32_t ownSource);
    // The primary output's frame on air: its timecodes are kept, and `source` (when set) is told.
    // A primary that tells its aired frames leaves the frames handed to it out of the record:
    // the card holds them a few frames before they air.
    void storeAired(const TessarayFrame& frame, TessarayOutputStreamerCallback* source);
    // The kept timecodes onto `frame`, its own source too when one is known.
    void stampTimecodes(TessarayFrame& frame) const;

private:
    mutable TessarayCritSec m_lock;
    TimecodeMap m_timecodes;
    int32_t m_ownSource;
};
