/*
 * Checks the values an input's settings start with, what their constructor derives from the codes
 * it is given, and what a copy shares with its original. A last test reads the answers a source
 * gives before anything has opened it. Resolutions, inputs and rates are plain integer codes, so
 * the expected numbers here pin down the code tables.
 */
#include "VideoIOTestSupport.h"

#include <QVariant>
#include <gtest/gtest.h>

namespace {

// Only the codes that the tests vary are parameters. The rest are fixed and passed by position,
// and since nearly all are numbers, a changed parameter order in the constructor could still
// compile and fill the wrong fields.
TessarayInputSrcSettings settingsFor(int32_t resolution, int32_t videoInput, int32_t audioInput,
                                     const InputSrcSubSettings& generator = {})
{
    return TessarayInputSrcSettings(resolution, 3, false, 2, videoInput, audioInput, 0x8001, 1, 0, generator, {}, 0, 0,
                                    0, 21, false);
}

} // namespace

TEST(TessarayInputSrcSettings, DefaultsBeforeTheFirstOpen)
{
    const TessarayInputSrcSettings s;
    EXPECT_EQ(s.resolution, 5);
    EXPECT_EQ(s.width, 1920);
    EXPECT_EQ(s.height, 1080);
    EXPECT_FALSE(s.interlaced);
    EXPECT_EQ(s.frameRate, 2);
    EXPECT_EQ(s.pixelFormat, 1);
    EXPECT_EQ(s.numAudioChannels, 0);
    // The same number as the 0x8001 that settingsFor passes.
    EXPECT_EQ(s.analogAudioSource, 32769);
    EXPECT_EQ(s.syncSource, 4);
    EXPECT_EQ(s.ccLine, 21);
    EXPECT_FALSE(s.signalGenerator.enabled);
    EXPECT_TRUE(s.signalGenerator.toneSettings.empty());
    // Without a generator the tone list is empty and the flag pointer is null, so check it before
    // indexing.
    EXPECT_EQ(s.signalGenerator.breakSettings, nullptr);
}

TEST(TessarayInputSrcSettings, ValueConstructorDerivesGeometryStereoAndChannels)
{
    // The first three numbers go into the constructor, the others are what it must derive from
    // them.
    struct Case {
        int32_t resolution, videoInput, audioInput;
        int32_t width, height;
        bool interlaced, stereo;
        int32_t channels;
    };
    // Size and scan follow the resolution code: 4 gives 1920x1080 interlaced, while 17 and 40 give
    // 0x0 instead of an error. Only video inputs 5 and 6 turn stereo on. The audio code sets the
    // channels: 6 gives 16, 5 gives 4, 1 and 8 give 2, and 0 and 9 give none.
    const Case cases[] = {
        {4, 0, 0, 1920, 1080, true, false, 0},   {3, 5, 6, 1280, 720, false, true, 16},
        {0, 6, 5, 720, 486, true, true, 4},      {1, 7, 2, 720, 576, true, false, 8},
        {16, 1, 1, 3840, 2160, false, false, 2}, {17, 4, 9, 0, 0, false, false, 0},
        {40, 0, 8, 0, 0, false, false, 2},       {5, 2, 7, 1920, 1080, false, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "resolution " << c.resolution << " video " << c.videoInput << " audio "
                                        << c.audioInput);
        const auto s = settingsFor(c.resolution, c.videoInput, c.audioInput);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.interlaced, c.interlaced);
        EXPECT_EQ(s.stereo3D, c.stereo);
        EXPECT_EQ(s.numAudioChannels, c.channels);
    }
}

TEST(TessarayInputSrcSettings, CopiesShareTheGeneratorFlagArrays)
{
    // The settings keep pointers to these two arrays, so the arrays must outlive every copy of the
    // settings.
    bool breaks[kToneChannels] = {};
    bool mutes[kToneChannels] = {};
    const int8_t tones[kToneChannels] = {5, 0, 2};
    // The null picture path must come out as an empty string, as checked below.
    const InputSrcSubSettings generator(true, 1, nullptr, "tone.wav", true, tones, breaks, mutes, true, 0.5f, 1.f);
    const auto original = settingsFor(5, 0, 1, generator);
    TessarayInputSrcSettings copy;
    copy = original;
    EXPECT_EQ(copy.signalGenerator.breakSettings, breaks);
    EXPECT_EQ(copy.signalGenerator.muteSettings, mutes);
    EXPECT_EQ(copy.signalGenerator.picturePath, "");
    EXPECT_EQ(copy.signalGenerator.audioFilePath, "tone.wav");
    // Stops the test before the index below could read past a short list.
    ASSERT_EQ(copy.signalGenerator.toneSettings.size(), size_t(kToneChannels));
    EXPECT_EQ(copy.signalGenerator.toneSettings[0], 5);
    // Written through the caller's array after the copy was made. The copy sees it, so changing a
    // mute flag reaches all settings that share the array.
    mutes[3] = true;
    EXPECT_TRUE(copy.signalGenerator.muteSettings[3]);
}

TEST(TessarayInputSrc, FreshSourceAnswersTheBaseDefaults)
{
    videoiotest::StubSource source(3, 1);
    // Filled with values other than the defaults, so the checks show that the call resets the
    // format even though it returns false.
    DetectedFormat format{16, 7, 3, true};
    EXPECT_FALSE(source.getDetectedFormat(format));
    EXPECT_EQ(format.resolution, 5);
    EXPECT_EQ(format.frameRate, 2);
    EXPECT_EQ(format.pixelFormat, 1);
    EXPECT_FALSE(format.flag);
    EXPECT_EQ(source.routingId(), 0);
    EXPECT_TRUE(source.isRoutable());
    EXPECT_FALSE(source.supportsSignalDetection());
    EXPECT_FALSE(source.property("supportsAESDolbyE").toBool());
    EXPECT_EQ(source.previewHandler(), nullptr);
    EXPECT_EQ(source.timecodeDevice(), nullptr);
    // The constructor takes the device index first and the input index second. The unequal 3 and 1
    // would reveal a swap.
    EXPECT_EQ(source.deviceIndex(), 3u);
    EXPECT_EQ(source.inputIndex(), 1);
}
