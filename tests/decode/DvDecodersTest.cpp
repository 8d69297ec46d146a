// The software DV decoders against ffmpeg's decode of the same frames, made by ffmpeg from moving
// noisy pictures: DV in its PAL 4:2:0, NTSC 4:1:1 and PAL 4:1:1 forms, and DVCPRO HD in its
// 1080-line 60 Hz and 50 Hz and 720-line forms. Damaged frames give a failure or a picture,
// never a read outside the frame.

#include "../support/RunTool.h"
#include "../support/SeededRandom.h"
#include "../support/TempFolder.h"
#include "decode/DV100Decoder.h"
#include "decode/DV25Decoder.h"
#include "decode/TessarayDVDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// One picture format: how ffmpeg is asked to make the clip, and the geometry the decoders must
// report for it.
struct Form {
    const char* name;
    int width, height;
    const char* rate;
    const char* pixelFormat; // ffmpeg's
    // Size of one coded frame, the same for each frame of a form, so frame n of a clip starts at n
    // * frameBytes.
    size_t frameBytes;
    bool hd;
    int chromaShift; // log2 of the horizontal chroma subsampling
    bool halfHeightChroma;
    // Fields of different moments, woven into frames: many blocks then take the 2-4-8 DCT.
    bool fieldMotion = false;
};

std::vector<uint8_t> readFile(const std::string& path)
{
    return readFileBytes(path);
}

// The clip and ffmpeg's decode of it are both divided by this count, so ffmpeg has to deliver just
// this many frames.
constexpr int kFrames = 3;

// DV frames and ffmpeg's planar decode of them.
struct DvFixture {
    std::vector<uint8_t> dv, decoded;
};

// Encodes a test clip to clip.dv, decodes that to clip.yuv and returns the bytes of both. The
// names are fixed and -y overwrites, so a second call in the same folder replaces the first clip;
// the bytes already returned are not touched. The checks are EXPECT because a function that
// returns a value cannot use ASSERT, so the files are read even after ffmpeg has failed.
DvFixture makeFixture(const Form& form, const TempFolder& folder)
{
    const std::string dv = folder / "clip.dv", yuv = folder / "clip.yuv";
    const std::string size = std::to_string(form.width) + "x" + std::to_string(form.height);
    // The filter makes one frame out of the fields of two source pictures and so halves the rate:
    // a form with field motion asks for 50 to get 25 frames a second.
    const std::string weave = form.fieldMotion ? ",tinterlace=interleave_top" : "";
    // Lets the encoder choose the interlaced DCT where the two fields of a block differ.
    const std::string options = form.fieldMotion ? " -flags +ildct" : "";
    EXPECT_EQ(runQuietly("ffmpeg -y -f lavfi -i 'testsrc2=size=" + size + ":rate=" + form.rate +
                         ",noise=alls=20:allf=t" + weave + ",format=" + form.pixelFormat + "' -frames:v " +
                         std::to_string(kFrames) + " -c:v dvvideo" + options + " -f rawvideo " + shellQuote(dv)),
              0);
    EXPECT_EQ(runQuietly("ffmpeg -y -f dv -i " + shellQuote(dv) + " -f rawvideo -pix_fmt " + form.pixelFormat + " " +
                         shellQuote(yuv)),
              0);
    return {readFile(dv), readFile(yuv)};
}

struct Plane {
    std::vector<int> samples;
    int width = 0, height = 0;
};

