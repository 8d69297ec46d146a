// Which input channels feed an encoder's pairs, for the record side's meters, and the left and
// right mutes written to the channel's level store.

#include "qtui/ui/models/AudioChannel.h"
#include "qtui/ui/models/AudioChannelModel.h"
#include "qtui/ui/record/EncoderAudioModel.h"

#include "filter/TessarayAudioStats.h"
#include "settings/AudioRoutingSettings.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/EnumNameTables.h"

#include "CaptureUnitHostStub.h"
#include "GuiTestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Values for the source half of a routing entry. Of the five only kDigital leads to an input
// channel object in these tests; the others get at most a caption.
constexpr int32_t kSilent = 0;
constexpr int32_t kTone = 1;
constexpr int32_t kFile = 2;
constexpr int32_t kDigital = 3;
constexpr int32_t kAnalog = 4;

class EncoderAudioModelTest : public ::testing::Test {
protected:
    // The name tables are filled once for the suite, before the first fixture builds its host and
    // models.
    static void SetUpTestSuite() { initEnumNameTables(); }

    // Encoder 0's routing becomes `routing`, and the channel announces it.
    void route(const TessarayAudioRoutingData& routing)
    {
        // The routing is assigned through the reference the settings hand out, which by itself
        // tells the model nothing; rebuild() is what makes it read the new entries.
        host.project.channel(0)->audioRouting(0)->audioRoutingData() = routing;
        model.rebuild();
    }
    // The input channels the store has muted, among the first eight.
    std::vector<size_t> muted() const
    {
        std::vector<size_t> found;
        for (size_t c = 0; c < 8; ++c)
            if (stats.isMuted(c))
                found.push_back(c);
        return found;
    }

    QGuiApplication& app = guiApp();
    LetteredDrives drives;
    Host host{&drives};
    TessarayAudioStats stats;
    // Each member takes pointers to ones declared above it, so the declaration order is the
    // construction order the model needs, and destruction runs backwards from the tester to the
    // application.
    AudioChannelModel input{&stats};
    EncoderAudioModel model{&input, &host, 0};
    // Checks the model's signals against its contents on each rebuild and aborts the run at the
    // first inconsistency.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(EncoderAudioModelTest, PairsShowTheDigitalInputChannelsTheEncoderTakes)
{
    EXPECT_EQ(model.rowCount(), 0) << "nothing before the first routing";
    EXPECT_EQ(model.sizeModel(), 0);
    EXPECT_EQ(model.channel(0), nullptr);
    EXPECT_EQ(model.channelType(0), "");

    QSignalSpy size(&model, &EncoderAudioModel::sizeChanged);
    // Five entries make three pairs: 0 and 1, 2 and 3, then 4 alone. So sizeModel() is 5,
    // rowCount() is 3 and the last pair has no right side.
    route({{kDigital, 0}, {kDigital, 1}, {kSilent, 2}, {kTone, 3}, {kDigital, 6}});
    EXPECT_EQ(size.count(), 1);
    EXPECT_EQ(model.sizeModel(), 5);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.rightChannel(2), nullptr);
    EXPECT_EQ(model.leftChannel(1), nullptr) << "entry 2 is silent";
    EXPECT_EQ(model.leftChannel(2), input.channel(6));
    EXPECT_EQ(model.index(0).data(AudioChannelModel::RightChannelRole).value<AudioChannel*>(), input.channel(1));
    EXPECT_EQ(model.channel(-1), nullptr);
    EXPECT_EQ(model.roleNames(), input.roleNames());

    struct Row {
        int32_t source;
        int32_t channel;
        // A digital or analog entry is captioned with its channel counted from one, so analog 4
        // reads "5". Silence and tone give a letter whatever their channel number, and a file
        // entry gives nothing.
        const char* caption;
    } const rows[] = {{kDigital, 0, "1"}, {kSilent, 2, "S"}, {kTone, 1000, "T"}, {kAnalog, 4, "5"}, {kFile, 0, ""}};
    for (const Row& row : rows) {
        route({{row.source, row.channel}});
        EXPECT_EQ(model.channelType(0), row.caption) << row.source;
        EXPECT_EQ(model.channel(0) != nullptr, row.source == kDigital) << row.source;
    }
    EXPECT_EQ(model.channelType(1), "");
}

TEST_F(EncoderAudioModelTest, MutesReachTheLevelStoreForTheDigitalSidesOnly)
{
    // Even positions are left, odd ones right: left holds silence and input 5, right holds input 3
    // and a tone.
    route({{kSilent, 0}, {kDigital, 3}, {kDigital, 5}, {kTone, 1000}});
    QSignalSpy left(&model, &EncoderAudioModel::muteLeftChanged);
    QSignalSpy store(&stats, &TessarayAudioStats::dataChanged);
    model.setMuteLeft(true);
    // Setting the same value again must neither signal nor write to the store, hence the counts of
    // one.
    model.setMuteLeft(true);
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(store.count(), 1) << "position 0 is silent, position 2 takes input 5";
    EXPECT_EQ(muted(), (std::vector<size_t>{5}));

    model.setMuteRight(true);
    EXPECT_EQ(muted(), (std::vector<size_t>{3, 5}));
    model.setMuteLeft(false);
    EXPECT_EQ(muted(), (std::vector<size_t>{3}));

    // A new routing leaves the store's mutes as they are.
    route({{kDigital, 0}, {kDigital, 1}});
    // The right side now takes input 1, yet the mute stays on input 3: the flag is not applied
    // again by a rebuild.
    EXPECT_TRUE(model.muteRight());
    EXPECT_EQ(muted(), (std::vector<size_t>{3}));
    EXPECT_EQ(input.channel(3)->peak(), 0.0f);
}

TEST_F(EncoderAudioModelTest, AnEncoderTheChannelLacksHasNoChannels)
{
    EncoderAudioModel beyond(&input, &host, 7);
    beyond.rebuild();
    EXPECT_EQ(beyond.sizeModel(), 0);
    EXPECT_EQ(beyond.rowCount(), 0);
}
