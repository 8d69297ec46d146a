/*
 * Codes and decodes single DNxHD and DNxHR pictures through libavcodec, converting between the
 * caller's packed layouts and the codec's planes. A table lookup by compression ID, together with
 * the picture's description, settles the layout and plane format when a handle is made. Encoding
 * moves the packed picture into the handle's frame, sends it and takes one packet back, which
 * lands directly in the caller's buffer when that has room. Decoding copies the input into a
 * packet, receives a frame and packs it. Calls reuse the handle's context, frame and packet, so
 * two calls on one handle must not overlap.
 */
#include "codec/DnxLibrary.h"

#include "video/PackedToPlanes.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/buffer.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
}

#include <cstdio>
#include <climits>
#include <cstring>
#include <memory>
#include <type_traits>

// A CID of the DNxHD family is not asked of libavcodec directly: it picks the CID whose raster,
// scan, bit depth and bit rate (in Mbit/s) match the context. DNxHR CIDs are its profiles.
namespace {

struct CidFormat {
    int32_t id;
    // Width and height of 0 mark a DNxHR profile: DNX_CreateEncoder then accepts the caller's
    // raster and skips the scan check.
    int32_t width;
    int32_t height;
    // Compared with the caller's field mode for the fixed rasters; in the rows without a raster it
    // decides nothing.
    bool interlaced;
    // Must equal the packed picture's depth, except for 1270, which layoutFor settles before it
    // looks at this field.
    int32_t bitDepth;
    int32_t megabits; // 0 for the DNxHR profiles, which have no fixed rate
    const char* profile; // the encoder's own option
};

constexpr CidFormat kFormats[] = {
    {1235, 1920, 1080, false, 10, 175, "dnxhd"},
    {1237, 1920, 1080, false, 8, 145, "dnxhd"},
    {1238, 1920, 1080, false, 8, 220, "dnxhd"},
    {1241, 1920, 1080, true, 10, 185, "dnxhd"},
    {1242, 1920, 1080, true, 8, 120, "dnxhd"},
    {1243, 1920, 1080, true, 8, 185, "dnxhd"},
    {1250, 1280, 720, false, 10, 90, "dnxhd"},
    {1251, 1280, 720, false, 8, 90, "dnxhd"},
    {1252, 1280, 720, false, 8, 60, "dnxhd"},
    {1253, 1920, 1080, false, 8, 36, "dnxhd"},
    {1259, 1440, 1080, false, 8, 63, "dnxhd"},
    {1270, 0, 0, false, 10, 0, "dnxhr_444"},
    {1271, 0, 0, false, 10, 0, "dnxhr_hqx"},
    {1272, 0, 0, false, 8, 0, "dnxhr_hq"},
    {1273, 0, 0, false, 8, 0, "dnxhr_sq"},
    {1274, 0, 0, false, 8, 0, "dnxhr_lb"},
};

// The result points into the constant table, so it stays valid and is not freed; null means an
// unknown ID.
const CidFormat* findFormat(int32_t id)
{
    for (const CidFormat& format : kFormats) {
        if (format.id == id)
            return &format;
    }
    return nullptr;
}

constexpr int32_t kDnxhr444 = 1270;

// movePicture takes whatever is neither Uyvy8 nor V210 as R210, so a new value needs a branch
// there as well as a pitch in packedPitch.
enum class Layout { Uyvy8, V210, R210 };

} // namespace

// What an encoder and a decoder hold: the codec, one picture in its planes and one packet.
struct DnxCodecHandle {
    AVCodecContext* context = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    Layout layout = Layout::Uyvy8;
    AVPixelFormat pixelFormat = AV_PIX_FMT_NONE; // of the planes
    // Set for a decoder, which compares them with each decoded frame; an encoder keeps its size in
    // its frame.
    int32_t width = 0;
    int32_t height = 0;

    DnxCodecHandle() = default;
    // The handle owns three raw pointers, and a copy would free them a second time.
    DnxCodecHandle(const DnxCodecHandle&) = delete;
    DnxCodecHandle& operator=(const DnxCodecHandle&) = delete;
    // The libav free functions accept a pointer that is still null, so a handle given up halfway
    // through creation can be destroyed too.
    ~DnxCodecHandle()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&context);
    }
};