double psnr(const Plane& ours, const Plane& theirs)
{
    EXPECT_EQ(ours.samples.size(), theirs.samples.size());
    double sum = 0;
    for (size_t i = 0; i < std::min(ours.samples.size(), theirs.samples.size()); ++i) {
        const double d = ours.samples[i] - theirs.samples[i];
        sum += d * d;
    }
    // The floor of 1 keeps empty planes from dividing by zero.
    const double mse = sum / double(std::max<size_t>(1, ours.samples.size()));
    // Equal planes have no error to divide by; 99 stands in for infinity and lies above the
    // thresholds used here.
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Looks at the common part alone and does not report a difference in size, as psnr does.
int largestDifference(const Plane& ours, const Plane& theirs)
{
    int largest = 0;
    for (size_t i = 0; i < std::min(ours.samples.size(), theirs.samples.size()); ++i)
        largest = std::max(largest, std::abs(ours.samples[i] - theirs.samples[i]));
    return largest;
}

// Copies width * height samples that lie without gaps between rows, and widens them to int so that
// differences can be negative. The caller vouches that this many bytes are there.
Plane cut(const uint8_t* data, int width, int height)
{
    Plane p{std::vector<int>(data, data + size_t(width) * size_t(height)), width, height};
    return p;
}

// ffmpeg's planes in the geometry of ours: 8-bit luma clamped to 16..235 for the 25 Mb/s
// decoder, and 4:1:1 chroma widened to half width and halved in height by line-pair averages.
std::array<Plane, 3> reference(const Form& form, const uint8_t* frame)
{
    // 720 wide gives 360 chroma samples for a shift of 1, and 180 for a shift of 2.
    const int cw = form.width >> form.chromaShift;
    const int ch = form.halfHeightChroma ? form.height / 2 : form.height;
    Plane y = cut(frame, form.width, form.height);
    Plane u = cut(frame + size_t(form.width) * size_t(form.height), cw, ch);
    // V follows U, which follows luma. For pal420 that is 414720 bytes of luma and 360 x 288 =
    // 103680 of U, so V starts at 518400.
    Plane v = cut(frame + size_t(form.width) * size_t(form.height) + size_t(cw) * size_t(ch), cw, ch);
    // V goes before U to match ours25 and ours100, which give luma, chromaR, chromaB. The HD
    // planes are already half as wide and of full height, as ours are, and need no change.
    if (form.hd)
        return {y, v, u};
    // Chroma is left at its full range; the clamp is for luma.
    for (int& s : y.samples)
        s = std::clamp(s, 16, 235);
    // 4:1:1 chroma of 180 x 480 becomes 360 x 240 here, the shape of 4:2:0, because ours25 reads
    // that shape for both samplings.
    if (form.chromaShift == 2) {
        for (Plane* p : {&u, &v}) {
            Plane wide{std::vector<int>(size_t(form.width / 2) * size_t(form.height / 2)), form.width / 2,
                       form.height / 2};
            for (int line = 0; line < wide.height; ++line)
                for (int x = 0; x < wide.width; ++x) {
                    const int a = p->samples[size_t(2 * line) * size_t(cw) + size_t(x / 2)];
                    const int b = p->samples[size_t(2 * line + 1) * size_t(cw) + size_t(x / 2)];
                    wide.samples[size_t(line) * size_t(wide.width) + size_t(x)] = (a + b + 1) >> 1;
                }
            *p = wide;
        }
    }
    return {y, v, u};
}

// Reads the planes of the latest decode. The chroma is 360 wide and half as high whatever the
// sampling of the frame.
std::array<Plane, 3> ours25(const DV25Decoder& d)
{
    return {cut(d.luma(), 720, d.codedHeight()), cut(d.chromaR(), 360, d.codedHeight() / 2),
            cut(d.chromaB(), 360, d.codedHeight() / 2)};
}

// Brings 10-bit samples to 8 bits, rounding to the nearest code: 502 becomes 126.
Plane eightBit(const int16_t* samples, int width, int height)
{
    Plane p{std::vector<int>(size_t(width) * size_t(height)), width, height};
    // The clamp is needed at the top end, where 1023 rounds to 256 and would not be a valid 8-bit
    // code.
    for (size_t i = 0; i < p.samples.size(); ++i)
        p.samples[i] = std::clamp((samples[i] + 2) >> 2, 0, 255);
    return p;
}

// Reads the planes of the latest decode as 4:2:2: chroma of half the width but full height.
std::array<Plane, 3> ours100(const DV100Decoder& d)
{
    const int w = d.codedWidth(), h = d.codedHeight();
    return {eightBit(d.luma(), w, h), eightBit(d.chromaR(), w / 2, h), eightBit(d.chromaB(), w / 2, h)};
}

class DvForms : public testing::TestWithParam<Form> {};

TEST_P(DvForms, DecodeMatchesFfmpeg)
{
    const Form& form = GetParam();
    TempFolder folder;
    const DvFixture f = makeFixture(form, folder);
    // Stops the test before the loop can step past the end of a short clip: three PAL frames must
    // be 432000 bytes.
    ASSERT_EQ(f.dv.size(), form.frameBytes * kFrames);
    // Taken from the output of ffmpeg, not from the form; zero means that ffmpeg decoded nothing.
    const size_t pictureBytes = f.decoded.size() / kFrames;
    ASSERT_GT(pictureBytes, 0u);
    std::unique_ptr<DvDecoder> decoder;
    if (form.hd)
        decoder = std::make_unique<DV100Decoder>();
    else
        decoder = std::make_unique<DV25Decoder>();
    // The first frame is enough to set the decoder up; the coded size it then reports is compared
    // with the form.
    ASSERT_TRUE(decoder->init(f.dv.data(), form.frameBytes, form.height));
    EXPECT_EQ(decoder->codedWidth(), form.width);
    EXPECT_EQ(decoder->codedHeight(), form.height);
    for (int n = 0; n < kFrames; ++n) {
        ASSERT_TRUE(decoder->decode(f.dv.data() + size_t(n) * form.frameBytes, form.frameBytes));
        const auto theirs = reference(form, f.decoded.data() + size_t(n) * pictureBytes);
        // The casts are valid because the same hd flag chose the class of the decoder above.
        const auto ours = form.hd ? ours100(static_cast<const DV100Decoder&>(*decoder))
                                  : ours25(static_cast<const DV25Decoder&>(*decoder));
        // ffmpeg gives 100 Mb/s pictures as 8-bit samples, rounded once, where ours keep 10 bits
        // that the comparison rounds again: an eighth of the samples then differ by one code
        // (57 dB), none by more.
        for (int p = 0; p < 3; ++p) {
            SCOPED_TRACE("frame " + std::to_string(n) + " plane " + std::to_string(p));
            // 60 dB allows about one sample in 15 to be off by one code, 56 dB about one in 6.
            EXPECT_GE(psnr(ours[size_t(p)], theirs[size_t(p)]), form.hd ? 56.0 : 60.0);
            if (form.hd) {
                EXPECT_LE(largestDifference(ours[size_t(p)], theirs[size_t(p)]), 1);
            }
        }
    }
}

// The values follow the order of Form's fields, and fieldMotion stays false where it is left out.
// The name becomes part of the test's name, so it must be unique and hold letters, digits or
// underscores alone.
INSTANTIATE_TEST_SUITE_P(Forms, DvForms,
                         testing::Values(Form{"pal420", 720, 576, "25", "yuv420p", 144000, false, 1, true},
                                         Form{"ntsc411", 720, 480, "30000/1001", "yuv411p", 120000, false, 2, false},
                                         Form{"pal411", 720, 576, "25", "yuv411p", 144000, false, 2, false},
                                         Form{"pal420fieldMotion", 720, 576, "50", "yuv420p", 144000, false, 1, true,
                                              true},
                                         Form{"hd1080at2997", 1280, 1080, "30000/1001", "yuv422p", 480000, true, 1,
                                              false},
                                         Form{"hd1080at25", 1440, 1080, "25", "yuv422p", 576000, true, 1, false},
                                         Form{"hd720", 960, 720, "60000/1001", "yuv422p", 240000, true, 1, false}),
                         [](const testing::TestParamInfo<Form>& info) { return std::string(info.param.name); });

const Form kPal420 = Form{"pal420", 720, 576, "25", "yuv420p", 144000, false, 1, true};
const Form kHd1080 = Form{"hd1080at2997", 1280, 1080, "30000/1001", "yuv422p", 480000, true, 1, false};

// Luma of v210 lines: 6 pixels in 4 little-endian words, luma the 2nd, 4th, 6th ... sample.
Plane v210Luma(const std::vector<uint8_t>& frame, int width, int height, int pitch)
{
    Plane p{std::vector<int>(size_t(width) * size_t(height)), width, height};
    for (int y = 0; y < height; ++y) {
        const uint8_t* line = frame.data() + size_t(y) * size_t(pitch);
        for (int x = 0; x < width; ++x) {
            // Sample 0 is chroma, so pixel x has its luma at sample 2x + 1, three samples to a
            // word. Pixel 0 is sample 1, word 0, slot 1; pixel 1 is sample 3, word 1, slot 0;
            // pixel 2 is sample 5, word 1, slot 2.
            const int sample = 2 * x + 1, word = sample / 3, slot = sample % 3;
            // Put together byte by byte, so that the result does not depend on the byte order of
            // the machine.
            const uint32_t w = uint32_t(line[4 * word]) | uint32_t(line[4 * word + 1]) << 8 |
                               uint32_t(line[4 * word + 2]) << 16 | uint32_t(line[4 * word + 3]) << 24;
            const int value = int((w >> (10 * slot)) & 0x3FF);
            // The same rounding as in eightBit, so that both ways of reading 10-bit output compare
            // alike with ffmpeg.
            p.samples[size_t(y) * size_t(width) + size_t(x)] = std::clamp((value + 2) >> 2, 0, 255);
        }
    }
    return p;
}

TEST(TessarayDVDecoder, GivesDvAs2vuyAndDvcproHdAsV210)
{
    TempFolder folder;
    {
        const DvFixture f = makeFixture(kPal420, folder);
        TessarayDVDecoder decoder(720, 576, TsyPixelFormat::YUV8);
        ASSERT_EQ(decoder.open(), TSY_OK);
        std::vector<uint8_t> picture(decoder.frameSize());
        // Takes the second frame of the clip, and so the second picture of ffmpeg's decode below.
        ASSERT_EQ(decoder.decode(f.dv.data() + kPal420.frameBytes, kPal420.frameBytes, picture.data()), TSY_OK);
        const auto theirs = reference(kPal420, f.decoded.data() + f.decoded.size() / kFrames);
        Plane luma{std::vector<int>(720 * 576), 720, 576}, cr{std::vector<int>(360 * 288), 360, 288};
        for (int y = 0; y < 576; ++y)
            for (int x = 0; x < 720; ++x) {
                // Two pixels share four bytes, Cb Y Cr Y: luma is byte 1 for the even pixel and
                // byte 3 for the odd one, Cr is byte 2.
                const uint8_t* pair = picture.data() + size_t(y) * decoder.pitch() + size_t(x / 2) * 4;
                luma.samples[size_t(y * 720 + x)] = pair[1 + 2 * (x % 2)];
                // Rows y and y + 1 share one 4:2:0 chroma row in the reference, so the even rows
                // are the ones sampled.
                if (y % 2 == 0 && x % 2 == 0)
                    cr.samples[size_t(y / 2 * 360 + x / 2)] = pair[2];
            }
        EXPECT_GE(psnr(luma, theirs[0]), 60.0);
        EXPECT_GE(psnr(cr, theirs[1]), 60.0);
    }
    {
        const DvFixture f = makeFixture(kHd1080, folder);
        // At its coded width the picture passes through the resize unchanged.
        TessarayDVDecoder decoder(1280, 1080, TsyPixelFormat::YUV10);
        // This decoder is used without a call of open(), and decode must succeed all the same.
        std::vector<uint8_t> picture(decoder.frameSize());
        ASSERT_EQ(decoder.decode(f.dv.data(), kHd1080.frameBytes, picture.data()), TSY_OK);
        const auto theirs = reference(kHd1080, f.decoded.data());
        EXPECT_LE(largestDifference(v210Luma(picture, 1280, 1080, int(decoder.pitch())), theirs[0]), 1);
    }
}

TEST(TessarayDVDecoder, RefusesFramesThatAreNotDvItDecodes)
{
    TempFolder folder;
    const DvFixture f = makeFixture(kPal420, folder);
    // Just the first frame, since decode gets the size of the vector as the size of the frame.
    const std::vector<uint8_t> good(f.dv.begin(), f.dv.begin() + std::ptrdiff_t(kPal420.frameBytes));
    struct Case {
        const char* what;
        // Changes a copy of the good frame in place and may shorten it.
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // A DIF sequence is 12000 bytes here, so a PAL frame of 144000 holds 12, and bytes 0 and 12000
    // open the first two. The top three bits of a block's first byte give its type, 0 for a
    // header: 0x40 gives 2 and 0x3F gives 1, so neither passes for one.
    const Case cases[] = {
        {"no header block first", [](std::vector<uint8_t>& d) { d[0] = 0x40; }},
        {"one DIF sequence only", [](std::vector<uint8_t>& d) { d.erase(d.begin() + 12000, d.end()); }},
        {"no second header block", [](std::vector<uint8_t>& d) { d[12000] = 0x3F; }},
        {"video marked not valid", [](std::vector<uint8_t>& d) { d[6] |= 0x80; }},
        {"another standard", [](std::vector<uint8_t>& d) { d[3] = 0x3E; }},
        {"cut short", [](std::vector<uint8_t>& d) { d.erase(d.end() - 80, d.end()); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> frame = good;
        c.damage(frame);
        // A new decoder for each case, so that the damaged frame is the first it sees.
        TessarayDVDecoder decoder(720, 576, TsyPixelFormat::YUV8);
        std::vector<uint8_t> picture(decoder.frameSize());
        EXPECT_EQ(decoder.decode(frame.data(), frame.size(), picture.data()), TSY_E_FAIL) << c.what;
        // A good frame after it decodes; a later frame cut short is refused, not shown stale.
        EXPECT_EQ(decoder.decode(good.data(), good.size(), picture.data()), TSY_OK) << c.what;
        EXPECT_EQ(decoder.decode(good.data(), good.size() - 1, picture.data()), TSY_E_FAIL) << c.what;
    }
}

TEST(DV25Decoder, TheApplicationIdTellsDvcproFromDvIn625Lines)
{
    TempFolder folder;
    std::vector<uint8_t> frame = makeFixture(kPal420, folder).dv;
    frame.resize(kPal420.frameBytes);
    for (uint8_t application : {0, 1}) {
        // Replaces the low two bits and keeps the rest of the byte.
        frame[4] = uint8_t((frame[4] & ~3) | application);
        DV25Decoder decoder;
        ASSERT_TRUE(decoder.init(frame.data(), frame.size(), 576));
        // The blocks are still coded as 4:2:0; init has to go by the header alone, and nothing is
        // decoded.
        EXPECT_EQ(decoder.sampling411(), application != 0);
    }
}

TEST(TessarayDVDecoder, DamagedFramesNeverReadOutside)
{
    TempFolder folder;
    for (const Form& form : {kPal420, kHd1080}) {
        const DvFixture f = makeFixture(form, folder);
        const std::vector<uint8_t> good(f.dv.begin(), f.dv.begin() + std::ptrdiff_t(form.frameBytes));
        TessarayDVDecoder decoder(form.width, form.height, form.hd ? TsyPixelFormat::YUV10 : TsyPixelFormat::YUV8);
        std::vector<uint8_t> picture(decoder.frameSize());
        // The seed is fixed for each form.
        SeededRandom random(form.frameBytes);
        for (int round = 0; round < 12; ++round) {
            // Starts from the good frame in each round, so damage does not add up.
            std::vector<uint8_t> frame = good;
            for (int flip = 0; flip < 200; ++flip)
                frame[random() % frame.size()] ^= uint8_t(1u << (random() % 8));
            // Header bytes stay, so that the flips reach the coded blocks; other results are
            // fine as long as nothing is read outside the frame.
            std::copy_n(good.begin(), 8, frame.begin());
            EXPECT_EQ(decoder.decode(frame.data(), frame.size(), picture.data()), TSY_OK);
            // The new length lies between 0 and one byte less than a frame, so the frame is always
            // too short and must be refused.
            frame.erase(frame.begin() + std::ptrdiff_t(random() % frame.size()), frame.end());
            EXPECT_EQ(decoder.decode(frame.data(), frame.size(), picture.data()), TSY_E_FAIL);
        }
    }
}

TEST(DV100Decoder, LargestLevelsAtTheCoarsestStepStayInRange)
{
    TempFolder folder;
    const Form hd720{"hd720", 960, 720, "60000/1001", "yuv422p", 240000, true, 1, false};
    std::vector<uint8_t> frame = makeFixture(hd720, folder).dv;
    frame.resize(hd720.frameBytes);
    // Every video block: quantisation number 15, its first block of class 3 opening with the
    // escape code of level -255.
    for (size_t at = 0; at + 80 <= frame.size(); at += 80)
        if ((frame[at] >> 5) == 4) {
            // The quantisation number is the low four bits of the byte after the three-byte block
            // ID; the upper four are kept.
            frame[at + 3] = uint8_t((frame[at + 3] & 0xF0) | 15);
            // DC 0 (9 bits), mode 0, class 3, then 1111111 11111111 and sign 1.
            const uint8_t bits[] = {0x00, 0x3F, 0xFF, 0xFF, 0xC0};
            // The first 12 bits are DC, mode and class, so the 16-bit escape code with its sign
            // begins in the middle of the second byte. Of the last byte two bits are set and the
            // other six keep what the encoder wrote.
            for (size_t i = 0; i < sizeof bits; ++i)
                frame[at + 4 + i] = i == 4 ? uint8_t((frame[at + 8] & 0x3F) | bits[i]) : bits[i];
        }
    DV100Decoder decoder;
    ASSERT_TRUE(decoder.init(frame.data(), frame.size(), 720));
    // The samples are not compared, because ffmpeg's picture belongs to the unchanged frame.
    EXPECT_TRUE(decoder.decode(frame.data(), frame.size()));
}

} // namespace
