/*
 * Lends picture buffers to frames and gets them back through the frames' deleter. make takes a
 * buffer from the shelf and sizes it; when the last holder drops the frame, ReturnPicture moves
 * the buffer back. The shelf has its own mutex, since that drop can happen on a different thread
 * from make.
 */
#include "sdk/vcard/FrameRecycler.h"

#include <mutex>
#include <utility>
#include <vector>

namespace vcard {

namespace {

// Enough for the frames a capture path holds at once; buffers let go beyond it are freed.
constexpr size_t kKeptPictures = 8;

} // namespace

struct FrameRecycler::Shelf {
    std::mutex mutex;
    std::vector<std::vector<uint8_t>> pictures;

    void put(std::vector<uint8_t>&& picture)
    {
        if (!picture.capacity())
            return;
        std::lock_guard lock(mutex);
        // When the shelf is full the buffer is not moved from, so it stays in the frame and is
        // freed with it.
        if (pictures.size() < kKeptPictures)
            pictures.push_back(std::move(picture));
    }

    std::vector<uint8_t> take()
    {
        std::lock_guard lock(mutex);
        if (pictures.empty())
            return {};
        auto picture = std::move(pictures.back());
        pictures.pop_back();
        return picture;
    }
};

// Deletes a frame, handing its picture back to the shelf while the recycler lives.
struct FrameRecycler::ReturnPicture {
    // Weak, so that outstanding frames don't keep the shelf and its buffers alive after the
    // recycler is gone.
    std::weak_ptr<Shelf> shelf;

    void operator()(CardFrame* frame) const
    {
        if (auto kept = shelf.lock())
            kept->put(std::move(frame->video));
        delete frame;
    }
};

FrameRecycler::FrameRecycler() : shelf_(std::make_shared<Shelf>()) {}

CardFramePtr FrameRecycler::make(size_t pictureBytes)
{
    auto frame = std::make_unique<CardFrame>();
    frame->video = shelf_->take();
    // Only bytes beyond the old size are zeroed: a 100-byte buffer resized to 150 keeps 100 stale
    // bytes and gains 50 zeros.
    frame->video.resize(pictureBytes);
    return CardFramePtr(frame.release(), ReturnPicture{shelf_});
}

CardFramePtr FrameRecycler::makeLike(const CardFrame& frame, size_t pictureBytes)
{
    auto made = make(pictureBytes);
    made->format = frame.format;
    made->layout = frame.layout;
    made->rowBytes = frame.rowBytes;
    made->rightVideo = frame.rightVideo;
    made->vanc = frame.vanc;
    made->audioChannels = frame.audioChannels;
    made->audio = frame.audio;
    made->timecode = frame.timecode;
    made->signalPresent = frame.signalPresent;
    made->sourceFrame = frame.sourceFrame;
    return made;
}

} // namespace vcard
