#pragma once
// The node of the output graphs that applies an audio routing helper to every frame that passes
// (on the pushing thread) and names a routing; a frame without one is handed on as it came. Its
// tones start again at sample 0 each time the node is opened.

#include "filter/TessarayAudioRoutingHelper.h"
#include "filter/TessaraySerialFilter.h"

class AudioRoutingFilter : public TessaraySerialFilter {
public:
    // The filter always has one output, whatever `outputCount` says; its helper takes the new
    // audio buffers from `allocator`.
    AudioRoutingFilter(size_t outputCount, std::shared_ptr<TessarayAllocator> allocator, std::string name);

    // Resets the helper, then opens as every node (settings are ignored).
    bool open(const TessarayFilterSettings* settings) override;

protected:
    std::shared_ptr<TessarayFrame> process(std::shared_ptr<TessarayFrame> frame) override;

private:
    std::unique_ptr<TessarayAudioRoutingHelper> m_helper;
};
