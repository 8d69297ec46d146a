#include "prores/ProResCodec.h"

#include "base/TessarayDbg.h"
#include "prores/ProResDecoder.h"
#include "prores/ProResEncoder.h"
#include "prores/ProResFourcc.h"

#include <climits>
#include <new>

struct ProResDecoderCell {
    std::unique_ptr<ProResDecoder> decoder;
};

ProResDecoderHandle createProResDecoder(int32_t threadCount, ProResThreadStartHook startHook)
{
    try {
        std::unique_ptr<ProResDecoder> decoder = ProResDecoder::create(threadCount, startHook);
        if (!decoder)
            return nullptr;
        return new ProResDecoderCell{std::move(decoder)};
    } catch (const std::bad_alloc&) {
        TSY_LOG("ProRes: out of memory creating a decoder");
        return nullptr;
    }
}

int32_t decodeProResFrame(ProResDecoderHandle decoder, const void* frame, int32_t size,
                          const ProResPixelBuffer* destination, int32_t decodeType, uint8_t skipAlpha)
{
    if (!decoder || !decoder->decoder || !frame || !destination || !destination->buffer)
        return kProResBadArgument;
    const int32_t mode = decodeType == kProResDecodeHalfHeight ? 2 : decodeType == kProResDecodeHalfSize ? 6 : 1;
    try {
        return decodeProResFrameDriver(*decoder->decoder, static_cast<const uint8_t*>(frame), size, *destination, mode,
                                       skipAlpha != 0);
    } catch (const std::bad_alloc&) {
        // Job lists or a worker's row buffer could not grow.
        TSY_LOG("ProRes: out of memory decoding a frame");
        return kProResBadArgument;
    }
}

void destroyProResDecoder(ProResDecoderHandle* decoder)
{
    if (!decoder || !*decoder)
        return;
    (*decoder)->decoder.reset();
    delete *decoder;
    *decoder = nullptr;
}

struct ProResEncoderCell {
    std::unique_ptr<ProResEncoder> encoder;
};

ProResEncoderHandle createProResEncoder(int32_t threadCount, ProResThreadStartHook startHook)
{
    try {
        std::unique_ptr<ProResEncoder> encoder = ProResEncoder::create(threadCount, startHook);
        if (!encoder)
            return nullptr;
        return new ProResEncoderCell{std::move(encoder)};
    } catch (const std::bad_alloc&) {
        TSY_LOG("ProRes: out of memory creating an encoder");
        return nullptr;
    }
}

int32_t encodeProResFrame(ProResEncoderHandle encoder, const ProResEncodeSettings& settings,
                          const ProResPixelBuffer& source, void* output, int32_t capacity, int32_t* frameSize,
                          uint8_t* alphaOpaque)
{
    if (!encoder || !encoder->encoder || !source.buffer || !output)
        return kProResBadArgument;
    try {
        return encodeProResFrameDriver(*encoder->encoder, settings, source, static_cast<uint8_t*>(output), capacity,
                                       frameSize, alphaOpaque);
    } catch (const std::bad_alloc&) {
        // Slice records, coefficient or coded buffers could not grow.
        TSY_LOG("ProRes: out of memory encoding a frame");
        return kProResBadArgument;
    }
}

void destroyProResEncoder(ProResEncoderHandle* encoder)
{
    if (!encoder || !*encoder)
        return;
    (*encoder)->encoder.reset();
    delete *encoder;
    *encoder = nullptr;
}

namespace {
// Base frame size by picture area: each row applies up to its area.
struct SizeRow {
    int64_t area;
    int64_t bytes;
};
constexpr SizeRow kBaseSizes[] = {
    {349920, 0x48000}, {414720, 0x54000},  {691200, 0x6C000},   {921600, 0x7E000},
    {1555200, 0xD8000}, {2073600, 0xFC000}, {2359296, 0x120000},
};

} // namespace

void proResFrameSize(uint32_t codec, uint8_t alpha, int32_t width, int32_t height, int32_t* maximum, int32_t* target)
{
    int64_t profileSize = 0;
    int64_t area = 0;
    if (width > 0 && height > 0) {
        area = int64_t(width) * height;
        int64_t base = area / 2 * 9 / 8;
        for (const SizeRow& row : kBaseSizes) {
            if (area <= row.area) {
                base = row.bytes;
                break;
            }
        }
        switch (codec) {
        case proResFourcc("apcn"): profileSize = 2 * base / 3; break;
        case proResFourcc("apco"): profileSize = 13 * base / 63; break;
        case proResFourcc("apcs"): profileSize = 13 * base / 28; break;
        case proResFourcc("ap4h"): profileSize = 3 * base / 2; break;
        case proResFourcc("apch"): profileSize = base; break;
        default: break;
        }
        profileSize &= ~int64_t(4095);
    }
    int64_t withAlpha = profileSize + (codec == proResFourcc("ap4h") && alpha ? 3 * area : 0);
    // A picture too large for a 32-bit frame size has no size.
    if (withAlpha > INT32_MAX)
        profileSize = withAlpha = 0;
    if (maximum)
        *maximum = int32_t(withAlpha);
    if (target)
        *target = int32_t(8 * profileSize / 9);
}
