// The H.264 bit reader and frame queries: emulation prevention, Exp-Golomb codes, the
// sample-dependency byte, interlace and profile answers, and the OP-Atom index flags, on
// hand-made NAL units and on streams that libx264 made through ffmpeg.

#include "codec/NalUnits.h"
#include "encode/h264/H264BitReader.h"
#include "encode/h264/H264FrameQueries.h"

#include "../../support/RunTool.h"
#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes bits most significant first, with Exp-Golomb codes, for hand-made NAL units.
class BitWriter {
public:
    // Writes the low n bits of the value, highest first: bits(5, 3) gives 1, 0, 1, and n = 0
    // writes nothing.
    void bits(uint32_t value, int n)
    {
        for (int i = n - 1; i >= 0; --i)
            bit((value >> i) & 1);
    }
    void ue(uint32_t value)
    {
        // The code is value + 1 in binary behind one zero for each bit after its first: 4 becomes
        // 5, binary 101, written as 00101. The sum is 64 bits wide so that the largest 32-bit
        // value does not wrap to 0.
        const uint64_t code = uint64_t(value) + 1;
        int length = 0;
        while ((code >> length) > 1)
            ++length;
        bits(0, length);
        for (int i = length; i >= 0; --i)
            bit(uint32_t(code >> i) & 1);
    }
    // Maps signed to unsigned in the order 0, 1, -1, 2, -2, so 2 becomes 3 and -2 becomes 4.
    // Doubling in 64 bits keeps large steps from overflowing.
    void se(int32_t value) { ue(uint32_t(value > 0 ? 2 * int64_t(value) - 1 : -2 * int64_t(value))); }
    // Stop bit and padding to a whole byte.
    Bytes finish()
    {
        bit(1);
        while (m_count % 8)
            bit(0);
        return m_bytes;
    }

private:
    void bit(uint32_t b)
    {
        // A new zero byte is added at each multiple of eight bits, and the shift fills it from the
        // top: bit 0 goes to 0x80, bit 7 to 0x01. That is why b has to be 0 or 1.
        if (m_count % 8 == 0)
            m_bytes.push_back(0);
        m_bytes.back() |= uint8_t(b << (7 - m_count % 8));
        ++m_count;
    }
    Bytes m_bytes;
    int m_count = 0;
};

// The values go into the bit stream as they stand. For log2MaxFrameNum the standard stores the
// number less 4, so 0 here means 16 frame numbers.
struct SpsShape {
    uint32_t profile;
    uint32_t pocType;
    uint32_t log2MaxFrameNum;
    bool frameMbsOnly;
    bool scalingMatrix;
};

// `firstScale` is the first step of each scaling list written.
Bytes makeSps(const SpsShape& shape, int32_t firstScale = -1)
{
    // Fields follow the order of the standard, and many have variable length, so a reader that
    // misjudges one of them finds frameMbsOnly at the wrong bit. Nothing is written beyond the
    // fields that lead up to that flag and the one bit after it.
    BitWriter w;
    w.bits(0x67, 8);
    w.bits(shape.profile, 8);
    w.bits(0, 8);
    w.bits(40, 8);
    w.ue(0);
    // Only the high profiles carry chroma format, bit depths and scaling lists. Profile 122 is
    // written as 4:2:2, and 110 and 122 as 10-bit (8 + 2).
    if (shape.profile == 100 || shape.profile == 110 || shape.profile == 122 || shape.profile == 144) {
        w.ue(shape.profile == 122 ? 2 : 1);
        w.ue(shape.profile == 110 || shape.profile == 122 ? 2 : 0);
        w.ue(shape.profile == 110 || shape.profile == 122 ? 2 : 0);
        w.bits(0, 1);
        w.bits(shape.scalingMatrix, 1);
        if (shape.scalingMatrix) {
            // Even lists are present and odd ones are marked absent; lists 0 to 5 have 16 entries,
            // the last two 64. With the default first step the scale runs 8, 7, 7, 8, 7, 7, 8 and
            // so on. It must not reach 0, where a reader stops taking steps while this loop would
            // go on writing them.
            for (int list = 0; list < 8; ++list) {
                w.bits(list % 2 == 0, 1);
                if (list % 2 == 0)
                    for (int i = 0; i < (list < 6 ? 16 : 64); ++i)
                        w.se(i == 0 ? firstScale : i % 3 - 1);
            }
        }
    }
    w.ue(shape.log2MaxFrameNum);
    w.ue(shape.pocType);
    if (shape.pocType == 0) {
        w.ue(2);
    } else if (shape.pocType == 1) {
        w.bits(0, 1);
        w.se(-3);
        w.se(5);
        w.ue(3);
        for (int i = 0; i < 3; ++i)
            w.se(i - 1);
    }
    w.ue(4);
    w.bits(0, 1);
    w.ue(119);
    // Both shapes describe 1088 lines: 67 + 1 rows of 16, or 33 + 1 rows of 32 when a row covers
    // both fields.
    w.ue(shape.frameMbsOnly ? 67 : 33);
    w.bits(shape.frameMbsOnly, 1);
    w.bits(1, 1); // direct_8x8_inference_flag
    return w.finish();
}

