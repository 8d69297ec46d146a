/*
 * Runs the video output streamer against a simulated board and compares what the board captured
 * with the frames that were queued. The usual path is settingsOf for open, renderedFrame for a
 * frame in the streamer's own memory, then run, sendFrame and ticks of the rig, with playOne
 * covering the single-frame case. Run comes before sendFrame, since a streamer that is not running
 * refuses frames. Stopping goes through stopTicking while the output thread lives, because that
 * thread blocks on an interrupt that only a tick delivers. Frames from renderedFrame return their
 * memory to the streamer and so must be released before it is destroyed.
 */
#include "output/BluefishVideoOutputStreamer.h"

#include "BluefishOutputRig.h"
#include "OutputTestPeers.h"

#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "sdk/bluefish/BlueTypes.h"
#include "utils/FrameGeometry.h"
#include "utils/TessarayTimecode.h"
#include "video/ConvertFrame.h"
#include "video/TessarayCSC.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

using bluefish444::VideoOutputStreamer;
using outputtest::BluefishOutputRig;

namespace {

TessarayOutputStreamerSettings settingsOf(int32_t resolution, int32_t rate, int32_t pixelFormat = TsyPixelFormat::YUV8)
{
    TessarayOutputStreamerSettings s;
    s.resolution = resolution;
    // Fills in width, height and the interlaced flag from the resolution, so it has to come before
    // the row size is worked out from the width.
    getFrameGeometry(s.width, s.height, s.interlaced, resolution);
    s.frameRate = rate;
    s.pixelFormat = pixelFormat;
    s.rowBytes = getPitch(pixelFormat, s.width);
    s.usePsF = false;
    return s;
}

// A frame rendered into the streamer's memory: its picture a pattern of `seed`, its timecode
// 10:20:30:seed, and `samples` sample frames of two 24-bit channels of a ramp of `seed`.
std::shared_ptr<TessarayFrame> renderedFrame(VideoOutputStreamer& out, uint8_t seed, uint32_t samples = 1920)
{
    // Fails the test and returns null when the streamer has no memory to lend, so callers check
    // the result before using it.
    TessarayVideoFrameBuffer* raw = out.allocVideoFrame();
    EXPECT_TRUE(raw);
    if (!raw)
        return nullptr;
    // The deleter refers to the streamer. Tests therefore declare the streamer first, so that
    // their frames are destroyed before it.
    std::shared_ptr<TessarayVideoFrameBuffer> video(raw, [&out](TessarayVideoFrameBuffer* b) { out.freeVideoFrame(b); });
    // The bytes wrap at 256: seed 1 gives 1, 14, 27 and so on. Different seeds therefore differ at
    // every byte.
    for (uint64_t i = 0; i < video->size(); ++i)
        video->data()[i] = uint8_t(i * 13 + seed);
    std::shared_ptr<TessarayAudioFrameBuffer> audio;
    // Zero samples leave the frame with no audio buffer at all, which is not the same as muted
    // audio.
    if (samples) {
        auto* pcm = new uint8_t[samples * 2 * 3];
        for (uint32_t i = 0; i < samples * 2 * 3; ++i)
            pcm[i] = uint8_t(i + seed);
        audio = std::shared_ptr<TessarayAudioFrameBuffer>(
            new TessarayAudioFrameBuffer(pcm, 2, samples, 3, nullptr, 0, false, nullptr),
            [pcm](TessarayAudioFrameBuffer* b) {
                // The buffer object goes first and then the samples it was built on, which this
                // deleter owns.
                delete b;
                delete[] pcm;
            });
    }
    auto frame = std::make_shared<TessarayFrame>(seed, video, audio);
    // The seed doubles as the frame number of the timecode, so it must stay below 25.
    frame->setTimecode(frame->timecodeKey(), TessarayTimecode(10, 20, 30, seed, false, 25));
    return frame;
}

// Copies the whole buffer, so the result can outlive the frame. The frame must have a picture.
std::vector<uint8_t> pictureOf(const TessarayFrame& frame)
{
    const auto& video = *frame.videoBuffer();
    return {video.data(), video.data() + video.size()};
}

// Recomputes the ramp of renderedFrame for one sample and moves it to the top 24 bits, as the card
// holds it. For sample frame 1, channel 0 and seed 1, the offset is 6, the bytes are 7, 8, 9 and
// the result is 0x09080700.
int32_t expectedSample(uint32_t sampleFrame, uint32_t channel, uint8_t seed)
{
    const uint32_t at = (sampleFrame * 2 + channel) * 3;
    const uint32_t v = uint32_t(uint8_t(at + seed)) | uint32_t(uint8_t(at + 1 + seed)) << 8 |
                       uint32_t(uint8_t(at + 2 + seed)) << 16;
    return int32_t(v << 8);
}

// Runs the streamer with `frame` queued, ticks until that frame has aired and stops it; what
// output A aired.
std::vector<vcard::CardFramePtr> playOne(const BluefishOutputRig& rig, VideoOutputStreamer& out,
                                         std::shared_ptr<TessarayFrame> frame)
{
    EXPECT_EQ(out.run(), 0);
    EXPECT_EQ(out.sendFrame(std::move(frame)), 0);
    rig.tick();
    rig.tick();
    EXPECT_EQ(rig.stopTicking([&] { return out.stop(); }), 0);
    return rig.capture(0).frames();
}

} // namespace

