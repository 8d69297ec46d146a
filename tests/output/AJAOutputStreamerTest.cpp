/*
 * Plays frames through AJAOutputStreamer onto a simulated card and compares what the card's
 * outputs air with what was sent. In the playout tests a feeder holds prepared frames and passes
 * them to the streamer as the board is ticked, while a capture collects the aired frames for the
 * checks. Other tests look at the open itself: the calls recorded on the board, the formats it
 * refuses and the text it logs. The rest cover the streamer's states, with the code that sendFrame
 * returns in each, and the end of its thread.
 */
#include "output/AJAOutputStreamer.h"

#include "AjaOutputRig.h"

#include "../support/LogCapture.h"
#include "../support/RunTool.h"
#include "../support/SeededRandom.h"
#include "../support/TempFolder.h"
#include "../support/Waiting.h"

#include "buffers/TessarayAudioFrameBuffer.h"
#include "utils/FrameGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace ajaoutput {

using ajatest::AjaRig;
using ajatest::CardOwner;
using ajatest::FrameFeeder;

// 720 pixels of two bytes make a row of 1440 bytes, and 576 rows make 829440 bytes.
constexpr uint32_t kPalFrameBytes = 720 * 2 * 576; // 8-bit 4:2:2
constexpr uint32_t kSamples = 1920;                 // one frame at 25
constexpr uint32_t kSourceChannels = 8;
// The card carries more channels than the source here, so channels 8 to 15 of an aired frame must
// be silent.
constexpr uint32_t kCardChannels = 16;
constexpr int kChannel = 2;

// The geometry call has to come first: it fills in width, height and interlaced from the
// resolution code, and the row size is then worked out from that width.
TessarayOutputStreamerSettings settingsOf(int32_t resolution, int32_t frameRate, int32_t audioChannels = 8,
                                          int32_t pixelFormat = 1)
{
    TessarayOutputStreamerSettings settings;
    settings.resolution = resolution;
    getFrameGeometry(settings.width, settings.height, settings.interlaced, resolution);
    settings.frameRate = frameRate;
    settings.pixelFormat = pixelFormat;
    settings.rowBytes = getPitch(pixelFormat, settings.width);
    settings.audioChannels = audioChannels;
    settings.usePsF = false;
    return settings;
}

// Resolution 1 at rate 5 is 720x576 at 25 frames a second, which the card knows as video format
// 33.
TessarayOutputStreamerSettings pal(int32_t audioChannels = 8)
{
    return settingsOf(1, 5, audioChannels);
}

std::shared_ptr<TessarayMediaAllocator> frames(size_t bytes = kPalFrameBytes, size_t count = 12)
{
    return std::make_shared<TessarayMediaAllocator>(bytes, 4096, count);
}

std::shared_ptr<TessarayMediaAllocator> audioBlocks()
{
    return std::make_shared<TessarayMediaAllocator>(256256, 4096, 2);
}

// 24-bit interleaved samples of `channels` channels.
std::shared_ptr<TessarayAudioFrameBuffer> randomAudio(SeededRandom& random, std::vector<std::vector<uint8_t>>& keep,
                                                      uint32_t channels = kSourceChannels, uint32_t samples = kSamples)
{
    keep.emplace_back(size_t(channels) * samples * 3);
    for (uint8_t& byte : keep.back())
        byte = uint8_t(random());
    return std::make_shared<TessarayAudioFrameBuffer>(keep.back().data(), channels, samples, 3, nullptr, 0, false,
                                                      nullptr);
}

// The 32-bit card sample of a 24-bit source sample: its three bytes on top.
int32_t cardSample(const uint8_t* source)
{
    return int32_t(uint32_t(source[2]) << 24 | uint32_t(source[1]) << 16 | uint32_t(source[0]) << 8);
}

// The aired frames from the first one whose picture is `first` on.
std::vector<vcard::CardFramePtr> fromPicture(const std::vector<vcard::CardFramePtr>& aired,
                                             const std::vector<uint8_t>& first)
{
    // Skips whatever the card aired before the first sent picture got through. If that picture
    // never aired the result is empty, so callers check the size or the whole list before they
    // index into it.
    const auto start = std::find_if(aired.begin(), aired.end(), [&](const vcard::CardFramePtr& f) { return f->video == first; });
    return {start, aired.end()};
}

