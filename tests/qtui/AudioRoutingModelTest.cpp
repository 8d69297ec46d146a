// The audio routing page's model: the routing list kept to what the encoder's wrapper records,
// the routing buttons' edits, the faders' level rule, and the channel objects over the input's
// audio channels.

#include "qtui/ui/models/AudioChannel.h"
#include "qtui/ui/models/AudioChannelModel.h"
#include "qtui/ui/preferences/AudioRoutingChannel.h"
#include "qtui/ui/preferences/AudioRoutingModel.h"

#include "filter/TessarayAudioStats.h"
#include "settings/EncodeSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/ProjectSettings.h"
#include "utils/MediaCodes.h"

#include "../settings/SdiCard.h"
#include "GuiTestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Model = AudioRoutingModel;

// Builds a routing in which entry i is fed by input channel i, so digital(3) reads "3:0 3:1 3:2 "
// through text().
TessarayAudioRoutingData digital(int count)
{
    TessarayAudioRoutingData routing;
    for (int i = 0; i < count; ++i)
        routing.push_back({Model::Digital, i});
    return routing;
}

// Flattens a routing to "source:value " pairs, trailing space included, so one string comparison
// covers length, order and content and a failure prints the whole list.
std::string text(const TessarayAudioRoutingData& routing)
{
    std::string out;
    for (const TessarayAudioRoutingEntry& entry : routing)
        out += std::to_string(entry.source) + ":" + std::to_string(entry.value) + " ";
    return out;
}

class AudioRoutingModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initEnumNameTables(); }

    // The encoder of the project records `codec` in `wrapper`.
    EncodeSettings* encoder(int32_t codec, int32_t wrapper)
    {
        EncodeSettings* settings = project.encode(0);
        settings->setActiveCodec(codec);
        // The quality has to be in place before the wrapper is set below, since the wrapper is
        // only taken with a fitting preset.
        if (codec == TsyCodec::H264Gpu)
            settings->setActiveQuality(1401); // a preset that the MP4 wrapper takes
        settings->setActiveWrapper(wrapper);
        // A wrapper that did not take would leave the test running under another channel count
        // rule. EXPECT is used because gtest's ASSERT macros cannot stand in a function that
        // returns a value.
        EXPECT_EQ(settings->activeWrapper(), wrapper);
        return settings;
    }
    // Null when the model has no object at that index, so callers use it only after
    // setAudioModel(&input).
    AudioRoutingChannel* channelObject(int index) { return qobject_cast<AudioRoutingChannel*>(model.get(index)); }

    // Members are built top to bottom and destroyed in reverse: the application comes before the
    // Qt objects, stats before the input model that points to it, and the model before its tester.
    QGuiApplication& app = guiApp();
    SdiCard card;
    TessarayAudioStats stats;
    AudioChannelModel input{&stats};
    ProjectSettings project{"p"};
    Model model;
    // Checks the model's signals and indexes during each test; in Fatal mode a broken model
    // contract aborts the run instead of failing one expectation.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(AudioRoutingModelTest, TheRoutingButtonsEditOnlyWhatTheWrapperRecords)
{
    // Each row makes one edit on a fresh list. Under the even rule, Off on the last of 3 leaves 2
    // and is taken, while appending to 2 would make 3 and is refused. Changing an entry keeps the
    // count, so it works even on an odd list of 3.
    struct Row {
        const char* what;
        int routed;
        int channelIndex;
        Model::Source type;
        int expectedCount;
        bool announced;
    } const rows[] = {
        {"off on the last of three", 3, 2, Model::Off, 2, true},
        {"off on the third of four", 4, 2, Model::Off, 4, false},
        {"append a second", 1, 1, Model::Silent, 2, true},
        {"append a third where the count must be even", 2, 2, Model::Digital, 2, false},
        {"change the second", 3, 1, Model::ToneGenerator, 3, true},
        {"past the end", 3, 5, Model::Digital, 3, false},
        {"negative", 3, -1, Model::Digital, 3, false},
    };
    // Stereo OP1a records an even count; an odd list is set before the encoder is.
    encoder(TsyCodec::DNxHD, TsyWrapper::OP1aStereo);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // With the encoder attached, setChannels would trim an odd list, 3 to 2, before the edit
        // is tried.
        model.setEncodeSettings(nullptr);
        model.setChannels(digital(row.routed));
        model.setEncodeSettings(project.encode(0));
        // Created after the setup so that only the edit's own signal is counted.
        QSignalSpy changed(&model, &Model::channelsChanged);
        model.setValueToChannel(row.channelIndex, row.type, 70000 + row.channelIndex);
        EXPECT_EQ(model.outSize(), row.expectedCount);
        EXPECT_EQ(changed.count(), row.announced ? 1 : 0);
        // Off removes the entry, so there is nothing to read at that index; refused rows may hold
        // an index outside the list, such as -1.
        if (row.announced && row.type != Model::Off) {
            const TessarayAudioRoutingEntry entry = model.channels()[size_t(row.channelIndex)];
            EXPECT_EQ(entry.source, row.type);
            // For index 1 the value passed is 70001, which is kept as 70001 - 65536 = 4465.
            EXPECT_EQ(entry.value, uint16_t(70000 + row.channelIndex)) << "kept to 16 bits";
        }
    }
}

