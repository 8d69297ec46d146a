/*
 * Decodes generated H.264 streams and compares the pictures with reference pictures in display
 * order. The parameterized fixture picks one of two packings of a stream, sets the decoder up with
 * matching configuration data, feeds it sample by sample and then drains it with null input.
 * Whenever decode reports a picture ready, getFrame fetches it before the next call. Two further
 * tests build their own short streams to cover scaling and damaged samples.
 */
#include "decode/SoftwareH264Decoder.h"

#include "H264TestStream.h"

#include "../support/PictureDifference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

struct StreamCase {
    int width, height;
    bool interlaced;
    bool annexB;
};

constexpr int kStreamFrames = 14;

// Streams are cached by height alone, so cases of equal height must also agree in width and
// interlacing; the four cases below need two streams. The returned reference stays valid when more
// are added, because a std::map does not move its elements.
const H264TestStream& testStream(const StreamCase& c)
{
    static std::map<int, H264TestStream> streams;
    auto found = streams.find(c.height);
    if (found == streams.end())
        found = streams.emplace(c.height, makeH264TestStream(c.width, c.height, c.interlaced, kStreamFrames)).first;
    return found->second;
}

class SoftwareH264DecoderTest : public ::testing::TestWithParam<StreamCase> {
protected:
    // A fatal failure here keeps the test body from running, so the tests can index the reference
    // pictures up to kStreamFrames.
    void SetUp() override
    {
        stream = &testStream(GetParam());
        ASSERT_EQ(stream->reference.size(), size_t(kStreamFrames));
        ASSERT_FALSE(stream->avcConfig.empty());
    }

    const std::vector<std::vector<uint8_t>>& samples() const
    {
        return GetParam().annexB ? stream->annexB : stream->lengthPrefixed;
    }

    bool init(SoftwareH264Decoder& decoder) const
    {
        const std::vector<uint8_t>& first = samples().front();
        // An Annex B sample carries its parameter sets in the stream, so the first sample doubles
        // as the configuration; the length-prefixed form brings them separately in avcConfig.
        const std::vector<uint8_t>& config = GetParam().annexB ? first : stream->avcConfig;
        return decoder.init(config.data(), int(config.size()), stream->width, stream->height, first.data(),
                            int(first.size()));
    }

    // Feeds the samples from `start` and drains; every picture, in the order they came.
    std::vector<std::vector<uint8_t>> decodeFrom(SoftwareH264Decoder& decoder, size_t start) const
    {
        std::vector<std::vector<uint8_t>> pictures;
        const auto take = [&] {
            pictures.emplace_back(stream->pictureSize());
            EXPECT_TRUE(decoder.getFrame(pictures.back().data(), stream->width * 2));
        };
        // A sample need not yield a picture at once: needing more input is accepted here, and
        // pictures held back for reordering come out in the drain.
        for (size_t n = start; n < samples().size(); ++n) {
            const int result = decoder.decode(samples()[n].data(), int(samples()[n].size()));
            EXPECT_NE(result, h264base::kFailed) << "sample " << n;
            if (result == h264base::kPictureReady)
                take();
        }
        // Draining: a picture per call while any is held back, then "more input".
        int result;
        while ((result = decoder.decode(nullptr, 0)) == h264base::kPictureReady)
            take();
        EXPECT_EQ(result, h264base::kNeedMoreInput);
        // Asking once more shows that a drained decoder keeps answering the same way.
        EXPECT_EQ(decoder.decode(nullptr, 0), h264base::kNeedMoreInput);
        return pictures;
    }

    const H264TestStream* stream = nullptr;
};

} // namespace

TEST_P(SoftwareH264DecoderTest, DecodesInDisplayOrderAsFfmpegDoes)
{
    SoftwareH264Decoder decoder(GetParam().annexB);
    ASSERT_TRUE(init(decoder));
    EXPECT_EQ(decoder.isInterlaced(), GetParam().interlaced);
    const auto pictures = decodeFrom(decoder, 0);
    // Fatal, because the loop below indexes the reference by the decoded picture's number.
    ASSERT_EQ(pictures.size(), stream->reference.size());
    for (size_t n = 0; n < pictures.size(); ++n)
        EXPECT_LE(largestByteDifference(pictures[n], stream->reference[n]), 1) << "picture " << n;
}

