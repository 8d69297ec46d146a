#include "prores/ProResEncoder.h"

#include "base/ColourMatrix.h"
#include "base/TessarayDbg.h"
#include "prores/PictureEncoder.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResFrameHeader.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
using namespace ProResPixelFormat;

class EncodeWorker final : public ProResWorker {
public:
    explicit EncodeWorker(ProResEncoder& encoder) : encoder_(encoder) { initSliceCoderContext(context_.slice); }
    void runJob(int32_t index) override
    {
        try {
            runProResEncodeJob(context_, encoder_.picture->jobs[size_t(index)], encoder_.conversion,
                               encoder_.context.matrix);
        } catch (const std::bad_alloc&) {
            encoder_.rowFailed = true;
        }
    }

private:
    ProResEncoder& encoder_;
    ProResEncodeContext context_;
};

void runPass(void* context)
{
    auto& encoder = *static_cast<ProResEncoder*>(context);
    encoder.pool->runProResJobs(int32_t(encoder.picture->jobs.size()));
}

constexpr int32_t kFrameMargin = 50; // bytes kept free behind the pictures for padding

// Every slice gets room for the worst case of its alpha, in one buffer of the picture.
void giveSlicesAlphaRoom(ProResPictureEncoder& picture, int32_t bytesPerMacroblock)
{
    const size_t perSlice = size_t(bytesPerMacroblock) << picture.log2SliceWidth;
    uint8_t* buffer = picture.alphaBuffer.reserve(perSlice * picture.slices.size());
    for (size_t i = 0; i < picture.slices.size(); ++i) {
        ProResEncoderSlice& slice = *picture.slices[i];
        slice.alpha = buffer + i * perSlice;
        slice.alphaCapacity = bytesPerMacroblock * slice.macroblocks();
    }
}
} // namespace

std::unique_ptr<ProResEncoder> ProResEncoder::create(int32_t threads, ProResThreadStartHook startHook)
{
    auto encoder = std::make_unique<ProResEncoder>();
    ProResEncoder* owner = encoder.get();
    encoder->pool = createProResWorkerPool(threads, startHook, [owner]() -> std::unique_ptr<ProResWorker> {
        return std::make_unique<EncodeWorker>(*owner);
    });
    if (!encoder->pool)
        return nullptr;
    encoder->context.pool = encoder->pool.get();
    return encoder;
}

void runProResEncodeJob(ProResEncodeContext& context, const ProResEncoderRowJob& job,
                        const SourceConversion& conversion, int32_t matrix)
{
    if (job.kind == 0) {
        // Alpha comes from the caller's rows as they are, before any conversion.
        for (int32_t i = 0; i < job.sliceCount; ++i)
            codeSliceAlpha(*job.rowSlices[i], job);
        ProResEncoderRowJob rows = job;
        ProResSourcePicture converted;
        if (conversion.convert) {
            // Converted into the worker's own buffer: the caller's frame is only read.
            const ProResSourcePicture& source = *job.source;
            const int32_t pitch = sourceConversionPitch(conversion, source.width);
            uint8_t* buffer = context.rowBuffer.reserve(size_t(16) * size_t(pitch));
            conversion.convert(job.rowStart, source.pitch, buffer, pitch, source.width, job.lines, matrix);
            converted = source;
            converted.buffer = buffer;
            converted.pitch = pitch;
            converted.format = conversion.unpackFourcc;
            rows.source = &converted;
            rows.rowStart = buffer;
            rows.bytesPer16Pixels = 16 * conversion.bytesPerPixel;
        }
        for (int32_t i = 0; i < job.sliceCount; ++i) {
            transformSlice(*job.rowSlices[i], rows);
            quantizeAndCodeSlice(context.slice, *job.rowSlices[i]);
        }
    } else if (job.kind == 1) {
        for (int32_t i = 0; i < job.sliceCount; ++i)
            quantizeAndCodeSlice(context.slice, *job.rowSlices[i]);
    }
}

