// The layout of a channel's character output: the capture and playback timecode sources with
// the mode choosing between them, the meters following the mode, the copies the output and
// its overlay work on, and the JSON and legacy XML forms.

#include "QtFaceCheck.h"

#include "settings/CharacterOutputSettings.h"
#include "settings/EnumNameTables.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QSignalSpy>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The settings keep one source for capture and one for playback, and tcSource() returns whichever
// the mode selects. A copy therefore has to take both, or it would show a wrong source as soon as
// its own mode changed.
TEST(CharacterOutputSettings, TheModeChoosesTheShownSourceAndCopiesKeepBothSources)
{
    CharacterOutputSettings channel;
    EXPECT_EQ(channel.tcSource(), TimecodeSourceSdi) << "a new channel shows the card's timecode";
    channel.setCaptureTcSource(TimecodeSourceGen);
    channel.setPlaybackTcSource(TimecodeSourceIrigClip);
    EXPECT_EQ(channel.tcSource(), TimecodeSourceGen);
    channel.setPlaybackMode(true);
    EXPECT_EQ(channel.tcSource(), TimecodeSourceIrigClip);

    // The channel is in playback mode by now, so the false mode of the copy shows that copy
    // construction leaves the mode out.
    const CharacterOutputSettings copy(channel);
    EXPECT_EQ(copy.captureTcSource(), TimecodeSourceGen);
    EXPECT_EQ(copy.playbackTcSource(), TimecodeSourceIrigClip);
    EXPECT_FALSE(copy.playbackMode()) << "the mode follows the state of the channel that owns the settings";

    CharacterOutputSettings overlay;
    // The overlay is given its mode by itself; assigning supplies the sources, and the mode
    // already set picks the playback one.
    overlay.setPlaybackMode(true);
    overlay.assignFrom(channel);
    EXPECT_EQ(overlay.tcSource(), TimecodeSourceIrigClip);
}

namespace {

class CharacterOutputTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The stored forms write the sources by name, so
    // the name tables have to be filled before any of them is used.
    static void SetUpTestSuite() { initEnumNameTables(); }

    // A failed write is reported but doesn't stop the test; the caller then compares whatever
    // object came out.
    QJsonObject written(const CharacterOutputSettings& settings)
    {
        QJsonValue json;
        EXPECT_TRUE(toJsonValue(json, settings, errors)) << errors.join('\n').toStdString();
        return json.toObject();
    }

    CharacterOutputSettings charOut;
    QStringList errors;
};

// Every block of the object with the signal it announces a change with.
std::vector<std::pair<BaseBlockSettings*, const char*>> blocksOf(CharacterOutputSettings& settings)
{
    // The pointers belong to the settings and are valid only as long as these live. Each name
    // doubles as the name of the accessor slot looked up by the Qt face test.
    return {{settings.timecode(), "timecode"},
            {settings.remTimecode(), "remTimecode"},
            {settings.fileName(), "fileName"},
            {settings.gps(), "gps"},
            {settings.userText(), "userText"},
            {settings.audioLevelsMaster(), "audioLevelsMaster"},
            {settings.audioLevelsProxy(), "audioLevelsProxy"},
            {settings.audioLevelsPlayback(), "audioLevelsPlayback"}};
}

} // namespace

TEST_F(CharacterOutputTest, QtFaceAndTheBlocksItOwns)
{
    // Both values differ from the initial ones, snap off and the SDI source. fromValue keeps the
    // enum's own type in the variant.
    expectQtFace(charOut, {{"snap", "snapChanged", true},
                           {"tcSource", "tcSourceChanged", QVariant::fromValue(TimecodeSourceGen)}});
    // The three meters share one class, so mixing up two of them would compile and go unnoticed
    // without this check of their kinds.
    const std::vector<AudioLevelsBlockSettings::Kind> kinds = {
        charOut.audioLevelsMaster()->kind(), charOut.audioLevelsProxy()->kind(), charOut.audioLevelsPlayback()->kind()};
    EXPECT_EQ(kinds, (std::vector{AudioLevelsBlockSettings::Master, AudioLevelsBlockSettings::Proxy,
                                  AudioLevelsBlockSettings::Playback}));
    // indexOfSlot matches the full signature text and returns -1 when there is no such slot.
    EXPECT_GE(charOut.metaObject()->indexOfSlot("copyFrom(CharacterOutputSettings*)"), 0);
    for (auto [block, slot] : blocksOf(charOut)) {
        SCOPED_TRACE(slot);
        // As children of the settings the blocks are deleted along with them, so callers must not
        // delete them.
        EXPECT_EQ(block->parent(), &charOut);
        EXPECT_GE(charOut.metaObject()->indexOfSlot((std::string(slot) + "()").c_str()), 0);
    }
}

