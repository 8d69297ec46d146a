#pragma once
// The node of the output graphs that measures the levels of every frame's audio for the
// interface's meters and hands on a new frame carrying its own copy of that audio (the frame
// that came in is not changed). Frames without audio pass unchanged and unmeasured. The levels
// are cleared when the graph starts and when it stops, so the meters never show a previous
// run. It always has two outputs; the headphone monitor sink hangs on output 0.

#include "filter/TessaraySerialFilter.h"

class TessarayAudioStats;
class TessarayMediaAllocator;

class AudioStatsFilter : public TessaraySerialFilter {
public:
    // Copies come from an arena of 2 blocks of 2002 samples x 32 channels x 4 bytes.
    static constexpr size_t kBlockBytes = 256256;

    // `stats` is not owned and must outlive the node; null measures nothing (the audio is still
    // copied and handed on). `outputCount` is not used.
    AudioStatsFilter(TessarayAudioStats* stats, size_t outputCount, std::string name);
    ~AudioStatsFilter() override;

    bool run() override;
    bool stop() override;

protected:
    std::shared_ptr<TessarayFrame> process(std::shared_ptr<TessarayFrame> frame) override;

private:
    TessarayAudioStats* m_stats;
    std::shared_ptr<TessarayMediaAllocator> m_allocator;
};