// Walks through the states in order, so each call depends on the ones before it. A refused call
// must leave the state as it was.
TEST(BluefishVideoOutputStreamer, RefusesCallsOutOfItsStateWithTheirCodes)
{
    BluefishOutputRig rig;
    VideoOutputStreamer out(0, 0, 1, 3, 4);
    CountingSource callback;
    const auto settings = settingsOf(TsyResolution::HD1080p, TsyRate::Fps25);
    auto frame = std::make_shared<TessarayFrame>(1);

    EXPECT_EQ(out.stop(), -9);
    EXPECT_EQ(out.close(), -3);
    EXPECT_EQ(out.sendFrame(frame), -9);
    // Returns without any tick, so it can be called on the test thread, unlike the stereo
    // streamer's open.
    EXPECT_EQ(out.open(settings, &callback), 0);
    EXPECT_EQ(out.open(settings, &callback), -2);
    EXPECT_EQ(out.stop(), -3);
    EXPECT_EQ(out.sendFrame(frame), -9);
    // The missing frame is reported ahead of the wrong state: a real frame gets -9 at this point,
    // a null one -8, the same as while running.
    EXPECT_EQ(out.sendFrame(nullptr), -8);

    EXPECT_EQ(out.run(), 0);
    EXPECT_TRUE(out.isRunning());
    EXPECT_TRUE(out.isBluefish444Output());
    EXPECT_EQ(out.open(settings, &callback), -1);
    EXPECT_EQ(out.close(), -1);
    EXPECT_TRUE(out.isRunning());
    EXPECT_EQ(out.sendFrame(nullptr), -8);

    // Frames wait while the thread has not had an interrupt; flush leaves them, stop drops them.
    EXPECT_EQ(out.sendFrame(frame), 0);
    // The same frame may be queued more than once, and each time counts.
    EXPECT_EQ(out.sendFrame(frame), 0);
    EXPECT_EQ(out.flush(), 0);
    EXPECT_EQ(out.queuedFrames(), 2u);
    EXPECT_EQ(rig.stopTicking([&] { return out.stop(); }), 0);
    EXPECT_FALSE(out.isRunning());
    EXPECT_EQ(out.queuedFrames(), 0u);
    EXPECT_EQ(out.close(), 0);
    EXPECT_TRUE(out.isOpen()); // close changes only the state
}

