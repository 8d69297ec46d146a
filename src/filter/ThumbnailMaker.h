#pragma once
// The thumbnails of a preview, made on a thread of their own. The thread that delivers a frame
// (in playback a card's tick, which must hand the next frame over within a frame or two) only
// hands over the picture and goes on: it never waits for the conversion of a whole picture, nor
// for a thumbnail being encoded or written out. A picture handed over while another still waits
// takes its place, so the thumbnail made last is always that of the newest picture.

#include "utils/MediaCodes.h"

#include <QImage>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class TessarayVideoFrameBuffer;

class ThumbnailMaker {
public:
    ThumbnailMaker();
    // Ends the thread once the thumbnail in work is made; a picture still waiting is dropped.
    ~ThumbnailMaker();
    ThumbnailMaker(const ThumbnailMaker&) = delete;
    ThumbnailMaker& operator=(const ThumbnailMaker&) = delete;

    // A thumbnail of `size` from `picture`, `format` at `width` x `height`; the picture is held
    // until the thumbnail is made.
    void make(std::shared_ptr<const TessarayVideoFrameBuffer> picture, TessarayPixelFormat_t format, int32_t width,
              int32_t height, QSize size);
    // The thumbnail of the newest picture handed over before the call, once it is made; null
    // before the first.
    QImage latest();

private:
    struct Job {
        std::shared_ptr<const TessarayVideoFrameBuffer> picture;
        TessarayPixelFormat_t format = 0;
        int32_t width = 0;
        int32_t height = 0;
        QSize size;
        uint64_t number = 0; // counted from 1 in the order handed over
    };
    void run();

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::optional<Job> m_waiting;
    uint64_t m_handedOver = 0; // pictures handed over
    uint64_t m_madeUpTo = 0;   // the number of the newest picture made or dropped for a newer one
    bool m_quit = false;
    QImage m_latest;
    std::thread m_thread; // last: it starts once everything it touches is made
};