// A streamer on one channel of a fresh rig, the owner that feeds it and what its output airs.
struct Playout {
    // Members are built in the order they are declared, not as listed here: the rig must exist
    // before the ring captures from it, and the owner before the streamer that refers to it. 4K
    // mode captures port 0 whatever the channel, and allocates 3 of its much larger frames instead
    // of 12.
    explicit Playout(int channel = kChannel, size_t frameBytes = kPalFrameBytes, bool fourKMode = false, int outputs = 4)
        : rig(outputs), ring(rig.capture(fourKMode ? 0 : channel)), owner(fourKMode),
          output(0, uint64_t(channel), owner, frames(frameBytes, fourKMode ? 3 : 12), audioBlocks())
    {
        feeder.setStreamer(&output);
    }

    // Runs the streamer for `ticks` ticks of the board and stops it once they aired.
    void play(int ticks)
    {
        // Calling this on a streamer that already runs is fine, since run() then returns 0 as
        // well. A failed ASSERT leaves only play(), so the calling test carries on with its own
        // checks.
        ASSERT_EQ(output.run(), 0);
        ASSERT_TRUE(output.isRunning());
        for (int t = 0; t < ticks; ++t)
            ASSERT_TRUE(ajatest::tick(rig.board(), feeder)) << "tick " << t;
        // The wait comes before the stop because the card airs on its own account after a tick;
        // stopping first could cut off the frames a test wants to see.
        ASSERT_TRUE(ajatest::waitForAired(*ring, uint64_t(ticks)));
        EXPECT_EQ(output.stop(), 0);
        EXPECT_FALSE(output.isRunning());
    }

    AjaRig rig;
    // The ring keeps collecting across several runs, so a test that plays twice has to remember
    // where the second run begins.
    std::shared_ptr<vcard::MemoryCapture> ring;
    CardOwner owner;
    FrameFeeder feeder; // outlives the streamer, whose thread calls it
    AJAOutputStreamer output;
};

