#include "../support/ProResSourcePicture.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "prores/BigEndianBytes.h"
#include "prores/ProResCodec.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResSimd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Profile {
    const char* fourcc;
    const char* ffprobeName;
    int ffmpegProfile; // prores_ks -profile:v
    double ourFloor;   // PSNR floor of a lightly noisy picture through our decoder
    // How far below prores_ks our PSNR may stay on heavy noise at the same bytes: on Standard
    // our frames lose about a sixth of a decibel to it.
    double shortfallAllowed = 0;
};

constexpr Profile kProfiles[] = {
    {"apco", "Proxy", 0, 30}, {"apcs", "LT", 1, 36}, {"apcn", "Standard", 2, 38, 0.3},
    {"apch", "HQ", 3, 40},    {"ap4h", "4444", 4, 40},
};

bool is444(const Profile& p) { return std::string(p.fourcc) == "ap4h"; }

struct Codec {
    ProResEncoderHandle encoder = createProResEncoder(2, nullptr);
    ProResDecoderHandle decoder = createProResDecoder(2, nullptr);
    ~Codec()
    {
        destroyProResEncoder(&encoder);
        destroyProResDecoder(&decoder);
    }
};

struct Encoded {
    int32_t result = 0;
    int32_t maximum = 0;
    std::vector<uint8_t> frame;
};

Encoded encode(ProResEncoderHandle encoder, const Profile& profile, int interlace, const TestPicture& picture)
{
    int32_t pitch = 0;
    uint32_t format = 0;
    std::vector<uint8_t> source = packSource(picture, pitch, format);
    Encoded e;
    const uint32_t fourcc = proResFourcc(reinterpret_cast<const char(&)[5]>(*profile.fourcc));
    proResFrameSize(fourcc, 0, picture.width, picture.height, &e.maximum, nullptr);
    std::vector<uint8_t> out(size_t(e.maximum));
    ProResPixelBuffer src{source.data(), pitch, format, picture.width, picture.height};
    int32_t size = 0;
    uint8_t opaque = 0;
    e.result = encodeProResFrame(encoder, {fourcc, interlace}, src, out.data(), int32_t(out.size()), &size, &opaque);
    if (e.result == 0) {
        out.resize(size_t(size));
        e.frame = std::move(out);
        EXPECT_EQ(1, opaque);
    }
    return e;
}

// Our decoder's "v216" picture of the frame against the source; a 4:4:4 stream gives the
// chroma of each pixel pair's left pixel there.
double psnrThroughOurDecoder(ProResDecoderHandle decoder, const Encoded& e, const TestPicture& picture)
{
    TestPicture reference = picture;
    if (picture.chroma444) {
        reference.chroma444 = false;
        reference.cb.clear();
        reference.cr.clear();
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; x += 2) {
                reference.cb.push_back(picture.cb[size_t(y * picture.width + x)]);
                reference.cr.push_back(picture.cr[size_t(y * picture.width + x)]);
            }
        }
    }
    const int32_t pitch = (picture.width * 4 + 15) & ~15;
    std::vector<uint8_t> out(size_t(pitch) * size_t(picture.height));
    ProResPixelBuffer dst{out.data(), pitch, ProResPixelFormat::kV216, picture.width, picture.height};
    const int32_t got = decodeProResFrame(decoder, e.frame.data(), int32_t(e.frame.size()), &dst, kProResDecodeFull, 0);
    EXPECT_EQ(int32_t(e.frame.size()), got);
    return psnr10(reference, unpackDecoded(reference, out, pitch));
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Muxes the frames in `folder` (f_001.bin ...) into a MOV of the profile's tag; the MOV's path.
std::string muxFrames(const TempFolder& folder, const Profile& profile)
{
    const std::string movie = folder / "encoded.mov";
    const int status = runQuietly("ffmpeg -v error -y -f image2 -framerate 25 -c:v prores -i " +
                                  shellQuote(folder / "f_%03d.bin") + " -c copy -tag:v " + profile.fourcc + " " +
                                  shellQuote(movie));
    EXPECT_EQ(0, status);
    return movie;
}

class ProResEncoderProfile : public testing::TestWithParam<Profile> {};

} // namespace