// Holds the header byte and the first three fields, enough to tell the slice type: slice(1, 1) is
// 21 AC and slice(5, 7) is 25 88 C0.
Bytes slice(int nalType, uint32_t sliceType)
{
    BitWriter w;
    w.bits(uint32_t(0x20 | nalType), 8);
    w.ue(0);
    w.ue(sliceType);
    w.ue(0);
    return w.finish();
}

Bytes annexB(const std::vector<Bytes>& units, bool fourByte = true)
{
    Bytes out;
    for (const Bytes& unit : units) {
        if (fourByte)
            out.push_back(0);
        out.insert(out.end(), {0, 0, 1});
        out.insert(out.end(), unit.begin(), unit.end());
    }
    return out;
}

// Each unit follows its length in four bytes, so kAud alone becomes 00 00 00 02 09 F0.
Bytes lengthPrefixed(const std::vector<Bytes>& units)
{
    Bytes out;
    for (const Bytes& unit : units)
        appendLengthPrefixed(out, {unit.data(), unit.size()});
    return out;
}

const Bytes kAud = {0x09, 0xF0};
const Bytes kSei = {0x06, 0x05, 0x01, 0x00, 0x80};

TEST(H264BitReader, DropsOnlyTheFirstEmulationPreventionByte)
{
    const Bytes a = {0x00, 0x00, 0x03, 0x01, 0xAA};
    H264BitReader first(a.data(), uint32_t(a.size()));
    EXPECT_EQ(first.read(24), 0x000001u);
    EXPECT_EQ(first.read(8), 0xAAu);
    // The first 03 is dropped and the second kept, because the count of zeros starts afresh after
    // a dropped byte. The 03 after the next two zeros goes as well, so eight bytes yield six: 00
    // 00 03 00 00 00.
    const Bytes b = {0x00, 0x00, 0x03, 0x03, 0x00, 0x00, 0x03, 0x00};
    H264BitReader second(b.data(), uint32_t(b.size()));
    EXPECT_EQ(second.read(24), 0x000003u);
    EXPECT_EQ(second.read(24), 0x000000u);
    EXPECT_TRUE(second.atEnd());
}

TEST(H264BitReader, ReadsExpGolombCodesAndZerosPastTheEnd)
{
    const std::vector<int32_t> values = {0, 1, -1, 2, -2, 100, -100, 65535, -32768};
    BitWriter w;
    for (int32_t v : values)
        w.se(v);
    w.ue(0x7FFFFFFE);
    const Bytes bytes = w.finish();
    H264BitReader reader(bytes.data(), uint32_t(bytes.size()));
    for (int32_t v : values)
        EXPECT_EQ(reader.readSe(), v);
    EXPECT_EQ(reader.readUe(), 0x7FFFFFFEu);
    EXPECT_FALSE(reader.overran());
    EXPECT_EQ(reader.read(1), 1u); // the stop bit
    // At most seven padding bits follow the stop bit, so skipping 16 surely passes the end. Reads
    // from there on give zeros, and overran() tells them from real data.
    reader.skip(16);
    EXPECT_EQ(reader.read(8), 0u);
    EXPECT_TRUE(reader.overran());
}

