// ARRIRAW sequences made here from the header layout: file order, the codes each header gives,
// the two planes of a known raw pattern, and damaged headers.

#include "readers/TessarayAriReader.h"
#include "video/ArriRawLinks.h"

#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

// Writes v in place, lowest byte first, so 0x01020304 at 20 puts 04 03 02 01 in bytes 20 to 23.
// The vector is not grown: at + 4 must lie within it.
void putLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(v >> (8 * i));
}

// A raw stream of 12-bit samples whose value follows line and column.
uint32_t patternSample(uint32_t x, uint32_t y) { return (x * 7 + y * 131) & 0xFFF; }

// Samples are packed 12 bits each with no padding at line ends, as the cursor and the bit count
// carry over from line to line. Only the whole image is rounded up to 32-bit words: 37 x 3 is 1332
// bits, which takes 42 words or 168 bytes.
std::vector<uint8_t> rawPattern(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> raw((size_t(width) * height * 12 + 31) / 32 * 4);
    uint8_t* cursor = raw.data();
    int bitsLeft = 32;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            put12(cursor, patternSample(x, y), bitsLeft);
    return raw;
}

// The timecode is BCD, two digits to a byte from hours down to frames. The rate is in thousandths
// of a frame per second, with the top bit as the drop flag: 0x80007530 is 30000 with drop.
struct AriHeader {
    uint32_t width = 36, height = 4;
    bool versionOne = false;
    uint32_t timecode = 0x10000000;
    uint32_t rate = 25000;
};

// A whole file: header, then the raw image (its length in the header unless told otherwise).
std::vector<uint8_t> ariFile(const AriHeader& h, const std::vector<uint8_t>& raw, uint32_t statedLength = ~0u)
{
    // The two versions keep size, width and height at different offsets. A version 1 file made
    // here gets no timecode, rate or image length, so those members of h have no effect on it.
    const size_t headerSize = h.versionOne ? 528 : 4096;
    std::vector<uint8_t> file(headerSize);
    std::memcpy(file.data(), "ARRI", 4);
    putLe32(file, 12, h.versionOne ? 1 : 3);
    if (h.versionOne) {
        putLe32(file, 8, uint32_t(headerSize));
        putLe32(file, 16, h.width);
        putLe32(file, 20, h.height);
    } else {
        putLe32(file, 20, h.width);
        putLe32(file, 24, h.height);
        putLe32(file, 68, uint32_t(headerSize));
        // ~0u stands for "use the real length", so any other value, zero included, can be stated
        // falsely.
        putLe32(file, 72, statedLength == ~0u ? uint32_t(raw.size()) : statedLength);
        putLe32(file, 424, h.timecode);
        putLe32(file, 432, h.rate);
    }
    file.insert(file.end(), raw.begin(), raw.end());
    return file;
}

// The frame's planes; they go back to the reader.
std::vector<uint8_t> readPlanes(TessarayAriReader& reader, uint32_t index, TessarayTimecode* timecode = nullptr)
{
    // An empty result means the read failed, and then the reader must have left the pointer null.
    // The bytes are copied out before the release, because the buffer belongs to the reader again
    // afterwards.
    TessarayFrameBuffer* video = nullptr;
    if (!reader.readFrame(index, &video, nullptr, timecode, false, false)) {
        EXPECT_EQ(video, nullptr);
        return {};
    }
    const auto* data = static_cast<const uint8_t*>(video->data());
    std::vector<uint8_t> planes(data, data + video->size());
    EXPECT_TRUE(reader.releaseVideoFrame(video));
    return planes;
}

class AriSequence : public ::testing::Test {
protected:
    TempFolder dir;
    TessarayAriReader reader;
};

} // namespace

TEST_F(AriSequence, FramesPlayInByteOrderWithTheirOwnTimecodes)
{
    const auto raw = rawPattern(36, 4);
    // Written out of order, and with a capital: 'C' is 0x43 and 'a' is 0x61, so byte order gives
    // C, a, b where an order that ignores case would give a, b, C. The timecodes' frame digits 0,
    // 1, 2 follow the byte order.
    const std::pair<const char*, uint32_t> files[] = {{"b.ari", 0x01000002}, {"a.ari", 0x01000001}, {"C.ari", 0x01000000}};
    for (const auto& [name, timecode] : files) {
        AriHeader h;
        h.timecode = timecode;
        writeFileBytes(dir / name, ariFile(h, raw));
    }
    // A directory with a matching name must not count as a frame, hence 3 frames below and not 4.
    std::filesystem::create_directory(dir / "d.ari");
    ASSERT_TRUE(reader.open(dir.path()));
    EXPECT_EQ(reader.getNumFrames(), 3u);
    EXPECT_EQ(reader.getNumVideoChannels(), 2);
    EXPECT_EQ(reader.getNumAudioChannels(), 0);
    EXPECT_EQ(reader.getCodec(), 15);
    EXPECT_EQ(reader.getWrappingFormat(), 9);
    EXPECT_EQ(reader.getPixelFormat(), 6);
    int32_t codec, quality;
    ASSERT_TRUE(reader.getCodecInfo(codec, quality));
    EXPECT_EQ(quality, 2000);
    for (uint32_t i = 0; i < 3; ++i) {
        TessarayTimecode timecode;
        EXPECT_FALSE(readPlanes(reader, i, &timecode).empty());
        EXPECT_EQ(timecode.toString(), "01:00:00:0" + std::to_string(i)); // C, a, b
    }
    reader.close();
    EXPECT_FALSE(reader.getCodecInfo(codec, quality));
}

