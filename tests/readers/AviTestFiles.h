#pragma once
// AVI files for the reader's suites: takes recorded by the system's own AVI writer (moving, noisy
// pictures, uncompressed or CineForm, with noise as PCM sound), and small files laid out here
// byte by byte for the cases the writer never makes (other rates, field counts, extra stream
// chunks, index flags, damage).

#include "../buffers/BufferTestSupport.h"
#include "../support/SeededRandom.h"

#include "encode/TessarayCFHDEncoder.h"
#include "utils/AudioCadence.h"
#include "utils/FrameGeometry.h"
#include "writers/avi/TessarayAviWriter.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct TakeSpec {
    TessarayCodec codec;
    TessarayPixelFormat_t pixelFormat;
    TessarayResolution_t resolution;
    TessarayFramerate_t rate;
    uint32_t frames;
    uint64_t segmentLimit = AviRiffWriter::kSegmentLimit;
    uint32_t channels = 2;
    // The process ends after the last frame with the writer still open, as a crash would.
    bool abandon = false;
};

// What a take holds: each frame's stored picture and the sound, interleaved 24-bit samples.
struct RecordedTake {
    std::vector<Bytes> pictures;
    Bytes sound;
};

// A picture of `format` whose noise and ramp move with `index`.
inline Bytes movingNoisyPicture(TessarayResolution_t resolution, TessarayPixelFormat_t format, uint32_t index)
{
    int32_t width = 0, height = 0;
    bool interlaced = false;
    getFrameGeometry(width, height, interlaced, resolution);
    Bytes picture(size_t(getPitch(format, width)) * size_t(height));
    std::minstd_rand noise(index + 1);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = uint8_t((i / 7 + index * 5) % 160 + 48 + noise() % 32);
    return picture;
}

// Records `spec` with the system's AVI writer; CineForm pictures are coded by the system's
// CineForm encoder, which tags them with the recorded pixel format. Fails the test when the
// writer or the encoder refuses.
inline RecordedTake recordAviTake(const std::string& path, const TakeSpec& spec)
{
    TessarayEncoderParams params;
    params.resolution = spec.resolution;
    params.frameRate = spec.rate;
    params.codec = spec.codec;
    params.quality = spec.codec == TsyCodec::CineForm ? 3 : 2000;
    params.pixelFormat = spec.pixelFormat;
    params.wrapper = TsyWrapper::AVI;
    params.numAudioChannels = int32_t(spec.channels);
    TessarayAviWriter writer(spec.segmentLimit);
    EXPECT_TRUE(writer.open(path, params));
    std::unique_ptr<TessarayCFHDEncoder> encoder;
    if (spec.codec == TsyCodec::CineForm) {
        encoder = std::make_unique<TessarayCFHDEncoder>(spec.resolution, spec.pixelFormat, 3, TessarayGuid{}, 25,
                                                        CFHDStreamFlags{});
        EXPECT_TRUE(encoder->open(false));
    }
    auto allocator = std::make_shared<TrackingAllocator>();
    SeededRandom noise(spec.frames);
    RecordedTake take;
    for (uint32_t n = 0; n < spec.frames; ++n) {
        Bytes picture = movingNoisyPicture(spec.resolution, spec.pixelFormat, n);
        if (encoder) {
            TessarayFrameBuffer coded(nullptr, 0, nullptr, false, allocator);
            uint32_t size = 0;
            EXPECT_EQ(encoder->encodeRaw(picture.data(), coded, size, int32_t(n), "", 0), 1);
            picture.assign(coded.data(), coded.data() + size);
        }
        const uint32_t samples = getAudioSamplesForFrame(n, spec.rate, false);
        Bytes sound(size_t(samples) * spec.channels * 3);
        for (uint8_t& byte : sound)
            byte = uint8_t(noise());
        auto video = std::make_shared<TessarayFrameBuffer>(picture.data(), picture.size(), nullptr, false, nullptr);
        video->setUsedLength(picture.size());
        auto audio = std::make_shared<TessarayAudioFrameBuffer>(sound.data(), spec.channels, samples, 3, nullptr, 0,
                                                                false, nullptr);
        audio->setUsedLength(sound.size());
        int32_t written = 0;
        EXPECT_TRUE(writer.writeFrame(n, video, spec.channels ? audio : nullptr, TessarayTimecode(), written));
        take.pictures.push_back(std::move(picture));
        take.sound.insert(take.sound.end(), sound.begin(), sound.end());
    }
    if (spec.abandon)
        std::_Exit(0);
    writer.close();
    return take;
}

