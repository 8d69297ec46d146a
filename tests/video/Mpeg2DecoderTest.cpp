// The frame-level results of the MPEG-2 decoder (held-back first picture, skipped B pictures,
// flush, refused input) and the layout of its Cb Y Cr Y output.

#include "Mpeg2TestStreams.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "video/Mpeg2Decoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Stream {
    std::vector<uint8_t> bytes;
    std::vector<Mpeg2TestFrame> frames;
    const uint8_t* frame(size_t i) const { return bytes.data() + frames[i].offset; }
    uint32_t length(size_t i) const { return uint32_t(frames[i].length); }
};

Stream makeStream(const std::string& size, int frames, const std::string& options)
{
    TempFolder folder;
    Stream s;
    if (makeMpeg2Stream("-f lavfi -i testsrc2=s=" + size + ":r=25 -frames:v " + std::to_string(frames) +
                            " -c:v mpeg2video " + options,
                        folder / "s.m2v")) {
        s.bytes = readFileBytes(folder / "s.m2v");
        s.frames = splitMpeg2Frames(s.bytes);
    }
    return s;
}

std::unique_ptr<Mpeg2Decoder> opened(const Stream& s)
{
    auto d = std::make_unique<Mpeg2Decoder>();
    d->init(nullptr);
    EXPECT_TRUE(d->open(s.bytes.data(), uint32_t(s.bytes.size())));
    return d;
}

TEST(Mpeg2Decoder, HoldsBackTheFirstPictureSkipsBPicturesAndFlushesTheLastAnchor)
{
    const Stream s = makeStream("64x48", 4, "-pix_fmt yuv420p -g 12 -bf 2 -b:v 1M");
    ASSERT_EQ(s.frames.size(), 4u); // stored I P B B
    ASSERT_EQ(s.frames[1].type, 2);
    ASSERT_EQ(s.frames[2].type, 3);
    auto d = opened(s);
    EXPECT_EQ(d->decodeFrame(nullptr, 0, false), -1); // nothing to flush yet
    EXPECT_EQ(d->decodeFrame(s.frame(0), s.length(0), false), 1);
    EXPECT_EQ(d->decodeFrame(s.frame(1), s.length(1), false), 0);
    const uint8_t* iPicture = d->output.y;
    EXPECT_EQ(d->decodeFrame(s.frame(2), s.length(2), true), 0);
    EXPECT_EQ(d->output.y, iPicture); // skipped: output unchanged
    EXPECT_EQ(d->decodeFrame(s.frame(3), s.length(3), false), 0);
    EXPECT_EQ(d->output.y, d->bStore.y);
    EXPECT_EQ(d->decodeFrame(nullptr, 0, false), 0);
    EXPECT_EQ(d->output.y, d->backward.y);
    EXPECT_EQ(d->state, 1);
    d->close();
}

TEST(Mpeg2Decoder, RefusesShortDataZeroStartAndWaitsForAHeader)
{
    const Stream s = makeStream("64x48", 2, "-pix_fmt yuv420p -g 12 -bf 0 -b:v 1M");
    ASSERT_EQ(s.frames.size(), 2u);
    auto d = opened(s);
    EXPECT_EQ(d->decodeFrame(s.frame(0), 15, false), -1);
    std::vector<uint8_t> zeros(64, 0);
    EXPECT_EQ(d->decodeFrame(zeros.data(), uint32_t(zeros.size()), false), -1);
    // A picture before any sequence or GOP header is passed over.
    EXPECT_EQ(d->decodeFrame(s.frame(1), s.length(1), false), 0);
    EXPECT_EQ(d->decodeFrame(s.frame(0), s.length(0), false), 1);
    d->close();
    std::vector<uint8_t> noHeader(64, 0xFF);
    Mpeg2Decoder plain{};
    EXPECT_FALSE(plain.open(noHeader.data(), uint32_t(noHeader.size())));
}

TEST(Mpeg2Decoder, StretchesHdvToFullWidthAndWritesTheVisibleLinesOnly)
{
    const Stream s = makeStream("1440x40", 2, "-pix_fmt yuv420p -g 12 -bf 0 -b:v 4M");
    ASSERT_EQ(s.frames.size(), 2u);
    auto d = opened(s);
    ASSERT_EQ(d->decodeFrame(s.frame(0), s.length(0), false), 1);
    ASSERT_EQ(d->decodeFrame(s.frame(1), s.length(1), false), 0);
    const int pitch = 1920 * 2;
    std::vector<uint8_t> out(size_t(pitch) * 48, 0xEE);
    d->getPictureUYVY(out.data(), pitch);
    EXPECT_NE(out[size_t(pitch) * 39 + pitch - 1], 0xEE); // line 39 written to its end
    EXPECT_EQ(out[size_t(pitch) * 40], 0xEE);             // vertical_size_value lines, not the coded 48
    d->close();
}

