#include "prores/SliceStages.h"

#include "prores/ForwardTransform.h"
#include "prores/InputUnpackers.h"
#include "prores/ProResTables.h"
#include "prores/RateControl.h"
#include "prores/SliceWriter.h"

#include <algorithm>

void initSliceCoderContext(SliceCoderContext& context)
{
    context.cachedScale = 0;
    context.cachedMatrix = -1;
}

namespace {
void buildTable(int16_t* table, const uint8_t* weights, int32_t scale)
{
    for (int i = 0; i < 64; ++i) {
        if (weights[i] == 255) {
            table[i] = 0;
            continue;
        }
        const float r = 32768.0f / float(int32_t(weights[i]) * scale);
        table[i] = int16_t(std::min(int32_t(r), 32767));
    }
}
} // namespace

void prepareReciprocals(SliceCoderContext& context, int32_t scale, int32_t matrixIndex)
{
    if (scale == context.cachedScale && matrixIndex == context.cachedMatrix)
        return;
    buildTable(context.lumaReciprocals, proResLumaMatrix(matrixIndex), scale);
    buildTable(context.chromaReciprocals, proResChromaMatrix(matrixIndex), scale);
    context.cachedScale = scale;
    context.cachedMatrix = matrixIndex;
    ++context.rebuilds;
}

void codeSliceAlpha(ProResEncoderSlice& slice, const ProResEncoderRowJob& job)
{
    slice.alphaSize = 0;
    slice.opaque = 1;
    const AlphaEncoderChoice& alpha = slice.owner->owner->alpha;
    if (!alpha.encode || !slice.alpha)
        return;
    // The whole 16 x 16 rectangle of every macroblock is coded, edges repeated past the picture.
    const ProResSourcePicture& source = *job.source;
    AlphaSource in;
    in.pixels = job.rowStart + ptrdiff_t(slice.mbX) * job.bytesPer16Pixels;
    in.pitch = source.pitch;
    in.codedWidth = 16 * slice.macroblocks();
    in.codedRows = 16;
    in.visibleWidth = std::clamp(source.width - 16 * slice.mbX, 1, in.codedWidth);
    in.visibleRows = std::clamp(job.lines, 1, 16);
    in.alphaPosition = alpha.alphaPosition;
    uint8_t opaque = 1;
    slice.alphaSize = alpha.encode(in, slice.alpha, slice.alphaCapacity, &opaque);
    slice.opaque = opaque;
}

void transformSlice(ProResEncoderSlice& slice, const ProResEncoderRowJob& job)
{
    const ProResPictureEncoder& picture = *slice.owner;
    const ForwardTransform fdct = selectForwardTransform();
    const int32_t blocksPerMb = picture.blocksPerMb;
    const UnpackerSelection& unpacker = *job.unpacker;
    for (int32_t m = 0; m < slice.macroblocks(); ++m) {
        const int32_t mb = slice.mbX + m;
        int16_t* blocks = slice.coefficients + size_t(m) * size_t(blocksPerMb) * 64;
        const int32_t columns = std::min(16, job.source->width - 16 * mb);
        unpacker.kernel(job.rowStart + ptrdiff_t(mb) * job.bytesPer16Pixels, blocks, job.lines, columns,
                        job.source->pitch, unpacker.matrix);
        for (int32_t b = 0; b < blocksPerMb; ++b)
            fdct(blocks + b * 64, blocks + b * 64);
    }
}

void quantizeSlice(const SliceCoderContext& reciprocals, const ProResEncoderSlice& slice, QuantisedSlice& out)
{
    const BlockQuantiser quantise = selectBlockQuantiser();
    const int32_t blocksPerMb = slice.owner->blocksPerMb;
    int16_t* luma = out.luma();
    int16_t* chroma = out.chroma(slice);
    const int16_t* in = slice.coefficients;
    for (int32_t m = 0; m < slice.macroblocks(); ++m) {
        for (int32_t b = 0; b < blocksPerMb; ++b, in += 64) {
            if (b < 4) {
                quantise(in, luma, reciprocals.lumaReciprocals);
                luma += 64;
            } else {
                quantise(in, chroma, reciprocals.chromaReciprocals);
                chroma += 64;
            }
        }
    }
}

void quantizeAndCodeSlice(SliceCoderContext& context, ProResEncoderSlice& slice)
{
    QuantisedSlice quantised;
    int32_t budgets[3];
    const int32_t* componentBudgets = nullptr;
    int32_t bufferSize = 0;
    if (slice.codingMode == 4 || slice.codingMode == 5) {
        if (!chooseSliceBudgets(slice, budgets))
            return; // the present coding stays
        componentBudgets = budgets;
        bufferSize = slice.owner->owner->sliceHeaderSize + budgets[0] + budgets[1] + budgets[2] + 4;
    }
    const int32_t index = clampQuantIndex(slice.quantIndex);
    prepareReciprocals(context, proResScaleOfIndex(index), slice.matrixIndex);
    quantizeSlice(context, slice, quantised);
    if (componentBudgets)
        writeSlice(slice, quantised, index, bufferSize, componentBudgets);
    else if (slice.final) {
        // The room the last coding needed, with some over; a slice given a new index for this
        // pass was coded at another one, and is coded again with all the room a slice may take
        // rather than be cut for a few bytes.
        if (!writeSlice(slice, quantised, index, slice.codedSize + slice.codedSize / 8 + 16, nullptr))
            writeSlice(slice, quantised, index, kProResMaxSliceBytes, nullptr);
    } else
        countSlice(slice, quantised, index);
}