TEST(H264BitReader, ExpGolombCodeThatNeverEndsStops)
{
    // There is no 1 bit in 512, so the count of leading zeros has to be cut off. The reader below
    // gets a null pointer with a length of 10 and must give the same answer without touching it.
    const Bytes zeros(64, 0);
    H264BitReader reader(zeros.data(), uint32_t(zeros.size()));
    EXPECT_EQ(reader.readUe(), H264BitReader::kBadCode);
    EXPECT_TRUE(reader.overran());
    H264BitReader empty(nullptr, 10);
    EXPECT_EQ(empty.readUe(), H264BitReader::kBadCode);
}

TEST(H264FrameQueries, SampleDependencyByFirstSlice)
{
    struct Case {
        const char* what;
        Bytes frame;
        uint8_t expected;
    };
    Bytes zeroLengthThenIdr = {0, 0, 0, 0};
    const Bytes idr = lengthPrefixed({slice(5, 7)});
    zeroLengthThenIdr.insert(zeroLengthThenIdr.end(), idr.begin(), idr.end());
    Bytes pastTheEnd = lengthPrefixed({slice(1, 1)});
    // The true length is 2; the changed byte claims 64. The slice type is still read from the
    // bytes that are there, hence the answer for a B slice.
    pastTheEnd[3] = 0x40; // the length claims more bytes than the frame holds
    const Case cases[] = {
        {"three bytes", {0, 0, 0}, 255},
        {"delimiter alone", lengthPrefixed({kAud}), 0},
        {"IDR slice type 7", lengthPrefixed({kAud, slice(5, 7)}), 0x60},
        {"B behind SEI", lengthPrefixed({kSei, slice(1, 1)}), 0x08},
        {"P", lengthPrefixed({slice(1, 5)}), 0x40},
        {"SP", lengthPrefixed({slice(1, 3)}), 0x40},
        {"SI", lengthPrefixed({slice(1, 9)}), 0x60},
        {"zero-length unit skipped", zeroLengthThenIdr, 0x60},
        {"length past the end", pastTheEnd, 0x08},
        {"truncated slice", Bytes{0, 0, 0, 2, 0x21, 0x00}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getH264SampleDependency(c.frame.data(), uint32_t(c.frame.size())), c.expected) << c.what;
}

TEST(H264FrameQueries, InterlaceFromFrameMbsOnlyWhateverComesBefore)
{
    for (const uint32_t profile : {66u, 77u, 100u, 110u, 122u})
        for (const uint32_t poc : {0u, 1u, 2u})
            for (const bool frameMbsOnly : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "profile " << profile << " poc " << poc);
                // Profile, order-count type, frame-number size (0, 3 or 6) and scaling lists each
                // move the flag to another bit, so a parser that skips any of them wrongly fails
                // in some combination.
                const Bytes sps = makeSps({profile, poc, poc * 3, frameMbsOnly, profile == 122});
                const Bytes data = annexB({kAud, sps});
                EXPECT_EQ(isH264Interlaced(data.data(), uint32_t(data.size())), frameMbsOnly ? 0 : 1);
            }
}

// A scale step beyond a signed byte marks the parameter set damaged: the neutral answer, and no
// overflow on the way (the sanitizers watch).
TEST(H264FrameQueries, ScalingListStepOutsideASignedByteIsRefused)
{
    // The parameter set is interlaced, so 1 means it was read through and 0 that it was refused.
    // The lowest step is INT32_MIN + 1 because its mapped code, 4294967294, still fits 32 bits.
    for (const auto& [step, expected] :
         std::map<int32_t, int>{{-128, 1}, {127, 1}, {-129, 0}, {128, 0}, {INT32_MAX, 0}, {INT32_MIN + 1, 0}}) {
        const Bytes data = annexB({makeSps({100, 0, 0, false, true}, step)});
        EXPECT_EQ(isH264Interlaced(data.data(), uint32_t(data.size())), expected) << "step " << step;
    }
}

