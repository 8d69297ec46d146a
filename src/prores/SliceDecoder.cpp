#include "prores/SliceDecoder.h"

#include "prores/BigEndianBytes.h"
#include "prores/ComponentDecoder.h"
#include "prores/ProResPictureContext.h"

#include <algorithm>
#include <cstring>

namespace {
// The quantisation scale of a slice's quantisation index.
int32_t quantisationScale(uint8_t index)
{
    const int32_t clamped = std::clamp<int32_t>(index, 1, 224);
    return clamped <= 128 ? clamped : 4 * clamped - 384;
}

void rebuildDequantisation(SliceDecoderContext& context, const ProResPictureContext& picture, int32_t scale)
{
    for (int i = 0; i < 64; ++i) {
        context.lumaDequant[i] = int16_t(scale * picture.lumaMatrix[i]);
        context.chromaDequant[i] = int16_t(scale * picture.chromaMatrix[i]);
    }
    context.cachedScale = scale;
}

int32_t log2Of(int32_t powerOfTwo) { return __builtin_ctz(uint32_t(powerOfTwo)); }

// Packs decoded macroblock `mb` of the slice. The rightmost macroblock of a picture whose width
// is not whole macroblocks is clipped to the picture; a row buffer has room for whole macroblocks.
void packMacroblock(const DecoderSliceJob& job, int32_t mb, const int16_t* samples)
{
    const ProResPictureContext& picture = *job.picture;
    const PackerSelection& packers = *picture.packers;
    const int32_t mbPixels = 16 >> picture.hShift;
    uint8_t* destination = job.destination + mb * packers.bytesPerMacroblock;
    const void* alpha = job.alpha ? static_cast<uint8_t*>(job.alpha) + mb * 16 * picture.alphaElementBytes : nullptr;
    const int32_t visible = picture.outputWidth - (job.firstMb + mb) * mbPixels;
    if (packers.writesDirect && visible < mbPixels) {
        if (visible > 0) {
            packClippedMacroblock(job.packer, visible * packers.bytesPerMacroblock / mbPixels, destination, samples,
                                  job.pitch, job.lines, alpha, uint32_t(job.alphaPitch), picture.matrix);
        }
    } else {
        job.packer(destination, samples, job.pitch, job.lines, alpha, uint32_t(job.alphaPitch), picture.matrix);
    }
}
} // namespace

