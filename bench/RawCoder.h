#pragma once
// libavcodec's coders of raw packed pictures (v210, r210), which are where FFmpeg unpacks such a
// picture into its planes and packs them again, opened on one thread as the peers use them.

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <memory>

struct CodecContextFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextFree>;

// The decoder or encoder `id` for `width` x `height` pictures in the planes `planes`; null when
// it does not open.
inline CodecContext openRawCoder(AVCodecID id, bool encoder, int width, int height, AVPixelFormat planes)
{
    const AVCodec* codec = encoder ? avcodec_find_encoder(id) : avcodec_find_decoder(id);
    CodecContext context(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!context)
        return context;
    context->width = width;
    context->height = height;
    context->pix_fmt = planes;
    context->time_base = {1, 25};
    context->thread_count = 1;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        context.reset();
    return context;
}