TEST(H264FrameQueries, InterlaceLooksAtTheFirst257Offsets)
{
    const Bytes sps = makeSps({100, 0, 0, false, false});
    // Offsets 0 to 256 make 257 places to look. The filler contains no zero byte, and a three-byte
    // start code follows it directly, so the match lies exactly at the offset.
    for (const auto& [offset, expected] : std::map<size_t, int>{{256, 1}, {257, 0}}) {
        Bytes data(offset, 0xAB);
        const Bytes unit = annexB({sps}, false);
        data.insert(data.end(), unit.begin(), unit.end());
        EXPECT_EQ(isH264Interlaced(data.data(), uint32_t(data.size())), expected) << "offset " << offset;
    }
    const Bytes none = annexB({kAud, kSei});
    EXPECT_EQ(isH264Interlaced(none.data(), uint32_t(none.size())), 0);
    EXPECT_EQ(isH264Interlaced(nullptr, 0), 0);
}

TEST(H264FrameQueries, ProfileOfAnEarlySequenceParameterSet)
{
    const Bytes sps = makeSps({122, 0, 0, true, false});
    // The parameter set is found as the third unit but not as the fourth. The profile query also
    // needs four-byte start codes, unlike the interlace query, which accepts three.
    const Bytes third = annexB({kAud, kSei, sps});
    EXPECT_EQ(getH264Profile(third.data(), uint32_t(third.size())), 122);
    EXPECT_TRUE(isAvcIntraProfile(third.data(), uint32_t(third.size())));
    const Bytes fourth = annexB({kAud, kSei, kSei, sps});
    EXPECT_EQ(getH264Profile(fourth.data(), uint32_t(fourth.size())), 0);
    const Bytes threeByte = annexB({kAud, sps}, false);
    EXPECT_EQ(getH264Profile(threeByte.data(), uint32_t(threeByte.size())), 0);
    const Bytes main = annexB({makeSps({77, 0, 0, true, false})});
    EXPECT_FALSE(isAvcIntraProfile(main.data(), uint32_t(main.size())));
}

TEST(H264FrameQueries, IndexFlagsFollowTheFrames)
{
    // One object serves the whole sequence, since the distance from the last IDR picture and the
    // frame counter build up from call to call.
    H264FrameIndexInfo info;
    struct Step {
        Bytes frame;
        uint8_t flags;
        int8_t sinceIdr;
    };
    const Step steps[] = {
        {annexB({kAud, makeSps({77, 0, 0, true, false}), slice(5, 7)}), 0xC0, 0},
        {annexB({kAud, slice(1, 5)}), 0x20, 1},
        {annexB({kAud, slice(1, 1)}), 0x30, 2},
        {annexB({kAud, slice(1, 7)}), 0x80, 3},
    };
    for (const Step& step : steps) {
        analyseH264Frame(info, step.frame.data(), uint32_t(step.frame.size()));
        EXPECT_EQ(info.indexFlags, step.flags);
        EXPECT_EQ(info.framesSinceIdr, step.sinceIdr);
        EXPECT_EQ(info.temporalOffset, 0);
    }
    EXPECT_EQ(info.frameCounter, 4u);

    // The slice is the ninth unit, beyond where the analysis looks, so the frame gets no flags and
    // the distance stays at 3.
    std::vector<Bytes> nine(8, kSei);
    nine.push_back(slice(1, 5));
    const Bytes ninth = annexB(nine);
    analyseH264Frame(info, ninth.data(), uint32_t(ninth.size()));
    EXPECT_EQ(info.indexFlags, 0);
    EXPECT_EQ(info.framesSinceIdr, 3);
}

