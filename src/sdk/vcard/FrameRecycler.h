#pragma once
// Frames whose picture memory comes back once every holder has let go of the frame, so that a
// source which writes a whole picture each tick neither allocates nor clears one: like a card's
// DMA, it fills the same few buffers over and over. Frames may be let go on any thread, also
// after the recycler is gone.

#include "sdk/vcard/CardFrame.h"

#include <cstddef>
#include <memory>

namespace vcard {

class FrameRecycler {
public:
    FrameRecycler();

    // A new frame whose `video` holds `pictureBytes` bytes of whatever a frame let go of held
    // (zeros in a fresh buffer): the caller writes every byte.
    CardFramePtr make(size_t pictureBytes);
    // A new frame holding all that `frame` holds but its picture: `pictureBytes` bytes as make
    // gives them.
    CardFramePtr makeLike(const CardFrame& frame, size_t pictureBytes);

private:
    struct Shelf;
    struct ReturnPicture;
    std::shared_ptr<Shelf> shelf_;
};

} // namespace vcard
