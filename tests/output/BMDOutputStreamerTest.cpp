/*
 * Plays short PAL runs through an output streamer on a simulated DeckLink board and compares what
 * the board airs with what was sent. A frame's path is allocVideoFrame, a copy of the picture into
 * that device frame, a TessarayFrame with sound and timecode around it, sendFrame, and then the
 * board's advance, after which a memory ring holds the aired result. Streamers are opened and then
 * run before they take frames. CountingClock counts the frame syncs, which pace the sending in the
 * held-source test. The conversion tests send nothing and read the card's configuration back
 * instead.
 */
#include "output/DeckLinkOutputMaker.h"
#include "output/TessarayBMDOutputStreamer.h"

#include "PalOutputSettings.h"
#include "RigOutputStreamer.h"

#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "decode/captions/AncData.h"
#include "sdk/vcard/MemoryCapture.h"
#include "videoio/DeckLinkEndpointMakers.h"
#include "utils/CardConversionPrefs.h"
#include "utils/FrameGeometry.h"
#include "utils/Prefs.h"

#include "../support/RunTool.h"
#include "../support/SeededRandom.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// v210 packs 6 pixels into 16 bytes, so 720 / 6 * 16 = 1920, which is already a multiple of 128
// and needs no row padding.
constexpr size_t kRowBytes = 1920; // 720 pixels of v210
constexpr size_t kFrameBytes = kRowBytes * 576;
// 48000 samples a second / 25 frames = 1920. That it equals kRowBytes is a coincidence; the two
// are not interchangeable.
constexpr uint32_t kSamples = 1920; // one frame at 25
constexpr uint32_t kSourceChannels = 16;
constexpr int kFrames = 3;

// The counter is atomic so that a sync arriving on another thread can be counted while the test
// reads it.
class CountingClock final : public TessarayOutputStreamerCallback {
public:
    void frameSync() override { ++ticks; }
    std::atomic<int> ticks{0};
};

// PAL v210 with eight audio channels and captions.
TessarayOutputStreamerSettings palV210WithCaptions()
{
    TessarayOutputStreamerSettings settings = palSettings(2, 5);
    // Half of the 16 channels the first test sends, so that test also shows that the surplus
    // channels are left out.
    settings.audioChannels = 8;
    settings.ancillaryOutput = 1;
    return settings;
}

std::shared_ptr<TessarayOutputStreamer> makeStreamer()
{
    return makeRigStreamer(kFrameBytes);
}

// The last `depth` pictures the rig's first output airs.
std::shared_ptr<vcard::MemoryCapture> captureOutput(dltest::ActiveRig& rig, size_t depth)
{
    auto ring = std::make_shared<vcard::MemoryCapture>(depth);
    // The sink has to be in place before the board advances, since the ring holds only frames that
    // air after this.
    rig.board().output(0).setSink(ring);
    return ring;
}

