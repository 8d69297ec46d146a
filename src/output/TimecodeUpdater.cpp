/*
 * Copies a frame's timecode map and key, then drops its reference to the frame before the callback
 * runs.
 */
#include "output/TimecodeUpdater.h"

bool TimecodeUpdater::push(std::shared_ptr<TessarayFrame> frame)
{
    if (frame && m_callback) {
        const TimecodeMap timecodes = frame->timecodes();
        const int32_t key = frame->timecodeKey();
        frame.reset();
        m_callback->timecodeUpdated(timecodes, key);
    }
    return true;
}