// Plays on output B, so that a streamer that ignored its channel would show up on output A.
TEST(BluefishVideoOutputStreamer, FramesAirInOrderWithTheirPictureAudioAndTimecode)
{
    BluefishOutputRig rig;
    VideoOutputStreamer out(0, 1, 1, 3, 4); // output B
    CountingSource callback;
    ASSERT_EQ(out.open(settingsOf(TsyResolution::HD1080p, TsyRate::Fps25), &callback), 0);
    std::vector<std::shared_ptr<TessarayFrame>> sent;
    for (uint8_t seed = 1; seed <= 2; ++seed)
        sent.push_back(renderedFrame(out, seed));
    ASSERT_TRUE(sent[0] && sent[1]);
    ASSERT_EQ(out.run(), 0);
    for (const auto& frame : sent)
        ASSERT_EQ(out.sendFrame(frame), 0);

    // A frame taken at one interrupt airs from the next; with the queue empty the card shows its
    // last frame again, and black once the output stops.
    for (int i = 0; i < 4; ++i)
        rig.tick();
    // Tick 1 takes the first frame, tick 2 airs it and takes the second, tick 3 airs the second
    // and finds the queue empty, and tick 4 repeats it. The owner must have been called at least
    // once for each.
    EXPECT_GE(callback.ticks.load(), 4);
    EXPECT_EQ(rig.stopTicking([&] { return out.stop(); }), 0);

    const auto aired = rig.capture(1).frames();
    // A lower bound only, since stopping may tick the board further and add more entries.
    ASSERT_GE(aired.size(), 3u);
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& card = *aired[i];
        EXPECT_EQ(card.layout, vcard::PixelLayout::Uyvy8);
        EXPECT_TRUE(card.video == pictureOf(*sent[i]));
        ASSERT_TRUE(card.timecode);
        EXPECT_EQ(card.timecode->text(), "10:20:30:0" + std::to_string(i + 1));
        ASSERT_EQ(card.audioSampleFrames(), 1920u);
        ASSERT_GE(card.audioChannels, 2u);
        // Looks at the first, second and last sample frames. The card may carry more channels than
        // the two that were sent, and those must be silent.
        for (uint32_t s : {0u, 1u, 1919u})
            for (uint32_t c = 0; c < card.audioChannels; ++c)
                EXPECT_EQ(card.audio[s * card.audioChannels + c], c < 2 ? expectedSample(s, c, uint8_t(i + 1)) : 0)
                    << "sample " << s << " channel " << c;
    }
    // The interrupt after the last frame finds nothing queued: the last frame airs again.
    EXPECT_TRUE(aired[2]->video == pictureOf(*sent[1]));
    ASSERT_TRUE(aired[2]->timecode);
    EXPECT_EQ(aired[2]->timecode->text(), "10:20:30:02");
    EXPECT_FALSE(rig.capture(0).captured()); // output A plays nothing
    EXPECT_EQ(bluefish::propertyValue(rig.board(), 1, bpOutputBlackGenerator), 1u);
}

TEST(BluefishVideoOutputStreamer, AFrameWithoutAudioStillCarriesItsTimecode)
{
    BluefishOutputRig rig;
    VideoOutputStreamer out(0, 0, 1, 3, 4);
    ASSERT_EQ(out.open(settingsOf(TsyResolution::HD1080p, TsyRate::Fps25), nullptr), 0);
    auto muted = renderedFrame(out, 7);
    ASSERT_TRUE(muted);
    // The frame keeps its 1920 sample frames but is muted. This streamer then embeds no audio,
    // where the stereo one airs zeros, and the timecode must not go missing with the sound.
    muted->setAudioMuted(true);
    const auto aired = playOne(rig, out, muted);
    ASSERT_FALSE(aired.empty());
    ASSERT_TRUE(aired[0]->timecode);
    EXPECT_EQ(aired[0]->timecode->text(), "10:20:30:07");
    EXPECT_EQ(aired[0]->audioSampleFrames(), 0u);
    EXPECT_TRUE(aired[0]->video == pictureOf(*muted));
}