TEST(BMDOutputStreamer, AirsPicturesTimecodeTopAudioBitsAndCaptionsFrameByFrame)
{
    TempFolder folder;
    int status = 0;
    // The noise changes from frame to frame, so a picture aired twice or in the wrong place cannot
    // match by chance.
    runTool("ffmpeg -v error -f lavfi -i 'testsrc2=size=720x576:rate=25,noise=alls=20:allf=t' -frames:v 3 "
            "-c:v v210 -f rawvideo -y " + folder / "pictures.v210", &status);
    ASSERT_EQ(status, 0);
    const std::vector<uint8_t> pictures = readFileBytes(folder / "pictures.v210");
    // An exact size proves that ffmpeg wrote three frames without padding, which the k *
    // kFrameBytes offsets below depend on.
    ASSERT_EQ(pictures.size(), kFrames * kFrameBytes);

    dltest::ActiveRig rig(dltest::manualBoard(0, 1));
    const auto ring = captureOutput(rig, 8);
    const std::shared_ptr<TessarayOutputStreamer> made = makeStreamer();
    ASSERT_TRUE(made);
    TessarayOutputStreamer& output = *made;
    CountingClock clock;
    ASSERT_EQ(output.open(palV210WithCaptions(), &clock), 0);
    // The second open differs in one setting, so that getSettings can tell whether the refused
    // call overwrote the settings in force.
    TessarayOutputStreamerSettings other = palV210WithCaptions();
    other.audioChannels = 2;
    EXPECT_EQ(output.open(other, nullptr), -2);
    EXPECT_EQ(output.getSettings()->audioChannels, 8) << "a refused open changes nothing";
    EXPECT_EQ(output.sendFrame(std::make_shared<TessarayFrame>(0)), -9) << "not running yet";
    ASSERT_EQ(output.run(), 0);

    SeededRandom random(38);
    std::vector<std::vector<uint8_t>> audio(kFrames, std::vector<uint8_t>(kSamples * kSourceChannels * 3));
    const uint8_t packet[] = {0x61, 0x01, 0x00, 0x09, 0x04, 0x96, 0x69, 0x55, 0x3F};
    for (int k = 0; k < kFrames; ++k) {
        TessarayVideoFrameBuffer* device = output.allocVideoFrame();
        ASSERT_TRUE(device);
        // The deleter hands the device frame back to the streamer that lent it. It holds a
        // reference to the streamer, so each picture has to be released while the streamer still
        // exists.
        std::shared_ptr<TessarayVideoFrameBuffer> picture(device,
                                                          [&output](TessarayVideoFrameBuffer* b) { output.freeVideoFrame(b); });
        std::memcpy(picture->data(), &pictures[k * kFrameBytes], kFrameBytes);
        // Only the middle frame carries captions, so a packet that slipped to the frame before it
        // would be noticed.
        if (k == 1) {
            FrameBufferMetadata captions;
            captions.ancillaryData.reset(new uint8_t[sizeof packet]);
            std::memcpy(captions.ancillaryData.get(), packet, sizeof packet);
            captions.ancillaryLength = sizeof packet;
            picture->setMetadata(captions);
        }
        // Random bytes fill the lowest byte of each sample too, so the comparison below can tell a
        // cut to 16 bits from a plain copy.
        for (uint8_t& byte : audio[k])
            byte = uint8_t(random());
        auto sound = std::make_shared<TessarayAudioFrameBuffer>(audio[k].data(), kSourceChannels, kSamples, 3, nullptr,
                                                                0, false, nullptr);
        auto frame = std::make_shared<TessarayFrame>(k, picture, sound);
        frame->setTimecode(1, TessarayTimecode(10, 0, 0, k, false, 25));
        frame->setTimecodeKey(1);
        ASSERT_EQ(output.sendFrame(frame), 0);
    }
    // All three frames are queued by now; each step of the clock airs one of them.
    rig.board().advance(kFrames);

    const auto aired = ring->frames();
    ASSERT_EQ(aired.size(), size_t(kFrames));
    for (int k = 0; k < kFrames; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(std::memcmp(aired[k]->video.data(), &pictures[k * kFrameBytes], kFrameBytes), 0);
        ASSERT_TRUE(aired[k]->timecode);
        EXPECT_EQ(aired[k]->timecode->hours, 10);
        EXPECT_EQ(aired[k]->timecode->frames, k);
        ASSERT_EQ(aired[k]->audioChannels, 8u);
        ASSERT_EQ(aired[k]->audioSampleFrames(), kSamples);
        // The first eight source channels, each cut to its top 16 bits.
        bool equal = true;
        for (uint32_t s = 0; s < kSamples; ++s)
            for (uint32_t c = 0; c < 8; ++c) {
                // Samples are interleaved, 3 bytes each, with 16 channels in the source but 8 in
                // the aired sound. For s = 2, c = 3 the source offset is (2 * 16 + 3) * 3 = 105
                // and the aired index is 2 * 8 + 3 = 19.
                const uint8_t* source = &audio[k][(s * kSourceChannels + c) * 3];
                // The source is little-endian, so byte 2 is the highest. Bytes 12 34 56 (hex) give
                // 0x56340000: the lowest byte is dropped and the result sits in the top half of 32
                // bits. The shifts are done unsigned so that a set top bit is no problem.
                const int32_t top = int32_t(uint32_t(source[2]) << 24 | uint32_t(source[1]) << 16);
                equal = equal && aired[k]->audio[s * 8 + c] == top;
            }
        EXPECT_TRUE(equal);
    }
    // The caption packet is in the blanking lines of its frame only.
    std::vector<uint8_t> found(4096);
    AncData reader;
    reader.buffer = found.data();
    reader.capacity = int32_t(found.size());
    reader.lineFormat = AncData::kFormatV210;
    // The reader searches 30 lines of the 32 that the size check below expects.
    reader.lineCount = 30;
    reader.lineBytes = int32_t(kRowBytes);
    ASSERT_EQ(aired[1]->vanc.size(), kRowBytes * 32);
    ASSERT_EQ(reader.parseFromLines(aired[1]->vanc.data(), false), int32_t(sizeof packet));
    EXPECT_EQ(std::memcmp(found.data(), packet, sizeof packet), 0);
    // Clears the length left by the packet just found, so that the parse of frame 0 starts from
    // nothing.
    reader.length = 0;
    // A frame without captions may have no blanking lines at all or lines without a packet; both
    // are accepted.
    EXPECT_TRUE(aired[0]->vanc.empty() || reader.parseFromLines(aired[0]->vanc.data(), false) == 0);

    EXPECT_GE(clock.ticks.load(), kFrames - 1) << "every frame the card is done with ticks the owner";
    EXPECT_EQ(output.stop(), 0);
    EXPECT_EQ(output.close(), 0);
}