TEST_F(AudioRoutingModelTest, AListTheWrapperCannotRecordLosesChannelsFromTheEnd)
{
    // Stereo OP1a records an even count.
    model.setEncodeSettings(encoder(TsyCodec::DNxHD, TsyWrapper::OP1aStereo));
    model.setChannels(digital(5));
    EXPECT_EQ(text(model.channels()), text(digital(4)));
    // Counts resets over the next three calls together: detaching and setting the list give none,
    // and attaching over an odd list gives the one.
    QSignalSpy reset(&model, &Model::modelReset);
    model.setEncodeSettings(nullptr);
    model.setChannels(digital(3));
    model.setEncodeSettings(project.encode(0));
    EXPECT_EQ(reset.count(), 1) << "a routing it cannot record shows again";
    EXPECT_EQ(model.outSize(), 3) << "but is kept until it is written";
    // The same trimming at its limit: 1 is odd, so the last channel goes too and the list ends
    // empty.
    model.setChannels(digital(1));
    EXPECT_EQ(model.outSize(), 0);

    model.setEncodeSettings(encoder(TsyCodec::H264Gpu, TsyWrapper::MP4));
    // Asks for 6 channels with 1 from the input. Under MP4 the result is 2 entries, the second
    // silent; without an encoder the call below gets all 4 it asks for.
    model.applyDefault(6, 1);
    EXPECT_EQ(text(model.channels()), "3:0 0:1 ");
    model.applyNone();
    EXPECT_EQ(model.outSize(), 0);
    model.setEncodeSettings(nullptr);
    model.applyDefault(4, 2);
    EXPECT_EQ(text(model.channels()), "3:0 3:1 0:2 0:3 ");
}

