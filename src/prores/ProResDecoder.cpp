#include "prores/ProResDecoder.h"

#include "prores/ProResPictureContext.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
class DecodeWorker final : public ProResWorker {
public:
    explicit DecodeWorker(ProResDecoder& decoder) : decoder_(decoder) {}
    void runJob(int32_t index) override
    {
        try {
            if (const int32_t failed = runProResDecodeJob(context_, decoder_.jobs[size_t(index)]))
                decoder_.undecodableSlices += failed;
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

int32_t runProResDecodeJob(ProResDecodeContext& context, DecoderRowJob& job)
{
    if (job.sliceCount <= 0 || job.slices[0].lines <= 0)
        return 0;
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
    // An undecodable slice goes out black: its place must not show what the destination or a
    // row buffer held before.
    int32_t failed = 0;
    for (int32_t i = 0; i < job.sliceCount; ++i) {
        DecoderSliceJob& slice = job.slices[i];
        if (!decodeSlice(context.slice, slice)) {
            packBlackSlice(context.slice, slice);
            ++failed;
        }
    }
    convertPackedRow(packers, rowBuffer, rowPitch, alphaPlane, alphaPitch, job.destination, picture.pitch, picture.outputWidth,
                     lines, picture.matrix);
    return failed;
}