int64_t proResMinimumSourcePitch(uint32_t format, int32_t width)
{
    // "v210" packs six pixels into 16 bytes.
    if (format == kV210)
        return (int64_t(width) + 5) / 6 * 16;
    return int64_t(width) * proResSourceBytesPerPixel(format);
}

bool proResProfile(uint32_t profile, uint32_t sourceFormat, ProResProfile& out)
{
    switch (profile) {
    case proResFourcc("apch"): out = {2, 1, 0}; return true;
    case proResFourcc("apcn"): out = {2, 2, 1}; return true;
    case proResFourcc("apcs"): out = {2, 3, 2}; return true;
    case proResFourcc("apco"): out = {2, 8, 3}; return true;
    case proResFourcc("ap4h"): {
        // 4:2:2 sources stay 4:2:2 in a 4444 stream.
        const bool source422 = sourceFormat == k2vuy || sourceFormat == kV210 || sourceFormat == kV216;
        out = {source422 ? 2 : 3, 1, 0};
        return true;
    }
    default: return false;
    }
}

int32_t encodeProResFrameDriver(ProResEncoder& encoder, const ProResEncodeSettings& settings,
                                const ProResPixelBuffer& source, uint8_t* output, int32_t capacity,
                                int32_t* frameSize, uint8_t* alphaOpaque)
{
    const uint32_t profile = settings.profile;
    const int32_t interlaceMode = settings.interlaceMode;
    const bool codeAlpha = settings.alpha != 0;
    ProResProfile p;
    if (!proResProfile(profile, source.format, p))
        return kProResBadArgument;
    if (source.width <= 0 || source.height <= 0 || source.width > 16384 || source.height > 16384 ||
        proResMinimumSourcePitch(source.format, source.width) == 0 ||
        source.pitch < proResMinimumSourcePitch(source.format, source.width) || interlaceMode < 0 ||
        interlaceMode > 2 || (interlaceMode != 0 && source.height < 2)) // each field needs a line
        return kProResBadArgument;
    // A source no kernel reads for this chroma format is refused before any work.
    const int32_t matrix = int32_t(colourMatrixOfRaster(source.height, settings.wideColour != 0));
    const SourceConversion conversion = selectSourceConversion(source.format, p.chromaFormat);
    const UnpackerSelection unpacker =
        selectUnpacker(conversion.convert ? conversion.unpackFourcc : source.format, p.chromaFormat, matrix);
    if (!unpacker.kernel) {
        TSY_LOG("ProRes: no encoder input for this source format and profile");
        return kProResBadArgument;
    }
    // A 4:4:4 stream carries the alpha of a source that has one when the caller asks for it. The
    // colour data keeps the budget of a frame without alpha; the output must also hold the alpha.
    const AlphaEncoderChoice alpha =
        codeAlpha && p.chromaFormat == 3 ? selectAlphaEncoder(source.format) : AlphaEncoderChoice{};
    int32_t maximum = 0, target = 0, maximumWithAlpha = 0;
    proResFrameSize(profile, 0, source.width, source.height, &maximum, &target);
    proResFrameSize(profile, codeAlpha ? 1 : 0, source.width, source.height, &maximumWithAlpha, nullptr);
    if (maximum <= 0 || maximumWithAlpha <= 0 || capacity < maximumWithAlpha)
        return kProResBadArgument;
    // A constant-rate frame is bounded by the target as the others are by the maximum, so that
    // every frame can be padded to the same size.
    const bool constantRate = settings.constantRate != 0;
    const int32_t bound = constantRate ? target : maximum;
    const int32_t constantSize = target + (maximumWithAlpha - maximum);

    encoder.context.chromaFormat = p.chromaFormat;
    encoder.context.matrix = matrix;
    encoder.context.sliceHeaderSize = alpha.encode ? 8 : 6;
    encoder.context.alpha = alpha;
    encoder.width = source.width;
    encoder.height = source.height;
    encoder.interlaceMode = interlaceMode;
    encoder.matrixCoefficients = matrix;
    encoder.sourceFormat = source.format;
    encoder.alphaChannelType = alpha.alphaChannelType;
    encoder.unpacker = unpacker;
    encoder.conversion = conversion;
    if (!encoder.picture)
        encoder.picture = std::make_unique<ProResPictureEncoder>(&encoder.context);
    ProResPictureEncoder& picture = *encoder.picture;

    const int32_t fields = interlaceMode == 0 ? 1 : 2;
    ProResRateParameters rate;
    rate.mode = 4;
    rate.initialIndex = p.initialIndex;
    rate.matrixIndex = p.matrixIndex;
    rate.maximumBytes = (bound - kProResFrameHeaderBytes - kFrameMargin) / fields;
    rate.targetBytes = (target - kProResFrameHeaderBytes - kFrameMargin) / fields;

    int32_t offset = kProResFrameHeaderBytes;
    uint8_t opaque = 1;
    encoder.rowFailed = false;
    for (int32_t f = 0; f < fields; ++f) {
        // Field order: mode 1 codes the top field first, mode 2 the bottom field.
        const bool bottom = fields == 2 && (f == 0) == (interlaceMode == 2);
        ProResSourcePicture& s = encoder.source;
        s.buffer = source.buffer + (bottom ? source.pitch : 0);
        s.pitch = source.pitch * fields;
        s.format = source.format;
        s.width = source.width;
        s.height = fields == 1 ? source.height : bottom ? source.height / 2 : (source.height + 1) / 2;
        s.stream422 = p.chromaFormat == 2;
        picture.pictureStructure = fields == 1 ? 3 : bottom ? 2 : 1;
        picture.output = output + offset;
        picture.outputCapacity = capacity - offset;
        layoutSlices(picture, s.width, s.height, p.chromaFormat);
        prepareRowJobs(picture, s, encoder.unpacker, rate);
        if (alpha.encode)
            giveSlicesAlphaRoom(picture, alpha.bytesPerMacroblock);
        uint8_t pictureOpaque = 1;
        const bool fits = codeAndAssemblePicture(picture, rate, runPass, &encoder, pictureOpaque);
        if (encoder.rowFailed) {
            TSY_LOG("ProRes: out of memory encoding a frame");
            return kProResBadArgument;
        }
        if (!fits) {
            TSY_LOG("ProRes: a coded picture does not fit the output");
            return kProResBadArgument;
        }
        offset += picture.pictureSize;
        opaque = uint8_t(opaque & pictureOpaque);
    }

    // Zero padding behind the pictures: up to the constant size, or else up to a multiple of
    // 16 when the room (and the profile's maximum) allow it.
    const int32_t padded = constantRate ? constantSize : (offset + kFrameMargin + 15) & ~15;
    int32_t size = offset;
    if (constantRate && offset > constantSize)
        TSY_LOG("ProRes: a constant-rate frame of %d bytes is above its size of %d", offset, constantSize);
    if (padded >= offset && padded <= capacity && padded <= maximumWithAlpha) {
        std::memset(output + offset, 0, size_t(padded - offset));
        size = padded;
    }

    ProResFrameHeaderFields header;
    header.frameSize = uint32_t(size);
    header.width = source.width;
    header.height = source.height;
    header.chromaFormat = p.chromaFormat;
    header.interlaceMode = interlaceMode;
    header.aspectRatio = encoder.aspectRatio;
    header.frameRate = encoder.frameRate;
    header.matrixCoefficients = matrix;
    header.sourceFormat = source.format;
    header.alphaChannelType = alpha.alphaChannelType;
    header.matrixIndex = p.matrixIndex;
    writeProResFrameHeader(output, header);
    if (frameSize)
        *frameSize = size;
    if (alphaOpaque)
        *alphaOpaque = opaque;
    return 0;
}
