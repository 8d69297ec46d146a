// The alpha channel's run coding: code lengths and forms at their limits, round trips of both
// alpha types into every destination element, damaged data, and frames we code with alpha as
// FFmpeg and our decoder read them.

#include "../support/RunTool.h"
#include "../support/SeededRandom.h"
#include "../support/TempFolder.h"
#include "prores/AlphaDecoder.h"
#include "prores/AlphaEncoder.h"
#include "prores/ProResCodec.h"
#include "prores/ProResFourcc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <vector>

using namespace ProResPixelFormat;

namespace {

// Codes width x rows alpha samples held as 4-byte pixels (alpha in byte 0) or 8-byte little-endian
// pixels (alpha in word 0).
std::vector<uint8_t> codeAlpha(const std::vector<uint32_t>& samples, int width, int rows, bool sixteen,
                               uint8_t* opaque = nullptr)
{
    const int pixelBytes = sixteen ? 8 : 4;
    std::vector<uint8_t> pixels(samples.size() * size_t(pixelBytes));
    for (size_t i = 0; i < samples.size(); ++i) {
        pixels[i * size_t(pixelBytes)] = uint8_t(samples[i]);
        if (sixteen)
            pixels[i * 8 + 1] = uint8_t(samples[i] >> 8);
    }
    const AlphaEncoderChoice choice = selectAlphaEncoder(sixteen ? kY416 : kY408);
    AlphaSource source{pixels.data(), width * pixelBytes, width, rows, width, rows, 0};
    std::vector<uint8_t> out(size_t(choice.bytesPerMacroblock) * size_t(width * rows / 256 + 1));
    uint8_t flag = 0;
    out.resize(size_t(choice.encode(source, out.data(), int32_t(out.size()), &flag)));
    if (opaque)
        *opaque = flag;
    return out;
}

// Decodes into a plane of `element`, with guard bytes after it; `intact` gets the decoder's
// verdict on the data.
template <class T>
std::vector<T> decodeAlpha(const std::vector<uint8_t>& coded, int type, AlphaElement element, int width, int rows,
                           bool* intact = nullptr)
{
    std::vector<T> plane(size_t(width) * size_t(rows) + 4, T(123));
    ProResAlphaBitReader reader;
    initAlphaBitReader(reader, coded.data(), int32_t(coded.size()));
    const bool verdict = selectAlphaDecoder(type, element)(reader, reinterpret_cast<uint8_t*>(plane.data()),
                                                           int32_t(width * sizeof(T)), width, rows);
    if (intact)
        *intact = verdict;
    return plane;
}

std::string bits(const std::vector<uint8_t>& bytes, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += (bytes[size_t(i / 8)] >> (7 - i % 8)) & 1 ? '1' : '0';
    return s;
}

} // namespace

TEST(AlphaCoding, CodeFormsAtTheirLimits)
{
    // Opaque 16 x 16: long form of d = 256 (0 in 8 bits), then 255 repeats in the 16-bit form.
    uint8_t opaque = 0;
    std::vector<uint8_t> coded = codeAlpha(std::vector<uint32_t>(256, 255), 16, 16, false, &opaque);
    EXPECT_EQ(4u, coded.size());
    EXPECT_EQ("1" "00000000" "0000000011111111", bits(coded, 25));
    EXPECT_EQ(1, opaque);
    // First sample 0: d = 1 in the short form; 200 -> 190 long, 200 -> 195 short 0 100 1.
    EXPECT_EQ("00000" "1", bits(codeAlpha({0}, 1, 1, false), 6));
    EXPECT_EQ("1" "11001001" "1" "1" "11110110" "1", bits(codeAlpha({200, 190}, 2, 1, false, &opaque), 20));
    EXPECT_EQ(0, opaque);
    EXPECT_EQ("01001" "1", bits(codeAlpha({200, 195}, 2, 1, false), 20).substr(10, 6));
    // 16-bit: a step of 64 is short (8 bits), 65 long (17 bits).
    // (After the first value, long d = 0, and its run, 18 bits.)
    EXPECT_EQ("0" "111111" "1" "1", bits(codeAlpha({65535, 65535 - 64}, 2, 1, true), 27).substr(18, 9));
    EXPECT_EQ("1" "1111111110111111" "1", bits(codeAlpha({65535, 65535 - 65}, 2, 1, true), 36).substr(18, 18));
    // Round the circle: 255 -> 2 is +3, 3 -> 250 is -9 (long).
    EXPECT_EQ("0" "010" "0", bits(codeAlpha({255, 2}, 2, 1, false), 15).substr(10, 5));
    EXPECT_EQ("1" "11110111", bits(codeAlpha({3, 250}, 2, 1, false), 15).substr(6, 9));
}

