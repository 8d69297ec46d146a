// A channel's two output audio routings, playout and playthrough: which channel signals each
// raises, the playback audio meter the playout routing feeds, and their place in the legacy XML
// form (and absence from the JSON form).

#include "settings/ChannelSpecificSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/InputSettings.h"
#include "settings/PlaybackAudioRoutingItem.h"
#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"

#include "../support/QtApplication.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QSignalSpy>

#include <algorithm>
#include <functional>

namespace {

// Checks a channel's two output routings by changing one at a time and counting what the channel
// announces. A list goes from the routing's model to the channel's signals and, for playout, on to
// the playback meter inside charOut. GoogleTest builds a new fixture for each test, with one
// channel of one encoder; where signals are counted per change or a stored form is read back,
// further channels are made on the same input and encoder. Members are built in declaration order
// and destroyed in reverse, so the channel goes before the objects it points to.
class ChannelOutputRoutingTest : public ::testing::Test {
public:
    // GoogleTest calls this once, ahead of the first fixture, so the application and the enum
    // names exist before any channel is built.
    static void SetUpTestSuite()
    {
        ensureQtApplication();
        initEnumNameTables();
    }

    QJsonValue written()
    {
        QJsonValue json;
        QStringList errors;
        // EXPECT and not ASSERT: a failed ASSERT returns without a value, which a function with a
        // result can't do.
        EXPECT_TRUE(toJsonValue(json, channel, errors)) << errors.join('\n').toStdString();
        return json;
    }
    // The names of the channel element's children, in order.
    static std::vector<std::string> childNames(pugi::xml_node element)
    {
        std::vector<std::string> names;
        for (pugi::xml_node child : element.children())
            names.emplace_back(child.name());
        return names;
    }

    InputSettings input;
    EncodeSettings master{&input, {"master", "M", "", true, false, false, false, 0, 0}, nullptr};
    ChannelSpecificSettings channel{0, &input, {&master}, nullptr};
};

} // namespace

TEST_F(ChannelOutputRoutingTest, TheChannelOwnsTwoRoutingsAndThePlayoutOneFeedsThePlaybackMeter)
{
    PlaybackAudioRoutingModel* playout = channel.playbackAudioRouting();
    PlaybackAudioRoutingModel* playthrough = channel.playthroughAudioRouting();
    ASSERT_TRUE(playout && playthrough);
    EXPECT_NE(playout, playthrough);
    EXPECT_EQ(playout->parent(), &channel);
    EXPECT_EQ(playthrough->parent(), &channel);

    // Fed once when the channel is made: 16 silent channels, no source being there yet.
    const AudioLevelsBlockSettings& meter = *channel.charOut()->audioLevelsPlayback();
    const auto source = [&meter](size_t k) {
        return std::pair(meter.routingData()[k].source, meter.routingData()[k].value);
    };
    EXPECT_EQ(meter.channelCount(), 16);
    ASSERT_EQ(meter.routingData().size(), 16u);
    // Entry k starts as the pair (0, k): source 0, with its own index as the value.
    EXPECT_EQ(source(5), std::pair(0, 5));

    // With two channels, entry 1 turns to source 3 while entry 2 stays at source 0.
    playout->setChannelCount(2);
    EXPECT_EQ(source(1), std::pair(3, 1));
    EXPECT_EQ(source(2), std::pair(0, 2));
    // The playthrough list is changed in its count and in its first value, so if it reached the
    // meter, entry 2 or entry 0 would no longer match the playout list.
    playthrough->setChannelCount(16);
    playthrough->setValues({-1});
    EXPECT_EQ(source(2), std::pair(0, 2));
    EXPECT_EQ(source(0), std::pair(3, 0));
}