TEST_F(CharacterOutputTest, EveryChangeOfABlockOrOfItsOwnValuesIsAnnounced)
{
    QSignalSpy changes(&charOut, &CharacterOutputSettings::settingsChanged);
    int expected = 0;
    for (auto [block, name] : blocksOf(charOut)) {
        SCOPED_TRACE(name);
        // The width goes from 0 to 10, one change in the block, which must arrive as exactly one
        // signal of the whole layout.
        block->setWidth(10);
        EXPECT_EQ(changes.count(), ++expected);
    }
    charOut.userText()->setText("Cam A");
    charOut.setSnap(true);
    charOut.setPlaybackTcSource(TimecodeSourceGen); // not the one shown: announced all the same
    // The eight blocks gave 8 signals; the text, snap and the source not shown add three more, 11
    // in all.
    EXPECT_EQ(changes.count(), expected + 3);
}

TEST_F(CharacterOutputTest, TheModeSwitchesTheShownSourceAndTheMeters)
{
    QSignalSpy mode(&charOut, &CharacterOutputSettings::playbackModeChanged);
    QSignalSpy source(&charOut, &CharacterOutputSettings::tcSourceChanged);
    QSignalSpy changes(&charOut, &CharacterOutputSettings::settingsChanged);
    EXPECT_EQ(charOut.tcSource(), TimecodeSourceSdi);
    // The layout passes the mode on to its three meters, and each announces it. The new source has
    // its own signal and adds no fifth to the general one.
    charOut.setPlaybackMode(true);
    EXPECT_EQ(charOut.tcSource(), TimecodeSourcePlayback);
    EXPECT_EQ(mode.count(), 1);
    EXPECT_EQ(source.count(), 1);
    EXPECT_EQ(changes.count(), 4) << "three meters and the mode";
    EXPECT_TRUE(charOut.audioLevelsPlayback()->audioLevelsEnabled());
    EXPECT_FALSE(charOut.audioLevelsMaster()->audioLevelsEnabled());

    charOut.setPlaybackMode(true);
    // One mode signal, one source signal and four general ones from the first call make 6.
    EXPECT_EQ(mode.count() + source.count() + changes.count(), 6) << "nothing the second time";

    // setTcSource writes to the source of the current mode, here playback. The capture source
    // stays at SDI and is shown again once the mode goes back.
    charOut.setTcSource(TimecodeSourceGen);
    EXPECT_EQ(charOut.playbackTcSource(), TimecodeSourceGen);
    EXPECT_EQ(charOut.captureTcSource(), TimecodeSourceSdi);
    charOut.setPlaybackMode(false);
    EXPECT_EQ(charOut.tcSource(), TimecodeSourceSdi);
    EXPECT_TRUE(charOut.audioLevelsMaster()->audioLevelsEnabled());
}

