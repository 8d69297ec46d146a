// A channel's audio channels for the meters and the headphone control: pairs of channels over
// the level store, gains and mutes that the store keeps, and the labels of the channel types.

#include "qtui/ui/models/AudioChannel.h"
#include "qtui/ui/models/AudioChannelModel.h"

#include "filter/TessarayAudioStats.h"

#include "GuiTestSupport.h"

#include "../support/LogCapture.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class AudioChannelModelTest : public ::testing::Test {
protected:
    // Four channels whose samples c hold scale x (c + 1).
    void measure(int scale = 1000)
    {
        std::vector<int16_t> samples;
        for (int s = 0; s < 8; ++s)
            for (int16_t c = 0; c < 4; ++c)
                samples.push_back(int16_t(scale * (c + 1)));
        stats.update(reinterpret_cast<uint8_t*>(samples.data()), 8, 4, 2);
    }

    QGuiApplication& app = guiApp();
    TessarayAudioStats stats;
    AudioChannelModel model{&stats};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(AudioChannelModelTest, RowsArePairsOfTheChannelsTheChannelHas)
{
    EXPECT_EQ(model.rowCount(), 0);
    QSignalSpy size(&model, &AudioChannelModel::sizeChanged);
    QSignalSpy reset(&model, &AudioChannelModel::modelReset);
    model.setSizeModel(8);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.sizeModel(), 8);
    EXPECT_EQ(model.roleNames().value(296), "leftChannel");
    EXPECT_EQ(model.roleNames().value(297), "rightChannel");
    for (int row = 0; row < 4; ++row) {
        const QModelIndex index = model.index(row);
        EXPECT_EQ(index.data(296).value<AudioChannel*>()->index(), size_t(2 * row));
        EXPECT_EQ(index.data(297).value<AudioChannel*>()->index(), size_t(2 * row + 1));
        EXPECT_FALSE(index.data(Qt::DisplayRole).isValid());
    }
    // The same size again still resets, without sizeChanged.
    model.setSizeModel(8);
    EXPECT_EQ(size.count(), 1);
    EXPECT_EQ(reset.count(), 2);
    model.setSizeModel(5);
    EXPECT_EQ(model.rowCount(), 2);

    EXPECT_EQ(model.channel(31)->index(), 31u);
    EXPECT_EQ(model.channel(32), nullptr);
    EXPECT_EQ(model.channel(-1), nullptr);
    EXPECT_EQ(model.rightChannel(15)->index(), 31u);
    EXPECT_EQ(model.leftChannel(16), nullptr);
    EXPECT_EQ(model.inputModel(), &model);
}

TEST_F(AudioChannelModelTest, ChannelTypesLabelEachChannel)
{
    model.setSizeModel(8);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(model.channelType(c), QString::number(c + 1));
    model.setSizeModel(40);
    EXPECT_EQ(model.channelType(35), "S");

    model.setChannelTypes({{0, 4}, {1, 4}, {3, 9}, {7, 0}});
    EXPECT_EQ(model.channelType(0), "S");
    EXPECT_EQ(model.channelType(1), "T");
    EXPECT_EQ(model.channelType(2), "10");
    EXPECT_EQ(model.channelType(3), "1");

    LogCapture log;
    EXPECT_EQ(model.channelType(-1), "S");
    EXPECT_EQ(model.channelType(4), "S");
    const std::string text = log.text();
    EXPECT_NE(text.find("AudioChannelModel::channelType: invalid index -1 passed"), std::string::npos) << text;
    EXPECT_NE(text.find("invalid index 4 passed"), std::string::npos) << text;
}

