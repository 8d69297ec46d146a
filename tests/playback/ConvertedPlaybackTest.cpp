// Clips whose pictures the simulated DeckLink card does not take as they are
// air converted, frame for frame, through both output managers: a ProRes 4:4:4
// movie as the card's 10-bit 4:2:2, and a UHD ProRes movie down-converted to
// 1080 on an HD card. Each aired picture is checked against ffmpeg's decode of
// the file, taken as the output takes it: every second pixel of every second
// line for the down-conversion, and in 4:2:2 the chroma of a pair's first pixel
// (the output's converter takes that pixel's, where ffmpeg would average the
// pair's).

#include "CardChannelRig.h"
#include "ClipDatabaseRig.h"
#include "FfmpegFrames.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using cardrig::Aired;
using cardrig::CardChannel;
using cardrig::OutputKind;

constexpr int kConvertedFrames = 4;

// What ffmpeg decodes a movie's pictures to, as the codec stores them.
struct Decode {
    const char* pixelFormat; // planar, 16-bit little-endian samples
    int bits;
    int chromaShift; // 1 for 4:2:2, 0 for 4:4:4
};
constexpr Decode kYuv444p12{"yuv444p12le", 12, 0};
constexpr Decode kYuv422p10{"yuv422p10le", 10, 1};

// One picture as planes of samples, as ffmpeg decoded them; read at 10 bits. The planes point
// into the decode, which is kept whole: copying or shifting every sample of every UHD picture
// would cost more than the comparison, which reads only the samples it checks.
struct Planes {
    int width = 0;
    int height = 0;
    int chromaShift = 0;
    int shift = 0; // the decode's bits above 10
    const uint16_t* y = nullptr;
    const uint16_t* cb = nullptr;
    const uint16_t* cr = nullptr;
};

// The pictures of a decode: `samples` holds them, planar, as ffmpeg wrote them (16-bit, little-endian).
struct Decoded {
    std::vector<uint16_t> samples;
    std::vector<Planes> pictures;
};

Decoded decoded(const std::string& movie, int width, int height, const Decode& decode)
{
    const std::string bytes = runTool(kFfmpeg + "-i " + shellQuote(movie) + " -map 0:v -f rawvideo -pix_fmt " +
                                      decode.pixelFormat + " -");
    const size_t luma = size_t(width) * size_t(height), chroma = luma >> decode.chromaShift;
    const size_t picture = luma + 2 * chroma;
    Decoded result;
    result.samples.resize(bytes.size() / 2);
    std::memcpy(result.samples.data(), bytes.data(), 2 * result.samples.size());
    for (size_t at = 0; at + picture <= result.samples.size(); at += picture) {
        const uint16_t* from = result.samples.data() + at;
        result.pictures.push_back(
                Planes{width, height, decode.chromaShift, decode.bits - 10, from, from + luma, from + luma + chroma});
    }
    return result;
}

// The largest difference of any sample between an aired v210 picture and the
// reference, taken every `step` pixels and lines; the chroma of each pixel pair
// is the reference's at its first pixel. -1 when the aired picture is not that
// size.
int largestDifference(const std::vector<uint8_t>& v210, const Planes& reference, int step)
{
    const int width = reference.width / step, height = reference.height / step;
    const size_t pitch = size_t(width + 47) / 48 * 128;
    if (v210.size() != pitch * size_t(height))
        return -1;
    int largest = 0;
    for (int line = 0; line < height; ++line) {
        const uint8_t* row = v210.data() + pitch * size_t(line);
        const size_t from = size_t(line) * size_t(step) * size_t(reference.width);
        for (int index = 0; index < width * 2; ++index) {
            uint32_t word = 0;
            std::memcpy(&word, row + index / 12 * 16 + index % 12 / 3 * 4, 4);
            const int aired = int(word >> (index % 3 * 10) & 0x3FF);
            // Samples of a pair: Cb, Y0, Cr, Y1.
            const int pixel = index / 4 * 2 + (index % 4 == 3 ? 1 : 0);
            const size_t x = size_t(pixel) * size_t(step);
            const uint16_t sample =
                    index % 2 ? reference.y[from + x]
                              : (index % 4 == 0 ? reference.cb : reference.cr)[(from + x) >> reference.chromaShift];
            largest = std::max(largest, std::abs(aired - (sample >> reference.shift)));
        }
    }
    return largest;
}

vcard::CardTimecode tenOClock()
{
    vcard::CardTimecode tc;
    tc.hours = 10;
    return tc;
}

