#pragma once
// A recorded frame as the state machine hands it to the channel's record thread: the input
// frame plus the job the record thread does at it and what the encoder slots need to name and
// place the files it starts.

#include "buffers/TessarayFrame.h"
#include "capture/RecOverrides.h"
#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <map>
#include <memory>

enum class RecordThreadEvent : int32_t {
    NONE = 0, // record the frame
    START_REC = 1,
    PAUSE_REC = 2,
    STOP_REC = 3,
    START_EDL_SEG = 4,
    STOP_EDL_SEG = 5,
    SEG_BREAK = 6,
};

namespace Capture {

class RecFrame : public TessarayFrame {
public:
    RecFrame() : TessarayFrame(0) {}
    using TessarayFrame::TessarayFrame;
    explicit RecFrame(const TessarayFrame& input) : TessarayFrame(input) {}

    RecordThreadEvent job = RecordThreadEvent::NONE;
    int segmentNumber = 0; // the segment this frame begins
    int maxSegments = 0; // the segment limit in force
    int editSegmentIndex = 0; // the edit-list segment this frame begins
    int editSegmentCountPlusIndex = 0; // segments in the list plus editSegmentIndex, for take naming
    int takeNumber = 0;
    std::shared_ptr<RecOverrides> overrides; // apply from this frame on
    bool seekValid = false;
    TessarayTimecode seekTimecode; // zero at base 30
    std::map<int64_t, std::shared_ptr<TessarayFrame>> encoderFrames; // kept by the encoder slots
    int encoderValue = 0;
};

} // namespace Capture
