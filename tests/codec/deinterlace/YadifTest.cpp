// The deinterlacer: the order in which pictures come out of a stream, pictures of every shape
// staying inside their frames, the vector kernel against its scalar twin, and the pictures
// against FFmpeg's yadif filter on moving noisy 1080i frames.

#include "codec/deinterlace/Yadif.h"

#include "buffers/TessarayVideoFrameBuffer.h"
#include "codec/deinterlace/YadifLine.h"

#include "../../support/RunTool.h"
#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Frame = std::shared_ptr<TessarayVideoFrameBuffer>;

// A frame over a heap block of exactly lines x pitch bytes, so that any access beyond it shows.
Frame frameOf(const uint8_t* bytes, uint32_t lines, uint32_t pitch)
{
    auto* block = new uint8_t[size_t(lines) * pitch];
    std::memcpy(block, bytes, size_t(lines) * pitch);
    return {new TessarayVideoFrameBuffer(block, lines, pitch, nullptr, false, nullptr), [](TessarayVideoFrameBuffer* f) {
                delete[] f->data();
                delete f;
            }};
}

Bytes noise(size_t size, std::mt19937& random)
{
    Bytes bytes(size);
    for (auto& byte : bytes) {
        const uint32_t r = random();
        byte = uint8_t(r % 8 == 0 ? 0 : r % 8 == 1 ? 255 : r >> 8); // extremes test the saturation
    }
    return bytes;
}

Frame noiseFrame(uint32_t lines, uint32_t pitch, std::mt19937& random)
{
    return frameOf(noise(size_t(lines) * pitch, random).data(), lines, pitch);
}

Bytes pictureOf(const uint8_t* picture, const Frame& like)
{
    return picture ? Bytes(picture, picture + like->size()) : Bytes();
}

// The picture of `current` between `previous` and `next` in the middle of a stream.
Bytes steadyPicture(const Frame& previous, const Frame& current, const Frame& next)
{
    Yadif yadif;
    yadif.reset();
    yadif.pushFrame(previous);
    yadif.pushFrame(current);
    EXPECT_EQ(yadif.pushFrame(next), 1);
    return pictureOf(yadif.takeFrame(), current);
}

struct SequenceCase {
    int frames; // pushed before the end of the stream
    std::vector<int> results; // of each push
    std::array<int, 3> lastPicture; // previous, current and next of the picture the end gives
};

class YadifSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(YadifSequence, PicturesComeOneFrameLateAndTheEndGivesTheLast)
{
    const SequenceCase& c = GetParam();
    std::mt19937 random(7);
    std::vector<Frame> frames;
    for (int n = 0; n < 3; ++n)
        frames.push_back(noiseFrame(10, 64, random));
    Yadif yadif;
    EXPECT_EQ(yadif.pushFrame(frames[0]), 2) << "refused before the first reset";
    yadif.reset();
    for (int n = 0; n < c.frames; ++n) {
        ASSERT_EQ(yadif.pushFrame(frames[size_t(n)]), c.results[size_t(n)]) << "push " << n;
        if (c.results[size_t(n)] == 1) {
            // The second frame gives the first one's picture, the first frame standing before it.
            const Frame& before = frames[size_t(n >= 2 ? n - 2 : 0)];
            EXPECT_EQ(pictureOf(yadif.takeFrame(), frames[0]), steadyPicture(before, frames[size_t(n - 1)], frames[size_t(n)]));
        } else {
            EXPECT_EQ(yadif.takeFrame(), nullptr);
        }
    }
    yadif.endOfStream();
    const Frame late = noiseFrame(10, 64, random);
    EXPECT_EQ(yadif.pushFrame(late), 2);
    EXPECT_EQ(late.use_count(), 1) << "the refused frame is let go";
    const auto& [previous, current, next] = c.lastPicture;
    EXPECT_EQ(pictureOf(yadif.takeFrame(), frames[0]),
              steadyPicture(frames[size_t(previous)], frames[size_t(current)], frames[size_t(next)]));
    EXPECT_EQ(yadif.takeFrame(), nullptr);
    for (const Frame& frame : frames)
        EXPECT_EQ(frame.use_count(), 1) << "the end lets every frame go";
}