TEST_F(AriSequence, EachHeaderGivesItsRateTimecodeAndResolution)
{
    struct Case {
        const char* what;
        AriHeader header;
        TessarayFramerate_t rate;
        TessarayResolution_t resolution;
        const char* timecode;
        bool timecodeDrop;
    };
    // 0x800061A8 is 25000 with the drop bit, which 25 fps cannot use, so the timecode stays
    // non-drop. 0xFFFFFFFF has no decimal digits and reads as zero, as does the version 1 header.
    const Case cases[] = {
        {"version 1", {1920, 2, true, 0, 0}, 1, 5, "00:00:00:00", false},
        {"30 with drop", {36, 2, false, 0x01020304, 0x80007530}, 4, -1, "01:02:03;04", true},
        {"25 with the drop bit", {2880, 2, false, 0x01020304, 0x800061A8}, 2, 5, "01:02:03:04", false},
        {"23.976", {3840, 2, false, 0x23595923, 23976}, 0, 5, "23:59:59:23", false},
        {"no BCD timecode", {36, 2, false, 0xFFFFFFFF, 24000}, 1, -1, "00:00:00:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder clip;
        writeFileBytes(clip / "f.ari", ariFile(c.header, rawPattern(c.header.width, c.header.height)));
        TessarayAriReader sequence;
        ASSERT_TRUE(sequence.open(clip.path()));
        EXPECT_EQ(sequence.getFrameRate(), c.rate);
        EXPECT_EQ(sequence.getResolution(), c.resolution);
        // Starts as true so that the false below proves the call wrote it. It comes back false
        // even for the 30 fps drop case; the drop flag is carried by the timecode itself.
        bool drop = true;
        TessarayTimecode start;
        ASSERT_TRUE(sequence.getStartTimecode(drop, start));
        EXPECT_FALSE(drop);
        EXPECT_EQ(start.toString(), c.timecode);
        EXPECT_EQ(start.dropFrame, c.timecodeDrop);
    }
}

// Plane A holds each line's first half and plane B, from half the block on, its second half,
// nine samples to a group of four words with their top two bits set.
TEST_F(AriSequence, PicturesComeOutAsTwoPlanesOfLineHalves)
{
    struct Case {
        uint32_t width, height, lineBytes;
    };
    // Both halves of the block are sized for the wider plane. 2880 splits into 1440 and 1440
    // samples, 160 groups of 16 bytes or 2560 a line. 37 splits into 18 and 19, which need 2 and 3
    // groups, so a line counts 48 bytes.
    for (const Case c : {Case{2880, 1620, 2560}, Case{37, 3, 48}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        TempFolder clip;
        AriHeader h;
        h.width = c.width;
        h.height = c.height;
        writeFileBytes(clip / "f.ari", ariFile(h, rawPattern(c.width, c.height)));
        TessarayAriReader sequence;
        ASSERT_TRUE(sequence.open(clip.path()));
        const std::vector<uint8_t> planes = readPlanes(sequence, 0);
        ASSERT_EQ(planes.size(), size_t(c.lineBytes) * c.height * 2);
        const uint32_t halves[2] = {c.width / 2, c.width - c.width / 2};
        // Plane A's lines follow each other; when they are shorter than plane B's, the rest of
        // its half of the block is blank.
        const size_t planeA = size_t(halves[0] + 8) / 9 * 16 * c.height;
        // Words are little-endian, so byte 3 of each holds the top two bits. Just the blank words
        // may lack them: at 37 x 3 plane A fills 96 of its 144 bytes, leaving 48 bytes or 12
        // words; at 2880 none are left.
        size_t clearTopBits = 0;
        for (size_t at = 0; at < planes.size(); at += 4)
            clearTopBits += (planes[at + 3] & 0xC0) != 0xC0;
        EXPECT_EQ(clearTopBits, (planes.size() / 2 - planeA) / 4);
        EXPECT_TRUE(std::all_of(planes.begin() + long(planeA), planes.begin() + long(planes.size() / 2),
                                [](uint8_t b) { return b == 0; }));
        size_t mismatches = 0;
        for (uint32_t plane = 0; plane < 2; ++plane) {
            std::vector<uint8_t> raw((size_t(halves[plane]) * c.height * 12 + 31) / 32 * 4 + 4);
            // Each plane is unpacked as a picture of its own, as wide as its half. Plane B's
            // column x is column x + halves[0] of the source, so at width 37 it starts at column
            // 18.
            unpackLinkToRaw(planes.data() + plane * planes.size() / 2, raw.data(), int(halves[plane]), int(c.height));
            const uint8_t* cursor = raw.data();
            int bitsLeft = 32;
            for (uint32_t y = 0; y < c.height; ++y)
                for (uint32_t x = 0; x < halves[plane]; ++x)
                    mismatches += get12(cursor, bitsLeft) != patternSample(x + plane * halves[0], y);
        }
        EXPECT_EQ(mismatches, 0u);
    }
}

TEST_F(AriSequence, DamagedHeadersAndImagesGiveClearFailures)
{
    const auto raw = rawPattern(36, 4);
    const AriHeader good;
    // Each case damages its own fresh copy of a good file of 4312 bytes: 4096 of header and 216 of
    // image. The offset case therefore points to 4313, one past the end.
    auto damaged = [&](auto change) {
        std::vector<uint8_t> file = ariFile(good, raw);
        change(file);
        return file;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    const Case cases[] = {
        {"no magic", damaged([](auto& f) { std::memcpy(f.data(), "ARRJ", 4); })},
        {"a cut header", damaged([](auto& f) { f.resize(1000); })},
        {"an image offset past the end", damaged([](auto& f) { putLe32(f, 68, uint32_t(f.size() + 1)); })},
        {"a raster beyond the conversion buffer", damaged([](auto& f) { putLe32(f, 20, 8192), putLe32(f, 24, 4096); })},
        {"no lines", damaged([](auto& f) { putLe32(f, 24, 0); })},
    };
    // Alone in the folder, the damaged file is the first frame and the open itself must fail. The
    // same reader is then opened again, so a failed open must not spoil the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder clip;
        writeFileBytes(clip / "a.ari", c.file);
        TessarayAriReader sequence;
        EXPECT_FALSE(sequence.open(clip.path()));
        // The same file later in a sequence fails that frame alone.
        writeFileBytes(clip / "0.ari", ariFile(good, raw));
        // Digits sort before letters, so a.ari becomes frame 2 behind two good frames. Frame 1 is
        // read after that failure to show that it does not stick, and index 3 is past the end.
        writeFileBytes(clip / "1.ari", ariFile(good, raw));
        ASSERT_TRUE(sequence.open(clip.path()));
        EXPECT_TRUE(readPlanes(sequence, 2).empty());
        EXPECT_FALSE(readPlanes(sequence, 1).empty());
        EXPECT_TRUE(readPlanes(sequence, 3).empty());
    }
    // Nothing was written to the fixture's own folder in this test, so this is the case of a
    // folder without frames.
    EXPECT_FALSE(reader.open(dir.path()));
}

// An image length past the end of the file is cut there and the rest of the picture is black,
// whatever an earlier frame left in the blocks.
TEST_F(AriSequence, ImageDataCutShortLeavesTheRestBlack)
{
    AriHeader h;
    const auto raw = rawPattern(h.width, h.height);
    writeFileBytes(dir / "0.ari", ariFile(h, raw));
    // The header promises 216 bytes of image, but the file ends right after the header.
    writeFileBytes(dir / "1.ari", ariFile(h, {}, uint32_t(raw.size())));
    ASSERT_TRUE(reader.open(dir.path()));
    // The order matters: frame 0 is read and its block released first, so that frame 1 may get a
    // block still holding the pattern.
    const std::vector<uint8_t> whole = readPlanes(reader, 0), blank = readPlanes(reader, 1);
    ASSERT_EQ(blank.size(), whole.size());
    // Black is not a block of zero bytes, since packed words have their top two bits set. The
    // expected picture is therefore made by packing a raw image of zeros.
    std::vector<uint8_t> zeros(raw.size()), expected(whole.size());
    packRawToLinks(zeros.data(), expected.data(), expected.data() + expected.size() / 2, int(h.width), int(h.height));
    EXPECT_TRUE(blank == expected);
    // Shows that frame 0 really held a picture, without which the blank frame would prove little.
    EXPECT_FALSE(whole == expected);
}
