/*
 * Drives the signal generator's engine and its helpers directly, with no thread or clock, so that
 * each call yields one predictable block. Settings built by the helpers below go into an engine,
 * and buildAudio, buildVideo or buildFrame then give the next audio, picture or complete frame.
 * The engine carries its position from call to call, which is why the order and number of calls
 * matter. Expected values come from formulas, from numbered samples or from ffmpeg, and input that
 * cannot be used must end in black or in no audio.
 */
#include "InputTestSupport.h"

#include "../support/TempFolder.h"

#include "buffers/TessarayVideoFrameBuffer.h"
#include "input/FramePeriod.h"
#include "input/SignalGeneratorEngine.h"
#include "input/StillPictureReader.h"
#include "input/ToneGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

using namespace inputtest;

namespace {

// Takes the frequency before the duration, while the settings' constructor takes them the other
// way round. The three arrays are passed as pointers and are indexed by channel, so they need
// kToneChannels entries.
InputSrcSubSettings toneGenerator(const int8_t* tones, const bool* breaks = nullptr, const bool* mutes = nullptr,
                                  float frequency = 0, float duration = 0, bool dropFrame = false)
{
    return InputSrcSubSettings(true, 0, nullptr, nullptr, true, tones, breaks, mutes, dropFrame, duration, frequency);
}

// The picture code picks the source: 0 is black, 1 the colour bars, 2 the still file at `path`, 3
// the folder of pictures at `path`. Tones are off, so sound comes from the `audio` file or not at
// all.
InputSrcSubSettings pictureGenerator(int32_t picture, const std::string& path = "", const std::string& audio = "")
{
    return InputSrcSubSettings(true, picture, path.c_str(), audio.c_str(), false, nullptr, nullptr, nullptr, false, 0,
                               0);
}

int32_t sample24(const uint8_t* p)
{
    // The three little-endian bytes go into the top of the word so that bit 23 lands on the sign
    // bit, and shifting back down extends the sign: FF FF FF becomes -1 and 00 00 80 becomes
    // -8388608. No fourth byte is read, so this also works on the last sample of a buffer.
    return int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
}

// Luma of pixel x of line y of an 8-bit 4:2:2 picture.
int lumaAt(const TessarayVideoFrameBuffer& picture, int x, int y)
{
    // The bytes run Cb Y Cr Y, which puts the luma of pixel x at offset 2x + 1 of its line.
    return picture.data()[size_t(y) * picture.pitch() + size_t(x) * 2 + 1];
}

// A 16-bit WAV file of `frames` sample frames of 2 channels, sample i of channel c = i * 2 + c.
void writeWav16(const std::string& path, uint32_t frames)
{
    std::ofstream out(path, std::ios::binary);
    // Both writers store the host's byte order, which matches the format on little-endian
    // machines.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // Two channels of two bytes make 4 bytes a sample frame. 3000 frames give 12000 data bytes and
    // a RIFF size of 12036, since 36 header bytes follow that size field.
    const uint32_t data = frames * 4;
    out.write("RIFF", 4), u32(36 + data), out.write("WAVE", 4), out.write("fmt ", 4), u32(16);
    u16(1), u16(2), u32(48000), u32(48000 * 4), u16(4), u16(16);
    out.write("data", 4), u32(data);
    for (uint32_t i = 0; i < frames * 2; ++i)
        u16(uint16_t(i));
}

} // namespace

TEST(FramePeriod, FrameStartsAreExactRationalTimes)
{
    using std::chrono::seconds;
    // At 30000/1001 frames a second, 30000 frames last exactly 1001 s. Adding up a period cut to
    // whole nanoseconds would come out 20 microseconds short by then, so the offset has to be
    // worked out from the frame number.
    EXPECT_EQ(frameStartOffset(3, false, 30000), seconds(1001));
    EXPECT_EQ(frameStartOffset(6, false, 60000), seconds(1001));
    EXPECT_EQ(frameStartOffset(6, true, 30000), seconds(1001)); // 1080i59.94 runs 29.97 frames
    EXPECT_EQ(frameStartOffset(5, true, 25), seconds(1));
    EXPECT_EQ(frameStartOffset(3, false, 1).count(), 33366666); // not 33 ms
    EXPECT_EQ(frameStartOffset(9, false, 100).count(), 0);
}

