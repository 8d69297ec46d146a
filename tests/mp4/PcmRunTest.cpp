// PCM runs over a movie built here: one 'lpcm' track of three 24-bit channels whose size table
// counts sample frames with the fixed size 1, in two chunks of 10000 frames each.

#include "MovieFixtures.h"
#include "PacketComparison.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kFrameBytes = 9;
constexpr uint32_t kChunkFrames = 10000;

void append32(Bytes& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(uint8_t(value >> shift));
}

// Fields given as 32-bit values, then `zeros` zero bytes.
Bytes fields(std::initializer_list<uint32_t> values, size_t zeros = 0)
{
    Bytes bytes;
    for (uint32_t value : values)
        append32(bytes, value);
    bytes.resize(bytes.size() + zeros);
    return bytes;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Its size and type, then the body. The type goes in as a field: g++ 12 at -O3 takes its
// four characters copied in after the size for a write past the end.
Bytes atom(const char* type, const Bytes& body)
{
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i)
        code = code << 8 | uint8_t(type[i]);
    return fields({uint32_t(body.size() + 8), code}) + body;
}

// mdat first (its body at offset 8), then the movie atom.
Bytes lpcmMovie()
{
    Bytes samples(size_t(2) * kChunkFrames * kFrameBytes);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = uint8_t(i * 7 + i / 251);
    // Version 2 sound description: 48 kHz as a double, 3 channels, 24 bits, flags signed and
    // big-endian (ffprobe reads it as pcm_s24be).
    const Bytes entry = fields({0, 1, 0x00020000, 0, 0x00030010, 0xfffe0000, 0x00010000, 72, 0x40e77000, 0, 3,
                                0x7f000000, 24, 6, kFrameBytes, 1});
    const Bytes stbl =
        atom("stsd", fields({0, 1}) + atom("lpcm", entry)) +
        atom("stts", fields({0, 1, 2 * kChunkFrames, 1})) + atom("stsc", fields({0, 1, 1, kChunkFrames, 1})) +
        atom("stsz", fields({0, 1, 2 * kChunkFrames})) +
        atom("stco", fields({0, 2, 8, 8 + kChunkFrames * kFrameBytes}));
    const Bytes trak =
        atom("tkhd", fields({0, 0, 0, 1}, 72)) +
        atom("mdia", atom("mdhd", fields({0, 0, 0, 48000, 2 * kChunkFrames, 0})) +
                         atom("hdlr", fields({0, 0x6d686c72, 0x736f756e}, 12)) +
                         atom("minf", atom("stbl", stbl)));
    return atom("mdat", samples) + atom("moov", atom("mvhd", fields({0, 0, 0, 48000, 2 * kChunkFrames}, 80)) +
                                                    atom("trak", trak));
}

} // namespace

TEST(PcmRuns, EndAtTheChunkOrAfter8192FramesOrAtTheBuffer)
{
    TempFolder folder;
    const Bytes file = lpcmMovie();
    writeFileBytes(folder / "lpcm.mov", file);
    OpenedMovie opened;
    ASSERT_TRUE(opened.open(folder / "lpcm.mov")) << opened.movie.error();
    const mp4::Track& track = opened.movie.tracks().at(0);
    ASSERT_EQ(track.pcmFrameSize, kFrameBytes);
    ASSERT_EQ(track.samples.sampleCount(), 2 * kChunkFrames);

    const struct {
        uint64_t sample;
        uint32_t buffer;
        uint32_t frames; // expected run
    } cases[] = {
        {1, 1 << 20, 8192},                             // the most frames of a run
        {8193, 1 << 20, kChunkFrames - 8192},           // the rest of the first chunk
        {kChunkFrames, 1 << 20, 1},                     // the last frame of a chunk
        {kChunkFrames + 1, 1 << 20, 8192},              // the second chunk
        {2 * kChunkFrames - 4, 1 << 20, 5},             // up to the end
        {100, 10 * kFrameBytes, 10},                    // the buffer's size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("sample " + std::to_string(c.sample));
        Bytes buffer(c.buffer);
        uint32_t size = c.buffer;
        ASSERT_TRUE(opened.movie.readSample(track, c.sample, buffer.data(), size)) << opened.movie.error();
        ASSERT_EQ(size, c.frames * kFrameBytes);
        const size_t offset = 8 + (c.sample - 1) * kFrameBytes;
        EXPECT_EQ(track.samples.locate(c.sample)->offset, int64_t(offset));
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + size, file.begin() + long(offset)));
    }
    expectSamplesAsProbed(folder / "lpcm.mov", opened.movie);
}
