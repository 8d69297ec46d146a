#pragma once
// A filter that processes each frame on the thread that pushes it and hands the result on
// before push() returns. Only the head of a graph is pushed from several threads at once; a
// serial head that keeps state between frames guards that state itself.

#include "filter/TessarayFilter.h"

class TessaraySerialFilter : public TessarayFilter {
public:
    using TessarayFilter::TessarayFilter;

    // Dropped silently unless Running; a disabled filter hands the frame on unprocessed.
    bool push(std::shared_ptr<TessarayFrame> frame) override;

protected:
    // The frame to hand on (the same one, a new one, or empty for nothing); runs without the
    // node lock.
    virtual std::shared_ptr<TessarayFrame> process(std::shared_ptr<TessarayFrame> frame) = 0;
};