// The caller's output during a call, which the codec writes into when it has room for the frame
// and the codec's padding.
struct DnxEncoder : DnxCodecHandle {
    uint8_t* output = nullptr;
    // Zero between calls, so that packetIntoOutput would then turn to the codec's own allocation.
    uint32_t outputSize = 0;
};
struct DnxDecoder : DnxCodecHandle {};

namespace {

// The header states the slack as a plain number without including libavcodec; the build stops here
// if the library's padding differs from it.
static_assert(kDnxOutputSlack == AV_INPUT_BUFFER_PADDING_SIZE);

// Release callback of the buffer made over the caller's output. It does nothing because that
// memory is not libavcodec's to free.
void keepOutput(void* /*opaque*/, uint8_t* /*data*/) {}

// The packet's bytes: the caller's output where the frame and its padding fit, so that nothing
// is allocated or copied, else a block of libavcodec's own.
int packetIntoOutput(AVCodecContext* context, AVPacket* packet, int flags)
{
    // DNX_CreateEncoder stored exactly a DnxEncoder pointer in `opaque`; storing another type
    // there would break this cast.
    const auto* encoder = static_cast<const DnxEncoder*>(context->opaque);
    // Summed in 64 bits so that it cannot overflow. A packet of 100000 bytes needs 100064: an
    // output of that size is used in place, one of 100063 is not.
    const int64_t needed = int64_t(packet->size) + kDnxOutputSlack;
    if (needed > int64_t(encoder->outputSize))
        return avcodec_default_get_encode_buffer(context, packet, flags);
    packet->buf = av_buffer_create(encoder->output, size_t(needed), keepOutput, nullptr, 0);
    if (!packet->buf)
        return AVERROR(ENOMEM);
    // DNX_EncodeFrame compares this pointer with its output to tell whether a copy is still
    // needed.
    packet->data = encoder->output;
    return 0;
}

// Bytes from one packed line to the next. The encoder's input check, the decoder's output check
// and movePicture share it, so the sizes checked are the sizes touched.
int32_t packedPitch(Layout layout, int32_t width)
{
    switch (layout) {
    case Layout::Uyvy8: return width * 2;
    // Lines are padded to whole blocks of 48 pixels in 128 bytes: 1920 pixels give 40 blocks or
    // 5120 bytes, and 1280 give 27 blocks or 3456 bytes.
    case Layout::V210: return (width + 47) / 48 * 128;
    case Layout::R210: return width * 4;
    }
    return 0;
}

// 10-bit planes into one v210 line: the plane samples in Cb Y Cr Y order, three to a
// little-endian word. Whole six-pixel groups go four words at a time; the rest of the line one
// sample at a time, and the line is zero after its last sample.
void packV210Line(uint8_t* line, int32_t pitch, const uint16_t* luma, const uint16_t* cb, const uint16_t* cr,
                  int32_t width)
{
    // Sample `k` of the line, counting four to a pixel pair: k = 5 is in pair 1 at place 1, which
    // is luma[2].
    auto sample = [&](int k) {
        const int pair = k / 4;
        switch (k % 4) {
        case 0: return cb[pair];
        case 1: return luma[2 * pair];
        case 2: return cr[pair];
        default: return luma[2 * pair + 1];
        }
    };
    auto readWord = [](const uint8_t* p) {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    };
    auto writeWord = [](uint8_t* p, uint32_t word) {
        for (int b = 0; b < 4; ++b)
            p[b] = uint8_t(word >> (8 * b));
    };
    // Keeps ten bits, so that a larger value in a plane cannot spill into the neighbouring sample
    // of the word.
    const auto s = [](uint16_t value) { return uint32_t(value & 0x3FF); };
    // Six pixels are 12 samples, four words or 16 bytes, with three samples from each chroma
    // plane.
    const int groups = width / 6;
    for (int g = 0; g < groups; ++g) {
        uint8_t* p = line + 16 * g;
        const uint16_t* y = luma + 6 * g;
        const uint16_t* u = cb + 3 * g;
        const uint16_t* v = cr + 3 * g;
        writeWord(p, s(u[0]) | s(y[0]) << 10 | s(v[0]) << 20);
        writeWord(p + 4, s(y[1]) | s(u[1]) << 10 | s(y[2]) << 20);
        writeWord(p + 8, s(v[1]) | s(y[3]) << 10 | s(u[2]) << 20);
        writeWord(p + 12, s(y[4]) | s(v[2]) << 10 | s(y[5]) << 20);
    }
    // Must come before the loop below, which ORs samples into these words and so needs them zero.
    // It clears the line's padding as well.
    std::memset(line + 16 * groups, 0, size_t(pitch - 16 * groups));
    // At width 1280, 213 groups cover 1278 pixels and leave samples 2556 to 2559: three fill word
    // 852 and the last goes into the low bits of word 853.
    for (int k = 12 * groups; k < 2 * width; ++k) {
        uint8_t* p = line + 4 * (k / 3);
        writeWord(p, readWord(p) | s(sample(k)) << (10 * (k % 3)));
    }
}

// Moves one picture between its packed layout and the planes of `frame`: from the packed
// picture into the planes when `Byte` is const, the other way round otherwise.
template <typename Byte>
void movePicture(Byte* packed, Layout layout, AVFrame* frame)
{
    // Settled at compile time, so the branch that would store through a const pointer is never
    // instantiated for the encoder's input.
    constexpr bool intoPlanes = std::is_const_v<Byte>;
    // Kept apart from the frame, which the stores could otherwise be taken to change.
    const int width = frame->width, height = frame->height;
    const int32_t pitch = packedPitch(layout, width);
    for (int y = 0; y < height; ++y) {
        Byte* line = packed + size_t(y) * size_t(pitch);
        // Each plane has its own line size, which may be larger than the picture's width because
        // libavutil pads lines for alignment.
        auto plane8 = [&](int p) { return frame->data[p] + y * frame->linesize[p]; };
        // The line size counts bytes, so the offset is added before the cast to 16-bit samples.
        auto plane16 = [&](int p) { return reinterpret_cast<uint16_t*>(plane8(p)); };
        if (layout == Layout::Uyvy8) {
            uint8_t *luma = plane8(0), *cb = plane8(1), *cr = plane8(2);
            if constexpr (intoPlanes) {
                uyvyLineToPlanes(line, luma, cb, cr, width);
            } else {
                // A pixel pair as one little-endian word (Cb, Y0, Cr, Y1 from the low byte up),
                // which the compiler turns into vector shuffles.
                for (int x = 0; x < width / 2; ++x) {
                    const uint32_t pair = uint32_t(cb[x]) | uint32_t(luma[2 * x]) << 8 | uint32_t(cr[x]) << 16
                                          | uint32_t(luma[2 * x + 1]) << 24;
                    // Copied rather than stored through a cast pointer, as the caller's line may
                    // have any alignment. The byte order relies on a little-endian machine.
                    std::memcpy(line + 4 * x, &pair, 4);
                }
            }
        } else if (layout == Layout::V210) {
            if constexpr (intoPlanes)
                v210LineToPlanes(line, plane16(0), plane16(1), plane16(2), width);
            else
                packV210Line(line, pitch, plane16(0), plane16(1), plane16(2), width);
        } else {
            // gbrp10 keeps green, blue, red in planes 0, 1, 2.
            uint16_t *green = plane16(0), *blue = plane16(1), *red = plane16(2);
            for (int x = 0; x < width; ++x) {
                Byte* p = line + 4 * x;
                if constexpr (intoPlanes) {
                    // Put together byte by byte, so the machine's own byte order does not matter.
                    // Bytes 3F F0 00 01 give red 1023, green 0 and blue 1; the top two bits are
                    // ignored.
                    const uint32_t word = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
                    red[x] = uint16_t(word >> 20 & 0x3FF);
                    green[x] = uint16_t(word >> 10 & 0x3FF);
                    blue[x] = uint16_t(word & 0x3FF);
                } else {
                    // Nothing is masked here: the samples must be at most 1023, or they would run
                    // into the next colour.
                    const uint32_t word = uint32_t(red[x]) << 20 | uint32_t(green[x]) << 10 | blue[x];
                    for (int b = 0; b < 4; ++b)
                        p[b] = uint8_t(word >> (24 - 8 * b));
                }
            }
        }
    }
}

// Picks the packed layout and the matching plane format, or answers false and leaves both outputs
// as they were.
bool layoutFor(const DnxPictureParams& picture, const CidFormat& format, Layout& layout, AVPixelFormat& pixelFormat)
{
    const bool rgb = picture.colourLayout == kDnxColourRgb;
    // Decided first because this ID's table depth of 10 would otherwise let 10-bit YCbCr through
    // to the v210 case below.
    if (format.id == kDnxhr444) {
        if (!rgb || picture.componentType != kDnxComponent10Bit)
            return false;
        layout = Layout::R210;
        pixelFormat = AV_PIX_FMT_GBRP10LE;
        return true;
    }
    if (rgb)
        return false;
    // The two depths must agree, as no conversion between them is done: an 8-bit picture for ID
    // 1235, a 10-bit format, is refused.
    if (picture.componentType == kDnxComponent8Bit && format.bitDepth == 8) {
        layout = Layout::Uyvy8;
        pixelFormat = AV_PIX_FMT_YUV422P;
        return true;
    }
    if (picture.componentType == kDnxComponent10Bit && format.bitDepth == 10) {
        layout = Layout::V210;
        pixelFormat = AV_PIX_FMT_YUV422P10LE;
        return true;
    }
    return false;
}

} // namespace