TEST(BluefishVideoOutputStreamer, ABacklogOfMoreThanFiveIsDroppedOnceOneIsTaken)
{
    struct Case {
        int queued;
        uint64_t left;
    };
    // The limit applies to what remains after one frame is taken: 7 queued leave 6, which is more
    // than five, so all are dropped; 6 queued leave 5, and these stay.
    for (const Case c : {Case{7, 0}, Case{6, 5}}) {
        SCOPED_TRACE(c.queued);
        BluefishOutputRig rig;
        VideoOutputStreamer out(0, 0, 1, 3, 4);
        ASSERT_EQ(out.open(settingsOf(TsyResolution::HD1080p, TsyRate::Fps25), nullptr), 0);
        // The two blocks of the streamer's memory serve the first two; the rest share them.
        auto first = renderedFrame(out, 1, 0);
        auto other = renderedFrame(out, 2, 0);
        ASSERT_TRUE(first && other);
        ASSERT_EQ(out.run(), 0);
        ASSERT_EQ(out.sendFrame(first), 0);
        for (int i = 1; i < c.queued; ++i)
            ASSERT_EQ(out.sendFrame(other), 0);
        // This tick returns only when the thread waits again, so the queue has settled by the time
        // it is counted.
        rig.tick();
        EXPECT_EQ(out.queuedFrames(), c.left);
        rig.tick();
        EXPECT_EQ(rig.stopTicking([&] { return out.stop(); }), 0);
        const auto aired = rig.capture(0).frames();
        ASSERT_FALSE(aired.empty());
        // The frame taken before the backlog was dropped must still air.
        EXPECT_TRUE(aired[0]->video == pictureOf(*first));
    }
}