TEST(AlphaCoding, RoundTripsIntoEveryElement)
{
    SeededRandom random(2207);
    for (bool sixteen : {false, true}) {
        // Runs of every length, steps small and large; 32 x 16 as a two-macroblock slice.
        const int width = 32, rows = 16;
        std::vector<uint32_t> samples;
        std::uniform_int_distribution<int> run(1, 40), value(0, sixteen ? 65535 : 255), small(-3, 3);
        uint32_t v = 255;
        while (samples.size() < size_t(width * rows)) {
            v = random() % 3 ? uint32_t(value(random)) : uint32_t(std::max(0, int(v) + small(random)));
            samples.insert(samples.end(), size_t(run(random)), v);
        }
        samples.resize(size_t(width * rows));
        const std::vector<uint8_t> coded = codeAlpha(samples, width, rows, sixteen);
        const int type = sixteen ? 2 : 1;
        bool intact = false;
        const auto bytes = decodeAlpha<uint8_t>(coded, type, AlphaElement::Byte, width, rows, &intact);
        EXPECT_TRUE(intact);
        const auto video = decodeAlpha<uint8_t>(coded, type, AlphaElement::VideoByte, width, rows);
        const auto words = decodeAlpha<uint16_t>(coded, type, AlphaElement::Word, width, rows);
        const auto floats = decodeAlpha<float>(coded, type, AlphaElement::Float, width, rows);
        for (size_t i = 0; i < samples.size(); ++i) {
            const uint32_t s = samples[i];
            ASSERT_EQ(sixteen ? s : s * 257, words[i]) << i;
            ASSERT_EQ(sixteen ? (s * 65281 + 8388608) >> 24 : s, bytes[i]) << i;
            ASSERT_EQ(sixteen ? ((s * 56065 + 8388608) >> 24) + 16 : 16 + uint32_t(s * 219.0 / 255 + 0.5), video[i]);
            ASSERT_EQ(float(s) / (sixteen ? 65535.0f : 255.0f), floats[i]);
        }
        EXPECT_EQ(123, bytes[samples.size()]); // nothing written past the rectangle
    }
    // The ends of the mappings.
    EXPECT_EQ(16, decodeAlpha<uint8_t>(codeAlpha({0}, 1, 1, false), 1, AlphaElement::VideoByte, 1, 1)[0]);
    EXPECT_EQ(235, decodeAlpha<uint8_t>(codeAlpha({255}, 1, 1, false), 1, AlphaElement::VideoByte, 1, 1)[0]);
    EXPECT_EQ(235, decodeAlpha<uint8_t>(codeAlpha({65535}, 1, 1, true), 2, AlphaElement::VideoByte, 1, 1)[0]);
    EXPECT_EQ(16, decodeAlpha<uint8_t>(codeAlpha({0}, 1, 1, true), 2, AlphaElement::VideoByte, 1, 1)[0]);
    EXPECT_EQ(255, decodeAlpha<uint8_t>(codeAlpha({65535}, 1, 1, true), 2, AlphaElement::Byte, 1, 1)[0]);
    EXPECT_EQ(128, decodeAlpha<uint8_t>(codeAlpha({32768}, 1, 1, true), 2, AlphaElement::Byte, 1, 1)[0]);
}