INSTANTIATE_TEST_SUITE_P(Streams, YadifSequence,
                         testing::Values(SequenceCase{1, {0}, {0, 0, 0}}, SequenceCase{2, {0, 1}, {0, 1, 1}},
                                         SequenceCase{3, {0, 1, 1}, {1, 2, 2}}));

// Every shape, however small or oddly pitched, is filtered inside its frames (the sanitizer
// watches the exact-size blocks); shapes with no line to rebuild come out as their frame.
TEST(Yadif, EveryShapeStaysInsideItsFrames)
{
    struct Shape {
        uint32_t lines, pitch;
    };
    for (const Shape shape : {Shape{1, 64}, Shape{2, 64}, Shape{4, 64}, Shape{5, 11}, Shape{5, 12}, Shape{6, 1442},
                              Shape{7, 40}, Shape{9, 33}, Shape{576, 1444}}) {
        SCOPED_TRACE(testing::Message() << shape.lines << " lines of " << shape.pitch << " bytes");
        std::mt19937 random(shape.lines * 10000 + shape.pitch);
        const std::vector<Frame> frames{noiseFrame(shape.lines, shape.pitch, random),
                                        noiseFrame(shape.lines, shape.pitch, random),
                                        noiseFrame(shape.lines, shape.pitch, random)};
        Yadif yadif;
        yadif.reset();
        for (const Frame& frame : frames)
            yadif.pushFrame(frame);
        yadif.endOfStream();
        const Bytes picture = pictureOf(yadif.takeFrame(), frames[2]);
        ASSERT_EQ(picture.size(), frames[2]->size());
        const uint8_t* current = frames[2]->data();
        if (shape.lines < 5 || shape.pitch < uint32_t(yadif::kMinimumPitch)) {
            EXPECT_TRUE(std::equal(picture.begin(), picture.end(), current));
            continue;
        }
        const size_t p = shape.pitch;
        EXPECT_TRUE(std::equal(picture.begin() + long(2 * p), picture.begin() + long(3 * p), current + 2 * p));
        EXPECT_TRUE(std::equal(picture.end() - long(p), picture.end(), current + (shape.lines - 2) * p));
    }
}

TEST(Yadif, FramesOfAnotherSizeAreRefused)
{
    std::mt19937 random(3);
    Yadif yadif;
    yadif.reset();
    EXPECT_EQ(yadif.pushFrame(noiseFrame(8, 64, random)), 0);
    EXPECT_EQ(yadif.pushFrame(noiseFrame(10, 64, random)), 0);
    EXPECT_EQ(yadif.pushFrame(noiseFrame(8, 96, random)), 0);
    EXPECT_EQ(yadif.pushFrame(noiseFrame(8, 64, random)), 1);
    EXPECT_NE(yadif.takeFrame(), nullptr);
}

// The vector kernel and its scalar twin give the same bytes on lines of odd pixel counts, where
// the last bytes of a line are left to the twin.
TEST(Yadif, VectorKernelMatchesItsScalarTwin)
{
    std::mt19937 random(11);
    for (const int width : {7, 33, 361, 721}) {
        const int pitch = 2 * width;
        constexpr int kLines = 9;
        const Bytes previous = noise(size_t(kLines * pitch), random);
        const Bytes current = noise(size_t(kLines * pitch), random);
        const Bytes next = noise(size_t(kLines * pitch), random);
        for (int y = 2; y + 2 < kLines; ++y) {
            const size_t at = size_t(y * pitch);
            const yadif::LineSources sources{previous.data() + at, current.data() + at, next.data() + at, pitch};
            Bytes reference(static_cast<size_t>(pitch)), vectorForm(static_cast<size_t>(pitch));
            yadif::interpolateBytes(reference.data(), sources, 0, pitch);
            yadif::interpolateLine(vectorForm.data(), sources, pitch);
            EXPECT_EQ(vectorForm, reference) << width << " pixels, line " << y;
        }
    }
}

constexpr int kWidth = 1920, kHeight = 1080, kPitch = 2 * kWidth, kFrames = 4;