// Every profile, progressive and both field orders, widths 1920, 1280, 720 and 1000 (not a
// multiple of 16), a height that ends in a part macroblock row: frames stay within the
// profile's maximum, our decoder reads them back, and FFmpeg decodes them without an error and
// reports the profile, pixel format (FFmpeg decodes every 4444 stream at 12 bits) and field
// order asked.
TEST_P(ProResEncoderProfile, GridDecodesInOurDecoderAndFfmpeg)
{
    const Profile& profile = GetParam();
    Codec codec;
    ASSERT_TRUE(codec.encoder && codec.decoder);
    const char* scans[3] = {"progressive", "tff", "bff"};
    for (int interlace = 0; interlace < 3; ++interlace) {
        for (int width : {1920, 1280, 720, 1000}) {
            SCOPED_TRACE(std::string(profile.fourcc) + " " + scans[interlace] + " " + std::to_string(width));
            const TestPicture picture = makeTestPicture(width, 36, is444(profile), 2, uint32_t(width + interlace));
            const Encoded e = encode(codec.encoder, profile, interlace, picture);
            ASSERT_EQ(0, e.result);
            EXPECT_LE(int32_t(e.frame.size()), e.maximum);
            EXPECT_EQ(0u, e.frame.size() % 16);
            EXPECT_GE(psnrThroughOurDecoder(codec.decoder, e, picture), profile.ourFloor);

            TempFolder folder;
            writeBytes(folder / "f_001.bin", e.frame);
            writeBytes(folder / "f_002.bin", e.frame);
            const std::string movie = muxFrames(folder, profile);
            int status = -1;
            const std::string errors =
                runTool("ffmpeg -v error -xerror -c:v prores -i " + shellQuote(movie) + " -f null - 2>&1", &status);
            EXPECT_EQ(0, status);
            EXPECT_EQ("", errors);
            // One ffprobe run: the first frame's field order, then the stream.
            const std::string probed = runTool("ffprobe -v error -select_streams v -read_intervals %+#1 -show_entries "
                                               "stream=profile,pix_fmt,width,height:frame=interlaced_frame,top_field_first "
                                               "-of compact=p=0:nk=1 " +
                                               shellQuote(movie));
            const char* expected[3] = {"0|0\n", "1|1\n", "1|0\n"};
            EXPECT_EQ(std::string(expected[interlace]) + profile.ffprobeName + "|" + std::to_string(width) + "|36|" +
                          (is444(profile) ? "yuv444p12le" : "yuv422p10le") + "\n",
                      probed);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProResEncoderProfile, testing::ValuesIn(kProfiles),
                         [](const testing::TestParamInfo<Profile>& info) { return std::string(info.param.fourcc); });

// The same picture gives the same bytes whatever the worker count, with the SIMD kernels or
// the scalar ones, and a second frame of the same size reuses the encoder's records to the
// same result.
TEST(ProResEncoder, OutputIndependentOfThreadsAndKernels)
{
    const TestPicture picture = makeTestPicture(720, 64, false, 40, 7);
    ProResEncoderHandle one = createProResEncoder(1, nullptr);
    ProResEncoderHandle four = createProResEncoder(4, nullptr);
    ASSERT_TRUE(one && four);
    const Encoded a = encode(one, kProfiles[1], 0, picture);
    const Encoded b = encode(four, kProfiles[1], 0, picture);
    const Encoded c = encode(four, kProfiles[1], 0, picture);
    ASSERT_EQ(0, a.result);
    EXPECT_EQ(a.frame, b.frame);
    EXPECT_EQ(a.frame, c.frame);
    setProResScalarOnly(true);
    const Encoded scalar = encode(four, kProfiles[1], 0, picture);
    setProResScalarOnly(false);
    EXPECT_EQ(a.frame, scalar.frame);
    destroyProResEncoder(&one);
    destroyProResEncoder(&four);
}

// Sources no kernel reads, sizes out of range and too small an output are refused before any
// work, with the invalid-argument result.
TEST(ProResEncoder, RefusesUnusableRequests)
{
    Codec codec;
    std::vector<uint8_t> source(64 * 16 * 16, 0);
    std::vector<uint8_t> out(1 << 20);
    int32_t size = 0;
    uint8_t opaque = 0;
    auto run = [&](uint32_t profile, uint32_t format, int32_t width, int32_t height, int32_t capacity) {
        ProResPixelBuffer src{source.data(), 64 * 4, format, width, height};
        return encodeProResFrame(codec.encoder, {profile, 0}, src, out.data(), capacity, &size, &opaque);
    };
    using namespace ProResPixelFormat;
    const uint32_t hq = proResFourcc("apch"), p4444 = proResFourcc("ap4h");
    EXPECT_EQ(0, run(hq, kV216, 64, 16, int32_t(out.size())));
    EXPECT_EQ(kProResBadArgument, run(hq, kBgra, 64, 16, int32_t(out.size())));
    EXPECT_EQ(kProResBadArgument, run(p4444, kBgra, 64, 16, int32_t(out.size())));
    EXPECT_EQ(kProResBadArgument, run(hq, kN302, 64, 16, int32_t(out.size())));
    EXPECT_EQ(kProResBadArgument, run(hq, kL302, 64, 16, int32_t(out.size())));
    EXPECT_EQ(kProResBadArgument, run(proResFourcc("xxxx"), kV216, 64, 16, int32_t(out.size())));
    EXPECT_EQ(kProResBadArgument, run(hq, kV216, 0, 16, int32_t(out.size())));
    EXPECT_EQ(kProResBadArgument, run(hq, kV216, 64, -16, int32_t(out.size())));
    EXPECT_EQ(kProResBadArgument, run(hq, kV216, 20000, 16, int32_t(out.size())));
    EXPECT_EQ(kProResBadArgument, run(hq, kV216, 65, 16, int32_t(out.size()))); // pitch below width
    int32_t maximum = 0;
    proResFrameSize(hq, 0, 64, 16, &maximum, nullptr);
    EXPECT_EQ(kProResBadArgument, run(hq, kV216, 64, 16, maximum - 1));
    EXPECT_EQ(0, run(hq, kV216, 64, 16, maximum));
    ProResPixelBuffer src{source.data(), 64 * 4, kV216, 64, 16};
    EXPECT_EQ(kProResBadArgument, encodeProResFrame(nullptr, {hq, 0}, src, out.data(), maximum, &size, &opaque));
    EXPECT_EQ(kProResBadArgument, encodeProResFrame(codec.encoder, {hq, 3}, src, out.data(), maximum, &size, &opaque));
    src.height = 1; // a frame of one line has no second field
    EXPECT_EQ(kProResBadArgument, encodeProResFrame(codec.encoder, {hq, 1}, src, out.data(), maximum, &size, &opaque));
    EXPECT_EQ(0, encodeProResFrame(codec.encoder, {hq, 0}, src, out.data(), maximum, &size, &opaque));
    const ProResPixelBuffer pixel{source.data(), 16, kV216, 1, 1}; // one macroblock, one slice
    proResFrameSize(hq, 0, 1, 1, &maximum, nullptr);
    EXPECT_EQ(0, encodeProResFrame(codec.encoder, {hq, 0}, pixel, out.data(), maximum, &size, &opaque));
}

namespace {
class ProResEncoderQuality : public testing::TestWithParam<Profile> {};
} // namespace

// On a noisy 1280x720 picture that makes the rate control work, our frames (decoded by FFmpeg)
// are at least as close to the source (Standard: see shortfallAllowed) as those of FFmpeg's
// prores_ks at the same profile and no more bytes: prores_ks aims above the profile's nominal
// rate, so it is given the bits per macroblock that bring its frame down to the size of ours.
TEST_P(ProResEncoderQuality, PsnrAtLeastThatOfFfmpeg)
{
    const Profile& profile = GetParam();
    const TestPicture picture = makeTestPicture(1280, 720, is444(profile), 60, 1440);
    const std::string pixelFormat = is444(profile) ? "yuv444p10le" : "yuv422p10le";
    const std::string size = " -s 1280x720 ";
    TempFolder folder;
    ASSERT_TRUE(writePlanar(picture, folder / "source.yuv"));

    Codec codec;
    const Encoded e = encode(codec.encoder, profile, 0, picture);
    ASSERT_EQ(0, e.result);
    EXPECT_LE(int32_t(e.frame.size()), e.maximum);
    writeBytes(folder / "f_001.bin", e.frame);
    const std::string ours = muxFrames(folder, profile);

    // prores_ks overshoots the bits it is asked for by a few percent: one correction suffices.
    const int64_t macroblocks = (1280 / 16) * (720 / 16);
    auto ksFrameBytes = [&](int64_t bitsPerMb) {
        EXPECT_EQ(0, runQuietly("ffmpeg -v error -y -f rawvideo -pix_fmt " + pixelFormat + size + "-i " +
                                shellQuote(folder / "source.yuv") + " -c:v prores_ks -profile:v " +
                                std::to_string(profile.ffmpegProfile) + " -bits_per_mb " +
                                std::to_string(bitsPerMb) + " " + shellQuote(folder / "ks.mov")));
        return std::stoll("0" + runTool("ffprobe -v error -select_streams v -show_entries packet=size -of csv=p=0 " +
                                        shellQuote(folder / "ks.mov")));
    };
    const int64_t ourBytes = int64_t(e.frame.size());
    const int64_t bitsPerMb = ourBytes * 8 / macroblocks;
    int64_t ksBytes = ksFrameBytes(bitsPerMb);
    if (ksBytes > ourBytes)
        ksBytes = ksFrameBytes(bitsPerMb * ourBytes / ksBytes);
    EXPECT_LE(ksBytes, ourBytes);

    auto decode = [&](const std::string& movie, const std::string& out) {
        EXPECT_EQ(0, runQuietly("ffmpeg -v error -y -i " + shellQuote(movie) + " -f rawvideo -pix_fmt " + pixelFormat +
                                " " + shellQuote(out)));
        return psnr10(picture, readPlanar(out));
    };
    const double ourPsnr = decode(ours, folder / "ours.yuv");
    const double ffmpegPsnr = decode(folder / "ks.mov", folder / "ks.yuv");
    std::printf("%s: ours %.2f dB in %zu bytes (maximum %d), prores_ks %.2f dB in %lld bytes\n", profile.fourcc,
                ourPsnr, e.frame.size(), e.maximum, ffmpegPsnr, static_cast<long long>(ksBytes));
    EXPECT_GE(ourPsnr, ffmpegPsnr - profile.shortfallAllowed);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProResEncoderQuality, testing::ValuesIn(kProfiles),
                         [](const testing::TestParamInfo<Profile>& info) { return std::string(info.param.fourcc); });

namespace {

// A v210 line of 10-bit Cb Y Cr Y samples, six pixels per 16 bytes.
void packV210Line(const std::vector<uint16_t>& samples, uint8_t* out)
{
    for (size_t i = 0; i + 2 < samples.size() + 2; i += 3) {
        uint32_t word = 0;
        for (size_t k = 0; k < 3 && i + k < samples.size(); ++k)
            word |= uint32_t(samples[i + k]) << (10 * k);
        std::memcpy(out + 4 * (i / 3), &word, 4);
    }
}

} // namespace

// The packed Y'CbCr sources ("2vuy", "v210") are read through their converters and kernels and
// come back through our decoder close to the picture; RGB sources (coded 4:2:2 through the
// row converters, or read directly into 4444) give frames FFmpeg decodes without an error.
TEST(ProResEncoder, SourceFormats)
{
    Codec codec;
    const int width = 200, height = 40;
    const TestPicture picture = makeTestPicture(width, height, false, 0, 3);
    const uint32_t hq = proResFourcc("apch");
    int32_t maximum = 0;
    proResFrameSize(proResFourcc("ap4h"), 0, width, height, &maximum, nullptr);
    std::vector<uint8_t> out(static_cast<size_t>(maximum));
    auto run = [&](uint32_t profile, uint32_t format, const std::vector<uint8_t>& source, int32_t pitch) {
        ProResPixelBuffer src{const_cast<uint8_t*>(source.data()), pitch, format, width, height};
        int32_t size = 0;
        uint8_t opaque = 0;
        EXPECT_EQ(0, encodeProResFrame(codec.encoder, {profile, 0}, src, out.data(), maximum, &size, &opaque));
        Encoded e;
        e.frame.assign(out.begin(), out.begin() + size);
        return e;
    };

    // "2vuy": 8-bit codes, so 10-bit values with the two low bits clear.
    TestPicture eight = picture;
    for (auto* plane : {&eight.y, &eight.cb, &eight.cr}) {
        for (uint16_t& v : *plane)
            v = uint16_t(v & ~3);
    }
    std::vector<uint8_t> yuv8(size_t(width) * 2 * height);
    std::vector<uint8_t> v210(size_t((width + 47) / 48 * 128) * height);
    const int32_t v210Pitch = (width + 47) / 48 * 128;
    for (int y = 0; y < height; ++y) {
        std::vector<uint16_t> line;
        for (int x = 0; x < width; x += 2) {
            const size_t c = size_t(y * width / 2 + x / 2), i = size_t(y * width + x);
            const uint16_t row8[4] = {eight.cb[c], eight.y[i], eight.cr[c], eight.y[i + 1]};
            for (int k = 0; k < 4; ++k)
                yuv8[size_t(y * width * 2 + 2 * x + k)] = uint8_t(row8[k] >> 2);
            line.insert(line.end(), {picture.cb[c], picture.y[i], picture.cr[c], picture.y[i + 1]});
        }
        packV210Line(line, v210.data() + size_t(y) * size_t(v210Pitch));
    }
    EXPECT_GE(psnrThroughOurDecoder(codec.decoder, run(hq, ProResPixelFormat::k2vuy, yuv8, width * 2), eight), 45);
    EXPECT_GE(psnrThroughOurDecoder(codec.decoder, run(hq, ProResPixelFormat::kV210, v210, v210Pitch), picture), 45);

    // RGB: every 4-byte format through the 4:2:2 converters and directly into 4444.
    std::vector<uint8_t> rgb(size_t(width) * 8 * height);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint8_t((i * 7) ^ (i >> 9));
    using namespace ProResPixelFormat;
    for (uint32_t format : {kArgb, kR10k, kR210, kB64a}) {
        for (uint32_t profile : {hq, proResFourcc("ap4h")}) {
            const Encoded e = run(profile, format, rgb, format == kB64a ? width * 8 : width * 4);
            TempFolder folder;
            writeBytes(folder / "f_001.bin", e.frame);
            const std::string movie = muxFrames(folder, kProfiles[profile == hq ? 3 : 4]);
            int status = -1;
            EXPECT_EQ("", runTool("ffmpeg -v error -xerror -i " + shellQuote(movie) + " -f null - 2>&1", &status));
            EXPECT_EQ(0, status);
        }
    }
}

// The picture headers: 1080 progressive lines make 68 rows of 15 slices (0x03FC); each field of
// 1080 interlaced lines 34 rows (0x01FE). Header byte 0 is 0x40, bytes 1-4 the picture size,
// byte 7 0x30; the second field follows the first.
TEST(ProResEncoder, PictureHeaders)
{
    Codec codec;
    const TestPicture picture = makeTestPicture(1920, 1080, false, 0, 9);
    for (int interlace : {0, 1}) {
        const Encoded e = encode(codec.encoder, kProfiles[0], interlace, picture);
        ASSERT_EQ(0, e.result);
        size_t offset = 156;
        for (int field = 0; field < (interlace ? 2 : 1); ++field) {
            const uint8_t* header = e.frame.data() + offset;
            EXPECT_EQ(0x40, header[0]);
            EXPECT_EQ(interlace ? 0x01FE : 0x03FC, header[5] << 8 | header[6]);
            EXPECT_EQ(0x30, header[7]);
            offset += size_t(header[1]) << 24 | size_t(header[2]) << 16 | size_t(header[3]) << 8 | header[4];
        }
        EXPECT_LE(offset + 50, e.frame.size());
        EXPECT_GT(offset + 66, e.frame.size());
    }
}

namespace {
class ProResEncoderRate : public testing::TestWithParam<Profile> {};

// A flat mid-grey picture: next to nothing to code.
TestPicture flatGrey(int width, int height, bool chroma444)
{
    TestPicture p;
    p.width = width;
    p.height = height;
    p.chroma444 = chroma444;
    p.y.assign(size_t(width) * size_t(height), 502);
    p.cb.assign(size_t(p.chromaWidth()) * size_t(height), 512);
    p.cr = p.cb;
    return p;
}
} // namespace

// Hard 1080 pictures (a moving gradient under noise, new noise every frame) make the rate
// control work: every frame stays within the profile's maximum and the frames' mean lands
// within a thousandth of the profile's target (its nominal data rate); FFmpeg decodes them
// without an error. A flat picture stays under the target.
TEST_P(ProResEncoderRate, HardPicturesMeetTheTargetEasyOnesStayUnder)
{
    const Profile& profile = GetParam();
    const uint32_t fourcc = proResFourcc(reinterpret_cast<const char(&)[5]>(*profile.fourcc));
    int32_t maximum = 0, target = 0;
    proResFrameSize(fourcc, 0, 1920, 1080, &maximum, &target);
    Codec codec;
    struct Content {
        int noise; // +- codes
        int frames;
    };
    for (const Content content : {Content{200, 3}, Content{100, 3}, Content{20, 3}}) {
        SCOPED_TRACE(content.noise);
        TempFolder folder;
        int64_t total = 0;
        for (int i = 0; i < content.frames; ++i) {
            const TestPicture picture =
                makeTestPicture(1920, 1080, is444(profile), content.noise, uint32_t(1900 + i), 16 * i);
            const Encoded e = encode(codec.encoder, profile, 0, picture);
            ASSERT_EQ(0, e.result);
            EXPECT_LE(int32_t(e.frame.size()), maximum);
            total += int64_t(e.frame.size());
            writeBytes(folder / ("f_00" + std::to_string(i + 1) + ".bin"), e.frame);
        }
        const double mean = double(total) / content.frames;
        std::printf("%s noise %d: mean %.0f bytes, target %d (%+.3f%%), maximum %d\n", profile.fourcc, content.noise,
                    mean, target, 100.0 * (mean - target) / target, maximum);
        EXPECT_NEAR(mean, target, 0.001 * target);
        int status = -1;
        EXPECT_EQ("", runTool("ffmpeg -v error -xerror -i " + shellQuote(muxFrames(folder, profile)) +
                                  " -f null - 2>&1",
                              &status));
        EXPECT_EQ(0, status);
    }
    const Encoded flat = encode(codec.encoder, profile, 0, flatGrey(1920, 1080, is444(profile)));
    ASSERT_EQ(0, flat.result);
    EXPECT_LT(int32_t(flat.frame.size()), target);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProResEncoderRate, testing::ValuesIn(kProfiles),
                         [](const testing::TestParamInfo<Profile>& info) { return std::string(info.param.fourcc); });

namespace {
// Heavy noise in the top `rows` lines of a flat picture. With 128 of 720 lines, HQ codes it at
// its first quantiser between the target and the maximum, where no rate control is needed.
TestPicture noisyBand(int width, int height, bool chroma444, int rows)
{
    const TestPicture noisy = makeTestPicture(width, height, chroma444, 200, 33);
    TestPicture p = flatGrey(width, height, chroma444);
    const auto band = [rows](const std::vector<uint16_t>& from, std::vector<uint16_t>& to, int columns) {
        std::copy_n(from.begin(), size_t(columns) * size_t(rows), to.begin());
    };
    band(noisy.y, p.y, width);
    band(noisy.cb, p.cb, p.chromaWidth());
    band(noisy.cr, p.cr, p.chromaWidth());
    return p;
}
} // namespace

// A constant-rate stream: every frame, hard or easy, progressive or in fields, has the size of
// the profile's target, which its own size field states, and FFmpeg decodes the frames. A
// picture that would take more than the target without rate control is held within it too.
TEST(ProResEncoder, ConstantRateFramesAreAllTheTargetSize)
{
    const struct {
        Profile profile;
        int interlace;
    } streams[] = {{kProfiles[3], 0}, {kProfiles[1], 1}, {kProfiles[4], 0}};
    Codec codec;
    for (const auto& stream : streams) {
        SCOPED_TRACE(stream.profile.fourcc);
        const Profile& profile = stream.profile;
        const uint32_t fourcc = proResFourcc(reinterpret_cast<const char(&)[5]>(*profile.fourcc));
        int32_t maximum = 0, target = 0;
        proResFrameSize(fourcc, 0, 1280, 720, &maximum, &target);
        TempFolder folder;
        int index = 0;
        for (const TestPicture& picture : {makeTestPicture(1280, 720, is444(profile), 200, 31),
                                           noisyBand(1280, 720, is444(profile), 128),
                                           flatGrey(1280, 720, is444(profile))}) {
            int32_t pitch = 0;
            uint32_t format = 0;
            std::vector<uint8_t> source = packSource(picture, pitch, format);
            std::vector<uint8_t> out(static_cast<size_t>(maximum));
            ProResEncodeSettings settings{fourcc, stream.interlace};
            settings.constantRate = 1;
            int32_t size = 0;
            ASSERT_EQ(0, encodeProResFrame(codec.encoder, settings, {source.data(), pitch, format, 1280, 720},
                                           out.data(), int32_t(out.size()), &size, nullptr));
            EXPECT_EQ(size, target) << "picture " << index;
            EXPECT_EQ(readBe16(out.data()) << 16 | readBe16(out.data() + 2), uint32_t(size)) << "the size field";
            out.resize(size_t(size));
            writeBytes(folder / ("f_00" + std::to_string(++index) + ".bin"), out);
        }
        int status = -1;
        EXPECT_EQ("", runTool("ffmpeg -v error -xerror -i " + shellQuote(muxFrames(folder, profile)) +
                                  " -f null - 2>&1",
                              &status));
        EXPECT_EQ(0, status);
    }
}