// One row of preferences to write and the two conversion codes the card must report after an open.
struct ConversionCase {
    const char* name;
    int32_t convMode;
    int32_t convMode2;
    int32_t toInterlaced;
    int32_t inputConversion;
    int64_t expectedOutputConversion;
    int64_t expectedInputConversion;
};

class CardConversions : public ::testing::TestWithParam<ConversionCase> {};

// An open sets the card's conversions from prefs.ini, as the start-up read them, and asks for
// output over SDI.
TEST_P(CardConversions, AnOpenSetsTheConversionsOfPrefsIni)
{
    const ConversionCase& row = GetParam();
    TempFolder folder;
    // The preferences are written and read in the working folder, so the test moves to a temporary
    // one and leaves the real settings alone.
    WorkingFolderScope inFolder(folder.path());
    writePrefsInt("conv_mode", row.convMode);
    writePrefsInt("conv_mode_2", row.convMode2);
    writePrefsInt("iptoi", row.toInterlaced);
    writePrefsInt("input_conv_mode", row.inputConversion);
    // Has to come after the writes and before the open, because the open uses the values loaded
    // here.
    loadConversionPrefs();
    dltest::ActiveRig rig(dltest::manualBoard(0, 1));
    const auto device = dltest::firstDevice();
    const std::shared_ptr<TessarayOutputStreamer> output = makeStreamer();
    ASSERT_TRUE(output);
    CountingClock clock;
    ASSERT_EQ(output->open(palV210WithCaptions(), &clock), 0);

    const auto configuration = dltest::query<IDeckLinkConfiguration>(device.get(), IID_IDeckLinkConfiguration);
    int64_t value = -1;
    ASSERT_EQ(configuration->GetInt(bmdDeckLinkConfigVideoOutputConversionMode, &value), S_OK);
    EXPECT_EQ(value, row.expectedOutputConversion);
    ASSERT_EQ(configuration->GetInt(bmdDeckLinkConfigVideoInputConversionMode, &value), S_OK);
    EXPECT_EQ(value, row.expectedInputConversion);
    // Starts as the opposite of the expected value, so a GetFlag that reports success without
    // writing the flag makes the check fail.
    bool flag = !row.toInterlaced;
    ASSERT_EQ(configuration->GetFlag(bmdDeckLinkConfigHD1080p24ToHD1080i5994Conversion, &flag), S_OK);
    EXPECT_EQ(flag, row.toInterlaced != 0);
    ASSERT_EQ(configuration->GetInt(bmdDeckLinkConfigVideoOutputConnection, &value), S_OK);
    // The connection is a bit mask, so SDI only has to be among the outputs set.
    EXPECT_TRUE(value & bmdVideoConnectionSDI);
    EXPECT_EQ(output->close(), 0);
}

