#pragma once
// One output connector of a virtual board: it airs one frame per tick into its sink and
// remembers the last one for inputs that loop it back.

#include "sdk/vcard/OutputSink.h"

#include <atomic>
#include <mutex>

namespace vcard {

struct OutputStats {
    uint64_t aired = 0;    // frames that went out, repeats included
    uint64_t repeated = 0; // ticks that found no new frame and showed the last one again
};

class OutputPort {
public:
    OutputPort(int index, std::shared_ptr<OutputSink> sink);

    int index() const { return index_; }
    // One user at a time (a facade's output object); false while another holds it.
    bool claim();
    void release();

    void air(const CardFramePtr& frame, bool repeated);
    CardFramePtr lastAired() const;
    OutputStats stats() const;

    void setSink(std::shared_ptr<OutputSink> sink);
    std::shared_ptr<OutputSink> sink() const;

private:
    const int index_;
    std::atomic<bool> claimed_{false};
    mutable std::mutex mutex_;
    std::shared_ptr<OutputSink> sink_;
    CardFramePtr last_;
    OutputStats stats_;
};

} // namespace vcard
