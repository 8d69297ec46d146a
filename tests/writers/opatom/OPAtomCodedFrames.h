#pragma once
// Coded pictures of our own encoders for the OP-Atom tests, each frame a moving noisy picture:
// ProRes, XDCAM HD 422 (in coded order), AVC-Intra 50, and the toolkit's DVCPRO HD and IMX.

#include "OPAtomClipFixture.h"

#include "encode/ProResGlue.h"
#include "encode/TessarayDVCEncoder.h"
#include "encode/TessarayIMXEncoder.h"
#include "encode/TessarayRoviAVCIEncoder.h"
#include "encode/TessarayXDCAMEncoder.h"

#include "../../buffers/BufferTestSupport.h"

#include <list>

// ProRes 422 HQ frames of `width` × `height`; empty when the encoder cannot be had.
inline std::vector<Bytes> proresFrames(int width, int height, int count)
{
    int32_t frameBytes = 0;
    ProResEncoderHandle encoder = pro_code(TsyProResQuality::HQ, width, height, frameBytes);
    if (!encoder)
        return {};
    std::mt19937 random(7);
    std::vector<Bytes> frames;
    for (int f = 0; f < count; ++f) {
        const Bytes picture = movingNoisyUyvy(width, height, f, random);
        Bytes coded(static_cast<size_t>(frameBytes));
        const uint32_t size = pro_encode_frame(encoder, picture.data(), coded.data(), width, height, width * 2,
                                               TsyProResQuality::HQ, TsyPixelFormat::YUV8, false,
                                               uint32_t(coded.size()), false);
        if (size == 0)
            break;
        coded.resize(size);
        frames.push_back(coded);
    }
    destroyProResEncoder(&encoder);
    return frames;
}

// What an encoder of the raw-frame interface codes of `count` pictures made by `picture`,
// flushed at the end; empty when the encoder fails.
template <class Encoder, class Picture>
std::vector<Bytes> encodedFrames(Encoder& encoder, int count, Picture picture)
{
    std::vector<Bytes> frames;
    if (!encoder.open(false))
        return frames;
    auto allocator = std::make_shared<TrackingAllocator>();
    std::list<TessarayFrameBuffer> outputs; // stable addresses while the encoder holds them
    for (int n = 0; n < count; ++n) {
        const Bytes raw = picture(n);
        outputs.emplace_back(nullptr, 0, nullptr, false, allocator);
        uint32_t encodedSize = 0;
        if (encoder.encodeRaw(raw.data(), outputs.back(), encodedSize, n, "", 0) == 0)
            return {};
    }
    TessarayFrameBuffer none(nullptr, 0, nullptr, false, allocator);
    uint32_t encodedSize = 0;
    encoder.encodeRaw(nullptr, none, encodedSize, count, "", 0);
    for (const TessarayFrameBuffer& output : outputs) {
        if (output.usedLength() > 0)
            frames.emplace_back(output.data(), output.data() + output.usedLength());
    }
    return frames;
}

// XDCAM HD 422 1080i pictures at 25 frames a second, in coded order (a GOP of 12 with B
// pictures).
inline std::vector<Bytes> xdcamFrames(int count)
{
    const TessarayEncoderParams params{.resolution = TsyResolution::HD1080i,
                                       .frameRate = TsyRate::Fps25,
                                       .codec = TsyCodec::XDCAM,
                                       .quality = 1139,
                                       .pixelFormat = TsyPixelFormat::YUV8,
                                       .wrapper = TsyWrapper::OP1aMXF};
    TessarayXDCAMEncoder encoder(params, false);
    std::mt19937 random(3);
    return encodedFrames(encoder, count, [&](int n) {
        return movingNoisyUyvy(encoder.width(), encoder.height(), n, random);
    });
}

// AVC-Intra 50 720p frames at 59.94 frames a second (960 coded pixels a line).
inline std::vector<Bytes> avcIntraFrames(int count)
{
    const TessarayEncoderParams settings{.resolution = TsyResolution::HD720p,
                                         .frameRate = TsyRate::Fps59_94,
                                         .codec = TsyCodec::AVCIntra,
                                         .quality = 1200,
                                         .pixelFormat = TsyPixelFormat::YUV10,
                                         .wrapper = TsyWrapper::OP1aMXF};
    TessarayRoviAVCIEncoder encoder(settings);
    // The pictures are v210 lines of the encoder's pitch.
    if (encoder.pitch() != (encoder.width() + 47) / 48 * 128)
        return {};
    std::mt19937 random(23);
    return encodedFrames(encoder, count, [&](int n) {
        return v210Of(movingNoisyUyvy(encoder.width(), encoder.height(), n, random), encoder.width(), encoder.height());
    });
}

// Frames of a toolkit encoder (DVCPRO, IMX) of 8-bit pictures at its own raster.
template <class Encoder>
std::vector<Bytes> toolkitFrames(TessarayCodec codec, TessarayResolution_t resolution, TessarayFramerate_t rate,
                                 TessarayQuality quality, int count)
{
    Encoder encoder(TessarayEncoderParams{.resolution = resolution,
                                          .frameRate = rate,
                                          .codec = codec,
                                          .quality = quality,
                                          .pixelFormat = TsyPixelFormat::YUV8,
                                          .wrapper = TsyWrapper::AvidMXF});
    std::mt19937 random(29);
    return encodedFrames(encoder, count, [&](int n) {
        return movingNoisyUyvy(encoder.rasterWidth(), encoder.rasterHeight(), n, random);
    });
}