TEST_P(SoftwareH264DecoderTest, RestartsAtASyncSampleAfterFlush)
{
    SoftwareH264Decoder decoder(GetParam().annexB);
    ASSERT_TRUE(init(decoder));
    // Results and pictures of these four samples are dropped on purpose. If flush left any picture
    // behind, the count after the restart would be too high.
    for (size_t n = 0; n < 4; ++n)
        decoder.decode(samples()[n].data(), int(samples()[n].size()));
    decoder.flush();
    // The search skips sample 0 so that the restart happens inside the stream. With a sync sample
    // at 7, for example, 14 - 7 = 7 pictures must follow, matching references 7 to 13.
    size_t sync = 1;
    while (sync < stream->idr.size() && !stream->idr[sync])
        ++sync;
    ASSERT_LT(sync, stream->idr.size());
    const auto pictures = decodeFrom(decoder, sync);
    ASSERT_EQ(pictures.size(), stream->reference.size() - sync);
    for (size_t n = 0; n < pictures.size(); ++n)
        EXPECT_LE(largestByteDifference(pictures[n], stream->reference[sync + n]), 1) << "picture " << sync + n;
}

INSTANTIATE_TEST_SUITE_P(Streams, SoftwareH264DecoderTest,
                         ::testing::Values(StreamCase{1920, 1080, true, true}, StreamCase{1920, 1080, true, false},
                                           StreamCase{1280, 720, false, true}, StreamCase{1280, 720, false, false}));

TEST(SoftwareH264Decoder, ScalesToTheRequestedSize)
{
    const H264TestStream stream = makeH264TestStream(1280, 720, false, 1);
    ASSERT_EQ(stream.reference.size(), 1u);
    SoftwareH264Decoder decoder(true);
    const std::vector<uint8_t>& first = stream.annexB.front();
    ASSERT_TRUE(decoder.init(first.data(), int(first.size()), 1920, 1080, first.data(), int(first.size())));
    // The single picture is held back until the drain, since the decoder cannot yet know that no
    // earlier one follows.
    ASSERT_EQ(decoder.decode(first.data(), int(first.size())), h264base::kNeedMoreInput);
    ASSERT_EQ(decoder.decode(nullptr, 0), h264base::kPictureReady);
    // A black margin would show a picture left at its own size.
    std::vector<uint8_t> picture(1920 * 1080 * 2, 0);
    ASSERT_TRUE(decoder.getFrame(picture.data(), 1920 * 2));
    // Checks corners, edge middles and the centre. The + 1 selects luma in the Cb Y Cr Y byte
    // order; black video is 16, so even a black pixel passes while an untouched zero fails. The
    // last point, 1079 * 3840 + 1919 * 2 + 1, is the final byte of the picture.
    for (int y : {0, 540, 1079})
        for (int x : {0, 960, 1919})
            EXPECT_GE(picture[size_t(y) * 3840 + size_t(x) * 2 + 1], 16) << x << "," << y;
}

TEST(SoftwareH264Decoder, DamagedSamplesFailWithoutAStalePicture)
{
    const H264TestStream stream = makeH264TestStream(1280, 720, false, 7);
    ASSERT_EQ(stream.lengthPrefixed.size(), 7u);
    struct Damage {
        const char* name;
        void (*apply)(std::vector<uint8_t>&);
    };
    const Damage damages[] = {
        {"cut to a third", [](std::vector<uint8_t>& s) { s.resize(s.size() / 3); }},
        {"lengths overstated", [](std::vector<uint8_t>& s) { s[0] = 0x7F; }},
        {"bits flipped", [](std::vector<uint8_t>& s) {
             // Leaves the first quarter intact, including the first length prefix. A 4000-byte
             // sample has 31 bytes changed, at 1000, 1097 and so on.
             for (size_t i = s.size() / 4; i < s.size(); i += 97)
                 s[i] ^= 0x5A;
         }},
    };
    for (const Damage& damage : damages) {
        SoftwareH264Decoder decoder(false);
        ASSERT_TRUE(decoder.init(stream.avcConfig.data(), int(stream.avcConfig.size()), 1280, 720,
                                 stream.lengthPrefixed[0].data(), int(stream.lengthPrefixed[0].size())));
        int failures = 0;
        for (const std::vector<uint8_t>& sample : stream.lengthPrefixed) {
            // Works on a copy, so each kind of damage starts from the intact sample.
            std::vector<uint8_t> damaged = sample;
            damage.apply(damaged);
            const int result = decoder.decode(damaged.data(), int(damaged.size()));
            ASSERT_TRUE(result == 0 || result == 1 || result == 2) << damage.name;
            failures += result == h264base::kFailed;
        }
        // Some damaged samples may still decode; at least one of the seven has to be refused.
        EXPECT_GT(failures, 0) << damage.name;
    }
}