bool decodeSlice(SliceDecoderContext& context, const DecoderSliceJob& job)
{
    const ProResPictureContext& picture = *job.picture;
    const uint8_t* data = job.data;
    const int32_t size = job.size;
    // The size fields: Y' and Cb, and Cr too when the stream carries alpha.
    const int32_t fieldBytes = picture.streamHasAlpha ? 8 : 6;
    if (size < fieldBytes)
        return false;
    const int32_t headerSize = data[0] == 0x7F ? 8 : data[0] >> 3;
    if (headerSize == 0 || headerSize >= size)
        return false;
    const int32_t lumaSize = int32_t(readBe16(data + 2));
    const int32_t cbSize = int32_t(readBe16(data + 4));
    const int32_t rest = size - headerSize - lumaSize - cbSize;
    const int32_t crSize = picture.streamHasAlpha ? int32_t(readBe16(data + 6)) : rest;
    if (crSize < 0 || rest - crSize < 0)
        return false;

    const int32_t scale = quantisationScale(data[1]);
    if (scale != context.cachedScale)
        rebuildDequantisation(context, picture, scale);

    const int32_t reduction = picture.hShift + picture.vShift;
    const int32_t log2Stride = 6 - reduction; // values per block
    const int32_t stride = 1 << log2Stride;
    const int32_t macroblocks = job.widthMb;
    const int32_t chromaPerMb = picture.blocksPerMb - 4; // Cb and Cr blocks of one macroblock
    const int32_t lumaBlocks = 4 * macroblocks;
    const int32_t chromaBlocks = macroblocks * chromaPerMb / 2; // per component
    int16_t* luma = context.coefficients;
    int16_t* chroma = luma + lumaBlocks * stride;
    // The coefficients are all zero here: the context starts so, and the transforms below
    // clear each macroblock's blocks again while they are in cache.

    SliceBitReader reader;
    const uint8_t* component = data + headerSize;
    initBitReader(reader, component, lumaSize);
    bool intact = decodeComponent(reader, luma, log2Of(lumaBlocks), picture.scanPositions, log2Stride, picture.scan);
    component += lumaSize;
    // Cb and Cr blocks alternate in the chroma area.
    initBitReader(reader, component, cbSize);
    intact = intact && decodeComponent(reader, chroma, log2Of(chromaBlocks), picture.scanPositions, log2Stride + 1,
                                       picture.scan);
    component += cbSize;
    initBitReader(reader, component, crSize);
    intact = intact && decodeComponent(reader, chroma + stride, log2Of(chromaBlocks), picture.scanPositions,
                                       log2Stride + 1, picture.scan);

    component += crSize;
    // The alpha rectangle is the slice's macroblocks at full resolution, all 16 lines: the plane
    // has room for them, and lines below the picture are never packed.
    if (intact && picture.alphaDecoder && job.alpha) {
        ProResAlphaBitReader alphaReader;
        initAlphaBitReader(alphaReader, component, rest - crSize);
        intact = picture.alphaDecoder(alphaReader, static_cast<uint8_t*>(job.alpha), job.alphaPitch,
                                      16 * macroblocks, 16);
    }
    if (!intact) {
        // The caller packs the slice black; the next slice needs its coefficients zero.
        std::memset(luma, 0, size_t(macroblocks * picture.blocksPerMb * stride) * sizeof(int16_t));
        return false;
    }

    const InverseTransform transform = picture.inverseTransform;
    int16_t* samples = context.samples;
    for (int32_t mb = 0; mb < macroblocks; ++mb) {
        int16_t* lumaBlock = luma + (mb * 4) * stride;
        for (int32_t i = 0; i < 4; ++i)
            transform(lumaBlock + i * stride, samples + i * stride, picture.precision, context.lumaDequant);
        std::memset(lumaBlock, 0, size_t(4 * stride) * sizeof(int16_t));
        int16_t* chromaBlock = chroma + (mb * chromaPerMb) * stride;
        for (int32_t i = 0; i < chromaPerMb; ++i) {
            transform(chromaBlock + i * stride, samples + (4 + i) * stride, picture.precision,
                      context.chromaDequant);
        }
        std::memset(chromaBlock, 0, size_t(chromaPerMb * stride) * sizeof(int16_t));
        packMacroblock(job, mb, samples);
    }
    return true;
}

void packBlackSlice(SliceDecoderContext& context, const DecoderSliceJob& job)
{
    const ProResPictureContext& picture = *job.picture;
    const int32_t samplesPerBlock = 64 >> (picture.hShift + picture.vShift);
    const int16_t black = int16_t(-112 * (1 << (picture.precision - 8)));
    int16_t* samples = context.samples;
    std::fill(samples, samples + 4 * samplesPerBlock, black);
    std::fill(samples + 4 * samplesPerBlock, samples + picture.blocksPerMb * samplesPerBlock, int16_t(0));
    if (picture.alphaDecoder && job.alpha) {
        // The opaque value coded once and repeated over the whole rectangle: the long form of
        // d = 0 (8 or 16 bits), then a 2047-sample run.
        static constexpr uint8_t kOpaque8[] = {0x80, 0x03, 0xFF, 0x80};
        static constexpr uint8_t kOpaque16[] = {0x80, 0x00, 0x03, 0xFF, 0x80};
        const bool sixteen = picture.alphaChannelType == 2;
        ProResAlphaBitReader reader;
        initAlphaBitReader(reader, sixteen ? kOpaque16 : kOpaque8, sixteen ? 5 : 4);
        picture.alphaDecoder(reader, static_cast<uint8_t*>(job.alpha), job.alphaPitch, 16 * job.widthMb, 16);
    }
    for (int32_t mb = 0; mb < job.widthMb; ++mb)
        packMacroblock(job, mb, samples);
}