TEST(BluefishVideoOutputStreamer, TheCardChannelIsSetUpForTheSettings)
{
    struct Case {
        int32_t channel;
        int32_t resolution;
        int32_t rate;
        uint32_t videoMode;
        std::vector<uint32_t> audioRoutes;
    };
    // Each output writes four routes. Route n has n in its lowest byte; the next byte is n for
    // channel 0 and 4 + n for channel 2, which also sets bit 16, so its route 1 is 0x10501.
    const Case cases[] = {
        {0, TsyResolution::DCI4K, TsyRate::Fps23_98, 6, {0x0, 0x101, 0x202, 0x303}},
        {2, TsyResolution::HD720p, TsyRate::Fps23_98, 17, {0x10400, 0x10501, 0x10602, 0x10703}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        BluefishOutputRig rig(3, 4); // four outputs
        VideoOutputStreamer out(0, uint64_t(c.channel), 1, 3, 4);
        ASSERT_EQ(out.open(settingsOf(c.resolution, c.rate), nullptr), 0);
        ASSERT_EQ(out.run(), 0);
        rig.tick();
        // The board keeps properties under its own channel numbers: the first output is 0 but the
        // third is 6, not 2.
        const auto outputChannel = int32_t(c.channel == 0 ? 0 : 6);
        EXPECT_EQ(bluefish::propertyValue(rig.board(), outputChannel, bpOutputVideoMode), c.videoMode);
        std::vector<uint32_t> routes;
        for (const auto& write : bluefish::propertyWrites(rig.board()))
            if (write.property == bpInputAudioRoute)
                routes.push_back(write.value);
        // Compares the writes in the order they were made, so a repeated or reordered route fails
        // too.
        EXPECT_EQ(routes, c.audioRoutes);
        EXPECT_EQ(rig.stopTicking([&] { return out.stop(); }), 0);
    }
}

TEST(BluefishVideoOutputStreamer, AnOutputTheCardCannotPlayEndsItsThreadAndANewRunStartsAfresh)
{
    BluefishOutputRig rig;
    VideoOutputStreamer out(0, 0, 1, 3, 4);
    // Neither open nor run reports the rate the card cannot play; both return 0, and the output
    // thread then ends by itself.
    ASSERT_EQ(out.open(settingsOf(TsyResolution::HD720p, TsyRate::Fps24 + 100), nullptr), 0);
    ASSERT_EQ(out.run(), 0);
    ASSERT_TRUE(spinUntil([&] { return !out.isRunning(); }));
    // Frames still queue while the streamer counts as running; stop drops them.
    EXPECT_EQ(out.sendFrame(std::make_shared<TessarayFrame>(1)), 0);
    // Needs no ticks, as the thread has already ended. It still returns 0 and not the -3 of a
    // streamer that was never run, and it is what makes the close possible.
    EXPECT_EQ(out.stop(), 0);
    EXPECT_EQ(out.close(), 0);

    ASSERT_EQ(out.open(settingsOf(TsyResolution::HD1080p, TsyRate::Fps25), nullptr), 0);
    ASSERT_EQ(out.run(), 0);
    // Passes only if a thread waits for the interrupt again, which proves that the earlier failure
    // did not carry over.
    rig.tick();
    EXPECT_TRUE(out.isRunning());
    EXPECT_EQ(rig.stopTicking([&] { return out.stop(); }), 0);
}

TEST(BluefishVideoOutputStreamer, HandsOutFramesOfTheOutputsRaster)
{
    struct Case {
        int32_t resolution;
        uint32_t lines;
        uint32_t pitch;
    };
    for (const Case c : {Case{13, 486, 1440}, Case{TsyResolution::HD1080p, 1080, 3840}, Case{9, 0, 0}}) {
        SCOPED_TRACE(c.resolution);
        VideoOutputStreamer out(0, 0, 1, 3, 4);
        EXPECT_EQ(out.allocVideoFrame(), nullptr); // no memory before open
        auto settings = settingsOf(TsyResolution::HD1080p, TsyRate::Fps25);
        // Only the resolution changes while width and height stay at 1920 by 1080, so the sizes
        // expected below must come from the resolution code. No rig is created, so this open does
        // without a board.
        settings.resolution = c.resolution;
        ASSERT_EQ(out.open(settings, nullptr), 0);
        TessarayVideoFrameBuffer* frame = out.allocVideoFrame();
        // Even the resolution that yields no lines gives a buffer, one of size 0, and not null.
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->lines(), c.lines);
        EXPECT_EQ(frame->size(), uint64_t(c.lines) * c.pitch);
        out.freeVideoFrame(frame);
    }
}

TEST(BluefishVideoOutputStreamer, ASingleFieldAirsLineDoubled)
{
    for (int32_t field : {1, 2}) {
        SCOPED_TRACE(field);
        BluefishOutputRig rig;
        VideoOutputStreamer out(0, 0, 1, 3, 4);
        const auto settings = settingsOf(TsyResolution::HD1080i, TsyRate::Fps50);
        ASSERT_EQ(out.open(settings, nullptr), 0);
        auto frame = renderedFrame(out, 3, 0);
        ASSERT_TRUE(frame);
        frame->setFieldSelect(field);
        const auto aired = playOne(rig, out, frame);
        ASSERT_FALSE(aired.empty());
        const auto source = pictureOf(*frame);
        const auto& shown = aired[0]->video;
        const auto pitch = size_t(settings.rowBytes);
        ASSERT_EQ(shown.size(), source.size());
        for (size_t line = 0; line < size_t(settings.height); ++line) {
            const size_t from = (line & ~size_t(1)) + size_t(field - 1);
            ASSERT_EQ(std::memcmp(&shown[line * pitch], &source[from * pitch], pitch), 0) << "line " << line;
        }
    }
}

