#pragma once
// The thumbnails of a preview, made when one is asked for. The thread that delivers a frame (in
// playback a card's tick, which must hand the next frame over within a frame or two) only hands
// over the picture and goes on: it never waits for the conversion of a whole picture, nor for a
// thumbnail being encoded or written out. A picture handed over takes the place of the one
// before, and is converted only once a thumbnail is asked for: a preview hands over a picture
// every few frames on every channel, and a thumbnail is asked for far more rarely, so that
// converting each of them would be work thrown away.

#include "utils/MediaCodes.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

class TessarayVideoFrameBuffer;

class ThumbnailMaker {
public:
    ThumbnailMaker() = default;
    ThumbnailMaker(const ThumbnailMaker&) = delete;
    ThumbnailMaker& operator=(const ThumbnailMaker&) = delete;

    // A thumbnail of `size` from `picture`, `format` at `width` x `height`, once one is asked
    // for; the picture is held until then, or until another takes its place.
    void make(std::shared_ptr<const TessarayVideoFrameBuffer> picture, TessarayPixelFormat_t format, int32_t width,
              int32_t height, QSize size);
    // The thumbnail of the newest picture handed over before the call, made on the caller's
    // thread when that picture has none yet; null before the first.
    QImage latest();
    // How many thumbnails were made, for the tests that check that none is made unasked.
    uint64_t madeCount();

private:
    struct Job {
        std::shared_ptr<const TessarayVideoFrameBuffer> picture;
        TessarayPixelFormat_t format = 0;
        int32_t width = 0;
        int32_t height = 0;
        QSize size;
    };

    std::mutex m_making;   // held while a thumbnail is made; the delivering thread never takes it
    QImage m_latest;       // guarded by m_making
    uint64_t m_made = 0;   // guarded by m_making
    std::mutex m_lock;     // guards m_waiting alone, so that a hand-over waits for no conversion
    std::optional<Job> m_waiting;
};