TEST(SignalGeneratorEngine, AudioFollowsThe48kHzCadence)
{
    const int8_t tones[kToneChannels] = {5};
    // At 29.97 a frame spans 1601.6 samples, so the running total is rounded: 1602, 3203, 4805,
    // 6406, 8008. The differences are the five counts listed, and the cycle then repeats. At 25 a
    // frame is an even 1920.
    for (auto [rate, samples] : {std::pair{3, std::vector<uint32_t>{1602, 1601, 1602, 1601, 1602}},
                                 std::pair{2, std::vector<uint32_t>{1920, 1920, 1920, 1920, 1920}}}) {
        SignalGeneratorEngine engine(generatorSettings(5, rate, 1, 1, toneGenerator(tones)));
        uint32_t total = 0;
        for (size_t i = 0; i < 10; ++i) {
            const auto audio = engine.buildAudio();
            ASSERT_TRUE(audio);
            EXPECT_EQ(audio->channelCount(), 2u);
            EXPECT_EQ(audio->bytesPerSample(), 3u);
            EXPECT_EQ(audio->sampleCount(), samples[i % 5]) << "rate " << rate << " frame " << i;
            EXPECT_EQ(audio->usedLength(), uint64_t(audio->sampleCount()) * 2 * 3);
            total += audio->sampleCount();
            engine.buildFrame(nullptr, nullptr); // counts the frame
        }
        if (rate == 3) {
            EXPECT_EQ(total, 2u * 8008);
        }
    }
}

TEST(SignalGeneratorEngine, ToneCodeFiveIsA1kHzSineAtATenthOfFullScale)
{
    // Code 0 leaves the first channel silent, which also shows that the tone does not spill over
    // from its neighbour.
    const int8_t tones[kToneChannels] = {0, 5};
    bool mutes[kToneChannels] = {};
    SignalGeneratorEngine engine(generatorSettings(5, 2, 1, 1, toneGenerator(tones, nullptr, mutes)));
    for (int frame = 0; frame < 2; ++frame) {
        const auto audio = engine.buildAudio();
        ASSERT_TRUE(audio);
        for (uint32_t s = 0; s < audio->sampleCount(); ++s) {
            // The sample number runs on across frames, so the second block has to continue the
            // sine where the first ended.
            const uint64_t k = uint64_t(frame) * 1920 + s;
            // The cast cuts towards zero: the peak of 838860.8, reached at k = 12, is expected as
            // 838860. The comparison is exact, so the engine has to round the same way.
            const auto expected = int32_t(std::sin(double(k) * 1000 * ToneGenerator::kRadiansPerSampleHz) * 0.1 * 0x800000);
            const uint8_t* at = audio->data() + s * 6;
            ASSERT_EQ(sample24(at), 0) << s;
            ASSERT_EQ(sample24(at + 3), expected) << k;
        }
    }
    mutes[1] = true; // read at open
    SignalGeneratorEngine muted(generatorSettings(5, 2, 1, 1, toneGenerator(tones, nullptr, mutes)));
    const auto silent = muted.buildAudio();
    // Muting still yields a buffer, with every byte zero.
    EXPECT_EQ(std::vector<uint8_t>(silent->data(), silent->data() + silent->size()),
              std::vector<uint8_t>(silent->size(), 0));
}

