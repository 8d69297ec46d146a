/*
 * Feeds H.264 samples to a libavcodec context and repacks what it yields as 8-bit 4:2:2 lines. A
 * decoded frame passes through two queues: receive() appends it to `held`, decode() moves at most
 * one per call to `ready`, and getFrame() or dropFrame() takes it from there and frees it. Without
 * a successful init() the other calls return false or Failed, or do nothing. Once an empty sample
 * has started draining, flush() has to come before the next non-empty one.
 */
#include "readers/H264PictureDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
}

#include <cstring>
#include <deque>

namespace {

// Clears only its own copy of the pointer, so the caller must also drop the queue entry that still
// holds the address.
void freeFrame(AVFrame* frame)
{
    av_frame_free(&frame);
}

// One component of a planar 8- or 16-bit frame, as 8 bits.
uint8_t component(const AVFrame* frame, int plane, int x, int y, int shift)
{
    const uint8_t* row = frame->data[plane] + ptrdiff_t(y) * frame->linesize[plane];
    if (shift == 0)
        return row[x];
    uint16_t value;
    std::memcpy(&value, row + 2 * x, 2);
    // With 10-bit samples the shift is 2: 940 becomes 235.
    return uint8_t(value >> shift);
}

} // namespace

// Owns the codec context, the packet and the frames in both queues; a frame sits in one queue at a
// time, so clear() frees it once.
struct H264PictureDecoder::Impl {
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;
    bool draining = false;
    std::deque<AVFrame*> held;  // decoded, not yet counted as ready
    std::deque<AVFrame*> ready; // handed out by decode(), oldest first

    // Also runs on an Impl that init() left half built; the libavcodec free functions accept null
    // pointers, and freeing the context releases its extradata.
    ~Impl()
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
                // EAGAIN (more input needed) and EOF (fully drained) are the normal ends of the
                // loop, not errors.
                return got == AVERROR(EAGAIN) || got == AVERROR_EOF;
            }
            held.push_back(frame);
        }
    }

    bool send(std::span<const uint8_t> sample)
    {
        if (sample.empty()) {
            // libavcodec reports an error for a second end-of-stream packet, so repeated empty
            // samples succeed here without sending one.
            if (draining)
                return true;
            draining = true;
            return avcodec_send_packet(codec, nullptr) >= 0;
        }
        if (av_new_packet(packet, int(sample.size())) < 0)
            return false;
        std::memcpy(packet->data, sample.data(), sample.size());
        int sent = avcodec_send_packet(codec, packet);
        // EAGAIN means finished frames must be read before input is accepted; receive() parks them
        // in `held`, and the same packet is sent again.
        if (sent == AVERROR(EAGAIN) && receive())
            sent = avcodec_send_packet(codec, packet);
        av_packet_unref(packet);
        return sent >= 0;
    }
};

H264PictureDecoder::H264PictureDecoder() = default;
H264PictureDecoder::~H264PictureDecoder() = default;