TEST_F(CharacterOutputTest, CopyingTakesTheSourcesSilentlyAndLeavesSnapAndMode)
{
    CharacterOutputSettings other;
    other.setSnap(true);
    other.setCaptureTcSource(TimecodeSourceExtLtc);
    other.setPlaybackTcSource(TimecodeSourceIrigClip);
    QSignalSpy changes(&charOut, &CharacterOutputSettings::settingsChanged);
    QSignalSpy source(&charOut, &CharacterOutputSettings::tcSourceChanged);
    // The shown source moves from SDI to the external LTC here, yet tcSourceChanged stays silent:
    // whoever displays it must ask again after a copy.
    charOut.copyFrom(&other);
    EXPECT_EQ(charOut.captureTcSource(), TimecodeSourceExtLtc);
    EXPECT_EQ(charOut.playbackTcSource(), TimecodeSourceIrigClip);
    EXPECT_FALSE(charOut.snap());
    EXPECT_EQ(source.count(), 0);
    // Blocks announce only values that differ, and here they are equal. The routing lists, one per
    // meter, are the exception.
    EXPECT_EQ(changes.count(), 3) << "only the meters' routing lists, which are always announced";

    other.setPlaybackMode(true);
    other.gps()->setGpsEnabled(true);
    other.userText()->setText("Cam B");
    changes.clear();
    EXPECT_EQ(&charOut.assignFrom(other), &charOut);
    // The layout's mode and its meters' can differ after a copy: the layout keeps its own, while
    // each meter takes over the flag of its counterpart.
    EXPECT_FALSE(charOut.playbackMode());
    EXPECT_TRUE(charOut.audioLevelsPlayback()->audioLevelsEnabled()) << "the meters take the other's flags";
    EXPECT_TRUE(charOut.gps()->gpsEnabled());
    EXPECT_EQ(charOut.userText()->text(), "Cam B");
    // Two for the GPS switch and the text, three for the meters' mode flags and three for their
    // routing lists, 8 in all.
    EXPECT_EQ(changes.count(), 2 + 3 + 3);
    EXPECT_EQ(source.count(), 0);
}

TEST_F(CharacterOutputTest, JsonRoundTripLeavesThePlaybackMeterOut)
{
    charOut.setSnap(true);
    charOut.setCaptureTcSource(TimecodeSourceRs422);
    charOut.timecode()->setX(0.5);
    charOut.audioLevelsProxy()->setEnabled(false);
    // A value the JSON form is expected to drop: after reading, the width is back at 0.
    charOut.audioLevelsPlayback()->setWidth(99);
    const QJsonObject json = written(charOut);
    // QJsonObject returns its keys sorted, so this list is alphabetical and says nothing about the
    // order of writing.
    EXPECT_EQ(json.keys(), (QStringList{"audioLevelsMaster", "audioLevelsProxy", "captureTcSource", "fileName", "gps",
                                        "playbackTcSource", "remTimecode", "snap", "timecode", "userText"}));
    EXPECT_EQ(json["captureTcSource"], "rs422");
    EXPECT_EQ(json["playbackTcSource"], "playback");

    CharacterOutputSettings read;
    ASSERT_TRUE(fromJsonValue(QJsonValue(json), read, errors)) << errors.join('\n').toStdString();
    // Writing the read settings again compares all stored values at once. The playback meter isn't
    // among them and is checked separately below.
    EXPECT_EQ(written(read), json);
    EXPECT_EQ(read.timecode()->x(), 0.5);
    EXPECT_FALSE(read.audioLevelsProxy()->switchedOn());
    EXPECT_EQ(read.audioLevelsPlayback()->width(), 0);
}

