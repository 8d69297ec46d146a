// Stream inspection gives, for every frame of FFmpeg-made streams, the temporal offset, key-frame
// offset and flags of the index entry that FFmpeg's own MXF muxer writes for the same stream
// (read here from the index table segment bytes); the in-place header rewrites read back in
// ffprobe.

#include "Mpeg2TestStreams.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "video/Mpeg2StreamAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Entry {
    int temporalOffset = 0, keyFrameOffset = 0, flags = 0;
    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e)
{
    return out << "{" << e.temporalOffset << ", " << e.keyFrameOffset << ", 0x" << std::hex << e.flags << std::dec
               << "}";
}

uint64_t readBe(const uint8_t* p, int n)
{
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | p[i];
    return v;
}

// The entries of the first index table segment with an entry array (local tag 3F0A).
std::vector<Entry> mxfIndexEntries(const std::vector<uint8_t>& file)
{
    static const uint8_t kKey[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01,
                                     0x0D, 0x01, 0x02, 0x01, 0x01, 0x10, 0x01, 0x00};
    std::vector<Entry> entries;
    for (size_t i = 0; i + 17 < file.size(); ++i) {
        if (std::memcmp(file.data() + i, kKey, 16) != 0)
            continue;
        size_t p = i + 16;
        uint64_t length = file[p++];
        if (length & 0x80) {
            const int n = int(length & 0x7F);
            if (p + size_t(n) > file.size())
                break;
            length = readBe(file.data() + p, n);
            p += size_t(n);
        }
        const size_t end = std::min(file.size(), p + size_t(length));
        while (p + 4 <= end) {
            const uint64_t tag = readBe(file.data() + p, 2), size = readBe(file.data() + p + 2, 2);
            const uint8_t* v = file.data() + p + 4;
            p += 4 + size;
            if (tag != 0x3F0A || p > end || size < 8)
                continue;
            const uint64_t count = readBe(v, 4), each = readBe(v + 4, 4);
            for (uint64_t k = 0; k < count && 8 + (k + 1) * each <= size && each >= 3; ++k) {
                const uint8_t* e = v + 8 + k * each;
                entries.push_back({int8_t(e[0]), int8_t(e[1]), e[2]});
            }
            if (!entries.empty())
                return entries;
        }
    }
    return entries;
}

struct IndexCase {
    const char* name;
    const char* options;
    int frames;
    size_t minGopLength; // the first GOP may be shorter
};

const IndexCase kIndexCases[] = {
    {"open GOP 4:2:0", "-pix_fmt yuv420p -g 12 -bf 2 -b:v 3M", 27, 12},
    {"closed GOP 4:2:2", "-pix_fmt yuv422p -g 15 -bf 2 -b:v 4M -flags +cgop -sc_threshold 1000000000", 20, 13},
    {"interlaced 4:2:2", "-pix_fmt yuv422p -g 12 -bf 2 -b:v 5M -flags +ildct+ilme -top 1", 14, 10},
    {"IMX intra", "-pix_fmt yuv422p -g 1 -b:v 30M -intra_vlc 1", 4, 1},
    {"XDCAM HD 422", "-pix_fmt yuv422p -g 12 -bf 2 -b:v 8M -flags +ildct+ilme+cgop -sc_threshold 1000000000", 14, 10},
};

class Mpeg2Index : public testing::TestWithParam<IndexCase> {};

TEST_P(Mpeg2Index, EntriesMatchTheMxfIndexThatFfmpegWrites)
{
    const IndexCase& c = GetParam();
    TempFolder folder;
    const std::string stream = folder / "clip.m2v", mxf = folder / "clip.mxf";
    ASSERT_TRUE(makeMpeg2Stream("-f lavfi -i testsrc2=s=352x288:r=25 -frames:v " + std::to_string(c.frames) +
                                    " -c:v mpeg2video " + c.options,
                                stream));
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -y -loglevel error -i " + shellQuote(stream) + " -c copy -f mxf " +
                         shellQuote(mxf)),
              0);
    const std::vector<uint8_t> bytes = readFileBytes(stream);
    const std::vector<Mpeg2TestFrame> frames = splitMpeg2Frames(bytes);
    const std::vector<Entry> theirs = mxfIndexEntries(readFileBytes(mxf));
    ASSERT_EQ(frames.size(), size_t(c.frames));
    ASSERT_EQ(theirs.size(), frames.size());

    Mpeg2IndexState state;
    initMpeg2IndexState(state, 0);
    std::vector<Entry> ours;
    for (const Mpeg2TestFrame& f : frames) {
        analyseMpeg2Frame(state, bytes.data() + f.offset, uint32_t(f.length));
        ours.push_back({state.temporalOffset, state.keyFrameOffset, state.flags});
        if (state.patchEarlier)
            ours[ours.size() - 1 - size_t(state.patchValue)].temporalOffset = state.patchValue;
    }
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_EQ(ours[i], theirs[i]) << "stored frame " << i;
    size_t longest = 0, gops = 0;
    for (size_t i = 0, last = 0; i < frames.size(); ++i)
        if (frames[i].gopHeader) {
            longest = std::max(longest, i - last);
            last = i;
            ++gops;
        }
    EXPECT_EQ(state.maxGopLength, longest);
    EXPECT_GE(state.maxGopLength, c.minGopLength);
    EXPECT_EQ(state.sequenceHeaderCount, gops); // FFmpeg repeats the sequence header at every GOP
    EXPECT_EQ(state.bitRate, mpeg2GetBitRateValue(bytes.data(), uint32_t(bytes.size())) * 400);
}