bool H264PictureDecoder::init(std::span<const uint8_t> avcConfig, int32_t width, int32_t height,
                              std::span<const uint8_t> firstSample)
{
    // This limit of 268435456 bytes keeps the sizes within int for the casts to libavcodec's
    // types.
    constexpr size_t kLargestSample = size_t(1) << 28;
    m_impl.reset();
    const AVCodec* h264 = avcodec_find_decoder(AV_CODEC_ID_H264);
    if (!h264 || avcConfig.empty() || width <= 0 || height <= 0 || firstSample.empty()
        || firstSample.size() > kLargestSample || avcConfig.size() > kLargestSample)
        return false;
    auto impl = std::make_unique<Impl>();
    impl->codec = avcodec_alloc_context3(h264);
    impl->packet = av_packet_alloc();
    if (!impl->codec || !impl->packet)
        return false;
    // The context frees this buffer itself, so it must come from libavutil's allocator; the
    // decoder may read past the data, hence the zeroed padding.
    impl->codec->extradata = static_cast<uint8_t*>(av_mallocz(avcConfig.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!impl->codec->extradata)
        return false;
    std::memcpy(impl->codec->extradata, avcConfig.data(), avcConfig.size());
    impl->codec->extradata_size = int(avcConfig.size());
    // Slice threads only: frame threads would hold pictures back by a thread count.
    impl->codec->thread_type = FF_THREAD_SLICE;
    if (avcodec_open2(impl->codec, h264, nullptr) < 0)
        return false;
    impl->width = width;
    impl->height = height;
    m_impl = std::move(impl);
    // The decoder may hold the first picture back for reordering, so draining straight after the
    // sample forces it out.
    if (!m_impl->send(firstSample) || !m_impl->send({}) || !m_impl->receive() || m_impl->held.empty()) {
        m_impl.reset();
        return false;
    }
    m_impl->interlaced = m_impl->held.front()->interlaced_frame != 0;
    // Must follow the read of interlaced_frame, as it frees that frame. It also ends draining and
    // forgets the sample, which has to be given to decode() again to get its picture.
    flush();
    return true;
}

bool H264PictureDecoder::isInterlaced() const
{
    return m_impl && m_impl->interlaced;
}

H264PictureDecoder::Result H264PictureDecoder::decode(std::span<const uint8_t> sample)
{
    constexpr size_t kLargestSample = size_t(1) << 28;
    if (!m_impl || sample.size() > kLargestSample)
        return Failed;
    if (!m_impl->send(sample) || !m_impl->receive())
        return Failed;
    // One sample can release several frames, and the surplus waits in `held`. If draining releases
    // three, three empty calls return PictureReady and the fourth NeedMoreInput.
    if (m_impl->held.empty())
        return NeedMoreInput;
    m_impl->ready.push_back(m_impl->held.front());
    m_impl->held.pop_front();
    return PictureReady;
}

void H264PictureDecoder::flush()
{
    if (!m_impl)
        return;
    m_impl->clear();
    avcodec_flush_buffers(m_impl->codec);
    m_impl->draining = false;
}

void H264PictureDecoder::dropFrame()
{
    if (!m_impl || m_impl->ready.empty())
        return;
    freeFrame(m_impl->ready.front());
    m_impl->ready.pop_front();
}

bool H264PictureDecoder::getFrame(uint8_t* destination, int32_t pitch)
{
    if (!m_impl || m_impl->ready.empty() || !destination)
        return false;
    AVFrame* frame = m_impl->ready.front();
    // The frame leaves the queue before its format is checked, so an unusable one is consumed too.
    m_impl->ready.pop_front();
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
    const bool usable = format && !(format->flags & AV_PIX_FMT_FLAG_RGB) && (format->flags & AV_PIX_FMT_FLAG_PLANAR)
                        && format->nb_components >= 3 && format->comp[0].depth <= 16 && frame->width > 0
                        && frame->height > 0;
    if (!usable) {
        freeFrame(frame);
        return false;
    }
    const int shift = format->comp[0].depth > 8 ? format->comp[0].depth - 8 : 0;
    const int chromaX = format->log2_chroma_w;
    const int chromaY = format->log2_chroma_h;
    const int32_t width = m_impl->width;
    const int32_t height = m_impl->height;
    for (int32_t y = 0; y < height; ++y) {
        const int sy = int(int64_t(y) * frame->height / height);
        uint8_t* line = destination + ptrdiff_t(y) * pitch;
        // Two pixels share one Cb and Cr and fill four bytes, so a 1920-pixel line takes 3840
        // bytes of `pitch`.
        for (int32_t x = 0; x + 1 < width; x += 2) {
            const int sx0 = int(int64_t(x) * frame->width / width);
            const int sx1 = int(int64_t(x + 1) * frame->width / width);
            // Chroma is taken at the pair's left pixel: in an unscaled 4:2:0 frame, x = 6 reads
            // luma columns 6 and 7 and chroma column 3, and writes bytes 12 to 15.
            line[2 * x] = component(frame, 1, sx0 >> chromaX, sy >> chromaY, shift);
            line[2 * x + 1] = component(frame, 0, sx0, sy, shift);
            line[2 * x + 2] = component(frame, 2, sx0 >> chromaX, sy >> chromaY, shift);
            line[2 * x + 3] = component(frame, 0, sx1, sy, shift);
        }
    }
    freeFrame(frame);
    return true;
}