// A 4096 by 2160 picture is cropped to 3840 by 2160 and halved to 1920 by 1080, with the frame
// rate kept. The expected bytes come from the project's own converter, so this checks which
// conversion is used, not its arithmetic.
TEST(BluefishVideoOutputStreamer, A4KOutputAirsAs1080p)
{
    BluefishOutputRig rig;
    VideoOutputStreamer out(0, 0, 1, 3, 4);
    ASSERT_EQ(out.open(settingsOf(TsyResolution::DCI4K, TsyRate::Fps23_98), nullptr), 0);
    auto frame = renderedFrame(out, 5, 0);
    ASSERT_TRUE(frame);
    const auto aired = playOne(rig, out, frame);
    ASSERT_FALSE(aired.empty());
    EXPECT_EQ(aired[0]->format, *vcard::parseVideoFormat("1080p23.98"));
    // The picture is the 4K frame cropped to 16:9 and halved.
    std::vector<uint8_t> expected(size_t(getPitch(TsyPixelFormat::YUV8, 1920)) * 1080);
    ASSERT_TRUE(ConvertFrame(frame->videoBuffer()->data(), expected.data(), TsyPixelFormat::YUV8, TsyPixelFormat::YUV8,
                             TsyResolution::DCI4K, TsyResolution::HD1080p, 4, 1));
    EXPECT_TRUE(aired[0]->video == expected);
}

// 16-bit RGB too, which the converter takes as its Argb16 layout, not as what the card held.
TEST(BluefishVideoOutputStreamer, AnRgbOutputAirsConvertedToTenBitFourTwoTwo)
{
    for (const TessarayPixelFormat_t format : {TsyPixelFormat::RGB10, TsyPixelFormat::RGB12}) {
        SCOPED_TRACE(format);
        BluefishOutputRig rig;
        VideoOutputStreamer out(0, 0, 1, 3, 4);
        ASSERT_EQ(out.open(settingsOf(TsyResolution::HD1080p, TsyRate::Fps25, format), nullptr), 0);
        auto frame = renderedFrame(out, 9, 0);
        ASSERT_TRUE(frame);
        const auto aired = playOne(rig, out, frame);
        ASSERT_FALSE(aired.empty());
        EXPECT_EQ(aired[0]->layout, vcard::PixelLayout::V210);
        // Rows come in blocks of 48 pixels and 128 bytes, with a begun block counted whole: 1920
        // pixels make 40 blocks, or 5120 bytes.
        const int32_t pitch = (1920 + 47) / 48 * 128;
        std::vector<uint8_t> expected(size_t(pitch) * 1080);
        TessarayCSC converter(1920, 1080, false, format == TsyPixelFormat::RGB10 ? R210 : Argb16, V210);
        converter.setDestination(expected.data(), pitch);
        converter.convert(frame->videoBuffer()->data(), getPitch(format, 1920));
        EXPECT_TRUE(aired[0]->video == expected);
    }
}

// The sanitizers see a transfer that reads past the picture's memory.
TEST(BluefishVideoOutputStreamer, APictureShorterThanTheCardFrameIsNotReadPastItsEnd)
{
    BluefishOutputRig rig;
    VideoOutputStreamer out(0, 0, 1, 3, 4);
    const auto settings = settingsOf(TsyResolution::HD1080p, TsyRate::Fps25);
    ASSERT_EQ(out.open(settings, nullptr), 0);
    // Ten lines are 38,400 bytes, where the card's frame takes 4,147,200. The vector has exactly
    // that size, so a read beyond it leaves the allocation.
    std::vector<uint8_t> lines(size_t(settings.rowBytes) * 10, 0x55);
    auto video = std::make_shared<TessarayVideoFrameBuffer>(lines.data(), 10u, uint32_t(settings.rowBytes), nullptr,
                                                            false, nullptr);
    const auto aired = playOne(rig, out, std::make_shared<TessarayFrame>(1, video, nullptr));
    // Only asks that something aired, and says nothing of what fills the rest of the frame. The
    // stereo streamer, by contrast, does not send a short picture.
    EXPECT_FALSE(aired.empty());
}
