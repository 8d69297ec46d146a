#pragma once
// Rebuilds a frame's audio from the routing list the frame carries: each output channel becomes
// a copy of one input channel, a test tone, or silence. Channels the list leaves unwritten (off,
// file, or an input channel the buffer does not have) are silent.
//
// A helper has no lock and belongs to one user: apply() and reset() must not overlap. apply()
// leaves the frame it is given as it was: a tee hands one frame to several branches, and no
// branch may see what another one's routing made of it.

#include <cstdint>
#include <memory>

class TessarayAllocator;
class TessarayFrame;

// The source codes of a routing entry.
namespace AudioRoutingSource {
constexpr int32_t Off = -1;
constexpr int32_t Silent = 0;
constexpr int32_t ToneGenerator = 1; // the value is the frequency in hertz
constexpr int32_t File = 2;
constexpr int32_t Digital = 3; // the value is the input channel; any code above copies alike
constexpr int32_t Analog = 4;
} // namespace AudioRoutingSource

class TessarayAudioRoutingHelper {
public:
    virtual ~TessarayAudioRoutingHelper() = default;

    // A copy of the frame with a new audio buffer of one channel per entry, with the input's
    // sample count and sample width, and an empty routing list. A frame without audio or with 0
    // samples (and null) comes back itself, and so does every frame while the allocator has no
    // block.
    virtual std::shared_ptr<TessarayFrame> apply(const std::shared_ptr<TessarayFrame>& frame) = 0;
    // Forgets the tones (the next one starts at sample 0 with the frequency then in the list).
    virtual void reset() = 0;
};

// The new audio buffers come from `allocator`.
std::unique_ptr<TessarayAudioRoutingHelper> createAudioRoutingHelper(std::shared_ptr<TessarayAllocator> allocator);
