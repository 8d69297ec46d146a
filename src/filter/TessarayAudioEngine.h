#pragma once
// An audio output that plays 16-bit stereo: the headphone output of the monitor. Until the
// system's own engines exist, the null engine stands in: it takes the samples and plays
// nothing, so that monitoring never stops the graph on a machine without sound.

#include <cstdint>
#include <mutex>
#include <vector>

class TessarayAudioEngine {
public:
    virtual ~TessarayAudioEngine() = default;
    // `frames` interleaved left/right pairs; called from the monitor's thread.
    virtual void playStereo(const int16_t* samples, uint32_t frames) = 0;
};

class NullAudioEngine : public TessarayAudioEngine {
public:
    void playStereo(const int16_t*, uint32_t) override {}
};