// A small AVI file laid out from its parts: one picture stream and optionally one sound stream,
// each with an 'indx' super index of one standard index, the data chunks in 'movi'.
struct CraftedAvi {
    uint32_t width = 16;
    uint32_t height = 2;
    const char* compression = "UYVY";
    uint32_t rate = 25;
    uint32_t scale = 1;
    uint32_t streamHeaderSize = 56;
    uint32_t fieldsPerFrame = 0; // a 'vprp' chunk when not 0
    bool oddNameChunk = false; // an odd-sized 'strn' in the picture stream's list
    bool openDmlIndex = true; // else a legacy 'idx1' only
    uint32_t videoSizeFlags = 0; // ORed into the sizes of the picture index
    uint32_t videoIndexRepeats = 1; // entries of the picture's super index, all at its one index
    std::vector<Bytes> pictures;
    // Sound chunks (interleaved samples) of a stream of `audioTag`, none when empty.
    std::vector<Bytes> soundChunks;
    uint16_t audioTag = 1;
    uint16_t channels = 2;
    uint16_t bitsPerSample = 24;
    bool soundListFirst = false;

    Bytes bytes() const
    {
        Bytes out;
        // The offsets of each stream's super index entries, patched once its index is placed.
        std::vector<size_t> videoEntries, soundEntries;
        put(out, "RIFF");
        const size_t riffSize = mark(out);
        put(out, "AVI ");
        list(out, "hdrl", [&] {
            chunk(out, "avih", [&] {
                put32(out, 1000000 * scale / rate);
                zeros(out, 12);
                put32(out, uint32_t(pictures.size()));
                zeros(out, 12);
                put32(out, width);
                put32(out, height);
                zeros(out, 16);
            });
            if (soundListFirst)
                soundList(out, soundEntries);
            videoList(out, videoEntries);
            if (!soundListFirst)
                soundList(out, soundEntries);
        });
        // The data chunks and, after them, one standard index per stream.
        std::vector<uint64_t> videoOffsets, soundOffsets;
        list(out, "movi", [&] {
            for (const Bytes& picture : pictures)
                videoOffsets.push_back(dataChunk(out, "00dc", picture));
            for (const Bytes& sound : soundChunks)
                soundOffsets.push_back(dataChunk(out, "01wb", sound));
            if (!openDmlIndex)
                return;
            for (size_t entry : videoEntries)
                patch64(out, entry, out.size());
            standardIndex(out, "ix00", "00dc", pictures, videoOffsets, videoSizeFlags);
            if (!soundChunks.empty()) {
                for (size_t entry : soundEntries)
                    patch64(out, entry, out.size());
                standardIndex(out, "ix01", "01wb", soundChunks, soundOffsets, 0);
            }
        });
        if (!openDmlIndex) {
            chunk(out, "idx1", [&] {
                for (size_t i = 0; i < pictures.size(); ++i) {
                    put(out, "00dc");
                    put32(out, 0x10);
                    put32(out, uint32_t(videoOffsets[i] - 8));
                    put32(out, uint32_t(pictures[i].size()));
                }
            });
        }
        patch32(out, riffSize, uint32_t(out.size() - riffSize - 4));
        return out;
    }

private:
    // Byte by byte: g++ 12 at -O2 takes an insert into an empty vector for an overflow and warns.
    static void put(Bytes& out, const char* text)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(text[i]));
    }
    static void put16(Bytes& out, uint32_t value)
    {
        out.push_back(uint8_t(value));
        out.push_back(uint8_t(value >> 8));
    }
    static void put32(Bytes& out, uint32_t value)
    {
        put16(out, value & 0xFFFF);
        put16(out, value >> 16);
    }
    static void zeros(Bytes& out, size_t count) { out.insert(out.end(), count, 0); }
    static size_t mark(Bytes& out)
    {
        put32(out, 0);
        return out.size() - 4;
    }
    static void patch32(Bytes& out, size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            out[at + size_t(i)] = uint8_t(value >> (8 * i));
    }
    static void patch64(Bytes& out, size_t at, uint64_t value)
    {
        patch32(out, at, uint32_t(value));
        patch32(out, at + 4, uint32_t(value >> 32));
    }
    template <class Body>
    static void chunk(Bytes& out, const char* id, Body body)
    {
        put(out, id);
        const size_t size = mark(out);
        body();
        const auto length = uint32_t(out.size() - size - 4);
        patch32(out, size, length);
        if (length % 2)
            out.push_back(0);
    }
    template <class Body>
    static void list(Bytes& out, const char* type, Body body)
    {
        chunk(out, "LIST", [&] {
            put(out, type);
            body();
        });
    }
    // Writes the chunk and answers the offset of its data.
    static uint64_t dataChunk(Bytes& out, const char* id, const Bytes& data)
    {
        uint64_t at = 0;
        chunk(out, id, [&] {
            at = out.size();
            out.insert(out.end(), data.begin(), data.end());
        });
        return at;
    }
    // An 'indx' of `count` entries, whose offsets are patched once the standard index is placed.
    static void superIndex(Bytes& out, const char* chunkId, uint32_t count, std::vector<size_t>& entries)
    {
        chunk(out, "indx", [&] {
            put16(out, 4);
            out.push_back(0);
            out.push_back(0); // an index of indexes
            put32(out, count);
            put(out, chunkId);
            zeros(out, 12);
            for (uint32_t i = 0; i < count; ++i) {
                entries.push_back(out.size());
                zeros(out, 16);
            }
        });
    }
    static void standardIndex(Bytes& out, const char* id, const char* chunkId, const std::vector<Bytes>& chunks,
                              const std::vector<uint64_t>& offsets, uint32_t sizeFlags)
    {
        chunk(out, id, [&] {
            put16(out, 2);
            out.push_back(0);
            out.push_back(1); // an index of chunks
            put32(out, uint32_t(chunks.size()));
            put(out, chunkId);
            put32(out, 0); // base offset
            put32(out, 0);
            put32(out, 0);
            for (size_t i = 0; i < chunks.size(); ++i) {
                put32(out, uint32_t(offsets[i]));
                put32(out, uint32_t(chunks[i].size()) | sizeFlags);
            }
        });
    }
    void videoList(Bytes& out, std::vector<size_t>& entries) const
    {
        list(out, "strl", [&] {
            chunk(out, "strh", [&] {
                put(out, "vids");
                put(out, compression);
                zeros(out, 12);
                put32(out, scale);
                put32(out, rate);
                zeros(out, 4);
                put32(out, uint32_t(pictures.size()));
                zeros(out, streamHeaderSize - 36);
            });
            chunk(out, "strf", [&] {
                put32(out, 40);
                put32(out, width);
                put32(out, height);
                put16(out, 1);
                put16(out, 16);
                put(out, compression);
                zeros(out, 20);
            });
            if (fieldsPerFrame) {
                chunk(out, "vprp", [&] {
                    zeros(out, 32);
                    put32(out, fieldsPerFrame);
                });
            }
            if (oddNameChunk)
                chunk(out, "strn", [&] { out.insert(out.end(), {'c', 'l', 'i', 'p', 0}); });
            if (openDmlIndex)
                superIndex(out, "00dc", videoIndexRepeats, entries);
        });
    }
    void soundList(Bytes& out, std::vector<size_t>& entries) const
    {
        if (soundChunks.empty())
            return;
        const uint32_t align = uint32_t(channels) * bitsPerSample / 8;
        list(out, "strl", [&] {
            chunk(out, "strh", [&] {
                put(out, "auds");
                zeros(out, 16);
                put32(out, 1);
                put32(out, 48000);
                zeros(out, 16);
                put32(out, align);
                zeros(out, 8);
            });
            chunk(out, "strf", [&] {
                put16(out, audioTag);
                put16(out, channels);
                put32(out, 48000);
                put32(out, 48000 * align);
                put16(out, align);
                put16(out, bitsPerSample);
                put16(out, 0);
            });
            if (openDmlIndex)
                superIndex(out, "01wb", 1, entries);
        });
    }
};
