// The AAC engine: ADTS frames that FFmpeg decodes as AAC-LC at 48 kHz, a 1 kHz tone that comes
// back at its frequency and level, input held until a whole block is there, and the ADTS
// header sizes.

#include "encode/h264/AacEncoder.h"

#include "../../support/RunTool.h"
#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using Bytes = std::vector<uint8_t>;

// `seconds` of a sine at `hz` and `amplitude` (full scale 1) in every channel, interleaved.
Bytes tone(double hz, double amplitude, int channels, int bytesPerSample, double seconds)
{
    const int samples = int(48000 * seconds);
    Bytes pcm;
    for (int s = 0; s < samples; ++s) {
        const double value = amplitude * std::sin(2 * M_PI * hz * s / 48000);
        const int64_t scaled = std::llround(value * double((int64_t(1) << (8 * bytesPerSample - 1)) - 1));
        for (int c = 0; c < channels; ++c)
            for (int b = 0; b < bytesPerSample; ++b)
                pcm.push_back(uint8_t(uint64_t(scaled) >> (8 * b)));
    }
    return pcm;
}

Bytes takeAll(embedded_encoder::aac_encoder& encoder, int* frames = nullptr)
{
    Bytes out;
    int32_t size = 0;
    while (const auto* frame = static_cast<const uint8_t*>(encoder.getOutput(size))) {
        out.insert(out.end(), frame, frame + size);
        if (frames)
            ++*frames;
    }
    return out;
}

TEST(AacEncoder, ToneComesBackAtItsFrequencyAndLevel)
{
    for (const int bytesPerSample : {2, 3}) {
        SCOPED_TRACE(bytesPerSample);
        embedded_encoder::aac_encoder encoder(2, 192000, bytesPerSample);
        ASSERT_TRUE(encoder.isReady());
        const Bytes pcm = tone(1000, 0.1, 2, bytesPerSample, 1.0); // -20 dBFS peak
        Bytes stream;
        // Pieces of a video frame's audio each, not whole coded blocks.
        const size_t piece = 1601 * 2 * size_t(bytesPerSample);
        for (size_t at = 0; at < pcm.size(); at += piece) {
            const embedded_encoder::PcmBlock block{pcm.data() + at, int32_t(std::min(piece, pcm.size() - at))};
            EXPECT_EQ(encoder.encode(&block), 1);
            const Bytes frames = takeAll(encoder);
            stream.insert(stream.end(), frames.begin(), frames.end());
        }
        encoder.flush();
        const Bytes last = takeAll(encoder);
        stream.insert(stream.end(), last.begin(), last.end());
        EXPECT_EQ(encoder.droppedFrames(), 0);

        TempFolder folder;
        const std::string path = folder.path() + "/tone.aac";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(stream.data()), long(stream.size()));
        EXPECT_EQ(runTool("ffprobe -v error -f aac -show_entries stream=codec_name,profile,sample_rate,channels -of "
                          "csv=p=0 "
                          + shellQuote(path)),
                  "aac,LC,48000,2\n");
        int status = -1;
        const std::string stats = runTool("ffmpeg -nostdin -v error -f aac -i " + shellQuote(path)
                                              + " -af atrim=start=0.1:end=0.9,astats=metadata=1:measure_perchannel=none"
                                                ":measure_overall=RMS_level+Peak_level,"
                                                "ametadata=print:file=- -f null -",
                                          &status);
        EXPECT_EQ(status, 0);
        const auto value = [&](const std::string& key) {
            const auto at = stats.rfind(key + "=");
            return at == std::string::npos ? 0.0 : std::atof(stats.c_str() + at + key.size() + 1);
        };
        EXPECT_NEAR(value("lavfi.astats.Overall.RMS_level"), -23.01, 0.5) << stats;
        EXPECT_NEAR(value("lavfi.astats.Overall.Peak_level"), -20.0, 0.5);

        // The frequency from the zero crossings of the decoded left channel over 0.5 s.
        const std::string raw = folder.path() + "/tone.f32";
        ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -f aac -i " + shellQuote(path)
                             + " -af atrim=start=0.25:end=0.75 -ac 1 -f f32le " + shellQuote(raw)),
                  0);
        const Bytes decoded = readFileBytes(raw);
        const auto* samples = reinterpret_cast<const float*>(decoded.data());
        const size_t count = decoded.size() / 4;
        int crossings = 0;
        for (size_t s = 1; s < count; ++s)
            crossings += (samples[s - 1] < 0) != (samples[s] < 0);
        EXPECT_NEAR(crossings / 2.0 / (double(count) / 48000), 1000.0, 5.0);
    }
}

TEST(AacEncoder, HoldsInputUntilABlockIsWhole)
{
    embedded_encoder::aac_encoder encoder(2, 128000, 2);
    ASSERT_TRUE(encoder.isReady());
    EXPECT_EQ(encoder.inputSamples(), 2048);
    const Bytes pcm = tone(440, 0.5, 2, 2, 0.5);
    int frames = 0;
    const embedded_encoder::PcmBlock small{pcm.data(), 100};
    EXPECT_EQ(encoder.encode(&small), 1);
    takeAll(encoder, &frames);
    EXPECT_EQ(frames, 0);
    const embedded_encoder::PcmBlock rest{pcm.data() + 100, int32_t(pcm.size() - 100)};
    EXPECT_EQ(encoder.encode(&rest), 1);
    takeAll(encoder, &frames);
    EXPECT_GT(frames, 0);
    int32_t size = -1;
    EXPECT_EQ(encoder.getOutput(size), nullptr);
    EXPECT_EQ(size, 0);

    embedded_encoder::aac_encoder refused(9, 128000, 2);
    EXPECT_FALSE(refused.isReady());
    EXPECT_EQ(refused.encode(&small), 0);
}

TEST(AacEncoder, AdtsHeaderSizes)
{
    const uint8_t noCrc[9] = {0xFF, 0xF1, 0x4C, 0x80, 0x20, 0x1F, 0xFC};
    const uint8_t crc[9] = {0xFF, 0xF0, 0x4C, 0x80, 0x20, 0x1F, 0xFC};
    EXPECT_EQ(getAdtsHeaderSize(noCrc, 6), 0);
    EXPECT_EQ(getAdtsHeaderSize(noCrc, 7), 7);
    EXPECT_EQ(getAdtsHeaderSize(crc, 9), 9);
    EXPECT_EQ(getAdtsHeaderSize(crc, 8), 0);
    EXPECT_EQ(getAdtsHeaderSize(crc, 7), 0);
}

} // namespace
