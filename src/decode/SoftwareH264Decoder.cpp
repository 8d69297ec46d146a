/*
 * Decodes H.264 with libavcodec and packs the pictures as 8-bit 4:2:2 rows. A sample goes through
 * send() as one Annex B packet, receive() collects finished frames in `held`, decode() moves at
 * most one of them to `ready`, and getFrame() or dropFrame() takes the oldest from there. Both
 * queues own their frames. A successful init() ends with a restart, so the first sample must be
 * given to decode() again to get its picture.
 */
#include "decode/SoftwareH264Decoder.h"

#include "codec/H264AnnexB.h"
#include "decode/H264PicturePacker.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/pixdesc.h>
}

#include <cstring>
#include <deque>
#include <vector>

namespace {

void freeFrame(AVFrame* frame)
{
    av_frame_free(&frame);
}

// Planes deeper than 8 bits, brought to 8 bits for packing.
struct EightBitPlanes {
    std::vector<uint8_t> planes[3];

    // Writes the plane without row padding, so its pitch equals `width`. The shift is the depth
    // beyond 8 bits: a 10-bit 940 becomes 940 >> 2 = 235.
    void take(const AVFrame* frame, int plane, int width, int height, int shift)
    {
        std::vector<uint8_t>& out = planes[plane];
        out.resize(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = frame->data[plane] + ptrdiff_t(y) * frame->linesize[plane];
            for (int x = 0; x < width; ++x) {
                uint16_t value;
                std::memcpy(&value, row + 2 * x, 2);
                out[size_t(y) * size_t(width) + size_t(x)] = uint8_t(value >> shift);
            }
        }
    }
};

} // namespace

struct SoftwareH264Decoder::Impl {
    bool annexB = false;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    std::vector<uint8_t> header; // Annex B parameter sets the stream restarts from
    std::vector<uint8_t> converted; // a length-prefixed sample in Annex B form
    H264PicturePacker packer;
    EightBitPlanes deep;
    bool interlaced = false;
    bool draining = false;
    bool headerPending = true; // the next sample goes behind the parameter sets
    std::deque<AVFrame*> held; // decoded, not yet counted out
    std::deque<AVFrame*> ready; // counted out by decode(), oldest first

    ~Impl() { release(); }

    // The libavcodec calls accept null and null the pointers, so this can run again, and a null
    // codec tells decode() and flush() that nothing is open.
    void release()
    {
        clear();
        av_packet_free(&packet);
        avcodec_free_context(&codec);
    }

    void clear()
    {
        for (AVFrame* frame : held)
            freeFrame(frame);
        for (AVFrame* frame : ready)
            freeFrame(frame);
        held.clear();
        ready.clear();
    }

    bool open()
    {
        const AVCodec* h264 = avcodec_find_decoder(AV_CODEC_ID_H264);
        if (!h264)
            return false;
        codec = avcodec_alloc_context3(h264);
        packet = av_packet_alloc();
        if (!codec || !packet)
            return false;
        // Slice threads only: frame threads would hold pictures back by a thread count.
        codec->thread_type = FF_THREAD_SLICE;
        return avcodec_open2(codec, h264, nullptr) >= 0;
    }

    // Moves every picture the decoder has finished into `held`; false on a decoding error.
    bool receive()
    {
        for (;;) {
            AVFrame* frame = av_frame_alloc();
            if (!frame)
                return false;
            const int got = avcodec_receive_frame(codec, frame);
            if (got < 0) {
                freeFrame(frame);
                return got == AVERROR(EAGAIN) || got == AVERROR_EOF;
            }
            // A picture the decoder had to patch up fails the sample instead of being shown as
            // good; flaws it can read past (an odd SEI message) leave the picture alone.
            if (frame->decode_error_flags || (frame->flags & AV_FRAME_FLAG_CORRUPT)) {
                freeFrame(frame);
                return false;
            }
            held.push_back(frame);
        }
    }

    bool sendPacket()
    {
        int sent = avcodec_send_packet(codec, packet);
        // EAGAIN means finished pictures must be taken out first; after that the same packet is
        // offered once more.
        if (sent == AVERROR(EAGAIN) && receive())
            sent = avcodec_send_packet(codec, packet);
        av_packet_unref(packet);
        return sent >= 0;
    }

    bool send(const uint8_t* data, size_t size)
    {
        if (!data || size == 0) {
            // libavcodec answers a second null packet with an end-of-file error, so repeated empty
            // samples only go on collecting pictures.
            if (draining)
                return true;
            draining = true;
            return avcodec_send_packet(codec, nullptr) >= 0;
        }
        // The decoder takes the parameter sets only in a packet with a picture.
        const size_t prefix = headerPending ? header.size() : 0;
        // With no parameter sets to put in front, Annex B data needs just one copy, into a packet
        // that has the padding libavcodec requires behind the data.
        if (annexB && !prefix) {
            if (av_new_packet(packet, int(size)) < 0)
                return false;
            std::memcpy(packet->data, data, size);
            return sendPacket();
        }
        converted.assign(header.begin(), header.begin() + ptrdiff_t(prefix));
        if (annexB)
            converted.insert(converted.end(), data, data + size);
        else
            lengthPrefixedToAnnexB(data, size, converted);
        headerPending = false;
        if (av_new_packet(packet, int(converted.size())) < 0)
            return false;
        std::memcpy(packet->data, converted.data(), converted.size());
        return sendPacket();
    }

    void restart()
    {
        clear();
        // The flush also ends the drained state, in which libavcodec takes no further packets;
        // pictures not fetched by now are already lost through clear().
        avcodec_flush_buffers(codec);
        draining = false;
        headerPending = true;
    }

