// The settings of one channel: default names, the Qt face, which changes save the project and
// which rebuild the record parameters, the offset and duration texts, both stored forms and
// the machine preference kept in prefs.ini.

#include "FakeDriveList.h"
#include "QtFaceCheck.h"
#include "SdiCard.h"

#include "settings/ChannelSpecificSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/InputSettings.h"
#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"

#include "../support/QtApplication.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include <functional>

namespace {

// Drives one channel with two encoders through its setters, its Qt properties and its two stored
// forms, JSON and legacy XML. Most tests follow one path: change a value, count signals with
// QSignalSpy, or write the channel out and read the result into a second channel that must match.
// The fixture is built anew for each test, in declaration order: the card, the input, the
// encoders, then the channel that points to them. Tests that need untouched defaults or a drive
// list make their own channels on the same input and encoders, and most JSON reads collect their
// messages in the shared errors list.
class ChannelSpecificSettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureQtApplication();
        initEnumNameTables();
    }

    // Stores the fixture's channel as it stands now, so the moment of the call matters: tests call
    // it before their changes to get the defaults. A result that isn't an object comes back as an
    // empty one.
    QJsonObject written() const
    {
        QJsonValue json;
        QStringList errors;
        EXPECT_TRUE(toJsonValue(json, channel, errors)) << errors.join('\n').toStdString();
        return json.toObject();
    }
    // Reads into the fixture's own channel, whose earlier values stay wherever reading leaves them
    // alone; tests of absent keys depend on this.
    bool read(const QJsonObject& object) { return fromJsonValue(QJsonValue(object), channel, errors); }
    // An input of 16 embedded channels, so the routing's digital entries are kept.
    static InputSettings* hearSdi(InputSettings* input)
    {
        input->setActiveAudioInput(SdiCard::kSdi16);
        return input;
    }

    SdiCard sdi;
    InputSettings input;
    // hearSdi() runs inside this initialiser, so the input already hears 16 channels when the
    // first encoder and, later, the channel are built. It is static because the fixture is still
    // under construction here.
    EncodeSettings master{hearSdi(&input), {"master", "M", "", true, false, false, false, 0, 0}, nullptr};
    EncodeSettings proxy{&input, {"proxy", "P", "proxy", false, true, false, false, 0, 0}, nullptr};
    // The position in this list is the index taken by audioRouting(), lutBurn(), burnIn() and
    // driveAssignments(): 0 is master, 1 is proxy.
    const std::vector<EncodeSettings*> encoders{&master, &proxy};
    // Channel number 3, with two encoders.
    ChannelSpecificSettings channel{2, &input, encoders, nullptr};
    QStringList errors;
};

} // namespace

TEST_F(ChannelSpecificSettingsTest, QtFaceStoresAndAnnouncesEachPropertyOnce)
{
    // Each row gives a property, the signal that announces it and a value to store. Some signals
    // serve several properties: upconvertChanged two, recTCOffsetChanged three. The zeros for
    // playlistCueBehavior and outputRange are real changes, as neither starts at 0.
    expectQtFace(channel, {
                              {"inputName", "inputNameChanged", QString("Cam A")},
                              {"inputLabel", "inputLabelChanged", QString("wide")},
                              {"_444output", "_444outputChanged",
                               QVariant::fromValue(ChannelSpecificSettings::DualLinkB)},
                              {"preroll", "prerollChanged", 9u},
                              {"maxH264Duration", "maxH264DurationChanged", QString("01:30")},
                              {"playlistPlayBehavior", "playlistPlayBehaviorChanged", 2},
                              {"playlistCueBehavior", "playlistCueBehaviorChanged", 0},
                              {"upconvert", "upconvertChanged", QVariant()},
                              {"upconvertMode", "upconvertChanged", 2},
                              {"useGOPTimecode", "useGOPTimecodeChanged", true},
                              {"EEModeAfterRecord", "EEModeAfterRecordChanged", true},
                              {"recTCOffsetEnabled", "recTCOffsetChanged", true},
                              {"recTCOffset", "recTCOffsetChanged", QString("01:00:00:00")},
                              {"recTCOffsetNegative", "recTCOffsetChanged", true},
                              {"inputRange", "inputRangeChanged", 1},
                              {"outputRange", "outputRangeChanged", 0},
                          });
    EXPECT_NE(channel.imageCapture(), nullptr);
    // Reading by property name must hand out the same object as the getter, not a second one.
    EXPECT_EQ(channel.property("overlay").value<OverlaySettings*>(), channel.overlay());
    EXPECT_EQ(channel.overlay()->parent(), &channel);
    // The remote-control settings come first and stay the same object.
    const QMetaProperty first = channel.metaObject()->property(channel.metaObject()->propertyOffset());
    EXPECT_STREQ(first.name(), "remoteCtrl");
    EXPECT_TRUE(first.isConstant());
    EXPECT_EQ(first.read(&channel).value<RemoteCtrlSettings*>(), channel.remoteCtrl());
    ASSERT_NE(channel.remoteCtrl(), nullptr);
    EXPECT_EQ(channel.remoteCtrl()->parent(), &channel);
    // Two encoders give the indexes 0 and 1; 2 is the first beyond the end and yields null, which
    // callers have to expect.
    EXPECT_EQ(channel.audioRouting(2), nullptr);
    EXPECT_EQ(channel.lutBurn(2), nullptr);
    EXPECT_EQ(channel.burnIn(2), nullptr);
    ASSERT_NE(channel.lutBurn(1), nullptr);
    EXPECT_EQ(channel.lutBurn(1)->parent(), &channel);
    ASSERT_NE(channel.burnIn(1), nullptr);
    EXPECT_EQ(channel.burnIn(1)->parent(), &channel);
    EXPECT_NE(channel.burnIn(0), channel.burnIn(1));
}

