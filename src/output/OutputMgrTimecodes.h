#pragma once
// What both output managers keep of the frame they put out last: its timecodes by source and
// the source that is the frame's own, stored from the output's threads and read from any.

#include "output/TessarayOutputMgr.h"

#include "base/TessarayCritSec.h"
#include "buffers/TessarayFrame.h"

#include <cstdint>
#include <deque>

class OutputMgrTimecodes : public TessarayOutputMgr {
public:
    void getCurrentTimecode(TessarayTimecode& timecode) const final;
    void getTimecode(int32_t source, TessarayTimecode& timecode) const final;

protected:
    // `ownSource` counts as the frame's own source until the first frame is stored.
    explicit OutputMgrTimecodes(int32_t ownSource) : m_ownSource(ownSource) {}

    // Keeps the timecodes of a frame that went out, then announces currentTimecodeChanged.
    void storeTimecodes(const TimecodeMap& timecodes, int32_t ownSource);
    // The primary output's frame on air: `source` (when set) is told, and the frame's timecodes
    // are kept when it is one of the frames handed over. The black the output primes the card
    // with is none of them and keeps what is kept.
    void storeAired(const TessarayFrame& frame, TessarayOutputStreamerCallback* source);
    // A frame handed to the primary output. A primary that tells its aired frames leaves it out
    // of the record, since the card holds it a few frames before it airs; but until the first
    // frame handed to it since `expectAired` has aired, the frame coming is the one to report,
    // not the black the card shows meanwhile.
    void storeHandedOver(const TimecodeMap& timecodes, int32_t ownSource, bool primaryTellsAired);
    // The primary starts on a new run of frames, none of which has aired yet.
    void expectAired();
    // The kept timecodes onto `frame`, its own source too when one is known.
    void stampTimecodes(TessarayFrame& frame) const;

private:
    mutable TessarayCritSec m_lock;
    TimecodeMap m_timecodes;
    int32_t m_ownSource;
    bool m_airedSinceExpected = false;
    // The timecodes of the frames handed to a primary that tells its aired frames, oldest first,
    // until they air.
    std::deque<TimecodeMap> m_onTheirWay;
};