// Asks the same layoutFor as the create calls and drops the layout it finds. Raster and field mode
// are not looked at, so DNX_CreateEncoder may still refuse the picture.
bool DNX_TakesPicture(int32_t compressionId, const DnxPictureParams& picture)
{
    const CidFormat* format = findFormat(compressionId);
    Layout layout = Layout::Uyvy8;
    AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
    return format && layoutFor(picture, *format, layout, pixelFormat);
}

uint32_t DNX_GetCompressedBufferSize(const DnxCompressedParams& compressed)
{
    if (!findFormat(compressed.compressionId) || compressed.width <= 0 || compressed.height <= 0)
        return 0;
    // A kilobyte a 16 x 16 macroblock is more than any of these formats spends on one, even
    // uncoded, plus room for the frame header; rounded up to whole 4096-byte blocks.
    const uint64_t macroblocks = uint64_t((compressed.width + 15) / 16) * uint64_t((compressed.height + 15) / 16);
    // For 1920 x 1080 there are 120 x 68 = 8160 macroblocks; 8160 x 1024 + 8192 is 8364032,
    // already exactly 2042 blocks.
    return uint32_t((macroblocks * 1024 + 8192 + 4095) / 4096 * 4096);
}

// Builds the encoder under a unique_ptr, so each early return frees what was made so far and
// leaves the caller's handle null. Ownership passes to the caller at the end, to be given back
// through DNX_DeleteEncoder.
int DNX_CreateEncoder(const DnxCompressedParams& compressed, const DnxPictureParams& picture, DnxEncoder** handle)
{
    *handle = nullptr;
    const CidFormat* format = findFormat(compressed.compressionId);
    if (!format)
        return kDnxErrorUnknownCompressionId;
    const bool fieldCoded = picture.fieldMode == kDnxFieldCoded;
    // ID 1241, for example, demands 1920 x 1080 and field coding, while 1272 takes the caller's
    // size and either field mode.
    const bool fixedRaster = format->width != 0;
    if (fixedRaster && (compressed.width != format->width || compressed.height != format->height ||
                        fieldCoded != format->interlaced))
        return kDnxErrorParameters;
    auto encoder = std::make_unique<DnxEncoder>();
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_DNXHD);
    if (!codec || !layoutFor(picture, *format, encoder->layout, encoder->pixelFormat))
        return kDnxErrorParameters;
    encoder->context = avcodec_alloc_context3(codec);
    encoder->frame = av_frame_alloc();
    encoder->packet = av_packet_alloc();
    if (!encoder->context || !encoder->frame || !encoder->packet)
        return AVERROR(ENOMEM);
    AVCodecContext* context = encoder->context;
    context->width = compressed.width;
    context->height = compressed.height;
    context->pix_fmt = encoder->pixelFormat;
    context->time_base = {1, 25}; // the coder needs one; nothing in the stream depends on it
    // 185 in the table becomes 185000000 bit/s; the DNxHR profiles pass 0 and are chosen by the
    // profile option below.
    context->bit_rate = int64_t(format->megabits) * 1000000;
    // Zero lets libavcodec choose the number of threads.
    context->thread_count = 0;
    // Slice threads work within one picture. Frame threads would hold pictures back, and
    // DNX_EncodeFrame expects a packet right after the one frame it sends.
    context->thread_type = FF_THREAD_SLICE;
    // The object stays at this address after release() below, so the pointer holds for the
    // handle's life.
    context->opaque = encoder.get();
    context->get_encode_buffer = packetIntoOutput;
    if (fieldCoded)
        context->flags |= AV_CODEC_FLAG_INTERLACED_DCT;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "profile", format->profile, 0);
    // Takes the entries it knows out of `options` and leaves the others there, so the dictionary
    // is freed whether opening succeeds or not.
    int result = avcodec_open2(context, codec, &options);
    av_dict_free(&options);
    if (result >= 0) {
        // Format and size must be set before av_frame_get_buffer, which works out the planes from
        // them.
        encoder->frame->format = encoder->pixelFormat;
        encoder->frame->width = compressed.width;
        encoder->frame->height = compressed.height;
        encoder->frame->interlaced_frame = fieldCoded;
        encoder->frame->top_field_first = fieldCoded;
        result = av_frame_get_buffer(encoder->frame, 0);
    }
    if (result < 0)
        return result;
    *handle = encoder.release();
    return 0;
}

