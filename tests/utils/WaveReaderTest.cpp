/*
 * Checks that WaveReader gives back the exact sample bytes of PCM WAVE files from three sources:
 * files encoded by ffmpeg, files written by WaveWriter, and files put together chunk by chunk with
 * appendChunk and putLE32. The tests write their input into a TempFolder, open it and compare the
 * reader's counts and bytes with the data they started from. Counts and positions are in samples
 * across all channels, so a byte offset is the position times the block alignment. The last test
 * covers files that open has to refuse.
 */
#include "utils/WaveReader.h"
#include "utils/WaveWriter.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Overwrites four bytes, lowest first. The vector must already reach at + 4, because nothing here
// grows it.
void putLE32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void appendChunk(std::vector<uint8_t>& b, const char* id, const std::string& body)
{
    b.insert(b.end(), id, id + 4);
    // Room for the size field comes first, since putLE32 only overwrites.
    b.resize(b.size() + 4);
    // The size counts the body without its pad byte: "abc" stores 3, although the whole chunk
    // takes 4 + 4 + 3 + 1 = 12 bytes.
    putLE32(b, b.size() - 4, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1)
        b.push_back(0);
}

// Needs an open reader. A failed read is recorded without ending the test, and the buffer is still
// returned, so the caller's comparison runs as well.
std::vector<uint8_t> readEverything(WaveReader& reader)
{
    std::vector<uint8_t> samples(static_cast<size_t>(reader.sampleCount()) * reader.blockAlignment());
    EXPECT_TRUE(reader.readSamples(samples.data(), static_cast<uint32_t>(reader.sampleCount()), 0));
    return samples;
}

// Raw little-endian samples that never repeat within a window, as ffmpeg's input.
std::vector<uint8_t> rawSamples(size_t bytes)
{
    std::vector<uint8_t> raw(bytes);
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<uint8_t>((i * 31) ^ (i >> 9));
    return raw;
}

} // namespace