TEST(SignalGeneratorEngine, ABreakAlternatesToneAndSilence)
{
    const int8_t tones[kToneChannels] = {5, 5};
    const bool breaks[kToneChannels] = {true, false};
    SignalGeneratorEngine engine(generatorSettings(5, 2, 1, 1, toneGenerator(tones, breaks, nullptr, 1.f, 0.5f)));
    std::string pattern, steady;
    for (int frame = 0; frame < 40; ++frame) {
        const auto audio = engine.buildAudio();
        bool left = false, right = false;
        // The choice between tone and silence is made once for a whole block, from its start
        // position. Frame 25 starts at exactly 48000 and sounds to its end, and frame 37 starts at
        // 71040 and stays silent although it runs past 72000.
        for (uint32_t s = 1; s < audio->sampleCount(); ++s) {
            left |= sample24(audio->data() + s * 6) != 0;
            right |= sample24(audio->data() + s * 6 + 3) != 0;
        }
        pattern += left ? 'T' : '-';
        steady += right ? 'T' : '-';
    }
    // 1920 samples a frame: tone while the position is at most 48000 (frames 0-25), silence
    // until it passes 72000, then again.
    EXPECT_EQ(pattern, std::string(26, 'T') + std::string(12, '-') + "TT");
    EXPECT_EQ(steady, std::string(40, 'T'));
}

TEST(SignalGeneratorEngine, TimecodeRunsOneFramePerFrameWithDropFrameRules)
{
    // Drop-frame is asked for in all three cases, but it must not take effect at 25, where the
    // numbering has nothing to correct.
    for (auto [rate, drop, base] : {std::tuple{3, true, 30}, std::tuple{6, true, 60}, std::tuple{2, true, 25}}) {
        SCOPED_TRACE(testing::Message() << "rate " << rate);
        // ARRIRAW pictures are not filled with black: thousands of frames stay quick.
        SignalGeneratorEngine engine(
            generatorSettings(3, rate, 6, 0, InputSrcSubSettings(true, 0, nullptr, nullptr, false, nullptr, nullptr,
                                                                 nullptr, drop, 0, 0)));
        TessarayTimecode previous;
        for (int i = 0; i < 4000; ++i) { // over a minute: at least one dropped pair of numbers
            const auto frame = engine.buildFrame(nullptr, nullptr);
            ASSERT_TRUE(frame);
            ASSERT_EQ(frame->frameId(), 0u);
            const TessarayTimecode tc = frame->getTimecode(TimecodeSourceSdi);
            ASSERT_EQ(tc.tcBase, base);
            ASSERT_EQ(tc.dropFrame, base != 25);
            // Past midnight the count falls back to zero, so that one step is left out of the
            // comparison.
            if (i > 0 && !(tc.hours == 0 && previous.hours == 23)) {
                // toFrames allows for the skipped numbers: at base 30, 00:00:59;29 is 1799 and the
                // next label, 00:01:00;02, is 1800.
                ASSERT_EQ(tc.toFrames(base), previous.toFrames(base) + 1) << tc.toString();
            }
            previous = tc;
        }
    }
}

