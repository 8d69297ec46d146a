// Streams made by FFmpeg's MPEG-2 encoder decode to the pictures FFmpeg's decoder makes of them
// (at least 45 dB PSNR per plane, and within a code on every picture, through groups of pictures
// of noisy motion, progressive and interlaced), in display order, through the flush, after a
// seek to a GOP start, and identically on the calling thread and with slice workers, and
// identically with the scalar kernels and the widest vector ones (each level's kernels meet the
// scalar ones in the kernel tests).

#include "Mpeg2TestStreams.h"
#include "base/TSYThreadPoolImpl.h"
#include "../support/PictureDifference.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "video/Mpeg2Decoder.h"
#include "video/Mpeg2SliceJobs.h"
#include "video/VideoSimd.h"
#include "video/VideoThreadPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

struct StreamCase {
    const char* name;
    int width, height, frames;
    bool is422;
    const char* filter; // after the moving test picture: noise for the broadcast forms
    const char* options;
};

// The largest difference from FFmpeg's picture. The inverse transform rounds as FFmpeg's does, so
// no picture drifts from its references' errors; a code is left for a peer built otherwise.
constexpr int kLargestDifference = 1;

constexpr const char* kNoise = ",noise=alls=20:allf=t";

// Small pictures where the size does not matter; the HD forms keep few frames.
const StreamCase kCases[] = {
    {"420 progressive", 352, 288, 15, false, "", "-g 12 -bf 2 -b:v 3M -flags +cgop -sc_threshold 1000000000"},
    {"422 progressive", 352, 288, 15, true, "", "-g 12 -bf 2 -b:v 4M -flags +cgop -sc_threshold 1000000000"},
    {"420 interlaced", 352, 288, 8, false, "", "-g 12 -bf 2 -b:v 4M -flags +ildct+ilme -top 1"},
    {"422 interlaced, alternate scan, non-linear", 352, 288, 8, true, "",
     "-g 12 -bf 2 -b:v 5M -flags +ildct+ilme -top 1 -alternate_scan 1 -non_linear_quant 1 -qmax 28 -intra_vlc 1"},
    {"HDV 1440", 1440, 1080, 4, false, "", "-g 12 -bf 2 -b:v 25M -flags +ildct+ilme -top 1"},
    {"IMX 50 intra", 720, 608, 3, true, kNoise,
     "-g 1 -b:v 50M -minrate 50M -maxrate 50M -bufsize 2000k -intra_vlc 1 -non_linear_quant 1 -qmax 28 -dc 10 "
     "-flags +ildct -top 1"},
    {"XDCAM HD 422 long GOP", 1920, 1080, 4, true, kNoise,
     "-g 12 -bf 2 -b:v 50M -flags +ildct+ilme+cgop -sc_threshold 1000000000 -top 1 -intra_vlc 1 -non_linear_quant 1 -qmax 28 -dc 10"},
    // Two groups of pictures and more of noisy motion, where a transform that rounds otherwise
    // drifts two or three codes away by the last pictures of each group.
    {"noisy 420 progressive GOPs", 352, 288, 25, false, kNoise, "-g 12 -bf 2 -b:v 3M -flags +cgop -sc_threshold 1000000000"},
    {"noisy 422 interlaced GOPs", 352, 288, 25, true, kNoise,
     "-g 12 -bf 2 -b:v 5M -flags +ildct+ilme+cgop -sc_threshold 1000000000 -top 1"},
};

struct Picture {
    int displayIndex = -1;
    std::vector<uint8_t> planes[3];
};

struct Fixture {
    std::vector<uint8_t> stream;
    std::vector<Mpeg2TestFrame> frames;
    std::vector<Picture> reference; // FFmpeg's decode, display order
};

int chromaWidthOf(const StreamCase& c) { return (c.width + 1) / 2; }
int chromaHeightOf(const StreamCase& c) { return c.is422 ? c.height : (c.height + 1) / 2; }

bool makeFixture(const TempFolder& folder, const StreamCase& c, Fixture& f)
{
    const std::string stream = folder / "clip.m2v", raw = folder / "clip.yuv";
    const std::string pix = c.is422 ? "yuv422p" : "yuv420p";
    if (!makeMpeg2Stream("-f lavfi -i testsrc2=s=" + std::to_string(c.width) + "x" + std::to_string(c.height) +
                             ":r=25" + c.filter + " -frames:v " + std::to_string(c.frames) + " -pix_fmt " + pix + " -c:v mpeg2video " +
                             c.options,
                         stream))
        return false;
    if (runQuietly("ffmpeg -nostdin -y -loglevel error -i " + shellQuote(stream) + " -f rawvideo -pix_fmt " + pix +
                   " -fps_mode passthrough " + shellQuote(raw)) != 0)
        return false;
    f.stream = readFileBytes(stream);
    f.frames = splitMpeg2Frames(f.stream);
    const std::vector<uint8_t> decoded = readFileBytes(raw);
    const size_t sizes[3] = {size_t(c.width) * c.height, size_t(chromaWidthOf(c)) * chromaHeightOf(c),
                             size_t(chromaWidthOf(c)) * chromaHeightOf(c)};
    const size_t frameBytes = sizes[0] + sizes[1] + sizes[2];
    for (size_t at = 0, n = 0; at + frameBytes <= decoded.size(); at += frameBytes, ++n) {
        Picture p;
        p.displayIndex = int(n);
        size_t offset = at;
        for (int i = 0; i < 3; ++i) {
            p.planes[i].assign(decoded.begin() + long(offset), decoded.begin() + long(offset + sizes[i]));
            offset += sizes[i];
        }
        f.reference.push_back(std::move(p));
    }
    return true;
}

