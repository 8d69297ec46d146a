#include "prores/PictureEncoder.h"

#include "prores/RateControl.h"

#include <algorithm>
#include <cstring>

namespace {
void putBe16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

void putBe32(uint8_t* p, uint32_t v)
{
    putBe16(p, v >> 16);
    putBe16(p + 2, v);
}

int32_t payloadSum(const ProResPictureEncoder& picture)
{
    int32_t sum = 0;
    for (const ProResEncoderSlice* s : picture.slices)
        sum += s->codedSize - picture.owner->sliceHeaderSize;
    return sum;
}
} // namespace

void layoutSlices(ProResPictureEncoder& picture, int32_t width, int32_t height, int32_t chromaFormat)
{
    picture.pictureHeaderSize = 8;
    picture.log2SliceWidth = 3;
    const int32_t mbWidth = (width + 15) / 16, mbHeight = (height + 15) / 16;
    if (mbWidth == picture.mbWidth && mbHeight == picture.mbHeight && chromaFormat == picture.layoutChroma)
        return;
    const int32_t slicesPerRow = (mbWidth >> 3) + __builtin_popcount(uint32_t(mbWidth & 7));
    const int32_t count = mbHeight * slicesPerRow;
    // Cleared first, so that a layout cut short by a failed allocation is made again.
    picture.mbWidth = picture.mbHeight = picture.layoutChroma = 0;
    picture.slices.clear();
    if (picture.sliceCapacity() < count) {
        picture.sliceRecords.clear();
        for (int32_t i = 0; i < count; ++i)
            picture.sliceRecords.push_back(std::make_unique<ProResEncoderSlice>(&picture));
    }
    picture.mbWidth = mbWidth;
    picture.mbHeight = mbHeight;
    picture.mbRows = mbHeight;
    picture.slicesPerRow = slicesPerRow;
    picture.layoutChroma = chromaFormat;
    picture.blocksPerMb = chromaFormat == 2 ? 8 : chromaFormat == 3 ? 12 : 0;
    picture.coefficientCount = mbWidth * mbHeight * picture.blocksPerMb * 64;
    auto* coefficients = reinterpret_cast<int16_t*>(
        picture.coefficients.reserve(size_t(picture.coefficientCount) * sizeof(int16_t)));

    picture.slices.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        picture.slices[size_t(i)] = picture.sliceRecords[size_t(i)].get();
    for (int32_t row = 0; row < mbHeight; ++row) {
        int32_t mbX = 0, log2Width = 3;
        for (int32_t k = 0; k < slicesPerRow; ++k) {
            while ((1 << log2Width) > mbWidth - mbX)
                --log2Width;
            ProResEncoderSlice& s = *picture.slices[size_t(row * slicesPerRow + k)];
            s.mbX = mbX;
            s.mbRow = row;
            s.log2Width = log2Width;
            s.log2ChromaBlocks = chromaFormat == 2 ? log2Width : log2Width + 1;
            mbX += 1 << log2Width;
        }
    }
    // Slices in array order are macroblocks in raster order: each takes the next stretch.
    int16_t* next = coefficients;
    for (ProResEncoderSlice* s : picture.slices) {
        s->coefficients = next;
        next += size_t(picture.blocksPerMb) * 64 << s->log2Width;
    }
}

void prepareRowJobs(ProResPictureEncoder& picture, const ProResSourcePicture& source,
                    const UnpackerSelection& unpacker, const ProResRateParameters& params)
{
    picture.jobs.assign(size_t(picture.mbRows), ProResEncoderRowJob{});
    const int32_t bytesPer16 = 16 * proResSourceBytesPerPixel(source.format);
    for (int32_t r = 0; r < picture.mbRows; ++r) {
        ProResEncoderRowJob& job = picture.jobs[size_t(r)];
        job.kind = 0;
        job.rowSlices = picture.slices.data() + size_t(r) * size_t(picture.slicesPerRow);
        job.sliceCount = picture.slicesPerRow;
        job.unpacker = &unpacker;
        job.source = &source;
        job.rowStart = source.buffer + ptrdiff_t(r) * 16 * source.pitch;
        job.bytesPer16Pixels = bytesPer16;
        job.lines = std::min(16, source.height - 16 * r);
    }
    for (ProResEncoderSlice* s : picture.slices) {
        s->codingMode = 0;
        s->final = false;
        s->refine = false;
        s->quantIndex = params.initialIndex;
        s->matrixIndex = params.matrixIndex;
    }
}

bool codeAndAssemblePicture(ProResPictureEncoder& picture, const ProResRateParameters& params,
                            void (*runPass)(void* context), void* context, uint8_t& alphaOpaque)
{
    picture.passes = 0;
    auto pass = [&] {
        runPass(context);
        ++picture.passes;
        for (ProResEncoderRowJob& job : picture.jobs)
            job.kind = 1;
    };
    pass();
    controlPictureRate(picture, params, pass);

    // The model's last share-out can round a few slices up; a picture still over its maximum
    // is coded once more to hard byte budgets, which the slice writer never passes.
    const int64_t maxBudget = int64_t(params.maximumBytes) - 8 * int64_t(picture.sliceCount()) - 8;
    const int64_t total = payloadSum(picture);
    if (total > maxBudget && total > 0) {
        for (ProResEncoderSlice* s : picture.slices) {
            const int64_t payload = s->codedSize - picture.owner->sliceHeaderSize;
            s->byteBudget = int32_t(std::max<int64_t>(0, maxBudget) * payload / total);
            s->targetShare = s->byteBudget;
            s->codingMode = 4;
        }
        pass();
    }

    alphaOpaque = 1;
    for (const ProResEncoderSlice* s : picture.slices) {
        if (s->alphaSize > 0 && !s->opaque)
            alphaOpaque = 0;
    }
    return assemblePicture(picture);
}

bool assemblePicture(ProResPictureEncoder& picture)
{
    const int64_t n = picture.sliceCount();
    int64_t size = picture.pictureHeaderSize + 2 * n;
    for (const ProResEncoderSlice* s : picture.slices) {
        // A slice whose coded buffer could not be made in the last pass has nothing to copy.
        if (size_t(s->codedSize) > s->coded.capacity())
            return false;
        size += s->codedSize + s->alphaSize;
    }
    if (size > picture.outputCapacity)
        return false;

    uint8_t* out = picture.output;
    uint8_t* table = out + picture.pictureHeaderSize;
    uint8_t* data = table + 2 * n;
    for (const ProResEncoderSlice* s : picture.slices) {
        putBe16(table, uint32_t(s->codedSize + s->alphaSize));
        table += 2;
        std::memcpy(data, s->coded.data(), size_t(s->codedSize));
        data += s->codedSize;
        if (s->alphaSize > 0) {
            std::memcpy(data, s->alpha, size_t(s->alphaSize));
            data += s->alphaSize;
        }
    }
    picture.pictureSize = int32_t(size);
    out[0] = uint8_t(picture.pictureHeaderSize << 3);
    putBe32(out + 1, uint32_t(size));
    putBe16(out + 5, uint32_t(n));
    out[7] = uint8_t(picture.log2SliceWidth << 4);
    return true;
}