    // The frame's planes as 8-bit samples with half-width chroma; false for any other layout.
    bool describe(const AVFrame* frame, HalfChromaPicture& picture)
    {
        const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
        // A log2_chroma_w of 1 means half-width chroma; log2_chroma_h 0 is 4:2:2 and 1 is 4:2:0.
        // The depth limit matches the two bytes a deep sample is read from, and one pixel pair
        // needs a width of 2.
        if (!format || (format->flags & AV_PIX_FMT_FLAG_RGB) || !(format->flags & AV_PIX_FMT_FLAG_PLANAR)
            || format->nb_components < 3 || format->log2_chroma_w != 1 || format->log2_chroma_h > 1
            || format->comp[0].depth > 16 || frame->width < 2 || frame->height < 1)
            return false;
        // Rounds up, so an odd 4:2:0 height keeps its last chroma row: 1081 gives 541, while 4:2:2
        // keeps 1081.
        const int chromaHeight = AV_CEIL_RSHIFT(frame->height, format->log2_chroma_h);
        picture = {.luma = frame->data[0],
                   .lumaPitch = frame->linesize[0],
                   .cb = frame->data[1],
                   .cr = frame->data[2],
                   .chromaPitch = frame->linesize[1],
                   .chromaStep = 1,
                   .width = frame->width,
                   .height = frame->height,
                   .chromaHeight = chromaHeight};
        // The picture has a single chroma pitch, so the Cb and Cr planes must share one line size.
        if (format->comp[0].depth <= 8)
            return frame->linesize[1] == frame->linesize[2];
        const int shift = format->comp[0].depth - 8;
        const int chromaWidth = frame->width / 2;
        deep.take(frame, 0, frame->width, frame->height, shift);
        deep.take(frame, 1, chromaWidth, chromaHeight, shift);
        deep.take(frame, 2, chromaWidth, chromaHeight, shift);
        // From here the picture points into `deep`, which the next deep frame overwrites, so it
        // has to be packed before then.
        picture.luma = deep.planes[0].data();
        picture.lumaPitch = frame->width;
        picture.cb = deep.planes[1].data();
        picture.cr = deep.planes[2].data();
        picture.chromaPitch = chromaWidth;
        return true;
    }
};

SoftwareH264Decoder::SoftwareH264Decoder(bool annexB) : m_impl(std::make_unique<Impl>())
{
    m_impl->annexB = annexB;
}

SoftwareH264Decoder::~SoftwareH264Decoder() = default;

bool SoftwareH264Decoder::init(const uint8_t* config, int configSize, int width, int height,
                               const uint8_t* firstFrame, int firstFrameSize)
{
    Impl& impl = *m_impl;
    impl.release();
    if (width < 2 || height < 1 || !firstFrame || firstFrameSize <= 0
        || !buildH264Header(impl.annexB, config, configSize, firstFrame, firstFrameSize, impl.header)
        || !impl.open())
        return false;
    impl.packer.setTarget(width, height);
    // The first sample is decoded to learn the scan, then forgotten.
    impl.headerPending = true;
    if (!impl.send(firstFrame, size_t(firstFrameSize)) || !impl.send(nullptr, 0) || !impl.receive() || impl.held.empty()) {
        impl.release();
        return false;
    }
    impl.interlaced = impl.held.front()->interlaced_frame != 0;
    impl.restart();
    return true;
}

int SoftwareH264Decoder::decode(const uint8_t* data, int size)
{
    Impl& impl = *m_impl;
    if (!impl.codec || size < 0)
        return kFailed;
    // Null data counts as an empty sample, which asks the decoder to drain.
    if (!impl.send(data, size_t(data ? size : 0)) || !impl.receive())
        return kFailed;
    if (impl.held.empty())
        return kNeedMoreInput;
    // One picture a call: if a sample finishes two, the second stays in `held`, and the next
    // successful call, even a drain, counts it out.
    impl.ready.push_back(impl.held.front());
    impl.held.pop_front();
    return kPictureReady;
}

void SoftwareH264Decoder::dropFrame()
{
    if (m_impl->ready.empty())
        return;
    freeFrame(m_impl->ready.front());
    m_impl->ready.pop_front();
}

bool SoftwareH264Decoder::getFrame(uint8_t* dst, int dstPitch)
{
    Impl& impl = *m_impl;
    // Each output pixel takes two bytes, so a width of 1920 needs a pitch of 3840. A refusal here
    // keeps the picture queued; after the pop it is used up even when packing fails.
    if (impl.ready.empty() || !dst || dstPitch < 2 * impl.packer.targetWidth())
        return false;
    AVFrame* frame = impl.ready.front();
    impl.ready.pop_front();
    HalfChromaPicture picture;
    const bool packed = impl.describe(frame, picture) && impl.packer.pack(picture, dst, dstPitch);
    // Freed only after packing, since an 8-bit picture points into the frame's own planes.
    freeFrame(frame);
    return packed;
}

void SoftwareH264Decoder::close()
{
    m_impl->release();
}

bool SoftwareH264Decoder::isInterlaced() const
{
    return m_impl->interlaced;
}

void SoftwareH264Decoder::flush()
{
    if (m_impl->codec)
        m_impl->restart();
}

// Used when send() next finds `headerPending` set, as after flush(); a call here does not restart
// the stream by itself. Null or empty data leaves no parameter sets.
void SoftwareH264Decoder::setHeader(const uint8_t* data, int size)
{
    m_impl->header.assign(data, data && size > 0 ? data + size : data);
}