INSTANTIATE_TEST_SUITE_P(Streams, Mpeg2Index, testing::ValuesIn(kIndexCases),
                         [](const testing::TestParamInfo<IndexCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

// A closed GOP stored I B B P B B with temporal references 2 0 1 5 3 4.
std::vector<uint8_t> pictureFrame(int temporalReference, int type, bool withHeaders)
{
    static const std::vector<uint8_t> kHeaders = {0, 0, 1, 0xB3, 0x16, 0x01, 0x20, 0x13, 0xFF, 0xFF, 0xE0, 0x18,
                                                  0, 0, 1, 0xB8, 0x00, 0x08, 0x00, 0x40};
    std::vector<uint8_t> f = withHeaders ? kHeaders : std::vector<uint8_t>{};
    f.insert(f.end(), {0, 0, 1, 0, uint8_t(temporalReference >> 2),
                       uint8_t((temporalReference & 3) << 6 | type << 3), 0xFF, 0xF8, 0, 0, 1, 1, 0x10, 0, 0, 0});
    return f;
}

TEST(Mpeg2Index, ClosedGopPatchesTheIFrameAndPrefixesBFrames)
{
    Mpeg2IndexState s;
    initMpeg2IndexState(s, 0);
    const int refs[6] = {2, 0, 1, 5, 3, 4}, types[6] = {1, 3, 3, 2, 3, 3};
    const int flags[6] = {0xC0, 0x13, 0x13, 0x22, 0x33, 0x33};
    for (int i = 0; i < 6; ++i) {
        const std::vector<uint8_t> f = pictureFrame(refs[i], types[i], i == 0);
        analyseMpeg2Frame(s, f.data(), uint32_t(f.size()));
        EXPECT_EQ(s.flags, flags[i]) << "frame " << i;
        if (i == 0) {
            EXPECT_EQ(s.temporalOffset, 0);
        }
        if (i == 1) {
            EXPECT_EQ(s.patchEarlier, 1);
            EXPECT_EQ(s.patchValue, 1);
        }
    }
    EXPECT_EQ(sampleDependencyFlags(s), 0x08);
    EXPECT_EQ(s.maxGopLength, 0); // the first frame's GOP header never counts
}

TEST(Mpeg2Index, TemporalReferencesBeyondTheTableStayUnknown)
{
    Mpeg2IndexState s;
    initMpeg2IndexState(s, 0);
    const std::vector<uint8_t> f = pictureFrame(1000, 1, true);
    analyseMpeg2Frame(s, f.data(), uint32_t(f.size()));
    EXPECT_EQ(s.temporalOffset, 0);
    EXPECT_EQ(s.patchEarlier, 0);
}

TEST(Mpeg2HeaderBits, TimecodeBytesAndSmallQueries)
{
    std::vector<uint8_t> f = pictureFrame(7, 1, true);
    ASSERT_EQ(mpeg2SetGopTimecode(f.data(), uint32_t(f.size()), 10, 59, 59, 29, true), 1);
    EXPECT_EQ(f[16], 0xAB);
    EXPECT_EQ(f[17], 0xBF);
    EXPECT_EQ(f[18], 0x6E);
    EXPECT_EQ(f[19], 0xC0); // pictures bit 0 and the kept closed_gop bit
    EXPECT_EQ(mpeg2HasGopHeader(f.data(), uint32_t(f.size())), 1);
    EXPECT_EQ(mpeg2IsClosedGop(f.data(), uint32_t(f.size())), 1);
    EXPECT_EQ(mpeg2GetTemporalReference(f.data(), uint32_t(f.size())), 7);
    const std::vector<uint8_t> none(64, 0x55);
    EXPECT_EQ(mpeg2HasGopHeader(none.data(), uint32_t(none.size())), 0);
    // A header cut before the bytes a rewrite needs is left alone.
    EXPECT_EQ(mpeg2SetGopTimecode(f.data(), 18, 1, 2, 3, 4, false), 0);
    EXPECT_EQ(mpeg2SetBitRateValue(f.data(), 9, 100), 0);
}

TEST(Mpeg2HeaderBits, RewritesReadBackInFfprobe)
{
    TempFolder folder;
    const std::string path = folder / "clip.m2v";
    ASSERT_TRUE(makeMpeg2Stream("-f lavfi -i testsrc2=s=352x288:r=30000/1001 -frames:v 3 -c:v mpeg2video -g 12 "
                                "-b:v 3M -aspect 4:3",
                                path));
    std::vector<uint8_t> bytes = readFileBytes(path);
    ASSERT_EQ(mpeg2SetGopTimecode(bytes.data(), uint32_t(bytes.size()), 10, 59, 59, 29, true), 1);
    ASSERT_EQ(mpeg2ForceAspect16x9(bytes.data(), uint32_t(bytes.size())), 1);
    ASSERT_EQ(mpeg2SetBitRateValue(bytes.data(), uint32_t(bytes.size()), 12345), 1);
    EXPECT_EQ(mpeg2GetBitRateValue(bytes.data(), uint32_t(bytes.size())), 12345u);
    writeFileBytes(path, bytes);
    const std::string streams = runTool("ffprobe -v error -select_streams v -show_streams " + shellQuote(path));
    EXPECT_NE(streams.find("display_aspect_ratio=16:9"), std::string::npos) << streams;
    EXPECT_NE(streams.find("max_bitrate=4938000"), std::string::npos) << streams; // 12345 x 400
    const std::string frames =
        runTool("ffprobe -v error -select_streams v -show_frames " + shellQuote(path));
    EXPECT_NE(frames.find("timecode=10:59:59;29"), std::string::npos) << frames;
}

} // namespace