// FFmpeg's yadif filters planes; ours steps 4 bytes, one pixel pair, to the side. The four byte
// lanes of a packed line (Cb, Y0, Cr, Y1) are laid side by side in one grey line so that both
// filters compare each sample with the same neighbours.
Bytes toLanes(const uint8_t* packed)
{
    Bytes lanes(size_t(kPitch) * kHeight);
    for (size_t y = 0; y < kHeight; ++y)
        for (size_t i = 0; i < kWidth / 2; ++i)
            for (size_t lane = 0; lane < 4; ++lane)
                lanes[y * kPitch + lane * (kWidth / 2) + i] = packed[y * kPitch + 4 * i + lane];
    return lanes;
}

uint8_t fromLanes(const uint8_t* lanes, size_t y, size_t x)
{
    return lanes[y * kPitch + x % 4 * (kWidth / 2) + x / 4];
}

TEST(Yadif, PicturesMatchFfmpegYadifOnMoving1080i)
{
    TempFolder folder;
    int status = 0;
    const Bytes packed = [&] {
        const std::string raw = runTool("ffmpeg -nostdin -v error -f lavfi -i "
                                        + shellQuote("testsrc2=size=1920x1080:rate=25,noise=alls=20:allf=t")
                                        + " -frames:v " + std::to_string(kFrames) + " -pix_fmt uyvy422 -f rawvideo -",
                                        &status);
        return Bytes(raw.begin(), raw.end());
    }();
    ASSERT_EQ(status, 0);
    const size_t frameBytes = size_t(kPitch) * kHeight;
    ASSERT_EQ(packed.size(), frameBytes * kFrames);
    Bytes lanes;
    for (int n = 0; n < kFrames; ++n) {
        const Bytes frame = toLanes(packed.data() + n * frameBytes);
        lanes.insert(lanes.end(), frame.begin(), frame.end());
    }
    writeFileBytes(folder / "in.gray", lanes);
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -f rawvideo -pix_fmt gray -video_size 3840x1080 -framerate 25 -i "
                         + shellQuote(folder / "in.gray")
                         + " -vf yadif=mode=send_frame:parity=tff:deint=all -f rawvideo -pix_fmt gray "
                         + shellQuote(folder / "out.gray")),
              0);
    const Bytes theirs = readFileBytes(folder / "out.gray");
    ASSERT_EQ(theirs.size(), frameBytes * kFrames);

    Yadif yadif;
    yadif.reset();
    std::vector<Bytes> ours;
    for (int n = 0; n < kFrames; ++n) {
        const Frame frame = frameOf(packed.data() + n * frameBytes, kHeight, kPitch);
        if (yadif.pushFrame(frame) == 1)
            ours.push_back(pictureOf(yadif.takeFrame(), frame));
    }
    yadif.endOfStream();
    const uint8_t* last = yadif.takeFrame();
    ASSERT_NE(last, nullptr);
    ours.emplace_back(last, last + frameBytes);
    ASSERT_EQ(ours.size(), size_t(kFrames));

    // Lines 1 and 1079 and the 12 bytes at each end of a line are built differently by design.
    // Rebuilt bytes differ where our filter departs from FFmpeg's on purpose: it tries every
    // direction of the edge check (FFmpeg tries the farther one only when the nearer one won),
    // and its spatial limit takes the least and greatest of all four differences. Taking
    // FFmpeg's two choices instead makes every byte compared here equal; with ours, about 81%
    // stay within one code, at 33 dB.
    size_t rebuilt = 0, withinOne = 0, copiesDiffering = 0;
    double squares = 0;
    for (int n = 0; n < kFrames; ++n)
        for (size_t y = 2; y + 1 < kHeight; ++y)
            for (size_t x = 12; x + 12 < kPitch; ++x) {
                const int difference = std::abs(int(ours[size_t(n)][y * kPitch + x])
                                                - int(fromLanes(theirs.data() + n * frameBytes, y, x)));
                if (y % 2 == 0) {
                    copiesDiffering += difference != 0;
                    continue;
                }
                ++rebuilt;
                withinOne += difference <= 1;
                squares += double(difference) * difference;
            }
    EXPECT_EQ(copiesDiffering, 0u);
    EXPECT_GT(double(withinOne) / double(rebuilt), 0.78);
    EXPECT_GT(10 * std::log10(255.0 * 255.0 * double(rebuilt) / squares), 32.0);
}

} // namespace