// Plays the movie from its first frame to its end and gives each of its frames
// as the card first aired it, in the order aired; checks that every frame aired
// once, in order, between the held first frame and the held last one.
std::vector<Aired> playThrough(const std::string& movie, OutputKind kind)
{
    CardChannel channel(true, kind);
    ClipDatabaseRig clips;
    const auto playlist = TessarayPlaylist::createFromTakes(clips.db, std::vector<TYDbTakeInfo>(1), {movie}, {});
    channel.manager().setEndOfClipMode(2);
    if (!channel.load(playlist)) {
        ADD_FAILURE() << "the clip is not loaded";
        return {};
    }
    auto tickUntilPaused = [&](int limit) {
        for (int i = 0; i < limit && channel.manager().getState() != TessarayPlaybackMgr::StatePaused; ++i)
            channel.tick();
        return channel.manager().getState() == TessarayPlaybackMgr::StatePaused;
    };
    EXPECT_TRUE(tickUntilPaused(20)) << "the first frame is shown";
    channel.manager().play();
    EXPECT_TRUE(tickUntilPaused(10 + kConvertedFrames + 20)) << "paused at the end";
    for (int i = 0; i < 12; ++i) // the frames still queued between the manager and the card
        channel.tick();
    EXPECT_EQ(channel.dropped(), 0u);

    const int64_t first = tenOClock().frameCount(25);
    std::vector<Aired> played;
    int64_t last = -1;
    for (const Aired& frame : channel.aired()) {
        const int64_t k = frame.timecode ? frame.timecode->frameCount(25) - first : -1;
        if (k < 0 || k >= kConvertedFrames) {
            EXPECT_EQ(last, -1) << "only black before the clip, nothing else once it aired";
            continue;
        }
        if (k == last)
            continue;
        EXPECT_EQ(k, last + 1) << "every frame once, in order";
        last = k;
        played.push_back(frame);
    }
    EXPECT_EQ(last, kConvertedFrames - 1);
    return played;
}

std::string makeMovie(const TempFolder& folder, const std::string& name, const std::string& picture,
                      const std::string& video)
{
    const std::string movie = folder / name;
    EXPECT_EQ(runQuietly(kFfmpeg + "-f lavfi -i '" + picture + "' -f lavfi -i 'sine=frequency=440:sample_rate=48000' " +
                         "-frames:v " + std::to_string(kConvertedFrames) + " -t " +
                         std::to_string(kConvertedFrames / 25.0) + " " + video +
                         " -c:a pcm_s16le -timecode 10:00:00:00 " + shellQuote(movie)),
              0);
    return movie;
}

struct ConvertedCase {
    const char* name;
    const char* picture; // the lavfi source of the movie's pictures
    const char* video;   // ffmpeg's coder options
    int width;
    int height;
    Decode decode;
    int step;      // every how many pixels and lines the card's picture samples the
                   // movie's
    int tolerance; // in 10-bit codes
    OutputKind kind;
};

class ConvertedPlayback : public ::testing::TestWithParam<ConvertedCase> {};

TEST_P(ConvertedPlayback, EveryFrameAirsOnceAsTheOutputConvertsIt)
{
    const ConvertedCase& c = GetParam();
    TempFolder folder;
    const std::string movie = makeMovie(folder, "clip.mov", c.picture, c.video);
    const Decoded decode = decoded(movie, c.width, c.height, c.decode);
    const std::vector<Planes>& reference = decode.pictures;
    ASSERT_EQ(reference.size(), size_t(kConvertedFrames));
    const std::vector<Aired> played = playThrough(movie, c.kind);
    ASSERT_EQ(played.size(), size_t(kConvertedFrames));
    for (size_t k = 0; k < played.size(); ++k) {
        const int difference = largestDifference(played[k].video, reference[k], c.step);
        EXPECT_GE(difference, 0) << "frame " << k << " airs at the card's raster";
        EXPECT_LE(difference, c.tolerance) << "frame " << k;
    }
}

// 4:4:4 ProRes decodes to 16-bit RGB, which goes to the card's 10-bit 4:2:2
// through 8-bit RGB (steps of four codes, with the decoders' one); its moving
// picture is smooth and made in RGB, so that the coder's ringing at edges gives
// no colour without an RGB form, which the RGB would clip. The UHD movie is
// 4:2:2 (ProRes proxy, of a picture without noise: its coding takes seconds at
// that size) and halved as it is, within the one code by which the two ProRes
// decoders differ.
INSTANTIATE_TEST_SUITE_P(
        DeckLink, ConvertedPlayback,
        ::testing::Values(
                ConvertedCase{"ProRes4444AsV210", "gradients=size=720x576:rate=25:speed=0.05,format=gbrp",
                              "-c:v prores_ks -profile:v 4 -pix_fmt yuv444p10le", 720, 576, kYuv444p12, 1, 6,
                              OutputKind::FilterGraph},
                ConvertedCase{"ProRes4444AsV210ThreadBased", "gradients=size=720x576:rate=25:speed=0.05,format=gbrp",
                              "-c:v prores_ks -profile:v 4 -pix_fmt yuv444p10le", 720, 576, kYuv444p12, 1, 6,
                              OutputKind::ThreadBased},
                ConvertedCase{"UhdProResHalved", "testsrc2=size=3840x2160:rate=25", "-c:v prores_ks -profile:v 0", 3840,
                              2160, kYuv422p10, 2, 1, OutputKind::FilterGraph},
                ConvertedCase{"UhdProResHalvedThreadBased", "testsrc2=size=3840x2160:rate=25",
                              "-c:v prores_ks -profile:v 0", 3840, 2160, kYuv422p10, 2, 1, OutputKind::ThreadBased}),
        [](const auto& info) { return std::string(info.param.name); });

} // namespace