// Data that ends early, or runs that pass the rectangle, still fill exactly the rectangle, and
// are reported. The run after the last value may be left out.
TEST(AlphaCoding, DamagedDataFillsTheRectangleAndNothingElse)
{
    const std::vector<uint8_t> empty;
    bool intact = true;
    const auto plane = decodeAlpha<uint8_t>(empty, 1, AlphaElement::Byte, 16, 4, &intact);
    EXPECT_EQ(123, plane[64]);
    EXPECT_FALSE(intact);
    // Value 0 (long d = 1) with a run of 2047 repeats into a 2 x 2 rectangle.
    const std::vector<uint8_t> longRun = {0x80, 0x83, 0xFF, 0x80};
    const auto cut = decodeAlpha<uint16_t>(longRun, 1, AlphaElement::Word, 2, 2, &intact);
    EXPECT_EQ(std::vector<uint16_t>({0, 0, 0, 0, 123, 123, 123, 123}), cut);
    EXPECT_FALSE(intact);
    // Value 0 alone in a 1 x 1 rectangle.
    EXPECT_EQ(0, decodeAlpha<uint8_t>({0x80, 0x80}, 1, AlphaElement::Byte, 1, 1, &intact)[0]);
    EXPECT_TRUE(intact);
}

namespace {

// A source pixel of each alpha-carrying format, from its alpha element's own value and a fixed
// colour that only moves along the line.
struct AlphaSourceCase {
    uint32_t format;
    int32_t interlaceMode;
    int height;
    bool sixteen;             // 16-bit alpha
    uint32_t elementMax;      // the element's opaque value
    uint32_t (*coded)(uint32_t element); // the alpha the stream must carry for that element
    void (*write)(uint8_t* pixel, uint32_t alpha, int x);
};

uint32_t sameValue(uint32_t element) { return element; }
uint32_t fromVideoRange(uint32_t element)
{
    return uint32_t(std::clamp(int(std::floor((int(element) - 16) * 255.0 / 219.0 + 0.5)), 0, 255));
}

void writeBytes(uint8_t* p, uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    const uint8_t pixel[4] = {a, b, c, d};
    std::memcpy(p, pixel, 4);
}
void writeWords(uint8_t* p, const uint16_t (&words)[4], bool bigEndian)
{
    for (int i = 0; i < 4; ++i) {
        p[2 * i + (bigEndian ? 1 : 0)] = uint8_t(words[i]);
        p[2 * i + (bigEndian ? 0 : 1)] = uint8_t(words[i] >> 8);
    }
}

const AlphaSourceCase kAlphaSourceCases[] = {
    {kY408, 0, 24, false, 255, sameValue,
     [](uint8_t* p, uint32_t a, int x) { writeBytes(p, uint8_t(a), uint8_t(64 + 3 * x), 128, 120); }},
    {kArgb, 0, 24, false, 255, sameValue,
     [](uint8_t* p, uint32_t a, int x) { writeBytes(p, uint8_t(a), uint8_t(5 * x), 90, 200); }},
    {kV408, 0, 24, false, 235, fromVideoRange,
     [](uint8_t* p, uint32_t a, int x) { writeBytes(p, 128, uint8_t(64 + 3 * x), 120, uint8_t(a)); }},
    {kY416, 0, 24, true, 65535, sameValue,
     [](uint8_t* p, uint32_t a, int x) { writeWords(p, {uint16_t(a), uint16_t(16384 + 300 * x), 32768, 30000}, false); }},
    {kB64a, 0, 24, true, 65535, sameValue,
     [](uint8_t* p, uint32_t a, int x) { writeWords(p, {uint16_t(a), uint16_t(1000 * x), 20000, 50000}, true); }},
    {kR4fl, 0, 24, true, 65535, sameValue,
     [](uint8_t* p, uint32_t a, int x) {
         const float pixel[4] = {float(a) / 65535.0f, 0.2f + 0.01f * float(x), 0.1f, -0.1f};
         std::memcpy(p, pixel, 16);
     }},
    // The alpha of each field is coded from its own lines: fields of 13 lines, top first, and
    // of 13 and 12 lines, bottom first.
    {kY416, 1, 26, true, 65535, sameValue,
     [](uint8_t* p, uint32_t a, int x) { writeWords(p, {uint16_t(a), uint16_t(16384 + 300 * x), 32768, 30000}, false); }},
    {kV408, 2, 25, false, 235, fromVideoRange,
     [](uint8_t* p, uint32_t a, int x) { writeBytes(p, 128, uint8_t(64 + 3 * x), 120, uint8_t(a)); }},
};

int sourcePixelBytes(uint32_t format) { return format == kR4fl ? 16 : format == kY416 || format == kB64a ? 8 : 4; }

} // namespace

