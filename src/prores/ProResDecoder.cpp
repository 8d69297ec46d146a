#include "prores/ProResDecoder.h"

#include "prores/ProResPictureContext.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Fills `lines` lines of `bytes` bytes of an intermediate row (little-endian words Cb Y Cr Y)
// with black: luma 4096 and chroma 32768 are black in both row forms, the 10-bit codes 64 and
// 512 of "w216" and the 13-bit codes 512 and 4096 of "v216".
void fillBlack(uint8_t* row, int32_t pitch, int32_t bytes, int32_t lines)
{
    static constexpr uint8_t kBlackPair[8] = {0x00, 0x80, 0x00, 0x10, 0x00, 0x80, 0x00, 0x10};
    for (int32_t y = 0; y < lines; ++y) {
        uint8_t* line = row + ptrdiff_t(y) * pitch;
        for (int32_t x = 0; x + 8 <= bytes; x += 8)
            std::memcpy(line + x, kBlackPair, 8);
    }
}

class DecodeWorker final : public ProResWorker {
public:
    explicit DecodeWorker(ProResDecoder& decoder) : decoder_(decoder) {}
    void runJob(int32_t index) override
    {
        try {
            runProResDecodeJob(context_, decoder_.jobs[size_t(index)]);
        } catch (const std::bad_alloc&) {
            decoder_.rowFailed = true;
        }
    }

private:
    ProResDecoder& decoder_;
    ProResDecodeContext context_;
};
} // namespace

std::unique_ptr<ProResDecoder> ProResDecoder::create(int32_t threads, ProResThreadStartHook startHook)
{
    auto decoder = std::make_unique<ProResDecoder>();
    ProResDecoder* owner = decoder.get();
    decoder->pool = createProResWorkerPool(threads, startHook, [owner]() -> std::unique_ptr<ProResWorker> {
        return std::make_unique<DecodeWorker>(*owner);
    });
    if (!decoder->pool)
        return nullptr;
    return decoder;
}

void runProResDecodeJob(ProResDecodeContext& context, DecoderRowJob& job)
{
    if (job.sliceCount <= 0 || job.slices[0].lines <= 0)
        return;
    const int32_t lines = job.slices[0].lines;
    const ProResPictureContext& picture = *job.slices[0].picture;
    const PackerSelection& packers = *picture.packers;
    const int32_t bytesPerMb = packers.bytesPerMacroblock;

    uint8_t* rowBuffer = nullptr;
    int32_t rowPitch = 0;
    uint8_t* destination = job.destination;
    int32_t pitch = picture.pitch;
    if (!packers.writesDirect) {
        rowPitch = bytesPerMb * job.mbWidth;
        rowBuffer = context.rowBuffer.reserve(size_t(16) * size_t(rowPitch));
        destination = rowBuffer;
        pitch = rowPitch;
    }
    // Every line of the alpha plane starts on 16 bytes, as does every macroblock's part of it.
    uint8_t* alphaPlane = nullptr;
    int32_t alphaPitch = 0;
    const int32_t alphaMbBytes = 16 * picture.alphaElementBytes;
    if (picture.alphaDecoder) {
        alphaPitch = (alphaMbBytes * job.mbWidth + 15) & ~15;
        alphaPlane = context.alphaPlane.reserve(size_t(16) * size_t(alphaPitch));
    }
    const ProResOutputKernel packer = chooseOutputPacker(packers, destination, pitch);
    for (int32_t i = 0; i < job.sliceCount; ++i) {
        DecoderSliceJob& slice = job.slices[i];
        slice.packer = packer;
        slice.destination = destination + int64_t(slice.firstMb) * bytesPerMb;
        slice.pitch = pitch;
        slice.alpha = alphaPlane ? alphaPlane + int64_t(slice.firstMb) * alphaMbBytes : nullptr;
        slice.alphaPitch = alphaPitch;
    }
    initSliceDecoderContext(context.slice);
    for (int32_t i = 0; i < job.sliceCount; ++i) {
        // Written straight to the caller, an undecodable slice leaves its pixels as they were.
        // In the row buffer its place still holds an earlier row (or memory never written), which
        // the conversion would hand to the caller: it goes out black instead.
        DecoderSliceJob& slice = job.slices[i];
        if (!decodeSlice(context.slice, slice) && rowBuffer)
            fillBlack(slice.destination, rowPitch, slice.widthMb * bytesPerMb, lines);
    }
    convertPackedRow(packers, rowBuffer, rowPitch, alphaPlane, alphaPitch, job.destination, picture.pitch, picture.outputWidth,
                     lines, picture.matrix);
}