TEST_F(CharacterOutputTest, JsonReadingFailsOnAMissingBlockOrAnUnknownSource)
{
    const QJsonObject good = written(charOut);
    // Each row spoils a copy of a good object. A missing block is an error, a missing source is
    // not, and source names are read in either case.
    const struct {
        const char* what;
        std::function<void(QJsonObject&)> change;
        bool ok;
        QString lastMessage;
    } rows[] = {
        {"no master meter", [](QJsonObject& j) { j.remove("audioLevelsMaster"); }, false,
         "Can't parse attribute 'audioLevelsMaster'"},
        {"timecode not an object", [](QJsonObject& j) { j["timecode"] = 1; }, false, "Can't parse attribute 'timecode'"},
        {"bad value inside a block", [](QJsonObject& j) { j["gps"] = QJsonObject{{"width", "wide"}}; }, false,
         "Can't parse attribute 'gps'"},
        {"unknown source", [](QJsonObject& j) { j["captureTcSource"] = "moon"; }, false,
         "Can't parse attribute 'captureTcSource'"},
        {"source in capitals", [](QJsonObject& j) { j["captureTcSource"] = "SDI"; }, true, ""},
        {"no sources, a playback meter", [](QJsonObject& j) {
             j.remove("captureTcSource");
             j.remove("playbackTcSource");
             j["audioLevelsPlayback"] = 3;
         }, true, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QJsonObject json = good;
        row.change(json);
        CharacterOutputSettings read;
        // Differs from the SDI source in the good object, so a source that was read can be told
        // from one that was left alone.
        read.setCaptureTcSource(TimecodeSourceGen);
        errors.clear();
        EXPECT_EQ(fromJsonValue(QJsonValue(json), read, errors), row.ok);
        if (!row.ok) {
            ASSERT_FALSE(errors.isEmpty());
            // The outermost attribute is named last: a bad width inside the GPS block ends in a
            // message about 'gps'.
            EXPECT_EQ(errors.last(), row.lastMessage);
        } else {
            // The last row also shows that a playback meter in the JSON is ignored, even when it
            // isn't an object.
            EXPECT_EQ(read.captureTcSource(), json.contains("captureTcSource") ? TimecodeSourceSdi : TimecodeSourceGen);
        }
    }
}

TEST_F(CharacterOutputTest, LegacyXmlRoundTripsAndAnUnknownSourceLeavesTheSourceSaveable)
{
    charOut.setSnap(true);
    charOut.setCaptureTcSource(TimecodeSourceGen);
    charOut.userText()->setText(QString::fromUtf8("Cam \xc3\xa9"));
    // Unlike JSON, the XML form stores the playback meter, so its switch has to come back.
    charOut.audioLevelsPlayback()->setEnabled(false);
    for (auto [block, name] : blocksOf(charOut)) {
        block->setX(0.5); // exact in the fifteen digits the legacy form keeps
        block->setY(0.25);
    }
    pugi::xml_document document;
    charOut.writeXml(document.append_child("character_output"));
    const pugi::xml_node element = document.first_child();
    std::vector<std::string> children;
    for (pugi::xml_node child : element.children())
        children.push_back(child.name());
    // Fixes the order of the elements as well as their names. The capture source is stored under
    // the plain name tc_source.
    EXPECT_EQ(children, (std::vector<std::string>{"snap", "tc_source", "playback_tc_source", "timecode",
                                                  "rem_timecode", "file_name", "gps", "user_text",
                                                  "audio_levels_master", "audio_levels_proxy",
                                                  "audio_levels_playback"}));
    CharacterOutputSettings read;
    read.readXml(element);
    // Compared through the JSON form, which leaves the playback meter out; hence the separate
    // check of its switch.
    EXPECT_EQ(written(read), written(charOut));
    EXPECT_FALSE(read.audioLevelsPlayback()->switchedOn());

    pugi::xml_document legacy;
    ASSERT_TRUE(legacy.load_string("<character_output><TC_SOURCE>moon</TC_SOURCE></character_output>"));
    // Reads into the settings filled above, so values that are kept can be told from those that
    // are reset: both sources stay, while snap and the blocks don't.
    read.readXml(legacy.first_child());
    EXPECT_FALSE(read.snap());
    EXPECT_EQ(read.captureTcSource(), TimecodeSourceGen) << "an unknown name: the source stays";
    EXPECT_EQ(read.playbackTcSource(), TimecodeSourcePlayback) << "no element: the source stays";
    // A block without an element is read like an empty one: the text is cleared, the timecode goes
    // off although it starts on, and y returns from 0.25 to 0.6.
    EXPECT_EQ(read.userText()->text(), "");
    EXPECT_FALSE(read.timecode()->timecodeEnabled());
    EXPECT_EQ(read.remTimecode()->y(), 0.6);
    // Because the unknown name never reached the source, it still has a name to be written with.
    EXPECT_EQ(written(read)["captureTcSource"], "gen");
}