TEST(Mpeg2Decoder, IntraDecoderMakesThePicturesOfTheLongGopDecoder)
{
    const Stream s = makeStream("64x48", 3, "-pix_fmt yuv422p -g 1 -intra_vlc 1 -non_linear_quant 1 -qmax 28 -dc 10");
    ASSERT_EQ(s.frames.size(), 3u);
    auto longGop = opened(s);
    auto intra = std::make_unique<Mpeg2Decoder>();
    ASSERT_TRUE(intra->openIntra(s.bytes.data(), uint32_t(s.bytes.size())));
    const size_t plane = size_t(longGop->codedWidth) * size_t(longGop->codedHeight);
    std::vector<uint8_t> previous;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(intra->decodeIntraPicture(s.frame(i), s.length(i)), 0);
        // The long-GOP decoder hands each I picture out one frame later.
        const int result = longGop->decodeFrame(s.frame(i), s.length(i), false);
        if (i > 0) {
            ASSERT_EQ(result, 0);
            EXPECT_EQ(std::vector<uint8_t>(longGop->output.y, longGop->output.y + plane), previous);
        }
        previous.assign(intra->current.y, intra->current.y + plane);
    }
    intra->close();
    longGop->close();
}

// A record set up by hand around small planes whose samples name their line.
struct HandPlanes {
    std::vector<uint8_t> y, cb, cr;
    HandPlanes(int width, int lines, int chromaLines)
        : y(size_t(width) * lines), cb(size_t(width / 2) * chromaLines), cr(size_t(width / 2) * chromaLines)
    {
        for (size_t i = 0; i < y.size(); ++i)
            y[i] = uint8_t(i / size_t(width));
        for (size_t i = 0; i < cb.size(); ++i)
            cb[i] = cr[i] = uint8_t(100 + i / size_t(width / 2));
    }
};

TEST(Mpeg2Decoder, InterlacedChromaLinesGoToTheirOwnField)
{
    HandPlanes p(16, 8, 4);
    auto d = std::make_unique<Mpeg2Decoder>();
    d->codedWidth = 16;
    d->codedHeight = 8;
    d->chromaWidth = 8;
    d->chromaHeight = 4;
    d->headers.chroma_format = kMpeg2Chroma420;
    d->headers.vertical_size_value = 8;
    d->output = Mpeg2Planes{p.y.data(), p.cb.data(), p.cr.data()};
    std::vector<uint8_t> out(32 * 8);
    d->getPictureUYVY(out.data(), 32);
    const int interlaced[8] = {0, 1, 0, 1, 2, 3, 2, 3};
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(out[size_t(n) * 32], 100 + interlaced[n]) << "line " << n;
        EXPECT_EQ(out[size_t(n) * 32 + 1], n);
    }
    d->headers.progressive_frame = 1;
    d->getPictureUYVY(out.data(), 32);
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(out[size_t(n) * 32], 100 + n / 2) << "line " << n;
}

TEST(Mpeg2Decoder, IntraCopyCutsTheTopLinesAndKeepsTheOrder)
{
    HandPlanes p(16, 8, 8);
    auto d = std::make_unique<Mpeg2Decoder>();
    d->codedWidth = 16;
    d->codedHeight = 8;
    d->chromaWidth = 8;
    d->chromaHeight = 8;
    d->headers.chroma_format = kMpeg2Chroma422;
    d->headers.vertical_size_value = 8;
    d->current = Mpeg2Planes{p.y.data(), p.cb.data(), p.cr.data()};
    std::vector<uint8_t> out(32 * 6);
    d->copyIntraPictureUYVY(out.data(), 6, 32); // as 608 lines copied into 576
    const int expected[6] = {2, 3, 4, 5, 6, 7};
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(out[size_t(n) * 32 + 1], expected[n]) << "line " << n;
        EXPECT_EQ(out[size_t(n) * 32], 100 + expected[n]);
    }
}

} // namespace