// Codes one picture and waits for its packet. The size reported stays 0 unless the whole frame has
// reached `output`.
int DNX_EncodeFrame(DnxEncoder* handle, const uint8_t* input, uint8_t* output, uint32_t inputSize,
                    uint32_t outputSize, uint32_t* compressedSize)
{
    *compressedSize = 0;
    AVFrame* frame = handle->frame;
    // Computed in 64 bits, so a large raster cannot wrap round and pass the check.
    if (uint64_t(inputSize) < uint64_t(packedPitch(handle->layout, frame->width)) * uint64_t(frame->height))
        return kDnxErrorInputTooSmall;
    // The codec may still hold a reference to the last picture's planes; the frame then gets new
    // ones instead of being overwritten under it.
    int result = av_frame_make_writable(frame);
    if (result < 0)
        return result;
    movePicture(input, handle->layout, frame);
    // Set before sending, since libavcodec may code the picture and ask for the packet's buffer
    // inside avcodec_send_frame.
    handle->output = output;
    handle->outputSize = outputSize;
    result = avcodec_send_frame(handle->context, frame);
    if (result >= 0)
        result = avcodec_receive_packet(handle->context, handle->packet);
    // Cleared before the result is looked at, so that no path leaves the handle pointing at memory
    // the caller may free after the call.
    handle->output = nullptr;
    handle->outputSize = 0;
    if (result < 0)
        return result;
    const AVPacket* packet = handle->packet;
    // Tested before the copy, so a frame that is too large writes nothing through memcpy and is
    // reported with a size of 0.
    if (uint32_t(packet->size) > outputSize)
        result = kDnxErrorOutputTooSmall;
    else if (packet->data != output)
        std::memcpy(output, packet->data, size_t(packet->size));
    if (result == 0)
        *compressedSize = uint32_t(packet->size);
    // Frees the codec's own block, or just drops the reference to the caller's output. The size
    // has to be read before this.
    av_packet_unref(handle->packet);
    return result;
}