// PAL pictures that FFmpeg made, in the card's 8-bit and 10-bit layouts.
TEST(AJAOutputStreamer, AirsFramesInOrderWithTheirPictureAudioAndTimecodeThenRepeatsTheLast)
{
    // v210 packs 6 pixels into 16 bytes, so a row of 720 pixels takes 1920 bytes.
    const struct {
        const char* name;
        int32_t pixelFormat;
        const char* ffmpegFormat;
        size_t frameBytes;
    } layouts[] = {
        {"8-bit", 1, "-pix_fmt uyvy422", kPalFrameBytes},
        {"v210", 2, "-c:v v210", 1920 * 576},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        TempFolder folder;
        int status = 0;
        // The moving test pattern with changing noise makes the four pictures differ, so a swapped
        // or repeated frame cannot pass as the right one.
        runTool("ffmpeg -v error -f lavfi -i 'testsrc2=size=720x576:rate=25,noise=alls=20:allf=t' -frames:v 4 " +
                    std::string(layout.ffmpegFormat) + " -f rawvideo -y " + folder / "pictures.raw",
                &status);
        ASSERT_EQ(status, 0);
        const std::vector<uint8_t> pictures = readFileBytes(folder / "pictures.raw");
        constexpr int kFrames = 4;
        const size_t bytes = layout.frameBytes;
        // The exact size makes the iterators below valid: picture(k) to picture(k + 1) is one
        // frame, and picture(4) is the end of the file.
        ASSERT_EQ(pictures.size(), kFrames * bytes);
        const auto picture = [&](int k) { return pictures.begin() + std::ptrdiff_t(k * bytes); };

        Playout playout;
        SeededRandom random(132);
        std::vector<std::vector<uint8_t>> sounds;
        for (int k = 0; k < kFrames; ++k) {
            FrameFeeder::Prepared p;
            p.picture.assign(picture(k), picture(k + 1));
            p.audio = randomAudio(random, sounds);
            p.timecode = TessarayTimecode(10, 0, 0, k, false, 25);
            // Frame 2 still gets random samples, so its silence on air can only come from the
            // muting.
            p.muted = k == 2;
            playout.feeder.add(std::move(p));
        }
        ASSERT_EQ(playout.output.open(settingsOf(1, 5, 8, layout.pixelFormat), &playout.feeder), 0);
        EXPECT_TRUE(playout.output.isOpen());
        EXPECT_FALSE(playout.output.is4K());
        playout.play(kFrames + 4); // the last frames air after the ticks that sent them
        EXPECT_EQ(playout.output.close(), 0);
        EXPECT_EQ(playout.feeder.results(), std::vector<int32_t>(kFrames, 0));

        const auto aired = fromPicture(playout.ring->frames(), std::vector<uint8_t>(picture(0), picture(1)));
        // Four sent frames and at least one repeat of the last, so that the closing loop has
        // something to compare.
        ASSERT_GE(aired.size(), size_t(kFrames + 1));
        for (int k = 0; k < kFrames; ++k) {
            SCOPED_TRACE(k);
            const vcard::CardFrame& frame = *aired[k];
            EXPECT_TRUE(std::equal(frame.video.begin(), frame.video.end(), picture(k), picture(k + 1)));
            ASSERT_TRUE(frame.timecode);
            EXPECT_EQ(frame.timecode->text(), "10:00:00:0" + std::to_string(k));
            ASSERT_EQ(frame.audioChannels, kCardChannels);
            ASSERT_EQ(frame.audioSampleFrames(), kSamples);
            // Collected into one flag so that a fault gives one message instead of up to 1920 * 16
            // = 30720.
            bool equal = true;
            for (uint32_t s = 0; s < kSamples; ++s)
                for (uint32_t c = 0; c < kCardChannels; ++c) {
                    // Source and card step differently from one sample to the next. For s = 1 and
                    // c = 2 the source sample is number 1 * 8 + 2 = 10, at byte 30, while the
                    // card's is number 1 * 16 + 2 = 18.
                    const int32_t expected =
                        k == 2 || c >= kSourceChannels ? 0 : cardSample(&sounds[k][(s * kSourceChannels + c) * 3]);
                    equal = equal && frame.audio[s * kCardChannels + c] == expected;
                }
            EXPECT_TRUE(equal) << (k == 2 ? "a muted frame airs silence" : "the source channels on top, the rest silent");
        }
        // With nothing more sent the card shows the last frame again.
        for (size_t k = kFrames; k < aired.size(); ++k)
            EXPECT_EQ(aired[k]->video, aired[kFrames - 1]->video) << k;
    }
}