TEST_F(ChannelOutputRoutingTest, EachRoutingSavesTheProjectAndAnnouncesItsOwnList)
{
    // Both lists start as 0, 1, 2 and so on, so setValues({3, 3}) alters entries 0 and 1 and is
    // announced twice, once for each. apply() is announced although no value was changed first.
    const struct {
        const char* what;
        std::function<void(ChannelSpecificSettings&)> change;
        int playoutChanges;
        int playthroughChanges;
    } cases[] = {
        {"playout source count", [](auto& c) { c.playbackAudioRouting()->setChannelCount(8); }, 1, 0},
        {"playout apply", [](auto& c) { c.playbackAudioRouting()->apply(); }, 1, 0},
        {"playthrough source count", [](auto& c) { c.playthroughAudioRouting()->setChannelCount(8); }, 0, 1},
        {"playthrough values", [](auto& c) { c.playthroughAudioRouting()->setValues({3, 3}); }, 0, 2},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // A new channel for each row keeps the counts apart. The spies are attached after
        // construction, so the first feeding of the meter isn't counted.
        ChannelSpecificSettings fresh(0, &input, {&master}, nullptr);
        QSignalSpy saves(&fresh, &ChannelSpecificSettings::settingsChanged);
        QSignalSpy rebuilds(&fresh, &ChannelSpecificSettings::recordParamsNeedUpdate);
        QSignalSpy playout(&fresh, &ChannelSpecificSettings::playbackAudioRoutingDataChanged);
        QSignalSpy playthrough(&fresh, &ChannelSpecificSettings::playthroughAudioRoutingDataChanged);
        row.change(fresh);
        EXPECT_EQ(playout.count(), row.playoutChanges);
        EXPECT_EQ(playthrough.count(), row.playthroughChanges);
        // A playout change also hands its new list to the playback meter, a change of its own.
        EXPECT_EQ(saves.count(), 2 * row.playoutChanges + row.playthroughChanges);
        EXPECT_EQ(rebuilds.count(), 0);
    }

    // The input's audio input reaches both routings.
    QSignalSpy playout(&channel, &ChannelSpecificSettings::playbackAudioRoutingDataChanged);
    QSignalSpy playthrough(&channel, &ChannelSpecificSettings::playthroughAudioRoutingDataChanged);
    emit input.activeAudioInputChanged();
    EXPECT_EQ(playout.count(), 1);
    EXPECT_EQ(playthrough.count(), 1);
}

TEST_F(ChannelOutputRoutingTest, TheRoutingsAreInTheLegacyXmlAfterTheEEModeAndNotInJson)
{
    // Taken before the values change, so that equality afterwards shows the JSON form holds
    // neither list.
    const QJsonValue before = written();
    channel.playbackAudioRouting()->setValues({1, 0});
    channel.playthroughAudioRouting()->setValues({-1, -1, 5});
    EXPECT_EQ(written(), before);

    XmlDocument out;
    const pugi::xml_node element = xmlAddChild(out.addTopElement("tessaray"), "channel");
    channel.writeXml(element);
    const std::vector<std::string> names = childNames(element);
    const auto ee = std::find(names.begin(), names.end(), "ee_mode_after_record");
    // A missing name makes std::find return end(), a distance of 0, and the test stops before ee +
    // 1 is read. Three stands for the element found and the two after it.
    ASSERT_GE(std::distance(ee, names.end()), 3);
    EXPECT_EQ(*(ee + 1), "playout_routing");
    EXPECT_EQ(*(ee + 2), "playthrough_routing");
    // Only the first two entries were given new values; 2 to 15 still hold their own index.
    EXPECT_EQ(xmlText(xmlChild(element, "playout_routing")), "1,0,2,3,4,5,6,7,8,9,10,11,12,13,14,15");

    XmlDocument reparsed;
    ASSERT_TRUE(reparsed.loadText(out.text()));
    ChannelSpecificSettings copy(0, &input, {&master}, nullptr);
    copy.readXml(xmlPath(reparsed.root(), "tessaray/channel"));
    EXPECT_EQ(copy.playbackAudioRouting()->values(), channel.playbackAudioRouting()->values());
    EXPECT_EQ(copy.playthroughAudioRouting()->values(), channel.playthroughAudioRouting()->values());

    // A channel element without them leaves both routings as they are.
    ASSERT_TRUE(reparsed.loadText("<channel><input_name>Cam</input_name></channel>"));
    // The channel is the top element in this text, hence first_child() and no path. The 5 expected
    // next was read from the earlier document.
    copy.readXml(reparsed.root().first_child());
    EXPECT_EQ(copy.playthroughAudioRouting()->values()[2], 5);
}
