#pragma once
// Where the frames aired on a virtual output go.

#include "sdk/vcard/CardFrame.h"

namespace vcard {

class OutputSink {
public:
    OutputSink() = default;
    OutputSink(const OutputSink&) = delete;
    OutputSink& operator=(const OutputSink&) = delete;
    virtual ~OutputSink() = default;

    // One aired frame; called on the output's delivery thread, one frame at a time.
    virtual void capture(const CardFramePtr& frame) = 0;
};

} // namespace vcard