TEST(SignalGeneratorEngine, FramesCarryTimeOfDayAndTheTimecodeDevices)
{
    SignalGeneratorEngine engine(generatorSettings(3, 3, 1, 0, pictureGenerator(0)));
    const auto plain = engine.buildFrame(nullptr, nullptr);
    // With no reader passed in, the system clock supplies the time of day.
    EXPECT_EQ(plain->timeOfDayKey(), TimecodeSourceIrigSystime);
    EXPECT_TRUE(plain->getTimecode(TimecodeSourceIrigSystime).isIrig());
    EXPECT_EQ(plain->timecodes().count(TimecodeSourceAdrienne), 0u);
    EXPECT_EQ(plain->timecodes().count(TimecodeSourceTriggerTimer), 0u);
    // Asking for a source the frame does not hold still gives a timecode with the base of the
    // frame's rate.
    EXPECT_EQ(plain->getTimecode(TimecodeSourceAdrienne).tcBase, 30);
    EXPECT_GT(plain->captureTime().year, 2000);
    EXPECT_EQ(plain->audioBuffer(), nullptr);

    TessarayTimecodeValue irig;
    irig.irig = true, irig.year = 24, irig.dayOfYear = 100, irig.hours = 12;
    TessarayTimecodeValue ltc;
    ltc.hours = 10, ltc.frames = 7, ltc.dropFrame = true;
    FixedTimecodeDevice reader(irig), channel(ltc);
    const auto frame = engine.buildFrame(&reader, &channel);
    // A reader takes the place of the system clock, so the frame never holds both.
    EXPECT_EQ(frame->timeOfDayKey(), TimecodeSourceAdrienne);
    EXPECT_EQ(frame->timecodes().count(TimecodeSourceIrigSystime), 0u);
    EXPECT_EQ(frame->getTimecode(TimecodeSourceAdrienne).dayOfYear, 100);
    const TessarayTimecode fromChannel = frame->getTimecode(TimecodeSourceTriggerTimer);
    EXPECT_EQ(fromChannel.hours, 10);
    EXPECT_TRUE(fromChannel.dropFrame);
    // The device value has no rate of its own; base, rate code and duration come from the engine's
    // settings.
    EXPECT_EQ(fromChannel.tcBase, 30);
    EXPECT_EQ(fromChannel.rateCode, 3);
    EXPECT_NEAR(fromChannel.frameDuration, 1001.0 / 30000, 1e-9);
}

TEST(SignalGeneratorEngine, BlackInEveryPixelFormat)
{
    // In memory the first word is 80 10 80 10, chroma 128 and luma 16. The second packs the 10-bit
    // values 512, 64 and 512 from the low bits up. RGB black is plain zero.
    for (auto [format, word] : {std::pair{1, 0x10801080u}, std::pair{2, 0x20010200u}, std::pair{3, 0u}}) {
        SignalGeneratorEngine engine(generatorSettings(3, 5, format, 0, pictureGenerator(0)));
        const auto video = engine.buildVideo();
        ASSERT_TRUE(video);
        EXPECT_EQ(video->lines(), 720u);
        EXPECT_EQ(video->usedLength(), video->size());
        uint32_t first = 0;
        // Looking near the end shows that the fill reached it. The 10-bit pattern repeats every 16
        // bytes, so this offset lands on the first word of a group.
        std::memcpy(&first, video->data() + video->size() - 16, 4);
        EXPECT_EQ(first, word) << "format " << format;
    }
}

TEST(SignalGeneratorEngine, ColourBarsComeFromTheAssetsOfTheResolution)
{
    TempFolder folder;
    // The bars are looked up relative to the working folder, so the test supplies its own assets.
    // The scope is declared after the folder and therefore ends before the folder is removed.
    WorkingFolderScope scope(folder.path());
    std::filesystem::create_directories("assets/siggen/colorbars");
    const std::string bars = SignalGeneratorEngine::colourBarFile(5);
    // Only the file for resolution 5 is made, so resolution 4 passes only if it uses the same one.
    ASSERT_TRUE(makePicture("smptehdbars=size=1920x1080", bars));
    const std::string reference = folder / "bars.uyvy";
    // HD bars are coded with BT.709, as HD files declare.
    runTool("ffmpeg -v error -y -i '" + bars + "' -vf scale=out_color_matrix=bt709 -pix_fmt uyvy422 -f rawvideo '" +
            reference + "'");
    const std::vector<uint8_t> expected = readFileBytes(reference);
    // The tool's status is not looked at, so the size check is what stops the loop below from
    // comparing with a missing or short reference.
    ASSERT_EQ(expected.size(), size_t(1920 * 2 * 1080));

    for (int32_t resolution : {5, 4}) { // 1080i shows the same picture
        SignalGeneratorEngine engine(generatorSettings(resolution, 2, 1, 0, pictureGenerator(1)));
        const auto video = engine.buildVideo();
        ASSERT_TRUE(video);
        int worst = 0;
        // Odd offsets hold luma, so chroma is not compared. The flat index relies on lines of
        // exactly 3840 bytes in both pictures.
        for (size_t i = 1; i < expected.size(); i += 2)
            worst = std::max(worst, std::abs(int(video->data()[i]) - int(expected[i])));
        EXPECT_LE(worst, 2) << "luma against ffmpeg's conversion, resolution " << resolution;
    }
    // No bars file for 720p here: black.
    SignalGeneratorEngine missing(generatorSettings(3, 5, 1, 0, pictureGenerator(1)));
    EXPECT_EQ(lumaAt(*missing.buildVideo(), 100, 100), 16);
}

