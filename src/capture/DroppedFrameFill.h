#pragma once
// What a take records in place of input frames that went missing, when the channel's drop
// behaviour records on: each frame missing between two recorded frames is recorded as the last
// picture again with silence of a frame's length. Every file then holds one frame for every
// input frame of its span, so a file that keeps only a start timecode and a frame count still
// gives each frame the input's timecode, and the sound stays in step with the pictures.
//
// A gap is told by the recorded frames' own timecodes. A jump of more than a second is taken for
// a timecode set anew, not for lost frames, and is not filled; neither is a timecode that counts
// no frames (IRIG, time mode). Only the record thread uses it.

#include "capture/RecFrame.h"

#include "buffers/TessarayAllocator.h"
#include "utils/MediaCodes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Capture {

class DroppedFrameFill {
public:
    explicit DroppedFrameFill(std::string logPrefix);

    // A take, or a stretch of it after a pause or between edit-list segments, begins: nothing
    // before it is filled. `enabled` follows the drop behaviour; the rate gives the silence's length.
    void restart(bool enabled, TessarayFramerate_t rate, bool interlaced);
    // The input frames missing between the last recorded frame and `next`; 0 when filling is off,
    // nothing is recorded yet or the jump is no gap. A jump that is no gap is logged.
    uint32_t missingBefore(const RecFrame& next) const;
    // The `k`-th frame (from 1) of the gap after the last recorded frame: its picture, its
    // timecodes k frames on, and silence.
    std::shared_ptr<RecFrame> repeat(uint32_t k) const;
    // `frame` went to the encoders: the next gap is counted from it.
    void recorded(const std::shared_ptr<RecFrame>& frame) { m_last = frame; }
    // One log line for the gap before `next`: how many frames were missing, how many were filled.
    void report(uint32_t missing, uint32_t filled, const RecFrame& next) const;

private:
    std::shared_ptr<TessarayAudioFrameBuffer> silence(uint64_t frameIndex) const;

    std::string m_logPrefix;
    bool m_enabled = false;
    TessarayFramerate_t m_rate = 0;
    bool m_interlaced = false;
    std::shared_ptr<RecFrame> m_last;
    std::shared_ptr<TessarayAllocator> m_silenceAllocator;
};

} // namespace Capture