// The last argument names each test after its row, so the names must be unique and hold only
// characters valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    BMDOutputStreamer, CardConversions,
    ::testing::Values(
        // Codes in no row of their lists read as 'none'.
        ConversionCase{"NoneOfThem", 0, int32_t(fourCC("hxsd")), 0, int32_t(fourCC("icls")), int64_t(fourCC("none")),
                       int64_t(fourCC("none"))},
        ConversionCase{"OutputConversion", int32_t(fourCC("ltbx")), int32_t(fourCC("HWcc")), 1,
                       int32_t(fourCC("10lb")), int64_t(fourCC("ltbx")), int64_t(fourCC("10lb"))},
        // 'none' hands over to the simultaneous conversion.
        ConversionCase{"SecondWhenTheFirstIsNone", int32_t(fourCC("none")), int32_t(fourCC("HWcc")), 0, 0,
                       int64_t(fourCC("HWcc")), int64_t(fourCC("none"))}),
    [](const auto& info) { return std::string(info.param.name); });

// The two eyes of every frame the owner fills, from the device frames of a stereo output.
struct StereoRun {
    std::vector<std::vector<uint8_t>> left;
    std::vector<std::vector<uint8_t>> right;
    std::vector<vcard::CardFramePtr> aired;
    // Stays true only while each device frame offers a right eye, both as memory and as the native
    // frame's own right-eye frame.
    bool allStereo = true;
};

// Sends kFrames frames with different random pictures for the two eyes, then airs them together.
// On a failed allocation, a missing right eye or a refused send it returns early with `aired`
// empty, so callers must check its size before indexing.
StereoRun playStereo(dltest::ActiveRig& rig, TessarayOutputStreamer& output)
{
    StereoRun run;
    const auto ring = captureOutput(rig, 8);
    SeededRandom random(3);
    for (int k = 0; k < kFrames; ++k) {
        TessarayVideoFrameBuffer* device = output.allocVideoFrame();
        if (!device)
            return run;
        std::shared_ptr<TessarayVideoFrameBuffer> picture(device,
                                                          [&output](TessarayVideoFrameBuffer* b) { output.freeVideoFrame(b); });
        run.allStereo = run.allStereo && picture->isStereo() && picture->rightEyeData() &&
                        picture->nativeFrame() && picture->nativeFrame()->rightEyeFrame() == picture->rightEyeNative();
        // Without right-eye memory the copy below would write through a null pointer.
        if (!picture->rightEyeData())
            return run;
        run.left.emplace_back(kFrameBytes);
        run.right.emplace_back(kFrameBytes);
        for (size_t i = 0; i < kFrameBytes; ++i) {
            run.left.back()[i] = uint8_t(random());
            // Drawn separately from the left eye, so swapped or doubled eyes cannot pass the
            // comparison.
            run.right.back()[i] = uint8_t(random());
        }
        std::memcpy(picture->data(), run.left.back().data(), kFrameBytes);
        std::memcpy(picture->rightEyeData(), run.right.back().data(), kFrameBytes);
        auto frame = std::make_shared<TessarayFrame>(k, picture, nullptr);
        frame->setTimecode(1, TessarayTimecode(10, 0, 0, k, false, 25));
        frame->setTimecodeKey(1);
        if (output.sendFrame(frame) != 0)
            return run;
    }
    rig.board().advance(kFrames);
    run.aired = ring->frames();
    return run;
}

TessarayOutputStreamerSettings stereoPal()
{
    TessarayOutputStreamerSettings settings = palV210WithCaptions();
    settings.stereo3D = 1;
    // playStereo sends frames with no sound, so the output is opened without audio.
    settings.audioChannels = 0;
    return settings;
}