Picture capture(const Mpeg2Decoder& d, const StreamCase& c, int displayIndex)
{
    Picture p;
    p.displayIndex = displayIndex;
    const uint8_t* planes[3] = {d.output.y, d.output.cb, d.output.cr};
    for (int i = 0; i < 3; ++i) {
        const int w = i ? chromaWidthOf(c) : c.width, h = i ? chromaHeightOf(c) : c.height;
        const int stride = i ? d.chromaWidth : d.codedWidth;
        for (int y = 0; y < h; ++y)
            p.planes[i].insert(p.planes[i].end(), planes[i] + size_t(y) * stride, planes[i] + size_t(y) * stride + w);
    }
    return p;
}

// Decodes the frames from `first` on (after a reset when first is not 0) and flushes; the
// display index of each output comes from the temporal references of the frames.
std::vector<Picture> decodeStream(const Fixture& f, const StreamCase& c, size_t first, Mpeg2SliceCallback callback)
{
    auto d = std::make_unique<Mpeg2Decoder>();
    d->init(callback);
    std::vector<Picture> out;
    if (!d->open(f.stream.data(), uint32_t(f.stream.size())))
        return out;
    if (first)
        d->reset();
    int anchorDisplay = -1;
    for (size_t i = first; i < f.frames.size(); ++i) {
        const Mpeg2TestFrame& fr = f.frames[i];
        const int result = d->decodeFrame(f.stream.data() + fr.offset, uint32_t(fr.length), false);
        EXPECT_GE(result, 0) << "frame " << i;
        if (result == 0)
            out.push_back(capture(*d, c, fr.type == 3 ? fr.displayIndex : anchorDisplay));
        if (fr.type != 3)
            anchorDisplay = fr.displayIndex;
    }
    if (d->decodeFrame(nullptr, 0, false) == 0)
        out.push_back(capture(*d, c, anchorDisplay));
    d->close();
    return out;
}

double planePsnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    return a.size() != b.size() || a.empty() ? 0 : bytePsnr(a.data(), b.data(), a.size());
}

void expectMatches(const std::vector<Picture>& ours, const Fixture& f, int firstDisplay)
{
    ASSERT_EQ(ours.size(), f.reference.size() - size_t(firstDisplay));
    for (size_t n = 0; n < ours.size(); ++n) {
        ASSERT_EQ(ours[n].displayIndex, firstDisplay + int(n)) << "output " << n << " out of display order";
        for (int i = 0; i < 3; ++i) {
            const std::vector<uint8_t>& theirs = f.reference[size_t(ours[n].displayIndex)].planes[i];
            EXPECT_GE(planePsnr(ours[n].planes[i], theirs), 45.0) << "display frame " << ours[n].displayIndex << " plane " << i;
            EXPECT_LE(largestByteDifference(ours[n].planes[i], theirs), kLargestDifference)
                << "display frame " << ours[n].displayIndex << " plane " << i;
        }
    }
}

class Mpeg2DecoderFfmpeg : public testing::TestWithParam<StreamCase> {};

TEST_P(Mpeg2DecoderFfmpeg, MatchesFfmpegInDisplayOrderFromStartAndFromAGop)
{
    const StreamCase& c = GetParam();
    TempFolder folder;
    Fixture f;
    ASSERT_TRUE(makeFixture(folder, c, f));
    ASSERT_EQ(f.frames.size(), size_t(c.frames));
    ASSERT_EQ(f.reference.size(), size_t(c.frames));

    const std::vector<Picture> calling = decodeStream(f, c, 0, nullptr);
    expectMatches(calling, f, 0);

    // Slice workers, and the scalar kernels, give the same pictures bit for bit.
    TSYThreadPoolImpl pool(4);
    struct Variant {
        const char* name;
        Mpeg2SliceCallback callback;
        SimdLevel level;
    };
    const Variant variants[] = {
        {"slice workers", decodeSlicesParallel, videoSimdBest()},
        {"scalar kernels", nullptr, SimdLevel::Scalar},
    };
    for (const Variant& v : variants) {
        setVideoThreadPool(&pool);
        setVideoSimdLevel(v.level);
        const std::vector<Picture> other = decodeStream(f, c, 0, v.callback);
        setVideoSimdLevel(videoSimdBest());
        setVideoThreadPool(nullptr);
        ASSERT_EQ(other.size(), calling.size()) << v.name;
        for (size_t n = 0; n < other.size(); ++n)
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(other[n].planes[i], calling[n].planes[i]) << v.name << ", output " << n << " plane " << i;
    }

    // From the start of the last GOP after a reset (closed GOPs decode whole).
    size_t gop = 0;
    for (size_t i = 1; i < f.frames.size(); ++i)
        if (f.frames[i].gopHeader)
            gop = i;
    if (gop == 0)
        return;
    int firstDisplay = f.frames[gop].displayIndex;
    for (size_t i = gop; i < f.frames.size(); ++i)
        firstDisplay = std::min(firstDisplay, f.frames[i].displayIndex);
    expectMatches(decodeStream(f, c, gop, nullptr), f, firstDisplay);
}

INSTANTIATE_TEST_SUITE_P(Streams, Mpeg2DecoderFfmpeg, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StreamCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

} // namespace