TEST(SignalGeneratorEngine, AStillOfAnotherSizeIsConverted)
{
    TempFolder folder;
    const std::string still = folder / "still.png";
    ASSERT_TRUE(makePicture("color=c=white:size=3840x2160", still)); // halved to 1080
    SignalGeneratorEngine engine(generatorSettings(5, 2, 1, 0, pictureGenerator(2, still)));
    const auto video = engine.buildVideo();
    EXPECT_EQ(lumaAt(*video, 960, 540), 235);
    // White is 235 in studio range; the corner as well as the centre has to show it, so the still
    // fills the frame.
    EXPECT_EQ(lumaAt(*video, 0, 0), 235);

    // No conversion from 720p to 1080p: black rather than what the block held before.
    ASSERT_TRUE(makePicture("color=c=white:size=1280x720", still));
    SignalGeneratorEngine small(generatorSettings(5, 2, 1, 0, pictureGenerator(2, still)));
    EXPECT_EQ(lumaAt(*small.buildVideo(), 960, 540), 16);
}

TEST(StillPictureReader, RefusesAPictureLargerThanTheLargestFrameBeforeReadingIt)
{
    TempFolder folder;
    const std::string still = folder / "still.png";
    // The first size is the limit itself, and the next two exceed it by two pixels in one
    // direction only, so width and height are each tested alone.
    const struct {
        const char* size;
        bool read;
    } cases[] = {{"4096x2160", true}, {"4098x2160", false}, {"4096x2162", false}, {"8000x8000", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // One bit a pixel: a few kilobytes whatever the size it declares.
        ASSERT_TRUE(makePicture(std::string("color=c=white:size=") + c.size, still, "-pix_fmt monob"));
        StillPictureReader reader(TsyPixelFormat::YUV8);
        EXPECT_EQ(reader.open(still), c.read);
        EXPECT_EQ(reader.isOpen(), c.read);
        // A refused picture leaves the buffer empty; an accepted one holds two bytes a pixel,
        // 17694720 in all.
        EXPECT_EQ(reader.picture().size(), c.read ? size_t(4096 * 2 * 2160) : 0u);
    }
}

TEST(StillPictureReader, CodesWithTheMatrixOfTheRasterItIsShownIn)
{
    TempFolder folder;
    const std::string still = folder / "red.png";
    ASSERT_TRUE(makePicture("color=c=red:size=64x64", still));
    // For BT.709, red has luma 16 + 219 * 0.2126 = 62.6 and Cb 128 - 224 * 0.2126 / 1.8556 =
    // 102.3, hence 63 and 102. With no matrix given, the values must equal those of BT.601.
    const struct {
        std::optional<ColourMatrix> matrix;
        int cb, y; // studio-range red by the matrix's formula
    } cases[] = {{std::nullopt, 90, 82}, {ColourMatrix::Bt601, 90, 82}, {ColourMatrix::Bt709, 102, 63},
                 {ColourMatrix::Bt2020, 97, 74}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.matrix ? int(*c.matrix) : 0);
        StillPictureReader reader(TsyPixelFormat::YUV8, c.matrix);
        ASSERT_TRUE(reader.open(still));
        EXPECT_NEAR(reader.picture()[0], c.cb, 1) << "a 64-line picture alone is coded as SD";
        EXPECT_NEAR(reader.picture()[1], c.y, 1);
    }
}

