#pragma once
// Square division: an input that carries one quadrant of a picture twice as wide and high, as
// four inputs together carry one 4K signal. The whole picture comes from another source; the
// quadrant keeps its audio and timecode.

#include "sdk/vcard/FrameRecycler.h"
#include "sdk/vcard/SignalSource.h"

namespace vcard {

class QuadrantSource final : public SignalSource {
public:
    // `quadrant` 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    QuadrantSource(std::unique_ptr<SignalSource> whole, int quadrant);

    CardFramePtr render(const FrameRequest& request) override;
    std::optional<VideoFormat> nativeFormat() const override;

private:
    const std::unique_ptr<SignalSource> whole_;
    const int quadrant_;
    FrameRecycler frames_;
};

// The quadrant of a frame (a frame of half its width and height), its picture in a frame of
// `frames`; the audio, timecode and counter are the whole frame's.
CardFramePtr cropQuadrant(const CardFrame& whole, int quadrant, FrameRecycler& frames);

} // namespace vcard