TEST_F(AudioRoutingModelTest, FadersMoveAloneInTheActivePairOrTogetherHeldInRange)
{
    model.setAudioModel(&input);
    // Linked faders move by one shared step, cut short by whichever channel reaches a limit first.
    // Far down: channel 2 asks for -0.4, but all move -0.2, where channel 2 stands at -0.5. Pair
    // up: channel 2 asks for +0.3, but channel 3 at -0.1 allows only +0.1. Where a channel already
    // stands at 0, nothing rises.
    struct Row {
        const char* what;
        bool linkedAll;
        bool pairLinked;
        int activePair;
        int channel;
        float to;
        std::vector<float> before; // the first four levels, the rest 0
        std::vector<float> after;
    } const rows[] = {
        {"alone", false, false, 0, 1, -0.25f, {0, 0, 0, 0}, {0, -0.25f, 0, 0}},
        {"another pair", false, false, 0, 2, -0.25f, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"all linked, up past unity", true, false, 0, 1, 0.1f - 0.2f, {0, -0.2f, -0.3f, -0.1f}, {0, -0.2f, -0.3f, -0.1f}},
        {"all linked, far down", true, false, 3, 2, -0.7f, {-0.2f, -0.1f, -0.3f, -0.1f}, {-0.4f, -0.3f, -0.5f, -0.3f}},
        {"pair linked, down", false, true, 1, 3, -0.2f, {0, 0, -0.1f, 0}, {0, 0, -0.3f, -0.2f}},
        {"pair linked, up held at unity", false, true, 1, 2, 0.0f, {0, 0, -0.3f, -0.1f}, {0, 0, -0.2f, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TessarayAudioLevels levels(32, 0.0f);
        std::copy(row.before.begin(), row.before.end(), levels.begin());
        model.setLevels(levels);
        model.setLinkedAll(row.linkedAll);
        model.setActivePair(row.activePair);
        // Clearing the low bit gives the pair's left channel, 3 to 2, whose object carries the
        // link for both.
        channelObject(row.channel & ~1)->setLinked(row.pairLinked);
        channelObject(row.channel)->setGain(row.to);
        const TessarayAudioLevels now = model.levels();
        for (size_t c = 0; c < 4; ++c)
            EXPECT_NEAR(now[c], row.after[c], 1e-6) << c;
        // The link stays on the shared model, and a later row sets only its own pair's link, so it
        // is cleared here.
        channelObject(row.channel & ~1)->setLinked(false);
    }
}

TEST_F(AudioRoutingModelTest, ShrinkingTheSizeGoesBackToTheFirstPair)
{
    model.setSize(32);
    model.setActivePair(3);
    QSignalSpy pair(&model, &Model::activePairChanged);
    model.setSize(16);
    // Pair 3, channels 6 and 7, would still fit in 16 channels; shrinking resets the choice all
    // the same.
    EXPECT_EQ(model.activePair(), 0);
    EXPECT_EQ(pair.count(), 1);
    // One row stands for a pair, so 16 channels give 8 rows.
    EXPECT_EQ(model.rowCount(), 8);
    model.setActivePair(2);
    model.setSize(20);
    EXPECT_EQ(model.activePair(), 2) << "growing keeps the pair";
}

TEST_F(AudioRoutingModelTest, TheChannelObjectsFollowTheInputChannelsAndTheRouting)
{
    model.setSize(4);
    EXPECT_EQ(model.get(0), nullptr) << "none before the input's model";
    EXPECT_FALSE(model.index(0).data(AudioChannelModel::LeftChannelRole).isValid());
    model.setAudioModel(&stats); // not an audio channel model
    EXPECT_EQ(model.audioModel(), nullptr);
    model.setAudioModel(&input);
    // The objects cover 32 channels even though the size is 4.
    ASSERT_NE(model.get(31), nullptr);
    EXPECT_EQ(model.get(32), nullptr);
    // Row r holds channels 2r and 2r + 1, so the right side of row 1 is channel 3.
    EXPECT_EQ(model.index(1).data(AudioChannelModel::RightChannelRole).value<QObject*>(), model.get(3));

    model.setChannels({{Model::Digital, 5}, {Model::ToneGenerator, 1000}});
    AudioRoutingChannel* second = channelObject(1);
    AudioRoutingChannel* third = channelObject(2);
    EXPECT_TRUE(second->enabled());
    EXPECT_EQ(second->type(), Model::ToneGenerator);
    EXPECT_EQ(second->value(), 1000);
    // Channel 2 lies past the two routed entries, so it reads as Off with value 0 rather than
    // failing.
    EXPECT_FALSE(third->enabled());
    EXPECT_EQ(third->type(), Model::Off);
    EXPECT_EQ(third->value(), 0);

    // The meter side reads the input channel of the same index.
    QSignalSpy data(second, &AudioRoutingChannel::dataChanged);
    // All samples are equal, so every channel gets the same peak.
    std::vector<int16_t> samples(8 * 4, 16000);
    stats.update(reinterpret_cast<uint8_t*>(samples.data()), 8, 4, 2);
    EXPECT_GE(data.count(), 1);
    EXPECT_EQ(second->channelsUsed(), 4u);
    EXPECT_FLOAT_EQ(second->peak(), input.channel(1)->peak());
    EXPECT_GT(second->peak(), 0.0f);

    QSignalSpy gain(second, &AudioRoutingChannel::gainChanged);
    model.unityLevels();
    EXPECT_EQ(gain.count(), 1);
    model.setLevels(TessarayAudioLevels(32, -0.1f));
    // The active pair is still the first, channels 0 and 1, so a reset of channel 3 is ignored and
    // one of channel 1 takes effect.
    model.resetLevel(3);
    EXPECT_FLOAT_EQ(model.level(3), -0.1f) << "not in the active pair";
    model.resetLevel(1);
    EXPECT_FLOAT_EQ(model.level(1), 0.0f);
}