// A stereo output asks the card for both eyes: the right eye of each device frame airs beside the
// left, and a card without stereo output refuses the mode.
TEST(BMDOutputStreamer, AStereoOutputAirsTheRightEyeOfEveryFrame)
{
    {
        // This rig lives in a block of its own so that it is gone before the stereo board is put
        // up.
        dltest::ActiveRig plain(dltest::manualBoard(0, 1));
        const std::shared_ptr<TessarayOutputStreamer> output = makeStreamer();
        ASSERT_TRUE(output);
        EXPECT_EQ(output->open(stereoPal(), nullptr), -6) << "no dual-stream output on this card";
    }
    vcard::BoardDescription board = dltest::manualBoard(0, 1);
    // The only difference from the board that refused the mode above.
    board.stereo3D = true;
    dltest::ActiveRig rig(board);
    const std::shared_ptr<TessarayOutputStreamer> output = makeStreamer();
    ASSERT_TRUE(output);
    CountingClock clock;
    ASSERT_EQ(output->open(stereoPal(), &clock), 0);
    ASSERT_EQ(output->run(), 0);
    const StereoRun run = playStereo(rig, *output);
    EXPECT_TRUE(run.allStereo);
    ASSERT_EQ(run.aired.size(), size_t(kFrames));
    for (int k = 0; k < kFrames; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(run.aired[k]->video, run.left[k]);
        EXPECT_EQ(run.aired[k]->rightVideo, run.right[k]);
        ASSERT_TRUE(run.aired[k]->timecode);
        EXPECT_EQ(run.aired[k]->timecode->frames, k);
    }
    EXPECT_EQ(output->stop(), 0);
    EXPECT_EQ(output->close(), 0);
}