TEST(AJAOutputStreamer, TimecodesAirAsTheirRp188)
{
    // The two 720p50 cases show that frame numbers run past 24 at 50 frames a second and that odd
    // ones come through unchanged. In the IRIG case the 480 after the seconds, taken as
    // milliseconds, is frame 480 / 40 = 12 at 25 frames a second.
    const struct {
        const char* name;
        int32_t resolution;
        TessarayTimecode timecode;
        const char* aired;
    } cases[] = {
        {"1080i50", 4, TessarayTimecode(1, 23, 45, 12, false, 25), "01:23:45:12"},
        {"720p50, even frame", 3, TessarayTimecode(1, 23, 45, 24, false, 50), "01:23:45:24"},
        {"720p50, odd frame", 3, TessarayTimecode(1, 23, 45, 25, false, 50), "01:23:45:25"},
        {"IRIG time of day", 4, TessarayTimecode(26, 363, 7, 8, 9, 480, 5, true), "07:08:09:12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Playout playout(0, 1920 * 2 * 1080);
        FrameFeeder::Prepared p;
        // Sixteen bytes are enough, as this test looks at timecode and audio and never at the
        // picture.
        p.picture.assign(16, 0x5A);
        p.timecode = c.timecode;
        playout.feeder.add(std::move(p));
        ASSERT_EQ(playout.output.open(settingsOf(c.resolution, 5, 0), &playout.feeder), 0);
        playout.play(2);
        const auto aired = playout.ring->frames();
        ASSERT_TRUE(aired.back()->timecode);
        EXPECT_EQ(aired.back()->timecode->text(), c.aired);
        EXPECT_EQ(aired.back()->audioSampleFrames(), 0u) << "an output without audio airs none";
    }
}

// An owner that runs ahead gets every frame on air in order while the ring has room for them
// over the next ticks, and is refused beyond a ring's worth of waiting frames.
TEST(AJAOutputStreamer, FramesSentAheadAirInOrderAndTooManyAreRefused)
{
    Playout playout;
    // One more than the streamer accepts while nothing has been taken from it: ten sends return 0
    // and the eleventh returns -11.
    constexpr int kSent = 11;
    for (int k = 0; k < kSent; ++k) {
        FrameFeeder::Prepared p;
        // The whole picture has one value, so its first byte is enough to tell which frame aired.
        // Frame k is 0x10 + k.
        p.picture.assign(kPalFrameBytes, uint8_t(0x10 + k));
        p.timecode = TessarayTimecode(0, 0, 1, k, false, 25);
        playout.feeder.add(std::move(p));
    }
    // Makes the feeder send all the frames together instead of spreading them over the ticks,
    // which is what fills the queue.
    playout.feeder.burst(kSent);
    ASSERT_EQ(playout.output.open(pal(0), &playout.feeder), 0);
    playout.play(14);

    std::vector<int32_t> expected(kSent - 1, 0);
    expected.push_back(-11);
    EXPECT_EQ(playout.feeder.results(), expected);
    const auto aired = fromPicture(playout.ring->frames(), std::vector<uint8_t>(kPalFrameBytes, 0x10));
    // The refused frame must not be expected on air, hence one less than was sent.
    ASSERT_GE(aired.size(), size_t(kSent - 1));
    for (int k = 0; k < kSent - 1; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(aired[k]->video.front(), uint8_t(0x10 + k));
        ASSERT_TRUE(aired[k]->timecode);
        EXPECT_EQ(aired[k]->timecode->frames, k);
    }
}

// What the card's ring has taken still airs; what waits behind it goes.
TEST(AJAOutputStreamer, FlushDropsTheFramesTheRingHasNotTaken)
{
    Playout playout;
    constexpr int kSent = 10;
    for (int k = 0; k < kSent; ++k) {
        FrameFeeder::Prepared p;
        p.picture.assign(kPalFrameBytes, uint8_t(0x40 + k));
        playout.feeder.add(std::move(p));
    }
    playout.feeder.burst(kSent);
    ASSERT_EQ(playout.output.open(pal(0), &playout.feeder), 0);
    ASSERT_EQ(playout.output.run(), 0);
    ASSERT_TRUE(ajatest::tick(playout.rig.board(), playout.feeder));
    // Once a thread waits for the board's interrupt again, the streamer has finished handing
    // frames to the ring. Flushing earlier would race with that, and the number of frames that
    // survive would vary.
    ASSERT_TRUE(spinUntil([&] { return ntv2::interruptWaiters(playout.rig.board()) >= 1; }));
    EXPECT_EQ(playout.output.flush(), 0);
    // The streamer is still running, so the run() inside play() changes nothing and the ticks
    // simply go on.
    playout.play(12);

    // Runs of the same picture count once, because the card repeats the last frame when it gets no
    // new one. Of 0x40 to 0x49, the ring had taken eight, up to 0x47; the flush dropped 0x48 and
    // 0x49.
    std::vector<uint8_t> firsts;
    for (const vcard::CardFramePtr& frame : fromPicture(playout.ring->frames(), std::vector<uint8_t>(kPalFrameBytes, 0x40)))
        if (firsts.empty() || firsts.back() != frame->video.front())
            firsts.push_back(frame->video.front());
    EXPECT_EQ(firsts, (std::vector<uint8_t>{0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47}))
        << "the eight frames in the ring, then the last of them again";
}

// Frames still queued when a playout stops belong to it: the next run starts with its own.
TEST(AJAOutputStreamer, FramesLeftQueuedAtStopDoNotAirInTheNextRun)
{
    Playout playout;
    constexpr int kSent = 10; // more than the ring takes at once
    for (int k = 0; k < kSent; ++k) {
        FrameFeeder::Prepared p;
        p.picture.assign(kPalFrameBytes, uint8_t(0x60 + k));
        playout.feeder.add(std::move(p));
    }
    playout.feeder.burst(kSent);
    ASSERT_EQ(playout.output.open(pal(0), &playout.feeder), 0);
    // A single tick sends all ten frames, and the stop then comes while some of them still wait
    // behind the ring.
    playout.play(1);
    const std::vector<vcard::CardFramePtr> first = playout.ring->frames();
    // Every picture the first run aired. The card may go on showing one of these in the second
    // run, but a picture that is not in the set must have come out of the old queue.
    std::set<uint8_t> shown;
    for (const vcard::CardFramePtr& frame : first)
        shown.insert(frame->video.front());
    // Guards the test itself: if 0x69, the last frame, had already aired, nothing would have been
    // left over to leak into the next run.
    ASSERT_FALSE(shown.count(uint8_t(0x60 + kSent - 1))) << "the last frames waited behind the ring";

    FrameFeeder::Prepared next;
    next.picture.assign(kPalFrameBytes, 0x90);
    playout.feeder.add(std::move(next));
    ASSERT_EQ(playout.output.close(), 0);
    ASSERT_EQ(playout.output.open(pal(0), &playout.feeder), 0);
    // The capture still holds the first run's frames, so the tick count allows for them and the
    // loop below starts at first.size().
    playout.play(int(first.size()) + 3);
    const std::vector<vcard::CardFramePtr> all = playout.ring->frames();
    // Without this flag the loop would also pass if the second run aired nothing but old pictures.
    bool nextAired = false;
    for (size_t i = first.size(); i < all.size(); ++i) {
        const uint8_t picture = all[i]->video.front();
        nextAired = nextAired || picture == 0x90;
        EXPECT_TRUE(picture == 0x90 || shown.count(picture)) << "frame " << i << " airs picture " << int(picture);
    }
    EXPECT_TRUE(nextAired);
}

TEST(AJAOutputStreamer, OpenRefusesWhatTheCardCannotPlay)
{
    // The first three cases depend on the settings and the card's formats alone, so refusal()
    // reports them in advance. The two 4K cases depend on the streamer's channel or on the owner's
    // mode; refusal() returns an empty text for them and only open() fails.
    const struct {
        const char* name;
        bool fourKMode;
        int channel;
        TessarayOutputStreamerSettings settings;
        // Just the start of the message, cut off before the parts that vary. The brackets hold the
        // device and the channel.
        const char* logged;
        bool refusedBeforeOpen; // the card's formats refuse it, which a player asks before the open
    } cases[] = {
        {"no card format for the rate", false, 0, settingsOf(1, 4), "AJAOutput[0:0]: ERROR: ", true},
        {"a format the card lacks", false, 0, settingsOf(4, 5), "AJAOutput[0:0]: ERROR: This device cannot handle '",
         true},
        {"a frame buffer the card lacks", false, 0, settingsOf(1, 5, 2, 3), "AJAOutput[0:0]: Device cannot handle '",
         true},
        {"4K on a middle channel", true, 1, settingsOf(16, 2), "AJAOutput[0:1]: channel index should be 0 or 4 for 4K",
         false},
        {"4K mode with a single-link format", true, 0, settingsOf(1, 5), "AJAOutput[0:0]: ERROR: 4K mode not supported",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A short list of formats makes the refusals certain: PAL, format 33, is in it, while 1080
        // lines at rate 5 maps to a format that is not.
        AjaRig rig(4, [](vcard::BoardDescription& b) { b.aja.videoFormats = {2, 17, 33, 85}; });
        CardOwner owner(c.fourKMode);
        AJAOutputStreamer output(0, c.channel, owner, frames(), audioBlocks());
        EXPECT_EQ(output.refusal(c.settings).empty(), !c.refusedBeforeOpen) << output.refusal(c.settings);
        LogCapture log;
        EXPECT_EQ(output.open(c.settings, nullptr), -1);
        const std::string text = log.text();
        EXPECT_NE(text.find(c.logged), std::string::npos) << text;
        EXPECT_NE(text.find("Failed to init video"), std::string::npos) << text;
        EXPECT_FALSE(output.isOpen());
        // Started on purpose, so that the -3 below means "not open" and cannot be mistaken for the
        // -9 that an open but stopped streamer returns.
        output.run();
        // The frame does have a picture object, though an empty one, because a frame without any
        // picture is refused with -8.
        EXPECT_EQ(output.sendFrame(std::make_shared<TessarayFrame>(0, std::make_shared<TessarayFrameBuffer>(
                                                                           nullptr, 0, nullptr, false, nullptr),
                                                                   nullptr)),
                  -3)
            << "a streamer that failed to open refuses frames";
        EXPECT_EQ(output.stop(), 0);
    }
}

// The board runs all its channels at one rate: a second channel at another rate is refused,
// not reported open while it plays something else.
TEST(AJAOutputStreamer, OpenFailsWhenTheCardRefusesTheFormat)
{
    // The card takes PAL alone.
    AjaRig rig(4, [](vcard::BoardDescription& b) { b.aja.videoFormats = {33}; });
    CardOwner owner;
    AJAOutputStreamer first(0, 0, owner, frames(), audioBlocks());
    ASSERT_EQ(first.open(pal(), nullptr), 0);
    AJAOutputStreamer second(0, 1, owner, frames(), audioBlocks());
    // This open succeeds first, so the failing one has an open state to undo.
    ASSERT_EQ(second.open(pal(), nullptr), 0);
    // Capturing starts after both good opens, so the text found below belongs to the refused one.
    LogCapture log;
    EXPECT_EQ(second.open(settingsOf(4, 6), nullptr), -1);
    EXPECT_NE(log.text().find("AJAOutput[0:1]: Failed to init video"), std::string::npos);
    EXPECT_FALSE(second.isOpen()) << "a failed open undoes an earlier one";
}

TEST(AJAOutputStreamer, FramesAreTakenOnlyWhileRunningAndOpen)
{
    // The board is never ticked in this test, so the states change through the calls below and not
    // through playout.
    AjaRig rig;
    CardOwner owner;
    AJAOutputStreamer output(0, kChannel, owner, frames(), audioBlocks());
    FrameFeeder feeder;
    ASSERT_EQ(output.open(pal(), &feeder), 0);
    // A raw block from the streamer's allocator that has to go back through freeVideoFrame. The
    // shared pointer's deleter does that, and the streamer must outlive the last holder of the
    // picture.
    TessarayVideoFrameBuffer* block = output.allocVideoFrame();
    ASSERT_TRUE(block);
    EXPECT_EQ(block->lines(), 576u);
    EXPECT_EQ(block->pitch(), 1440u);
    // At least, not exactly: a block may be larger than 1440 * 576 bytes.
    EXPECT_GE(block->size(), uint64_t(kPalFrameBytes));
    std::shared_ptr<TessarayVideoFrameBuffer> picture(block, [&output](TessarayVideoFrameBuffer* b) { output.freeVideoFrame(b); });
    const auto frame = std::make_shared<TessarayFrame>(0, picture, nullptr);

    EXPECT_EQ(output.sendFrame(frame), -9) << "open but not running";
    EXPECT_EQ(output.run(), 0);
    {
        LogCapture log;
        EXPECT_EQ(output.run(), 0);
        EXPECT_NE(log.text().find("AJAOutput[0:2]: thread already running"), std::string::npos);
    }
    // Three codes tell the refusals apart: -8 for no frame or no picture, -9 for open but not
    // running, -3 for not open.
    EXPECT_EQ(output.sendFrame(nullptr), -8);
    EXPECT_EQ(output.sendFrame(std::make_shared<TessarayFrame>(1)), -8) << "a frame without a picture";
    EXPECT_EQ(output.sendFrame(frame), 0);
    EXPECT_EQ(output.flush(), 0);
    EXPECT_EQ(output.close(), 0);
    EXPECT_FALSE(output.isOpen());
    EXPECT_TRUE(output.isRunning()) << "closing leaves the thread running";
    EXPECT_EQ(output.sendFrame(frame), -3);
    // The board's clock does not move: the thread still ends.
    EXPECT_EQ(output.stop(), 0);
    EXPECT_FALSE(output.isRunning());
    // Stopping twice is allowed, and the second call also returns 0.
    EXPECT_EQ(output.stop(), 0);
}

TEST(AJAOutputStreamer, DestroyingARunningStreamerEndsItsThread)
{
    AjaRig rig;
    CardOwner owner;
    // Declared before the streamer so that it outlives the streamer's thread, which calls it.
    FrameFeeder feeder;
    auto output = std::make_unique<AJAOutputStreamer>(0, kChannel, owner, frames(), audioBlocks());
    feeder.setStreamer(output.get());
    ASSERT_EQ(output->open(pal(), &feeder), 0);
    output->run();
    ASSERT_TRUE(ajatest::tick(rig.board(), feeder));
    // Reset without stop() or close(), so the destructor alone has to end the thread. The feeder
    // was given the raw pointer, so the board must not be ticked with it afterwards.
    output.reset();
    // A thread left behind would still be waiting for the board's interrupt and keep this count
    // above zero.
    EXPECT_TRUE(spinUntil([&] { return ntv2::interruptWaiters(rig.board()) == 0; }));
}

} // namespace ajaoutput

namespace ajaoutput {

// Says only that the call was made, not when or how often. Where order matters, compare the whole
// list.
bool contains(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

bool routed(const vcard::Board& board, NTV2InputCrosspointID input, NTV2OutputCrosspointID output)
{
    const auto routes = ntv2::routes(board);
    return std::find(routes.begin(), routes.end(), CNTV2SignalRouter::Connection{input, output}) != routes.end();
}

// What an open programs on the card, in the order the card gets it.
TEST(AJAOutputStreamer, OpenProgramsTheChannelItsAudioItsRouteAndItsRing)
{
    AjaRig rig;
    CardOwner owner;
    AJAOutputStreamer output(0, kChannel, owner, frames(), audioBlocks());
    // Drops whatever setting up the rig and the streamer recorded, so that the list starts with
    // the open.
    ntv2::clearRecordedCalls(rig.board());
    ASSERT_EQ(output.open(pal(), nullptr), 0);
    // Compared as a whole, so an extra, missing or moved call fails the test. Channel index 2
    // recurs as frame store, audio system and SDI output, each of them the third of its kind.
    const std::vector<std::string> expected = {
        "SetVideoFormat(33,0,0,2)",
        "SetFrameBufferFormat(2,1,0)",
        "SetReference(3)",
        "EnableChannel(2)",
        "SetEnableVANCData(0,0,0)",
        "SetNumberAudioChannels(16,2)",
        "SetAudioRate(0,2)",
        "SetAudioBufferSize(1,2)",
        "SetSDIOutputAudioSystem(2,2)",
        "SetSDIOutputDS2AudioSystem(2,2)",
        "SetAudioLoopBack(0,2)",
        "SetSDIOutputStandard(2,3)",
        "ApplySignalRoute(0)",
        "Connect(49,36)",  // SDI output 3 from frame store 3
        "Connect(101,36)", // and the HDMI output too
        "AutoCirculateStop(2,0)",
        "AutoCirculateInitForOutput(2,10,2,1,1)",
    };
    EXPECT_EQ(ntv2::recordedCalls(rig.board()), expected);

    // Without audio the ring carries none.
    AJAOutputStreamer silent(0, 3, owner, frames(), audioBlocks());
    // Cleared again because the first streamer's open recorded a ring of its own. The third number
    // in the ring call is the audio system: 2 for the channel with sound, 8 where there is none.
    ntv2::clearRecordedCalls(rig.board());
    ASSERT_EQ(silent.open(pal(0), nullptr), 0);
    EXPECT_TRUE(contains(ntv2::recordedCalls(rig.board()), "AutoCirculateInitForOutput(3,10,8,1,1)"));
}

// A card in 4K mode plays one picture over links 1 to 4 through the older ring interface, and
// logs the time between frame syncs at each one. At 4096 wide the links carry eight channels of
// audio.
TEST(AJAOutputStreamer, FourKModePlaysOverFourLinksAndLogsEachFrameSync)
{
    // Each frame is 4096 * 2 * 2160 = 17694720 bytes, which is why 4K mode allocates fewer of
    // them.
    Playout playout(0, 4096 * 2 * 2160, true, 8);
    // The mode comes from the owner, so it is known before any open.
    EXPECT_TRUE(playout.output.is4K());
    const vcard::Board& board = playout.rig.board();
    ntv2::clearRecordedCalls(board);
    ASSERT_EQ(playout.output.open(settingsOf(7, 2), &playout.feeder), 0);
    const auto calls = ntv2::recordedCalls(board);
    // Only a sample of the calls, in no particular order. Those for index 3 show that the set-up
    // reaches the last of the four links and not just the first.
    for (const char* call : {"SetVideoFormat(91,0,0,0)", "SetFrameBufferFormat(3,1,0)", "EnableChannel(3)",
                             "SetNumberAudioChannels(8,0)", "SetSDIOutputAudioSystem(3,0)", "SetHDMIOutVideoStandard(3)",
                             "StopAutoCirculate(0)", "InitAutoCirculate(0,0,5,1,0,1,1,0,0,0,0,0,0)"})
        EXPECT_TRUE(contains(calls, call)) << call;
    // SDI outputs lie two apart among the crosspoint inputs, because each one also has an input
    // for its second data stream. Output 3 is 49 in the test above, which puts output 1 at 45.
    for (NTV2Channel link = 0; link < 4; ++link)
        EXPECT_TRUE(routed(board, GetSDIOut1InputSelectEntry() + 2 * link, ntv2FrameStoreCrosspoint(link, false)))
            << link;

    // The playout captures port 0 only, so the other three links need captures of their own before
    // the first tick.
    std::vector<std::shared_ptr<vcard::MemoryCapture>> links{playout.ring};
    for (int port = 1; port < 4; ++port)
        links.push_back(playout.rig.capture(port));
    SeededRandom random(4);
    std::vector<std::vector<uint8_t>> sounds;
    FrameFeeder::Prepared p;
    // Each quadrant of the picture has its own value.
    constexpr size_t kRowBytes = 4096 * 2;
    // Top left is 0x11, top right 0x22, bottom left 0x33 and bottom right 0x44. For row 1080 in
    // the right half, 0x11 * (1 + 1 + 2 * 1) gives 0x44.
    p.picture.resize(kRowBytes * 2160);
    for (size_t y = 0; y < 2160; ++y)
        for (size_t half = 0; half < 2; ++half)
            std::fill_n(p.picture.begin() + y * kRowBytes + half * kRowBytes / 2, kRowBytes / 2,
                        uint8_t(0x11 * (1 + half + 2 * (y / 1080))));
    p.audio = randomAudio(random, sounds);
    p.timecode = TessarayTimecode(2, 0, 0, 3, false, 25);
    playout.feeder.add(std::move(p));
    LogCapture log;
    constexpr int kTicks = 3;
    playout.play(kTicks);
    const std::string text = log.text();
    size_t lines = 0;
    // Counts the message by searching on from one past the last hit. There must be one for each of
    // the three ticks.
    for (size_t at = text.find("AJAOutput[0:0]: time since last frame sync = "); at != std::string::npos;
         at = text.find("AJAOutput[0:0]: time since last frame sync = ", at + 1))
        ++lines;
    EXPECT_EQ(lines, size_t(kTicks));
    for (size_t link = 0; link < links.size(); ++link) {
        SCOPED_TRACE(link);
        const auto aired = links[link]->frames();
        ASSERT_FALSE(aired.empty());
        const std::vector<uint8_t>& video = aired.back()->video;
        // A link carries half a row, 4096 bytes, over 1080 rows. With the size fixed, counting one
        // value over the whole frame proves that no byte of another quadrant got in.
        ASSERT_EQ(video.size(), kRowBytes / 2 * 1080);
        EXPECT_EQ(std::count(video.begin(), video.end(), uint8_t(0x11 * (link + 1))), std::ptrdiff_t(video.size()))
            << "link " << link + 1 << " carries its quadrant";
    }
    const vcard::CardFrame& aired = *playout.ring->frames().back();
    ASSERT_TRUE(aired.timecode);
    EXPECT_EQ(aired.timecode->text(), "02:00:00:03");
    ASSERT_EQ(aired.audioChannels, kSourceChannels);
    ASSERT_EQ(aired.audioSampleFrames(), kSamples);
    // Source and card both have eight channels here, so the same index serves both. The very last
    // sample, number 15359, is right only if the block arrived at full length and in step.
    EXPECT_EQ(aired.audio[kSamples * kSourceChannels - 1], cardSample(&sounds[0][(kSamples * kSourceChannels - 1) * 3]));
}

} // namespace ajaoutput