TEST(SignalGeneratorEngine, APictureSequenceShowsOneFileAFrameInTurn)
{
    TempFolder folder;
    ASSERT_TRUE(makePicture("color=c=black:size=720x486", folder / "a.png"));
    ASSERT_TRUE(makePicture("color=c=white:size=720x486", folder / "b.jpg"));
    ASSERT_TRUE(makePicture("color=c=gray:size=720x486", folder / "c.jpeg"));
    SignalGeneratorEngine engine(generatorSettings(2, 3, 1, 0, pictureGenerator(3, folder.path())));
    ASSERT_EQ(engine.pictureFiles().size(), 3u);
    std::vector<int> lumas;
    // No frame is built in between: buildVideo itself moves on to the next file, and the fourth
    // call wraps round to the first.
    for (int i = 0; i < 4; ++i)
        lumas.push_back(lumaAt(*engine.buildVideo(), 360, 243));
    EXPECT_EQ(lumas[0], 16);
    // The JPEG files are lossy, hence the tolerance, while the PNG has to match exactly. Mid grey
    // is 16 + 219 * 128 / 255, about 126.
    EXPECT_NEAR(lumas[1], 235, 2);
    EXPECT_NEAR(lumas[2], 126, 3);
    EXPECT_EQ(lumas[3], 16);

    TempFolder empty;
    SignalGeneratorEngine none(generatorSettings(2, 3, 1, 0, pictureGenerator(3, empty.path())));
    EXPECT_EQ(lumaAt(*none.buildVideo(), 0, 0), 16);
}

TEST(SignalGeneratorEngine, A16BitWavFileBecomes24BitAndLoops)
{
    TempFolder folder;
    const std::string wav = folder / "tone.wav";
    writeWav16(wav, 3000);
    SignalGeneratorEngine engine(generatorSettings(5, 2, 1, 0, pictureGenerator(0, "", wav)));
    // The channel count comes from the file, even though the settings' audio input is 0.
    ASSERT_EQ(engine.channels(), 2u);
    const auto first = engine.buildAudio();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->bytesPerSample(), 3u);
    const uint8_t* s = first->data();
    // Widening puts a zero byte below each 16-bit value: the second channel's first sample, 1,
    // becomes the bytes 0, 1, 0.
    EXPECT_EQ((std::vector<int>{s[0], s[1], s[2], s[3], s[4], s[5]}), (std::vector<int>{0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(sample24(s + 1919 * 6 + 3), (1919 * 2 + 1) << 8);
    // The second frame starts at 1920, past which the file holds 1080 more frames; the third
    // starts over, since 3840 is beyond the file.
    const auto second = engine.buildAudio();
    EXPECT_EQ(sample24(second->data()), 1920 * 2 << 8);
    EXPECT_EQ(sample24(second->data() + 1500 * 6), 0); // past the end reads silence
    const auto third = engine.buildAudio();
    // Sample frame 1 is checked because the value of frame 0 is zero and would look just like
    // silence.
    EXPECT_EQ(sample24(third->data() + 6), 2 << 8);
}

TEST(SignalGeneratorEngine, AnAudioFileItCannotPlayLeavesFramesWithoutAudio)
{
    TempFolder folder;
    const std::string bad = folder / "bad.wav";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // engine opens the file.
    std::ofstream(bad) << "not a wave file";
    SignalGeneratorEngine engine(generatorSettings(5, 2, 1, 1, pictureGenerator(0, "", bad)));
    // The settings do ask for audio here, yet no tone or silence stands in for the unusable file.
    EXPECT_EQ(engine.channels(), 0u);
    EXPECT_EQ(engine.buildAudio(), nullptr);
}