// With "output_3d_off" set the card is asked for one eye only (the flag is read once a run, so in
// a process of its own); the owner still gets stereo device frames.
TEST(BMDOutputStreamer, WithThreeDOutputOffOnlyTheLeftEyeAirs)
{
    // A fresh process, not a fork: the parent may have read the flag already.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code: 0 only if the output opened and ran, the device
    // frames were stereo and the aired frames had just the left eye. The board has no stereo
    // output, so the open would return -6 if both eyes were still asked for.
    EXPECT_EXIT(
        {
            TempFolder folder;
            WorkingFolderScope inFolder(folder.path());
            writePrefsInt("output_3d_off", 1);
            dltest::ActiveRig rig(dltest::manualBoard(0, 1));
            const std::shared_ptr<TessarayOutputStreamer> output = makeStreamer();
            const bool opened = output && output->open(stereoPal(), nullptr) == 0 && output->run() == 0;
            const StereoRun run = opened ? playStereo(rig, *output) : StereoRun{};
            bool leftOnly = run.aired.size() == size_t(kFrames);
            for (size_t k = 0; leftOnly && k < run.aired.size(); ++k)
                leftOnly = run.aired[k]->video == run.left[k] && run.aired[k]->rightVideo.empty();
            if (output) {
                // std::exit does not destroy local objects, so the streamer is stopped and closed
                // by hand.
                output->stop();
                output->close();
            }
            std::exit(opened && run.allStereo && leftOnly ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

struct HeldSourceCase {
    const char* name;
    int heldTicks; // after the fourth tick, the source sends nothing for these ticks
    int repeats;   // ticks that show the last picture again, the lead of the primed frames used
};

class HeldSource : public ::testing::TestWithParam<HeldSourceCase> {};

// The owner sends one frame per frame the card is done with, as the playback engine does; held,
// it owes them and sends them all once released. The card shows the last picture again, silent,
// while nothing is due, and then airs every frame sent, in order, one per tick with its own sound:
// none is scheduled for a slot already aired (and dropped there).
TEST_P(HeldSource, AfterAHeldStretchEveryFrameAirsOnItsTickAgain)
{
    const HeldSourceCase& row = GetParam();
    dltest::ActiveRig rig(dltest::manualBoard(0, 1));
    // The longest case runs 4 + 6 + 12 = 22 ticks, so a depth of 64 keeps every aired frame and
    // the size can be compared with the tick count.
    const auto ring = captureOutput(rig, 64);
    const std::shared_ptr<TessarayOutputStreamer> made = makeStreamer();
    ASSERT_TRUE(made);
    TessarayOutputStreamer& output = *made;
    CountingClock clock;
    ASSERT_EQ(output.open(palSettings(2, 5), &clock), 0);
    ASSERT_EQ(output.run(), 0);
    int sent = 0;
    // A failed ASSERT leaves only this lambda, not the test; `sent` then stays as it was.
    const auto send = [&] {
        TessarayVideoFrameBuffer* device = output.allocVideoFrame();
        ASSERT_TRUE(device);
        std::shared_ptr<TessarayVideoFrameBuffer> picture(device,
                                                          [&output](TessarayVideoFrameBuffer* b) { output.freeVideoFrame(b); });
        // Every sample of frame n carries n + 1 in its top 16 bits.
        std::vector<uint8_t> samples(kSamples * 2 * 3, 0);
        // Sets the middle byte of each 3-byte sample, which lands in bits 16 to 23 of the aired
        // value: frame 4 airs as 5 << 16. Adding 1 keeps frame 0 from looking like silence.
        for (size_t i = 1; i < samples.size(); i += 3)
            samples[i] = uint8_t(sent + 1);
        auto sound = std::make_shared<TessarayAudioFrameBuffer>(samples.data(), 2, kSamples, 3, nullptr, 0, false, nullptr);
        auto frame = std::make_shared<TessarayFrame>(sent, picture, sound);
        // The timecode carries the frame number: frame 27 becomes 1 second and 2 frames, and the
        // check below turns it back with 1 * 25 + 2.
        frame->setTimecode(1, TessarayTimecode(10, 0, sent / 25, sent % 25, false, 25));
        frame->setTimecodeKey(1);
        ASSERT_EQ(output.sendFrame(frame), 0);
        ++sent;
    };
    for (int k = 0; k < 3; ++k) // primed, as the output graph does
        send();
    const int ticks = 4 + row.heldTicks + 12;
    int owed = 0;
    int seen = 0;
    for (int tick = 0; tick < ticks; ++tick) {
        // The clock moves before the sends, so a frame sent in this pass can air at the next tick
        // at the earliest.
        rig.board().advance(1);
        // New syncs are added to the debt before the held ticks are skipped, so a held stretch
        // postpones sends but forgets none.
        owed += clock.ticks.load() - seen;
        seen = clock.ticks.load();
        if (tick >= 4 && tick < 4 + row.heldTicks)
            continue;
        for (; owed > 0; --owed)
            send();
    }

    const auto aired = ring->frames();
    ASSERT_EQ(aired.size(), size_t(ticks));
    std::vector<int> shown;
    for (const vcard::CardFramePtr& frame : aired) {
        ASSERT_TRUE(frame->timecode);
        shown.push_back(frame->timecode->seconds * 25 + frame->timecode->frames);
    }
    int repeats = 0;
    for (size_t k = 0; k < shown.size(); ++k) {
        SCOPED_TRACE(k);
        // Two neighbours with the same timecode are one picture shown again; the first aired frame
        // cannot be a repeat.
        const bool repeat = k > 0 && shown[k] == shown[k - 1];
        repeats += repeat;
        if (k > 0 && !repeat) {
            // Exactly one higher also rules out frames aired out of order, not just lost ones.
            EXPECT_EQ(shown[k], shown[k - 1] + 1) << "no frame is lost";
        }
        // A repeated picture still carries a full frame of samples, all of them expected to be
        // silent.
        ASSERT_EQ(aired[k]->audioSampleFrames(), kSamples);
        EXPECT_EQ(aired[k]->audio[0], repeat ? 0 : (shown[k] + 1) << 16) << "each frame's own sound";
    }
    EXPECT_EQ(repeats, row.repeats);
    EXPECT_EQ(rig.board().output(0).stats().repeated, uint64_t(row.repeats)) << "the card counts its repeats";
    // Each tick airs either a new frame or a repeat, and numbering starts at 0. With three held
    // ticks there are 19 ticks and 2 repeats, so the last frame shown is 19 - 1 - 2 = 16.
    EXPECT_EQ(shown.back(), int(ticks) - 1 - row.repeats) << "the frames after the stretch air one a tick";
    EXPECT_EQ(output.stop(), 0);
    EXPECT_EQ(output.close(), 0);
}

// The stretch starts at tick 4. With three held ticks, sending resumes after the clock has moved
// to tick 7, so new frames can air from tick 8. Frames 0 to 5 cover ticks 0 to 5, and frame 5 is
// repeated at ticks 6 and 7. One held tick is covered by the frames already queued, and each held
// tick beyond it costs one repeat.
INSTANTIATE_TEST_SUITE_P(BMDOutputStreamer, HeldSource,
                         ::testing::Values(HeldSourceCase{"WithinThePrimedLead", 1, 0},
                                           HeldSourceCase{"ThreeTicks", 3, 2}, HeldSourceCase{"SixTicks", 6, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