void DNX_DeleteEncoder(DnxEncoder* handle)
{
    // The base destructor frees the codec objects; deleting null does nothing.
    delete handle;
}

// Works like DNX_CreateEncoder, except that the size is not held against the table's raster:
// DNX_DecodeFrame checks each decoded picture instead.
int DNX_CreateDecoder(const DnxCompressedParams& compressed, const DnxPictureParams& picture, DnxDecoder** handle)
{
    *handle = nullptr;
    const CidFormat* format = findFormat(compressed.compressionId);
    if (!format)
        return kDnxErrorUnknownCompressionId;
    auto decoder = std::make_unique<DnxDecoder>();
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_DNXHD);
    if (!codec || compressed.width <= 0 || compressed.height <= 0 ||
        !layoutFor(picture, *format, decoder->layout, decoder->pixelFormat))
        return kDnxErrorParameters;
    decoder->width = compressed.width;
    decoder->height = compressed.height;
    decoder->context = avcodec_alloc_context3(codec);
    // Left without planes, as avcodec_receive_frame attaches the codec's own.
    decoder->frame = av_frame_alloc();
    decoder->packet = av_packet_alloc();
    if (!decoder->context || !decoder->frame || !decoder->packet)
        return AVERROR(ENOMEM);
    decoder->context->width = compressed.width;
    decoder->context->height = compressed.height;
    // Threading stays at libavcodec's default of one thread, so a picture can be received straight
    // after its packet.
    const int result = avcodec_open2(decoder->context, codec, nullptr);
    if (result < 0)
        return result;
    *handle = decoder.release();
    return 0;
}

