#pragma once
// XDCAM HD 422 takes at 720p50 for the insert tests: moving, noisy pictures (and the other
// pictures an insert brings), and a take of them recorded by our encoder and movie writer.

#include "InsertFixtures.h"
#include "MediaFixtures.h"

#include "../buffers/BufferTestSupport.h"

#include "encode/TessarayXDCAMEncoder.h"
#include "writers/mov/TessarayMOVWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>

namespace xdcamtakes {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr size_t kPitch = kWidth * 2;

inline TessarayEncoderParams xdcamParams()
{
    TessarayEncoderParams params;
    params.resolution = TsyResolution::HD720p;
    params.frameRate = TsyRate::Fps50;
    params.codec = TsyCodec::XDCAM;
    params.quality = 1140; // HD 422 at 1280 x 720
    params.pixelFormat = TsyPixelFormat::YUV8;
    params.wrapper = TsyWrapper::MOV;
    params.numAudioChannels = 2;
    return params;
}

// A UYVY picture of bars that move with the frame, under noise; `insert` pictures move the other
// way in other colours.
inline Bytes movingPicture(uint32_t frame, bool insert)
{
    Bytes picture(kPitch * kHeight);
    uint32_t seed = frame * 2654435761u + (insert ? 977u : 13u);
    const int shift = int(frame) * (insert ? -7 : 5);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* line = picture.data() + size_t(y) * kPitch;
        for (int x = 0; x < kWidth / 2; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 27) - 16;
            const int bars = ((2 * x + shift + 4096) / 64 % 2) * 90 + ((y + frame * 3) / 48 % 2) * 40;
            line[4 * x] = uint8_t(insert ? 60 + (x / 40 % 3) * 50 : 128 + ((x + y) / 80 % 2) * 30);
            const int luma = insert ? 200 - bars : 50 + bars; // the insert's bars are inverted
            line[4 * x + 1] = uint8_t(std::clamp(luma + noise, 16, 235));
            line[4 * x + 2] = uint8_t(insert ? 200 - (y / 60 % 2) * 70 : 120);
            line[4 * x + 3] = uint8_t(std::clamp(luma - noise / 2, 16, 235));
        }
    }
    return picture;
}

// `frames` moving pictures coded by our XDCAM encoder, with sound of `channels` channels, written
// by `writer` (opened) from `start`.
inline void writeXdcamTake(TessarayMediaFileWriter& writer, uint32_t frames, uint32_t channels,
                           TessarayTimecode start = TessarayTimecode(1, 0, 0, 0, false, 50))
{
    TessarayXDCAMEncoder encoder(xdcamParams(), false);
    ASSERT_TRUE(encoder.open(false));
    auto allocator = std::make_shared<TrackingAllocator>();
    MediaFixtures sound(TsyResolution::HD720p, channels);
    std::deque<std::unique_ptr<TessarayFrameBuffer>> waiting;
    TessarayTimecode timecode = start;
    uint32_t written = 0;
    auto writeOldest = [&]() {
        std::shared_ptr<TessarayFrameBuffer> picture(std::move(waiting.front()));
        waiting.pop_front();
        int32_t bytes = 0;
        EXPECT_TRUE(writer.writeFrame(written++, picture, channels ? sound.audio(960) : nullptr, timecode, bytes));
        timecode.incrementFrame(50);
    };
    for (uint32_t n = 0; n < frames; ++n) {
        const Bytes picture = movingPicture(n, false);
        waiting.push_back(std::make_unique<TessarayFrameBuffer>(nullptr, 0, nullptr, true, allocator));
        uint32_t size = 0;
        if (encoder.encodeRaw(picture.data(), *waiting.back(), size, int32_t(n), start.toString(), 0) == 1)
            writeOldest();
    }
    TessarayFrameBuffer none(nullptr, 0, nullptr, false, allocator);
    uint32_t size = 0;
    encoder.encodeRaw(nullptr, none, size, 0, "", 0);
    while (!waiting.empty())
        writeOldest();
    EXPECT_EQ(written, frames);
}

// Our take of `frames` moving pictures coded by our XDCAM encoder, with stereo sound, from
// `start`.
inline void recordXdcamTake(const std::string& path, uint32_t frames,
                            TessarayTimecode start = TessarayTimecode(1, 0, 0, 0, false, 50))
{
    TessarayMOVWriter writer(true);
    ASSERT_TRUE(writer.open(path, xdcamParams()));
    writeXdcamTake(writer, frames, 2, start);
    writer.close();
}

} // namespace xdcamtakes
