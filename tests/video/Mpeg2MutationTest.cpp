// Damaged streams never make the decoder read outside its input or its stores (the sanitizers
// watch every frame, each in a buffer of exactly its own size): each frame gives a result, an
// error or a concealed picture. The damage: flipped bits, cut frames, lost and repeated bytes,
// and start codes planted inside slices.

#include "Mpeg2TestStreams.h"
#include "../support/RunTool.h"
#include "../support/SeededRandom.h"
#include "../support/TempFolder.h"
#include "base/TSYThreadPoolImpl.h"
#include "video/Mpeg2Decoder.h"
#include "video/Mpeg2SliceJobs.h"
#include "video/VideoThreadPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<uint8_t> damaged(std::vector<uint8_t> frame, SeededRandom& random)
{
    std::uniform_int_distribution<size_t> at(0, frame.size() - 1);
    switch (random() % 5) {
    case 0: // flipped bits
        for (int i = 0; i < 1 + int(random() % 8); ++i)
            frame[at(random)] ^= uint8_t(1u << (random() % 8));
        break;
    case 1: // cut short
        frame.resize(at(random) + 1);
        break;
    case 2: { // bytes lost
        const size_t from = at(random);
        frame.erase(frame.begin() + long(from), frame.begin() + long(std::min(frame.size(), from + 1 + random() % 64)));
        break;
    }
    case 3: { // bytes repeated
        const size_t from = at(random), n = std::min(frame.size() - from, size_t(1 + random() % 64));
        frame.insert(frame.begin() + long(from), frame.begin() + long(from), frame.begin() + long(from + n));
        break;
    }
    default: { // a start code planted anywhere, slice or not
        const size_t from = at(random);
        const uint8_t code[4] = {0, 0, 1, uint8_t(random())};
        frame.insert(frame.begin() + long(from), code, code + 4);
        break;
    }
    }
    return frame;
}

void decodeDamaged(const std::vector<uint8_t>& stream, const std::vector<Mpeg2TestFrame>& frames, uint32_t seed,
                   Mpeg2SliceCallback callback)
{
    SeededRandom random(seed);
    auto d = std::make_unique<Mpeg2Decoder>();
    d->init(callback);
    ASSERT_TRUE(d->open(stream.data(), uint32_t(stream.size())));
    std::vector<uint8_t> picture(size_t(d->codedWidth) * 2 * size_t(d->codedHeight));
    for (const Mpeg2TestFrame& f : frames) {
        const std::vector<uint8_t> whole(stream.begin() + long(f.offset), stream.begin() + long(f.offset + f.length));
        const std::vector<uint8_t> frame = random() % 2 ? damaged(whole, random) : whole;
        const int result = d->decodeFrame(frame.data(), uint32_t(frame.size()), random() % 4 == 0);
        EXPECT_TRUE(result >= -1 && result <= 1);
        if (result == 0)
            d->getPictureUYVY(picture.data(), d->codedWidth * 2);
    }
    if (d->decodeFrame(nullptr, 0, false) == 0)
        d->getPictureUYVY(picture.data(), d->codedWidth * 2);
    d->close();
}

TEST(Mpeg2Mutation, DamagedStreamsDecodeWithoutReadingOutsideTheirData)
{
    TempFolder folder;
    const std::string path = folder / "clip.m2v";
    ASSERT_TRUE(makeMpeg2Stream("-f lavfi -i testsrc2=s=96x64:r=25 -frames:v 8 -pix_fmt yuv422p -c:v mpeg2video "
                                "-g 6 -bf 2 -b:v 2M -flags +ildct+ilme -top 1 -intra_vlc 1 -alternate_scan 1",
                                path));
    const std::vector<uint8_t> stream = readFileBytes(path);
    const std::vector<Mpeg2TestFrame> frames = splitMpeg2Frames(stream);
    ASSERT_EQ(frames.size(), 8u);
    for (uint32_t seed = 1; seed <= 150; ++seed)
        decodeDamaged(stream, frames, seed, nullptr);
    TSYThreadPoolImpl pool(4);
    setVideoThreadPool(&pool);
    for (uint32_t seed = 1000; seed <= 1040; ++seed)
        decodeDamaged(stream, frames, seed, decodeSlicesParallel);
    setVideoThreadPool(nullptr);
}

TEST(Mpeg2Mutation, IntraDecoderTakesDamagedFrames)
{
    TempFolder folder;
    const std::string path = folder / "imx.m2v";
    ASSERT_TRUE(makeMpeg2Stream("-f lavfi -i testsrc2=s=64x48:r=25 -frames:v 2 -pix_fmt yuv422p -c:v mpeg2video "
                                "-g 1 -b:v 4M -intra_vlc 1 -non_linear_quant 1 -qmax 28 -dc 10",
                                path));
    const std::vector<uint8_t> stream = readFileBytes(path);
    const std::vector<Mpeg2TestFrame> frames = splitMpeg2Frames(stream);
    ASSERT_EQ(frames.size(), 2u);
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        SeededRandom random(seed);
        auto d = std::make_unique<Mpeg2Decoder>();
        ASSERT_TRUE(d->openIntra(stream.data(), uint32_t(stream.size())));
        std::vector<uint8_t> picture(size_t(d->codedWidth) * 2 * 48);
        for (const Mpeg2TestFrame& f : frames) {
            const std::vector<uint8_t> frame =
                damaged({stream.begin() + long(f.offset), stream.begin() + long(f.offset + f.length)}, random);
            const int result = d->decodeIntraPicture(frame.data(), uint32_t(frame.size()));
            EXPECT_TRUE(result == 0 || result == -1);
            d->copyIntraPictureUYVY(picture.data(), 48, d->codedWidth * 2);
        }
        d->close();
    }
}

} // namespace