TEST(WaveReader, FilesMadeByFfmpegReadBackSampleExact)
{
    const struct {
        const char* name;
        const char* format; // ffmpeg raw format and codec
        int channels, bytesPerSample;
        const char* options;
        bool trailingList;
    } cases[] = {
        {"s16", "s16le", 1, 2, "", false},
        {"s24", "s24le", 1, 3, "", false},
        {"s24 bext", "s24le", 1, 3, "-write_bext 1 -metadata originator=Elsewhere", false},
        {"s16 stereo bext list", "s16le", 2, 2, "-write_bext 1 -metadata title=Take", true},
        {"s24 rf64", "s24le", 1, 3, "-rf64 always", false},
        {"s24 list", "s24le", 1, 3, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const int frames = 100003; // more than one window, odd
        // Mono 24-bit gives 100003 * 3 = 300009 bytes, so the data chunk has an odd size in those
        // cases.
        const auto raw = rawSamples(static_cast<size_t>(frames) * c.channels * c.bytesPerSample);
        writeFileBytes(dir / "in.raw", raw);
        const std::string wav = dir / "made.wav";
        // Starts as a failure, so that a status left unset cannot pass for success.
        int status = -1;
        // The format name serves twice, as the raw input format and, after "pcm_", as the codec.
        // Both sides then have the same sample layout and the bytes pass through unconverted.
        runTool(std::string("ffmpeg -v error -y -f ") + c.format + " -ar 48000 -ac " + std::to_string(c.channels) +
                    " -i " + shellQuote(dir / "in.raw") + " -c:a pcm_" + c.format + " " + c.options + " " +
                    shellQuote(wav),
                &status);
        ASSERT_EQ(status, 0);
        if (c.trailingList) {
            auto bytes = readFileBytes(wav);
            appendChunk(bytes, "LIST", "INFOtool"); // a trailing chunk that is not samples
            // The RIFF size leaves out its own id and size field, eight bytes, and must be renewed
            // because the file has grown.
            putLE32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
            writeFileBytes(wav, bytes);
        }
        WaveReader reader;
        ASSERT_TRUE(reader.open(wav));
        EXPECT_EQ(reader.channelCount(), c.channels);
        EXPECT_EQ(reader.blockAlignment(), c.channels * c.bytesPerSample);
        // For the stereo case this is still 100003, not twice that: one position covers both
        // channels.
        EXPECT_EQ(reader.sampleCount(), frames);
        EXPECT_EQ(readEverything(reader), raw);
    }
}

TEST(WaveReader, ReadsWhatTheWriterWroteAcrossWindowEdges)
{
    TempFolder dir;
    const auto raw = rawSamples(3 * 60000);
    WaveWriter writer;
    writer.setRiffSizeLimitForTest(1000); // RF64, as a long recording ends
    ASSERT_TRUE(writer.open(dir / "side.wav", 3, {}));
    ASSERT_TRUE(writer.write(raw.data(), static_cast<uint32_t>(raw.size())));
    ASSERT_TRUE(writer.close());

    WaveReader reader;
    ASSERT_TRUE(reader.open(dir / "side.wav"));
    EXPECT_EQ(reader.sampleCount(), 60000);
    // A range that starts in the window and ends past it equals the same range read cold.
    std::vector<uint8_t> warm(3 * 30000), cold(3 * 30000);
    ASSERT_TRUE(reader.readSamples(warm.data(), 30000, 1000));
    reader.close();
    ASSERT_TRUE(reader.open(dir / "side.wav"));
    // After reopening, a read near the end comes first, so the range at 1000 is reached by going
    // backwards. The second read overwrites these ten samples in cold.
    ASSERT_TRUE(reader.readSamples(cold.data(), 10, 59990));
    ASSERT_TRUE(reader.readSamples(cold.data(), 30000, 1000));
    EXPECT_EQ(warm, cold);
    // Sample 1000 starts at byte 1000 * 3 = 3000.
    EXPECT_TRUE(std::equal(warm.begin(), warm.end(), raw.begin() + 3000));
    // Past the last sample: zeros.
    std::vector<uint8_t> tail(3 * 20, 0xEE);
    // Of the 20 samples asked for, 59990 to 59999 exist: 30 bytes from the file, then 30 zeros.
    // The 0xEE fill shows that the zeros are written and not just left over.
    ASSERT_TRUE(reader.readSamples(tail.data(), 20, 59990));
    EXPECT_TRUE(std::equal(tail.begin(), tail.begin() + 30, raw.end() - 30));
    EXPECT_EQ(tail[30], 0);
    EXPECT_EQ(tail.back(), 0);
    // Times three bytes, this position no longer fits in 64 signed bits, so the end has to be
    // detected without computing that offset blindly. Past the end is still a success, while a
    // negative position is an error.
    EXPECT_TRUE(reader.readSamples(tail.data(), 1, int64_t{1} << 62));
    EXPECT_FALSE(reader.readSamples(tail.data(), 1, -1));
}

TEST(WaveReader, PadBytesAndDataSizeAreHonoured)
{
    // fmt, an odd-sized chunk with its pad, data of one 24-bit sample (odd, padded), then LIST.
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    // PCM, one channel, 48000 Hz, 144000 bytes per second, block alignment 3, 24 bits. The
    // explicit length 16 is needed because the text contains zero bytes.
    appendChunk(b, "fmt ", std::string("\x01\x00\x01\x00\x80\xBB\x00\x00\x80\x32\x02\x00\x03\x00\x18\x00", 16));
    // This chunk starts at byte 36 and, with its pad, ends at 48, where "data" begins. A reader
    // that ignored the pad would look for the next id at 47.
    appendChunk(b, "odd ", "abc");
    appendChunk(b, "data", "\x11\x22\x33");
    appendChunk(b, "LIST", "INFOxxxx");
    putLE32(b, 4, static_cast<uint32_t>(b.size() - 8));
    TempFolder dir;
    writeFileBytes(dir / "odd.wav", b);

    WaveReader reader;
    ASSERT_TRUE(reader.open(dir / "odd.wav"));
    EXPECT_EQ(reader.sampleCount(), 1);
    EXPECT_EQ(readEverything(reader), (std::vector<uint8_t>{0x11, 0x22, 0x33}));
}

TEST(WaveReader, RefusesForeignAndUnusableFiles)
{
    TempFolder dir;
    // Builds a mono file that is valid except for what the arguments spoil. The RIFF size, byte
    // rate and bit depth stay zero, and the good file at the end shows that open accepts this.
    auto header = [](uint32_t rate, uint16_t blockAlign, size_t junkBefore) {
        std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
        if (junkBefore)
            appendChunk(b, "JUNK", std::string(junkBefore, '\0'));
        std::string fmt(16, '\0');
        fmt[0] = 1;
        fmt[2] = 1;
        for (int i = 0; i < 4; ++i)
            fmt[4 + i] = static_cast<char>(rate >> (8 * i));
        // Only the low byte is stored, so blockAlign must stay below 256.
        fmt[12] = static_cast<char>(blockAlign);
        appendChunk(b, "fmt ", fmt);
        // 30 bytes make ten samples at a block alignment of 3.
        appendChunk(b, "data", std::string(30, '\x7f'));
        return b;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"44.1 kHz", header(44100, 3, 0)},
        {"no block alignment", header(48000, 0, 0)},
        {"data beyond the first 64 KiB", header(48000, 3, 70000)},
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0}},
        {"too short", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"chunk size past the end", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 0xff, 0xff, 0xff, 0x7f}},
        {"short fmt", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 4, 0, 0, 0, 1, 0, 1, 0}},
    };
    // One reader goes through all the refusals and then opens the good file, so a failed open must
    // leave it closed and reusable.
    WaveReader reader;
    EXPECT_FALSE(reader.open(dir / "absent.wav"));
    for (const auto& c : cases) {
        writeFileBytes(dir / "bad.wav", c.bytes);
        EXPECT_FALSE(reader.open(dir / "bad.wav")) << c.name;
        EXPECT_FALSE(reader.isOpen()) << c.name;
    }
    // The counterpart to the refusals: a junk chunk of 1000 bytes puts "data" at byte 1044, well
    // inside the first 64 KiB, whereas 70000 put it at 70044.
    writeFileBytes(dir / "good.wav", header(48000, 3, 1000));
    EXPECT_TRUE(reader.open(dir / "good.wav"));
    EXPECT_EQ(reader.sampleCount(), 10);
}