TEST_F(ChannelSpecificSettingsTest, AnEmptyNameOrLabelIsTheChannelsDefault)
{
    // The channel was built with index 2, and default names count from one, hence input3 and
    // label3.
    EXPECT_EQ(channel.inputName(), "input3");
    EXPECT_EQ(channel.inputLabel(), "label3");
    channel.setInputName(QString("Cam"));
    channel.setInputLabel(QString("wide"));
    QSignalSpy names(&channel, &ChannelSpecificSettings::inputNameChanged);
    QSignalSpy labels(&channel, &ChannelSpecificSettings::inputLabelChanged);
    // An empty text brings back the default and counts as a change, because "Cam" was there
    // before.
    channel.setInputName(QString());
    channel.setInputLabel(QString());
    EXPECT_EQ(channel.inputName(), "input3");
    EXPECT_EQ(channel.inputLabel(), "label3");
    // The default typed out in full equals the name already in force, so the count stays at 1.
    channel.setInputName(QString("input3"));
    EXPECT_EQ(names.count(), 1);
    EXPECT_EQ(labels.count(), 1);
}

TEST_F(ChannelSpecificSettingsTest, EveryChangeSavesAndThoseThatAlterRecordingRebuildTheParameters)
{
    // The flag tells whether a change must also raise recordParamsNeedUpdate. Several rows change
    // an object owned by the channel, such as a LUT burn or the overlay, so they also check that
    // the channel passes on the news of its parts. A new setting belongs in this table with its
    // flag.
    const struct {
        const char* what;
        std::function<void(ChannelSpecificSettings&)> change;
        bool rebuilds;
    } cases[] = {
        {"input name", [](auto& c) { c.setInputName(QString("x")); }, true},
        {"input label", [](auto& c) { c.setInputLabel(QString("x")); }, true},
        {"4:4:4 output", [](auto& c) { c.set444Output(ChannelSpecificSettings::DualLinkA); }, true},
        {"longest clip", [](auto& c) { c.setMaxH264Duration("02:00"); }, true},
        {"upconvert", [](auto& c) { c.setUpconvertMode(ChannelSpecificSettings::Pillar); }, true},
        {"offset", [](auto& c) { c.setRecTCOffsetNegative(true); }, true},
        {"input range", [](auto& c) { c.setInputRange(1); }, true},
        {"output range", [](auto& c) { c.setOutputRange(0); }, true},
        {"LUT burn", [](auto& c) { c.lutBurn(1)->setEnabled(true); }, true},
        {"burn-in switch", [](auto& c) { c.burnIn(1)->setEnabled(true); }, true},
        {"burn-in saved", [](auto& c) { c.burnIn(0)->save(); }, true},
        {"audio routing", [](auto& c) { c.audioRouting(0)->setAudioChannelLevels({-6}); }, true},
        {"drive choice", [](auto& c) { c.driveAssignments(1)->setOverridePrimaryPath(true); }, true},
        {"COM port", [](auto& c) { c.setComPort(7); }, false},
        {"preroll", [](auto& c) { c.setPreroll(3); }, false},
        {"play behaviour", [](auto& c) { c.setPlaylistPlayBehavior(2); }, false},
        {"cue behaviour", [](auto& c) { c.setPlaylistCueBehavior(0); }, false},
        {"GOP timecode", [](auto& c) { c.setUseGOPTimecode(true); }, false},
        {"E-E mode", [](auto& c) { c.setEEModeAfterRecord(true); }, false},
        {"still template", [](auto& c) { c.imageCapture()->setFilenameTemplate("%P"); }, false},
        {"preview guide", [](auto& c) { c.overlay()->grid()->setEnabled(true); }, false},
        {"character output block", [](auto& c) { c.charOut()->userText()->setText("Cam A"); }, false},
        {"character output snap", [](auto& c) { c.charOut()->setSnap(true); }, false},
        {"remote jog", [](auto& c) { c.remoteCtrl()->setJogSensitive(1); }, false},
        {"remote offset", [](auto& c) { c.remoteCtrl()->setSlaveTcOffset(4); }, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // Each row starts from the defaults; on a shared channel an earlier row could turn a later
        // change into no change at all, and nothing would be announced.
        ChannelSpecificSettings fresh(0, &input, encoders, nullptr);
        QSignalSpy saves(&fresh, &ChannelSpecificSettings::settingsChanged);
        QSignalSpy rebuilds(&fresh, &ChannelSpecificSettings::recordParamsNeedUpdate);
        row.change(fresh);
        // Exactly one: a part whose signal was connected twice would give 2 here, and one left
        // unconnected 0.
        EXPECT_EQ(saves.count(), 1);
        EXPECT_EQ(rebuilds.count(), row.rebuilds ? 1 : 0);
    }
}

TEST_F(ChannelSpecificSettingsTest, TheLongestClipAndTheOffsetAreTimecodeTexts)
{
    EXPECT_EQ(channel.maxH264Duration(), "08:00");
    channel.setMaxH264Duration("00:05");
    // The timecode is the stored text with ":00:00" added, so "00:05" becomes "00:05:00:00".
    EXPECT_EQ(channel.maxH264DurationTimecode(), "00:05:00:00");
    // A text not in the two-digit form is dropped, not repaired: the duration becomes empty and
    // the timecode is left with just the added part, ":00:00".
    channel.setMaxH264Duration("7:5");
    EXPECT_EQ(channel.maxH264Duration(), "");
    EXPECT_EQ(channel.maxH264DurationTimecode(), ":00:00");

    QSignalSpy offsets(&channel, &ChannelSpecificSettings::recTCOffsetChanged);
    channel.setRecTCOffset("00:00:00:0"); // ten characters: zero, as stored
    EXPECT_EQ(offsets.count(), 0);
    channel.setRecTCOffset("01:00:00:00");
    channel.setRecTCOffset("01:00:00;00"); // the drop flag alone is no change
    EXPECT_EQ(offsets.count(), 1);
    // The second call was ignored as a whole, so the stored text keeps the colon of the first and
    // doesn't take the semicolon.
    EXPECT_EQ(channel.recTCOffset(), "01:00:00:00");
    // Unreadable text counts as a zero offset. Since the offset was one hour, that is a change and
    // makes the second signal.
    channel.setRecTCOffset("garbage");
    EXPECT_EQ(channel.recTCOffset(), "00:00:00:00");
    EXPECT_EQ(offsets.count(), 2);

    EXPECT_EQ(channel.rangeToString(0), "CGR");
    EXPECT_EQ(channel.rangeToString(1), "SMPTE");
    // A number outside the two known ranges gives an empty text.
    EXPECT_EQ(channel.rangeToString(2), "");
    EXPECT_EQ(channel.stringToRange("CGR"), 0);
    // The comparison with "CGR" minds upper and lower case, so "cgr" isn't recognised and falls to
    // 1, the same result as for "smpte".
    EXPECT_EQ(channel.stringToRange("cgr"), 1);
    EXPECT_EQ(channel.stringToRange("smpte"), 1);
}

TEST_F(ChannelSpecificSettingsTest, TheFirstTwoEncodersRoutingFeedsTheMasterAndProxyMeters)
{
    // Lists of different length, three entries and one, show which encoder feeds which meter: the
    // first gives the master meter 3 channels, the second gives the proxy meter 1.
    channel.audioRouting(0)->setAudioRoutingData({{0, 0}, {1, 1000}, {0, 0}});
    channel.audioRouting(1)->setAudioRoutingData({{0, 0}});
    const CharacterOutputSettings& charOut = *channel.charOut();
    EXPECT_EQ(charOut.audioLevelsMaster()->channelCount(), 3);
    ASSERT_EQ(charOut.audioLevelsMaster()->routingData().size(), 3u);
    // Source and value are compared as a pair; {1, 1000} must arrive unaltered and still in second
    // place.
    const TessarayAudioRoutingEntry tone = charOut.audioLevelsMaster()->routingData()[1];
    EXPECT_EQ(std::pair(tone.source, tone.value), std::pair(1, 1000));
    EXPECT_EQ(charOut.audioLevelsProxy()->channelCount(), 1);
}

TEST_F(ChannelSpecificSettingsTest, JsonFormRoundTripsAndLeavesThePlayoutSwitchesAlone)
{
    // The name holds a letter outside ASCII, written as its two UTF-8 bytes, so the round trip
    // covers such text too.
    channel.setInputName(QString::fromUtf8("Cam \xc3\xa9"));
    channel.setComPort(4);
    channel.setPreroll(2);
    channel.set444Output(ChannelSpecificSettings::DualLinkA);
    channel.setMaxH264Duration("01:15");
    channel.setInputRange(1);
    channel.lutBurn(1)->assignFile("C:/luts/a.cube");
    channel.burnIn(1)->setTcSource(TimecodeSourceGen);
    channel.burnIn(1)->userTextElement()->setText("Day 1");
    channel.imageCapture()->setFilepathTemplate("\\stills\\");
    channel.setRecTCOffsetEnabled(true);
    channel.setRecTCOffset("00:00:10:00");
    channel.remoteCtrl()->setTcpIpMode(RemoteCtrlSettings::Slave);
    channel.remoteCtrl()->setMasterTcOffset(-12);
    channel.charOut()->gps()->setGpsEnabled(true);
    const QJsonObject json = written();
    // The number of top-level keys is fixed here, so a setting added to or lost from the JSON form
    // fails at this line and the count has to be changed along with it.
    EXPECT_EQ(json.keys().size(), 19);
    EXPECT_EQ(json["charOut"].toObject()["gps"].toObject()["gpsEnabled"], true);
    EXPECT_TRUE(json["overlay"].toObject().contains("grid"));
    EXPECT_EQ(json["remoteCtrl"].toObject()["tcpIpMode"], "slave");
    EXPECT_EQ(json["_444output"], "dual_link_a");
    EXPECT_EQ(json["recTCOffsetString"], "00:00:10:00");
    EXPECT_TRUE(json["audioRouting"].isArray() && json["lutBurn"].toArray().size() == 2);
    EXPECT_EQ(json["burnIn"].toArray().size(), 2);

    ChannelSpecificSettings other(2, &input, encoders, nullptr);
    // These two settings have no place in the JSON form. They are set to values the first channel
    // doesn't have, so that reading must leave them standing for the checks below to pass.
    other.setUpconvertMode(ChannelSpecificSettings::Anamorphic);
    other.setEEModeAfterRecord(true);
    ASSERT_TRUE(fromJsonValue(QJsonValue(json), other, errors)) << errors.join('\n').toStdString();
    QJsonValue again;
    ASSERT_TRUE(toJsonValue(again, other, errors));
    // Writing the second channel again and comparing whole objects covers every stored key,
    // including those not checked by name.
    EXPECT_EQ(again.toObject(), json);
    EXPECT_EQ(other.upconvertMode(), ChannelSpecificSettings::Anamorphic);
    EXPECT_TRUE(other.EEModeAfterRecord());
    EXPECT_EQ(other.burnIn(1)->userTextElement()->text(), "Day 1");
    EXPECT_EQ(other.remoteCtrl()->masterTcOffset(), -12);
    EXPECT_TRUE(other.charOut()->gps()->gpsEnabled());
}

TEST_F(ChannelSpecificSettingsTest, AbsentKeysFollowTheirOwnRules)
{
    // Written before the setters run, so the object holds the defaults while the channel holds 6,
    // 8 and "Cam".
    QJsonObject json = written();
    channel.setComPort(6);
    channel.setPreroll(8);
    channel.setInputName(QString("Cam"));
    json.remove("comPort");
    json.remove("preroll");
    json.remove("inputName");
    json.remove("imageCapture");
    ASSERT_TRUE(read(json)) << errors.join('\n').toStdString();
    // Three rules for a missing key: the COM port falls to 0, the preroll keeps its 8, and the
    // name returns to the channel's default. A missing imageCapture doesn't make the reading fail.
    EXPECT_EQ(channel.comPort(), 0u);
    EXPECT_EQ(channel.preroll(), 8u);
    EXPECT_EQ(channel.inputName(), "input3");
}

TEST_F(ChannelSpecificSettingsTest, ReadingStopsAtTheFirstBadEntryWithItsMessages)
{
    const QJsonObject good = written();
    // Each row spoils one entry of a good object and lists the messages expected last. They run
    // from the inside out: for the unknown remote mode first the enum text, then 'rs422Mode', then
    // 'remoteCtrl' around it.
    const struct {
        const char* what;
        std::function<void(QJsonObject&)> damage;
        QStringList messages;
    } cases[] = {
        {"no routing list", [](QJsonObject& j) { j.remove("audioRouting"); },
         {"Array expected", "Can't parse attribute 'audioRouting'"}},
        {"no drive list", [](QJsonObject& j) { j.remove("driveAssignments"); },
         {"Array expected", "Can't parse attribute 'driveAssignments'"}},
        {"no burn-in list", [](QJsonObject& j) { j.remove("burnIn"); },
         {"Array expected", "Can't parse attribute 'burnIn'"}},
        {"LUT burn not a list", [](QJsonObject& j) { j["lutBurn"] = 3; },
         {"Array expected", "Can't parse attribute 'lutBurn'"}},
        {"unknown 4:4:4 name", [](QJsonObject& j) { j["_444output"] = "triple"; },
         {"Can't find enum value for string", "Can't parse attribute '_444output'"}},
        {"preroll a text", [](QJsonObject& j) { j["preroll"] = "five"; },
         {"Can't parse attribute 'preroll'"}},
        {"no overlay", [](QJsonObject& j) { j.remove("overlay"); }, {"Can't parse attribute 'overlay'"}},
        {"overlay not an object", [](QJsonObject& j) { j["overlay"] = QJsonArray(); },
         {"Can't parse attribute 'overlay'"}},
        {"no character output", [](QJsonObject& j) { j.remove("charOut"); }, {"Can't parse attribute 'charOut'"}},
        {"character output an array", [](QJsonObject& j) { j["charOut"] = QJsonArray(); },
         {"Can't parse attribute 'charOut'"}},
        {"no remote control", [](QJsonObject& j) { j.remove("remoteCtrl"); }, {"Can't parse attribute 'remoteCtrl'"}},
        {"remote control a text", [](QJsonObject& j) { j["remoteCtrl"] = "master"; },
         {"Can't parse attribute 'remoteCtrl'"}},
        {"unknown remote mode", [](QJsonObject& j) { j["remoteCtrl"] = QJsonObject{{"rs422Mode", "deck"}}; },
         {"Can't find enum value for string", "Can't parse attribute 'rs422Mode'", "Can't parse attribute 'remoteCtrl'"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        ChannelSpecificSettings target(0, &input, encoders, nullptr);
        // A copy, so the damage of one row doesn't reach the next.
        QJsonObject json = good;
        json["outputRange"] = 0; // read before the lists
        json["recTCOffsetEnabled"] = true; // read after them
        row.damage(json);
        QStringList messages;
        EXPECT_FALSE(fromJsonValue(QJsonValue(json), target, messages));
        // The size is checked first because the next line takes the tail of the list: with 4
        // messages and 2 expected, mid(2) compares the last two. Earlier messages are allowed and
        // not compared.
        ASSERT_GE(messages.size(), row.messages.size());
        EXPECT_EQ(messages.mid(messages.size() - row.messages.size()), row.messages) << messages.join('\n').toStdString();
        // The object asked for true, so a false here shows that reading ended before this key was
        // reached.
        EXPECT_FALSE(target.recTCOffsetEnabled());
    }
    // A list that fails keeps what came before it.
    QJsonObject json = good;
    json["outputRange"] = 0;
    json.remove("audioRouting");
    EXPECT_FALSE(read(json));
    // Nothing is rolled back on failure: the range was read before the missing list, so after a
    // false result the channel can hold a mix of new and old values.
    EXPECT_EQ(channel.outputRange(), 0);
}

TEST_F(ChannelSpecificSettingsTest, EachEncoderHasItsDriveChoiceWhoseDriveNewsTheChannelRelays)
{
    // Declared before the channels that take its address, so it is destroyed after them.
    FakeDriveList drives;
    drives.add({16, 'f'}, {"usb.png", "Media", "F:\\", "ext4", 7ull << 30}); // "usb_a"
    drives.add({54, 'e'}, {"disk.png", "Mirror", "E:\\", "xfs", 9ull << 30}); // "local_disk_e"
    ChannelSpecificSettings onDrives(0, &input, encoders, nullptr, &drives);
    ASSERT_NE(onDrives.driveAssignments(1), nullptr);
    EXPECT_EQ(onDrives.driveAssignments(2), nullptr);
    EXPECT_EQ(onDrives.driveAssignments(1)->parent(), &onDrives);
    // The still capture has a drive choice of its own, apart from those of the encoders, and it
    // starts on position 16.
    EXPECT_EQ(onDrives.imageCapture()->driveAssignments()->activePrimaryDrivePos(), 16);

    QSignalSpy info(&onDrives, &ChannelSpecificSettings::driveInfoChanged);
    QSignalSpy lowPrimary(&onDrives, &ChannelSpecificSettings::lowPrimaryDiskSpace);
    QSignalSpy lowSecondary(&onDrives, &ChannelSpecificSettings::lowSecondaryDiskSpace);
    // The cast reaches the fake behind the drive interface, so the test can raise the drive's
    // signals itself.
    auto* secondary = static_cast<FakeDriveStatus*>(onDrives.driveAssignments(1)->secondaryDrive());
    emit secondary->infoChanged();
    emit secondary->lowSpace("E:\\");
    // This one comes from the other encoder's primary drive. With the two above, each of the three
    // relayed signals is raised once, and a mix-up of primary and secondary would show in the
    // counts.
    emit static_cast<FakeDriveStatus*>(onDrives.driveAssignments(0)->primaryDrive())->lowSpace("F:\\");
    EXPECT_EQ(info.count(), 1);
    EXPECT_EQ(lowPrimary.count(), 1);
    EXPECT_EQ(lowSecondary.count(), 1);

    // Each encoder keeps its own drive through both stored forms.
    onDrives.driveAssignments(0)->setActivePrimaryDrivePos(16);
    // The encoders get different drives, 16 and 54, so a form that stored one choice for both
    // would be noticed.
    onDrives.driveAssignments(1)->setActivePrimaryDrivePos(54);
    QJsonValue json;
    ASSERT_TRUE(toJsonValue(json, onDrives, errors));
    const QJsonArray choices = json["driveAssignments"].toArray();
    ASSERT_EQ(choices.size(), 2);
    // JSON holds the drive's name and not its position: 54 is written as "local_disk_e" and looked
    // up again on reading, which is why the rereading channel is given the same drive list.
    EXPECT_EQ(choices[1]["activePrimaryDrivePos"], "local_disk_e");
    ChannelSpecificSettings reread(0, &input, encoders, nullptr, &drives);
    ASSERT_TRUE(fromJsonValue(json, reread, errors)) << errors.join('\n').toStdString();
    EXPECT_EQ(reread.driveAssignments(1)->activePrimaryDrivePos(), 54);

    XmlDocument out;
    onDrives.writeXml(xmlAddChild(out.addTopElement("tessaray"), "channel"));
    XmlDocument reparsed;
    ASSERT_TRUE(reparsed.loadText(out.text()));
    ChannelSpecificSettings fromXml(0, &input, encoders, nullptr, &drives);
    // Moved to the other drive beforehand, so that the 54 expected below can come only from the
    // XML.
    fromXml.driveAssignments(1)->setActivePrimaryDrivePos(16);
    fromXml.readXml(xmlPath(reparsed.root(), "tessaray/channel"));
    EXPECT_EQ(fromXml.driveAssignments(1)->activePrimaryDrivePos(), 54);
}

TEST_F(ChannelSpecificSettingsTest, ShortAndLongEncoderListsFillWhatBothHave)
{
    QJsonObject json = written();
    QJsonArray luts = json["lutBurn"].toArray();
    QJsonObject on{{"enabled", true}, {"file", "a.cube"}};
    // One entry for two encoders: the first is switched on, the second is left off, and the
    // reading still succeeds.
    json["lutBurn"] = QJsonArray{on};
    ASSERT_TRUE(read(json));
    EXPECT_TRUE(channel.lutBurn(0)->enabled());
    EXPECT_FALSE(channel.lutBurn(1)->enabled());
    // Three entries for two encoders: the second now gets its entry, and the third is passed over
    // without an error.
    json["lutBurn"] = QJsonArray{on, on, on};
    ASSERT_TRUE(read(json));
    EXPECT_TRUE(channel.lutBurn(1)->enabled());
}

TEST_F(ChannelSpecificSettingsTest, LegacyXmlReadsByIndexAndWritesWellFormedXml)
{
    XmlDocument document;
    // The text mixes good values with ones the reader must cope with: a COM port that is no
    // number, an empty preroll, a lut_burn without an index, and an audio and a burn_in whose
    // index has no encoder. Both tolerated and repeated elements are found by their index
    // attribute, not by their order.
    ASSERT_TRUE(document.loadText("<channel><input_name>Cam B</input_name><com_port>x</com_port>"
                                  "<_444_output>DUAL_LINK_B</_444_output><upconvert>2</upconvert>"
                                  "<use_gop_timecode>TRUE</use_gop_timecode><preroll></preroll>"
                                  "<audio index=\"5\"><levels/></audio><lut_burn>ignored</lut_burn>"
                                  "<burn_in index=\"1\"><enabled>1</enabled><gps><size>30</size></gps></burn_in>"
                                  "<burn_in index=\"2\"><enabled>1</enabled></burn_in>"
                                  "<lut_burn index=\"1\" enabled=\"1\">C:\\luts\\b.cube</lut_burn>"
                                  "<preview_overlay><grid enabled=\"1\"><lines><horizontal>3</horizontal>"
                                  "<vertical>3</vertical></lines></grid></preview_overlay>"
                                  "<character_output><snap enabled=\"true\"/><tc_source>GEN</tc_source>"
                                  "<user_text><text enabled=\"1\">Cam B</text></user_text></character_output>"
                                  "<remote_ctrl><rs422>SLAVE</rs422><auto_status>true</auto_status></remote_ctrl>"
                                  "<rec_tc_offset_enabled enabled=\"1\" negative=\"1\">01:00:00;00"
                                  "</rec_tc_offset_enabled></channel>"));
    // Set to 9 first, so the 0 expected later shows that the unreadable "x" overwrites the port
    // and doesn't leave it alone.
    channel.setComPort(9);
    QSignalSpy guides(channel.overlay(), &OverlaySettings::settingsChanged);
    channel.readXml(document.root().first_child());
    // Reading the whole overlay element is announced once, not once for each guide.
    EXPECT_EQ(guides.count(), 1);
    EXPECT_TRUE(channel.overlay()->grid()->enabled());
    EXPECT_EQ(channel.overlay()->grid()->value(), QSize(3, 3));
    EXPECT_EQ(channel.overlay()->safe()->opacity(), 0); // absent inside the element
    EXPECT_EQ(channel.inputName(), "Cam B");
    EXPECT_EQ(channel.inputLabel(), "label3");
    EXPECT_EQ(channel.comPort(), 0u);
    EXPECT_EQ(channel.output444(), ChannelSpecificSettings::DualLinkB);
    EXPECT_EQ(channel.upconvertMode(), ChannelSpecificSettings::Pillar);
    EXPECT_TRUE(channel.useGOPTimecode());
    // An empty preroll element yields 5, unlike the unreadable COM port, which yields 0.
    EXPECT_EQ(channel.preroll(), 5u);
    // The lut_burn without an index isn't taken as number 0, so the first encoder stays off.
    EXPECT_FALSE(channel.lutBurn(0)->enabled());
    EXPECT_EQ(channel.lutBurn(1)->fileName(), "b.cube");
    // Only the element with index 1 has an encoder to go to. Index 2 is one past the end and
    // mustn't disturb the others.
    EXPECT_FALSE(channel.burnIn(0)->enabled());
    EXPECT_TRUE(channel.burnIn(1)->enabled());
    EXPECT_EQ(channel.burnIn(1)->GPSElement()->size(), 30);
    EXPECT_TRUE(channel.charOut()->snap());
    EXPECT_EQ(channel.charOut()->captureTcSource(), TimecodeSourceGen);
    EXPECT_EQ(channel.charOut()->userText()->text(), "Cam B");
    EXPECT_FALSE(channel.charOut()->timecode()->timecodeEnabled()); // its element is missing
    EXPECT_TRUE(channel.recTCOffsetEnabled() && channel.recTCOffsetNegative());
    // Here the semicolon is kept, because the offset was zero before and the whole text is stored
    // as a new value.
    EXPECT_EQ(channel.recTCOffset(), "01:00:00;00");
    EXPECT_EQ(channel.remoteCtrl()->rs422Mode(), RemoteCtrlSettings::Slave);
    EXPECT_TRUE(channel.remoteCtrl()->autoStatus());

    ASSERT_TRUE(document.loadText("<channel><_444_output>quad</_444_output></channel>"));
    channel.readXml(document.root().first_child());
    // An unknown name doesn't keep the earlier DualLinkB but falls back to SingleLink.
    EXPECT_EQ(channel.output444(), ChannelSpecificSettings::SingleLink);
    EXPECT_EQ(guides.count(), 1); // no element: the guides stay
    EXPECT_TRUE(channel.overlay()->grid()->enabled());

    // The overlay and the character output differ when their element is absent: the grid is still
    // on, while the user text read before is emptied.
    EXPECT_EQ(channel.charOut()->userText()->text(), "") << "no element: the blocks start again";
    // These three are set again after the second reading, so the written form has values that a
    // new channel wouldn't show by itself.
    channel.set444Output(ChannelSpecificSettings::DualLinkA);
    channel.setPlaylistCueBehavior(0);
    channel.charOut()->userText()->setText("Cam D");
    XmlDocument out;
    channel.writeXml(xmlAddChild(out.addTopElement("tessaray"), "channel"));
    // Built with the same index, 2, and the same encoders, so that default names and the
    // per-encoder elements match those of the first channel.
    ChannelSpecificSettings copy(2, &input, encoders, nullptr);
    XmlDocument reparsed;
    ASSERT_TRUE(reparsed.loadText(out.text()));
    copy.readXml(xmlPath(reparsed.root(), "tessaray/channel"));
    EXPECT_EQ(copy.output444(), ChannelSpecificSettings::DualLinkA);
    EXPECT_EQ(copy.playlistCueBehavior(), 0);
    // Compared with the first channel and not with a fixed text, so the check holds for whatever
    // offset that channel has by now.
    EXPECT_EQ(copy.recTCOffset(), channel.recTCOffset());
    EXPECT_EQ(copy.lutBurn(1)->file(), channel.lutBurn(1)->file());
    EXPECT_EQ(copy.overlay()->grid()->value(), QSize(3, 3));
    EXPECT_EQ(copy.overlay()->aspect()->opacity(), 0);
    EXPECT_TRUE(copy.burnIn(1)->enabled());
    EXPECT_EQ(copy.burnIn(1)->GPSElement()->size(), 30);
    EXPECT_EQ(copy.charOut()->userText()->text(), "Cam D");
    EXPECT_EQ(copy.charOut()->captureTcSource(), TimecodeSourceGen);
    // The second document had no remote_ctrl element and nothing was set since, so the values
    // expected here are those of the first document, carried on through writing and reading.
    EXPECT_EQ(copy.remoteCtrl()->rs422Mode(), RemoteCtrlSettings::Slave);
    EXPECT_TRUE(copy.remoteCtrl()->autoStatus());
}

TEST_F(ChannelSpecificSettingsTest, TheBurntCharacterSwitchIsKeptPerChannelInPrefsIni)
{
    TempFolder folder;
    // The preference file is opened by a bare relative name, so the working folder has to be
    // switched before a channel can write it. The scope is declared after the folder and therefore
    // ends first, before the folder is removed.
    WorkingFolderScope inFolder(folder.path());
    ChannelSpecificSettings first(0, &input, {&master}, nullptr);
    ChannelSpecificSettings second(1, &input, {&master}, nullptr);
    QSignalSpy saves(&second, &ChannelSpecificSettings::settingsChanged);
    QSignalSpy toggles(&second, &ChannelSpecificSettings::BFCharOutChanged);
    second.setBFCharOut(true);
    // The same value again is no change, which keeps the toggle count at 1.
    second.setBFCharOut(true);
    EXPECT_TRUE(second.BFCharOut());
    EXPECT_FALSE(first.BFCharOut());
    EXPECT_EQ(toggles.count(), 1);
    // The switch belongs to the machine and not to the project, so it mustn't ask for the project
    // to be saved.
    EXPECT_EQ(saves.count(), 0);
    int status = -1;
    // The file is read by Python's configparser, an independent reader, so the test covers the ini
    // format itself and not just the channel's own reading. Keys count from one: channel index 1
    // wrote bf_char_out_2. Channel index 0 was never switched, so its key is absent and get()
    // prints None, which gives "1 None".
    const std::string seen = runTool("python3 -c \"import configparser\n"
                                     "c = configparser.ConfigParser(interpolation=None)\n"
                                     "c.read('prefs.ini', encoding='utf-8')\n"
                                     "print(c['prefs'].getint('bf_char_out_2'), c['prefs'].get('bf_char_out_1'))\"",
                                     &status);
    EXPECT_EQ(seen, "1 None\n");
}