TEST(NalUnits, SplitsAnnexBAndLengthPrefixedForms)
{
    const Bytes stream = annexB({kAud, kSei, {0x65, 0x88, 0x00}}, true);
    const std::vector<NalUnit> units = splitAnnexB(stream.data(), stream.size());
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0].type(), 9);
    EXPECT_EQ(units[1].size, kSei.size());
    EXPECT_EQ(units[2].size, 3u); // a trailing zero of the last unit is its own
    Bytes prefixed;
    for (const NalUnit& unit : units)
        appendLengthPrefixed(prefixed, unit);
    std::vector<NalUnit> back;
    EXPECT_TRUE(splitLengthPrefixed(prefixed.data(), prefixed.size(), back));
    EXPECT_EQ(back.size(), 3u);
    // The last unit still claims three bytes but has two left, so the split must report failure.
    prefixed.pop_back();
    back.clear();
    EXPECT_FALSE(splitLengthPrefixed(prefixed.data(), prefixed.size(), back));
}

// A stream made by ffmpeg with libx264, split into access units at its delimiters.
std::vector<Bytes> x264AccessUnits(const std::string& options, std::string& path, TempFolder& folder)
{
    path = folder.path() + "/stream.h264";
    // The aud=1 option matters: the loop below starts an access unit at each delimiter and would
    // return nothing without them. Each call overwrites the same file, so `path` refers to the
    // latest stream.
    const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=128x96:r=25 -frames:v 12 "
                                + options + " -c:v libx264 -x264-params aud=1 -f h264 " + shellQuote(path);
    EXPECT_EQ(runQuietly(command), 0) << command;
    const Bytes stream = readFileBytes(path);
    std::vector<Bytes> units;
    const std::vector<NalUnit> nals = splitAnnexB(stream.data(), stream.size());
    for (const NalUnit& nal : nals) {
        if (nal.type() == 9)
            units.emplace_back();
        if (units.empty())
            continue;
        // Start codes are written anew with four bytes, the form getH264Profile needs.
        units.back().insert(units.back().end(), {0, 0, 0, 1});
        units.back().insert(units.back().end(), nal.data, nal.data + nal.size);
    }
    return units;
}

TEST(H264FrameQueries, AgreeWithFfprobeOnX264Streams)
{
    TempFolder folder;
    std::string path;
    const std::vector<Bytes> interlaced =
        x264AccessUnits("-pix_fmt yuv422p -profile:v high422 -flags +ildct -bf 3", path, folder);
    ASSERT_FALSE(interlaced.empty());
    EXPECT_EQ(isH264Interlaced(interlaced[0].data(), uint32_t(interlaced[0].size())), 1);
    EXPECT_EQ(getH264Profile(interlaced[0].data(), uint32_t(interlaced[0].size())), 122);

    const std::vector<Bytes> units = x264AccessUnits("-pix_fmt yuv420p -bf 3 -g 6", path, folder);
    ASSERT_EQ(units.size(), 12u);
    EXPECT_EQ(isH264Interlaced(units[0].data(), uint32_t(units[0].size())), 0);
    std::map<char, int> ours, theirs;
    H264FrameIndexInfo info;
    for (const Bytes& unit : units) {
        analyseH264Frame(info, unit.data(), uint32_t(unit.size()));
        // The order of the tests matters little to the values seen here: 0xC0 and 0x80 count as I,
        // 0x30 as B and 0x20 as P.
        ours[info.indexFlags & 0x80 ? 'I' : info.indexFlags & 0x10 ? 'B' : 'P']++;
    }
    // Frames are compared as totals per type, because ffprobe lists them in display order while
    // the units are in coding order, and B pictures make the two differ.
    const std::string types = runTool("ffprobe -v error -show_entries frame=pict_type -of csv=p=0 " + shellQuote(path));
    for (char c : types)
        if (c == 'I' || c == 'P' || c == 'B')
            theirs[c]++;
    EXPECT_EQ(ours, theirs) << types;
}

} // namespace