TEST_F(AudioChannelModelTest, GainsBelowTheThresholdAreUnity)
{
    AudioChannel* channel = model.channel(3);
    QSignalSpy data(channel, &AudioChannel::dataChanged);
    QSignalSpy active(&model, &AudioChannelModel::activeGainChanged);
    for (const auto& [set, stored] : std::vector<std::pair<float, float>>{
             {0.02f, 0.0f}, {-0.02f, 0.0f}, {0.03f, 0.03f}, {-0.03f, -0.03f}, {0.5f, 0.5f}}) {
        channel->setGain(set);
        EXPECT_EQ(channel->gain(), stored) << set;
        model.phonesGain()->setGain(set);
        EXPECT_EQ(model.phonesGain()->gain(), stored) << set;
        EXPECT_EQ(stats.gain(3), stored);
    }
    // Every write is announced, changed or not.
    EXPECT_EQ(data.count(), 10);
    EXPECT_EQ(active.count(), 10);
    EXPECT_TRUE(model.activeGain());

    model.resetGains();
    EXPECT_EQ(channel->gain(), 0.0f);
    EXPECT_EQ(model.phonesGain()->gain(), 0.0f);
    EXPECT_FALSE(model.activeGain());
    model.phonesGain()->setGain(-0.05f);
    EXPECT_TRUE(model.activeGain());
}

TEST_F(AudioChannelModelTest, MutingTheLeftSilencesTheMetersOfTheEvenChannels)
{
    measure();
    EXPECT_EQ(model.channel(0)->channelsUsed(), 4u);
    std::vector<float> peaks;
    for (int c = 0; c < 4; ++c) {
        peaks.push_back(model.channel(c)->peak());
        EXPECT_GT(peaks.back(), 0.0f);
        EXPECT_GT(model.channel(c)->rms(), 0.0f);
        EXPECT_GT(model.channel(c)->heldPeak(), 0.0f);
    }

    QSignalSpy left(&model, &AudioChannelModel::muteLeftChanged);
    QSignalSpy right(&model, &AudioChannelModel::muteRightChanged);
    QSignalSpy data(&stats, &TessarayAudioStats::dataChanged);
    model.setMuteLeft(false);
    EXPECT_EQ(left.count() + data.count(), 0);
    model.setMuteLeft(true);
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(right.count(), 0);
    EXPECT_EQ(data.count(), 16);
    EXPECT_TRUE(model.activeGain());
    for (int c : {0, 2}) {
        EXPECT_EQ(model.channel(c)->peak(), 0.0f);
        EXPECT_EQ(model.channel(c)->rms(), 0.0f);
        EXPECT_EQ(model.channel(c)->heldPeak(), 0.0f);
    }
    EXPECT_EQ(model.channel(1)->peak(), peaks[1]);
    EXPECT_TRUE(stats.isMuted(30));
    EXPECT_FALSE(stats.isMuted(31));

    // The store goes on measuring a muted channel: unmuted, it shows the latest levels.
    measure(2000);
    EXPECT_EQ(model.channel(0)->peak(), 0.0f);
    model.setMuteRight(true);
    model.setMuteLeft(false);
    EXPECT_GT(model.channel(0)->peak(), peaks[0]);
    EXPECT_EQ(model.channel(3)->peak(), 0.0f);
    EXPECT_TRUE(stats.isMuted(31));
    model.setMuteRight(false);
    EXPECT_FALSE(model.activeGain());
}

TEST_F(AudioChannelModelTest, APageReadsThePairsAndTheHeadphoneGain)
{
    model.setSizeModel(4);
    model.phonesGain()->setGain(0.25f);
    WarningCatcher warnings;
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("audioModel", &model);
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\nimport Tessaray 1.0\n"
                      "Item {\n"
                      "  property PhonesGain phones: audioModel.phonesGain\n"
                      "  property AudioChannel second: audioModel.rightChannel(0)\n"
                      "  property string shown: phones.gain + '/' + second.index + '/' + second.channelsUsed + '/'\n"
                      "    + audioModel.channelType(1) + '/' + audioModel.inputModel.channel(2).index\n"
                      "  Repeater { id: pairs; model: audioModel; Item { property int pairIndex: leftChannel.index / 2 } }\n"
                      "  property int rows: pairs.count\n"
                      "}\n",
                      QUrl("qrc:/audio.qml"));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("shown").toString(), "0.25/1/0/2/2");
    EXPECT_EQ(object->property("rows").toInt(), 2);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join("\n").toStdString();
}
