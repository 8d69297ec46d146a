#pragma once
// The sink of an output graph that tells its owner which timecodes went out: for every frame it
// hands on the frame's timecode map and default source key, on the thread that delivered the
// frame.

#include "buffers/TessarayFrame.h"
#include "filter/TessaraySinkFilter.h"

class TimecodeUpdaterCallback {
public:
    virtual void timecodeUpdated(const TimecodeMap& timecodes, int32_t defaultSource) = 0;

protected:
    ~TimecodeUpdaterCallback() = default;
};

class TimecodeUpdater final : public TessaraySinkFilter {
public:
    // The callback is not owned and must outlive the node.
    TimecodeUpdater(TimecodeUpdaterCallback* callback, std::string name)
        : TessaraySinkFilter(std::move(name))
        , m_callback(callback)
    {
    }

    // Whatever the state; always true.
    bool push(std::shared_ptr<TessarayFrame> frame) override;

private:
    TimecodeUpdaterCallback* m_callback;
};