// Frames coded from sources with alpha carry it: FFmpeg and our decoder give back the same alpha.
TEST(AlphaCoding, FramesWeCodeWithAlphaDecodeInFfmpegWithTheSameAlpha)
{
    const int width = 40;
    ProResEncoderHandle encoder = createProResEncoder(2, nullptr);
    ProResDecoderHandle decoder = createProResDecoder(2, nullptr);
    ASSERT_TRUE(encoder && decoder);
    for (const AlphaSourceCase& c : kAlphaSourceCases) {
        SCOPED_TRACE(testing::Message() << "source " << c.format << (c.interlaceMode ? " interlaced" : ""));
        const int height = c.height;
        const int pixelBytes = sourcePixelBytes(c.format);
        std::vector<uint8_t> source(size_t(width) * height * size_t(pixelBytes));
        std::vector<uint32_t> alpha(size_t(width) * height); // as coded
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t i = size_t(y) * width + x;
                const uint32_t element = x > 30 ? c.elementMax : uint32_t((x * 37 + y * 11) % (c.sixteen ? 65536 : 256));
                alpha[i] = c.coded(element);
                c.write(source.data() + i * size_t(pixelBytes), element, x);
            }
        }
        int32_t maximum = 0;
        proResFrameSize(proResFourcc("ap4h"), 1, width, height, &maximum, nullptr);
        std::vector<uint8_t> frame(static_cast<size_t>(maximum));
        int32_t size = 0;
        uint8_t opaque = 1;
        const ProResPixelBuffer src{source.data(), width * pixelBytes, c.format, width, height};
        ASSERT_EQ(0, encodeProResFrame(encoder, {proResFourcc("ap4h"), c.interlaceMode, 1}, src, frame.data(), maximum,
                                       &size, &opaque));
        EXPECT_EQ(0, opaque);
        frame.resize(size_t(size));

        // Ours, into "y408" or "y416" (alpha first, as coded).
        const int decodedBytes = c.sixteen ? 8 : 4;
        std::vector<uint8_t> decoded(size_t(width) * height * size_t(decodedBytes));
        ProResPixelBuffer destination{decoded.data(), width * decodedBytes, c.sixteen ? kY416 : kY408, width, height};
        ASSERT_EQ(size, decodeProResFrame(decoder, frame.data(), size, &destination, 0, 0));
        for (size_t i = 0; i < alpha.size(); ++i) {
            const uint8_t* p = decoded.data() + i * size_t(decodedBytes);
            ASSERT_EQ(alpha[i], c.sixteen ? uint32_t(p[0] | p[1] << 8) : p[0]) << i;
        }

        // FFmpeg's, at 12 bits: 8-bit alpha in the top 8 bits, 16-bit alpha's top 12 bits.
        TempFolder folder;
        std::ofstream(folder / "f_001.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(frame.data()), std::streamsize(frame.size()));
        // In a MOV tagged "ap4h", which FFmpeg decodes at 12 bits.
        const std::string movie = folder / "alpha.mov", planes = folder / "decoded.yuv";
        ASSERT_EQ(0, runQuietly("ffmpeg -v error -y -f image2 -c:v prores -i " + shellQuote(folder / "f_%03d.bin") +
                                " -c copy -tag:v ap4h " + shellQuote(movie)));
        ASSERT_EQ(0, runQuietly("ffmpeg -v error -y -i " + shellQuote(movie) + " -f rawvideo -pix_fmt yuva444p12le " +
                                shellQuote(planes)));
        const std::vector<uint8_t> yuva = readFileBytes(planes);
        ASSERT_EQ(size_t(width) * height * 8, yuva.size());
        for (size_t i = 0; i < alpha.size(); ++i) {
            const size_t at = 3 * alpha.size() + i;
            const uint32_t ffmpeg = uint32_t(yuva[2 * at] | yuva[2 * at + 1] << 8);
            ASSERT_EQ(c.sixteen ? alpha[i] >> 4 : alpha[i], c.sixteen ? ffmpeg : ffmpeg >> 4) << i;
        }
    }
    destroyProResEncoder(&encoder);
    destroyProResDecoder(&decoder);
}