int DNX_DecodeFrame(DnxDecoder* handle, const uint8_t* input, uint8_t* output, uint32_t inputSize,
                    uint32_t outputSize)
{
    // An empty packet would tell the codec that the stream has ended.
    if (inputSize == 0 || inputSize > uint32_t(INT32_MAX))
        return kDnxErrorInputTooSmall;
    // The input is copied because the codec may read past the end of its data; av_new_packet adds
    // the zeroed padding that this needs.
    int result = av_new_packet(handle->packet, int(inputSize));
    if (result < 0)
        return result;
    std::memcpy(handle->packet->data, input, inputSize);
    result = avcodec_send_packet(handle->context, handle->packet);
    // The codec has taken its own reference by now, so the packet is emptied here on success and
    // on failure alike.
    av_packet_unref(handle->packet);
    if (result >= 0)
        result = avcodec_receive_frame(handle->context, handle->frame);
    if (result < 0)
        return result;
    AVFrame* frame = handle->frame;
    // Checked before the planes are read: movePicture trusts the handle's layout, and 8-bit planes
    // read as 16-bit samples would run past their lines.
    if (frame->format != handle->pixelFormat || frame->width != handle->width || frame->height != handle->height)
        result = kDnxErrorPictureMismatch;
    else if (uint64_t(outputSize) < uint64_t(packedPitch(handle->layout, frame->width)) * uint64_t(frame->height))
        result = kDnxErrorOutputTooSmall;
    else
        movePicture(output, handle->layout, frame);
    // Reached for refused pictures too, so the codec gets its buffers back before the next call.
    av_frame_unref(frame);
    return result;
}

void DNX_DeleteDecoder(DnxDecoder* handle)
{
    delete handle;
}

int DNX_Initialize()
{
    // Both are looked up, since libavcodec can be built with one and not the other.
    const bool present = avcodec_find_encoder(AV_CODEC_ID_DNXHD) && avcodec_find_decoder(AV_CODEC_ID_DNXHD);
    return present ? 0 : kDnxErrorCodecMissing;
}

void DNX_GetErrorString(int code, char* text, size_t size)
{
    switch (code) {
    case 0:
        std::snprintf(text, size, "no error");
        break;
    case kDnxErrorUnknownCompressionId:
        std::snprintf(text, size, "compression ID not supported");
        break;
    case kDnxErrorParameters:
        std::snprintf(text, size, "picture or format parameters do not fit the compression ID");
        break;
    case kDnxErrorInputTooSmall:
        std::snprintf(text, size, "input smaller than one picture");
        break;
    case kDnxErrorOutputTooSmall:
        std::snprintf(text, size, "frame larger than the output buffer");
        break;
    case kDnxErrorPictureMismatch:
        std::snprintf(text, size, "decoded picture differs from the decoder's format");
        break;
    case kDnxErrorCodecMissing:
        std::snprintf(text, size, "libavcodec offers no DNxHD coder");
        break;
    // libavcodec's codes are negative and the ones above are zero or positive, so the two ranges
    // cannot clash.
    default:
        av_strerror(code, text, size);
    }
}
