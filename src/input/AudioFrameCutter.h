#pragma once
// Cuts the audio a card decoded for one frame to the frame's exact sample count. Embedded audio
// arrives in packets that do not follow the frame cadence exactly, so a frame may bring a few
// sample frames more or fewer than it should hold: the surplus is carried to the next frame (when
// that frame follows directly; after a gap it would be out of place and is dropped), and a
// shortfall is filled by repeating the last decoded sample frame.

#include <cstdint>
#include <vector>

class AudioFrameCutter {
public:
    // `capacity`: the most bytes of surplus kept for the next frame.
    explicit AudioFrameCutter(uint32_t capacity);

    // Fills `out` with exactly `expected` sample frames of `frameBytes` bytes each: first the
    // surplus carried from frame `frameNumber` - 1 (never more than fits), then the `decoded`
    // sample frames of `pcm`. A frame with nothing decoded must not be cut (it has no last
    // sample frame to repeat).
    void cut(uint32_t frameNumber, const uint8_t* pcm, uint32_t decoded, uint32_t frameBytes, uint8_t* out,
             uint32_t expected);
    // Forgets any surplus.
    void reset();

    // Sample frames kept for the next frame.
    uint32_t carried() const { return m_carried; }

private:
    std::vector<uint8_t> m_carry;
    uint32_t m_carried = 0;
    int64_t m_carryFrame = -1; // the frame the surplus came from; -1 when there is none
};
