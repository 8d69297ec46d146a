// The blocks of a channel's character output: where each starts, their Qt face, the meter
// switch following the mode, copying, the colour chooser, and the JSON and legacy XML forms.

#include "QtFaceCheck.h"

#include "settings/AudioLevelsBlockSettings.h"
#include "settings/CharacterOutputBlocks.h"
#include "settings/ColorChooser.h"
#include "settings/XmlNodes.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QSignalSpy>

#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

constexpr double kTextLeft = 240.0 / 688.0;

// One block class seen through the base: how to make one and read its switches.
struct BlockKind {
    // Shown in failure traces and also the key into the table of expected JSON keys, whose at()
    // throws on a name it lacks. Rename both together.
    const char* name;
    std::function<std::unique_ptr<BaseBlockSettings>()> make;
    QPointF position;
    uint fontSize;
    // Same length and order as what `switches` returns. The test for empty input takes its size to
    // build the all-off list.
    std::vector<bool> initialSwitches;
    // Casts the block down without a check, so it may only be given a block made by `make` of the
    // same row.
    std::function<std::vector<bool>(const BaseBlockSettings&)> switches;
};

// An unchecked downcast: the caller must know the class. withBlockClass is the one that finds the
// class at run time.
template <class Block>
const Block& as(const BaseBlockSettings& block)
{
    return static_cast<const Block&>(block);
}

// The table the loops run over. The three meters share one class and differ in the kind given to
// the constructor, so they need a row each. A new block class needs a row here, a branch in
// withBlockClass and an entry in the table of JSON keys.
std::vector<BlockKind> blockKinds()
{
    return {
        {"timecode", [] { return std::make_unique<TimecodeBlockSettings>(); }, QPointF(kTextLeft, 340.0 / 388.0), 45, {true, true, true, true},
         [](const BaseBlockSettings& b) {
             const auto& t = as<TimecodeBlockSettings>(b);
             return std::vector<bool>{t.statusEnabled(), t.timecodeEnabled(), t.captionsEnabled(), t.encNameEnabled()};
         }},
        {"remaining timecode", [] { return std::make_unique<RemTimecodeBlockSettings>(); }, QPointF(kTextLeft, 0.6), 45, {true},
         [](const BaseBlockSettings& b) { return std::vector<bool>{as<RemTimecodeBlockSettings>(b).remTimecodeEnabled()}; }},
        {"file name", [] { return std::make_unique<FilenameBlockSettings>(); }, QPointF(kTextLeft, 0.0), 24, {true},
         [](const BaseBlockSettings& b) { return std::vector<bool>{as<FilenameBlockSettings>(b).fileNameEnabled()}; }},
        {"GPS", [] { return std::make_unique<GpsBlockSettings>(); }, QPointF(0.0, 0.0), 24, {false},
         [](const BaseBlockSettings& b) { return std::vector<bool>{as<GpsBlockSettings>(b).gpsEnabled()}; }},
        {"user text", [] { return std::make_unique<UserTextBlockSettings>(); }, QPointF(kTextLeft, 0.3), 24, {true, false},
         [](const BaseBlockSettings& b) {
             const auto& u = as<UserTextBlockSettings>(b);
             // The second entry is no switch but tells whether there is a text. It starts false,
             // and it lets the all-off comparison also prove that reading empty input clears the
             // text.
             return std::vector<bool>{u.textEnabled(), !u.text().isEmpty()};
         }},
        {"master meter", [] { return std::make_unique<AudioLevelsBlockSettings>(AudioLevelsBlockSettings::Master); },
         QPointF(0.0, 0.1), 10, {true},
         [](const BaseBlockSettings& b) { return std::vector<bool>{as<AudioLevelsBlockSettings>(b).switchedOn()}; }},
        {"proxy meter", [] { return std::make_unique<AudioLevelsBlockSettings>(AudioLevelsBlockSettings::Proxy); },
         QPointF(0.0, 0.5), 10, {true},
         [](const BaseBlockSettings& b) { return std::vector<bool>{as<AudioLevelsBlockSettings>(b).switchedOn()}; }},
        {"playback meter", [] { return std::make_unique<AudioLevelsBlockSettings>(AudioLevelsBlockSettings::Playback); },
         QPointF(0.0, 0.1), 10, {true},
         [](const BaseBlockSettings& b) { return std::vector<bool>{as<AudioLevelsBlockSettings>(b).switchedOn()}; }},
    };
}

// The base values a new block of the kind holds, and the given switches (and text).
void expectConstructionValues(const BaseBlockSettings& block, const BlockKind& kind, const std::vector<bool>& switches)
{
    // Exact comparison of doubles, which holds because both sides come from the same constants and
    // no arithmetic follows.
    EXPECT_EQ(block.x(), kind.position.x());
    EXPECT_EQ(block.y(), kind.position.y());
    EXPECT_EQ(block.fontSize(), kind.fontSize);
    EXPECT_EQ(block.width(), 0);
    EXPECT_EQ(block.height(), 0);
    // rgba() gives alpha first, so this is opaque white, and the next value opaque black. Both
    // alphas of FF agree with the opacity of 100 checked below.
    EXPECT_EQ(block.textColor().rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(block.backColor().rgba(), 0xFF000000u);
    EXPECT_EQ(block.opacity(), 100u);
    // The switches come from the caller since a new block and one read from empty input share all
    // the base values above but not these.
    EXPECT_EQ(kind.switches(block), switches);
}

// `f` called with the block as its own class.
template <class F>
void withBlockClass(BaseBlockSettings& block, F f)
{
    // The generic callable is compiled once per class, so inside it overloads such as toJsonValue
    // and assignFrom are picked by the real class. The last branch takes whatever is left as a
    // meter, so another class needs its own branch before it.
    if (auto* timecode = qobject_cast<TimecodeBlockSettings*>(&block))
        f(*timecode);
    else if (auto* remTimecode = qobject_cast<RemTimecodeBlockSettings*>(&block))
        f(*remTimecode);
    else if (auto* fileName = qobject_cast<FilenameBlockSettings*>(&block))
        f(*fileName);
    else if (auto* gps = qobject_cast<GpsBlockSettings*>(&block))
        f(*gps);
    else if (auto* userText = qobject_cast<UserTextBlockSettings*>(&block))
        f(*userText);
    else
        f(*qobject_cast<AudioLevelsBlockSettings*>(&block));
}

// Every base value and switch away from what a new block holds.
void changeEverything(BaseBlockSettings& block)
{
    // 0.125 and 0.75 are exact in binary, so they come back equal from a text form.
    block.setX(0.125);
    block.setY(0.75);
    block.setWidth(300);
    block.setHeight(40);
    block.setFontSize(30);
    block.setTextColor(Qt::yellow);
    block.setBackColor(Qt::blue);
    // Set after the colours because a new back colour brings its own opacity. 40 percent of 255 is
    // 102, so both colours end up with alpha 0x66.
    block.setOpacity(40);
    // The switches that start on. The playback meter's audioLevelsEnabled already reads false
    // outside playback mode, yet writing false must still clear the switch that switchedOn()
    // reports.
    for (const char* name : {"statusEnabled", "timecodeEnabled", "captionsEnabled", "encNameEnabled",
                             "remTimecodeEnabled", "fileNameEnabled", "textEnabled", "audioLevelsEnabled"}) {
        // A block has only some of these names, and setProperty with an undeclared one would add a
        // dynamic property to the object instead of failing.
        if (block.metaObject()->indexOfProperty(name) >= 0)
            block.setProperty(name, false);
    }
    // GPS starts switched off, so its change goes the other way.
    if (block.metaObject()->indexOfProperty("gpsEnabled") >= 0)
        block.setProperty("gpsEnabled", true);
    // The two escaped bytes are one accented letter in UTF-8, which shows that text outside ASCII
    // survives both stored forms.
    if (block.metaObject()->indexOfProperty("text") >= 0)
        block.setProperty("text", QString::fromUtf8("Cam \xc3\xa9"));
}

// The values a reader must bring back, read through the meta-object.
std::vector<QVariant> snapshot(const BaseBlockSettings& block)
{
    std::vector<QVariant> values;
    const QMetaObject* meta = block.metaObject();
    // Starting at QObject's own count skips objectName. Inherited properties are part of
    // propertyCount(), so the base values are covered as well, and a newly declared property joins
    // the comparison by itself.
    for (int k = QObject::staticMetaObject.propertyCount(); k < meta->propertyCount(); ++k)
        values.push_back(meta->property(k).read(&block));
    // The meter's property mixes the switch with the mode: a playback meter in capture mode reads
    // false whether switched on or off. The stored switch is added so that losing it shows up.
    if (auto* meter = qobject_cast<const AudioLevelsBlockSettings*>(&block))
        values.push_back(meter->switchedOn());
    return values;
}

class CharacterOutputBlocksTest : public ::testing::Test {
protected:
    // The chooser is installed for the whole program, not for one block. Taking it out after each
    // test keeps a lambda that refers to a test's local variables from outliving them.
    void TearDown() override { installColorChooser({}); }
    // The readers and writers append here. Each test gets a fresh fixture, but a loop within a
    // test keeps adding to the same list.
    QStringList errors;
};

} // namespace

TEST_F(CharacterOutputBlocksTest, EachBlockStartsAtItsPlaceWithItsSwitches)
{
    for (const BlockKind& kind : blockKinds()) {
        SCOPED_TRACE(kind.name);
        const auto block = kind.make();
        // The default place and the current one are separate values. Here they agree; once a block
        // has moved, the default still gives the place it started at.
        EXPECT_EQ(block->defaultPosition(), kind.position);
        EXPECT_EQ(block->defaultFontSize(), kind.fontSize);
        EXPECT_EQ(block->fontFamily(), "Inconsolata");
        expectConstructionValues(*block, kind, kind.initialSwitches);
    }
}

TEST_F(CharacterOutputBlocksTest, QtFaceOfTheBlockClasses)
{
    TimecodeBlockSettings timecode;
    // Each row holds a property, its notify signal and a value other than the initial one. The
    // base properties are listed for this class alone, as they are inherited by the others, and
    // they have a signal of their own.
    expectQtFace(timecode, {{"statusEnabled", "settingsChanged", false},
                            {"timecodeEnabled", "settingsChanged", false},
                            {"captionsEnabled", "settingsChanged", false},
                            {"encNameEnabled", "settingsChanged", false},
                            {"x", "baseSettingsChanged", 0.5},
                            {"fontSize", "baseSettingsChanged", 30u},
                            {"opacity", "baseSettingsChanged", 40u}});
    RemTimecodeBlockSettings remTimecode;
    expectQtFace(remTimecode, {{"remTimecodeEnabled", "settingsChanged", false}});
    FilenameBlockSettings fileName;
    expectQtFace(fileName, {{"fileNameEnabled", "settingsChanged", false}});
    GpsBlockSettings gps;
    expectQtFace(gps, {{"gpsEnabled", "settingsChanged", true}});
    UserTextBlockSettings userText;
    expectQtFace(userText, {{"textEnabled", "settingsChanged", false}, {"text", "settingsChanged", QString("Cam")}});
    // Not the playback kind: outside playback mode that one already reads false, so false would be
    // no change.
    AudioLevelsBlockSettings meter(AudioLevelsBlockSettings::Proxy);
    expectQtFace(meter, {{"audioLevelsEnabled", "settingsChanged", false}});
}

TEST_F(CharacterOutputBlocksTest, EveryBaseChangeIsAlsoTheBlocksOwn)
{
    for (const BlockKind& kind : blockKinds()) {
        SCOPED_TRACE(kind.name);
        const auto block = kind.make();
        QSignalSpy base(block.get(), &BaseBlockSettings::baseSettingsChanged);
        // The loop holds a base pointer, so the signal is looked up by its text in the meta-object
        // of the real class. A missing signal only gives an invalid spy, hence the assertion that
        // follows.
        QSignalSpy own(block.get(), SIGNAL(settingsChanged()));
        ASSERT_TRUE(own.isValid());
        // A new block is 0 by 0, so width and height both grow, with one signal each. The block's
        // own signal has to follow both times.
        block->setMinSize(20, 10);
        EXPECT_EQ(base.count(), 2);
        EXPECT_EQ(own.count(), 2);
    }
}

TEST_F(CharacterOutputBlocksTest, TheMeterSwitchTakesEffectOnlyInItsMode)
{
    // What each kind shows with its switch on: the master and proxy meters while capturing, the
    // playback meter while playing.
    const struct {
        AudioLevelsBlockSettings::Kind kind;
        bool inCapture;
        bool inPlayback;
    } rows[] = {
        {AudioLevelsBlockSettings::Master, true, false},
        {AudioLevelsBlockSettings::Proxy, true, false},
        {AudioLevelsBlockSettings::Playback, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        AudioLevelsBlockSettings meter(row.kind);
        QSignalSpy changes(&meter, &AudioLevelsBlockSettings::settingsChanged);
        EXPECT_EQ(meter.audioLevelsEnabled(), row.inCapture);
        meter.setPlaybackMode(true);
        EXPECT_EQ(meter.audioLevelsEnabled(), row.inPlayback);
        // The mode is already on, so this call must stay silent. Three calls so far with the next
        // one, but two changes.
        meter.setPlaybackMode(true);
        meter.setPlaybackMode(false);
        EXPECT_EQ(meter.audioLevelsEnabled(), row.inCapture);
        EXPECT_EQ(changes.count(), 2) << "each change of mode, and only those";
        // The result is the switch and the mode together. With the switch off even the playback
        // meter stays hidden in playback mode, which the rows with a switch left on can't show.
        meter.setEnabled(false);
        meter.setPlaybackMode(true);
        EXPECT_FALSE(meter.audioLevelsEnabled());
        EXPECT_EQ(meter.kind(), row.kind);
    }
}

TEST_F(CharacterOutputBlocksTest, TheMeterRoutingIsAlwaysAnnouncedItsCountOnlyOnChange)
{
    AudioLevelsBlockSettings meter(AudioLevelsBlockSettings::Master);
    QSignalSpy changes(&meter, &AudioLevelsBlockSettings::settingsChanged);
    // The count starts at 0, so this is no change. The three signals counted below come from the
    // new count, the first list and the same list set again.
    meter.setChannelCount(0);
    EXPECT_EQ(changes.count(), 0);
    meter.setChannelCount(2);
    meter.setRoutingData({{3, 0}, {1, 1000}});
    meter.setRoutingData(meter.routingData());
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(meter.routingData()[1].value, 1000);
}

// The switch the user set survives a save and a copy made while the channel plays: neither
// may turn the capture meters off for the time the channel records again.
TEST_F(CharacterOutputBlocksTest, AMeterSwitchSurvivesSavingAndCopyingInPlaybackMode)
{
    AudioLevelsBlockSettings master(AudioLevelsBlockSettings::Master);
    master.setPlaybackMode(true);
    ASSERT_FALSE(master.audioLevelsEnabled());
    QJsonValue json;
    // The JSON must be written from switchedOn(). Written from audioLevelsEnabled(), which is
    // false here, the save would lose the user's choice.
    ASSERT_TRUE(toJsonValue(json, master, errors));
    EXPECT_EQ(json.toObject()["enabled"], true);

    // The target starts as another kind, with the switch off and a count of 4, so each expectation
    // shows whether a value was taken over: switch, mode and count are, the kind is not.
    AudioLevelsBlockSettings copy(AudioLevelsBlockSettings::Proxy);
    copy.setEnabled(false);
    copy.setChannelCount(4);
    copy.assignFrom(master);
    EXPECT_TRUE(copy.switchedOn());
    EXPECT_TRUE(copy.playbackMode());
    EXPECT_EQ(copy.channelCount(), 0);
    EXPECT_EQ(copy.kind(), AudioLevelsBlockSettings::Proxy);
    // Back in capture mode the proxy meter shows again, as the copied switch was on all along.
    copy.setPlaybackMode(false);
    EXPECT_TRUE(copy.audioLevelsEnabled());
}

TEST_F(CharacterOutputBlocksTest, AssigningCopiesEveryValueButTheDefaults)
{
    for (const BlockKind& kind : blockKinds()) {
        SCOPED_TRACE(kind.name);
        const auto from = kind.make();
        // Only the source is changed. The target is a new block, so a value that assignFrom
        // forgets stays at its initial one and differs in the snapshot.
        changeEverything(*from);
        const auto to = kind.make();
        withBlockClass(*to, [&](auto& block) {
            // Both blocks come from the same row, so the source may be cast to the class found for
            // the target. decay_t strips the reference from the deduced type.
            block.assignFrom(static_cast<const std::decay_t<decltype(block)>&>(*from));
        });
        EXPECT_EQ(snapshot(*to), snapshot(*from));
        EXPECT_EQ(to->defaultPosition(), kind.position);
        EXPECT_EQ(to->defaultFontSize(), kind.fontSize);
    }
}

TEST_F(CharacterOutputBlocksTest, TheColourChooserStartsFromTheColourAndACancelChangesNothing)
{
    TimecodeBlockSettings block;
    // Gives the colours an alpha of 0x66. A chooser that hands back the colour it was given must
    // then change nothing, alpha included.
    block.setOpacity(40);
    QSignalSpy changes(&block, &BaseBlockSettings::baseSettingsChanged);
    std::vector<QColor> shown;
    installColorChooser([&](const QColor& initial) {
        shown.push_back(initial);
        return initial;
    });
    block.chooseTextColor();
    block.chooseBackColor();
    EXPECT_EQ(changes.count(), 0);
    ASSERT_EQ(shown.size(), 2u);
    // The chooser is shown the back colour as it stands, with its alpha, since comparing QColor
    // values includes it.
    EXPECT_EQ(shown[1], block.backColor());

    // Qt::red is opaque. For the back colour its alpha of 255 becomes an opacity of 100; for the
    // text colour the opacity stays at 40.
    installColorChooser([](const QColor&) { return QColor(Qt::red); });
    block.chooseTextColor();
    EXPECT_EQ(block.textColor(), QColor(Qt::red));
    EXPECT_EQ(block.opacity(), 40u) << "the text colour leaves the opacity alone";
    block.chooseBackColor();
    EXPECT_EQ(block.backColor(), QColor(Qt::red));
    EXPECT_EQ(block.opacity(), 100u);
    // One signal per choice: the opacity that comes with the back colour isn't announced
    // separately.
    EXPECT_EQ(changes.count(), 2);

    installColorChooser({});
    block.chooseBackColor(); // no chooser installed: cancelled
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(CharacterOutputBlocksTest, AnEmptyJsonObjectOrXmlElementGivesConstructionValuesSwitchedOff)
{
    pugi::xml_document document;
    const pugi::xml_node empty = document.append_child("block");
    for (const BlockKind& kind : blockKinds()) {
        SCOPED_TRACE(kind.name);
        const auto fromJson = kind.make();
        // The block is moved away from its initial values first, so the check proves that a
        // missing key resets a value and does not merely leave it alone.
        changeEverything(*fromJson);
        fromJson->setFontSize(60);
        withBlockClass(*fromJson, [&](auto& block) { EXPECT_TRUE(fromJsonValue(QJsonValue(QJsonObject()), block, errors)); });
        // A missing switch reads as off even where a new block has it on, so the initial switches
        // can't be used here.
        const std::vector<bool> off(kind.initialSwitches.size(), false);
        expectConstructionValues(*fromJson, kind, off);

        const auto fromXml = kind.make();
        changeEverything(*fromXml);
        // readXml is reached through the base, whereas fromJsonValue is an overload and needs the
        // real class.
        fromXml->readXml(empty);
        expectConstructionValues(*fromXml, kind, off);
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(CharacterOutputBlocksTest, JsonValuesGoThroughTheSettersAndABadOneStopsTheObject)
{
    // Worked alphas: opacity 50 gives 127.5, cut to 0x7F. Alpha 0x80 is 50.2 percent and counts as
    // opacity 51, so setting 51 is no change and the alpha stays 0x80; applied anew it would
    // become 130, or 0x82.
    const struct {
        const char* what;
        QJsonObject json;
        bool ok;
        uint fontSize;
        QRgb backColor;
        QStringList messages;
    } rows[] = {
        {"font size clamped", {{"fontSize", 100}}, true, 72, 0xFF000000, {}},
        {"colour by name, opacity after it", {{"backColor", "red"}, {"opacity", 50}}, true, 45, 0x7FFF0000, {}},
        {"opacity equal to the colour's", {{"backColor", "#80102030"}, {"opacity", 51}}, true, 45, 0x80102030, {}},
        {"unknown colour name", {{"fontSize", 30}, {"textColor", "no such colour"}, {"opacity", 10}}, false, 30,
         0xFF000000, {"Can't parse attribute 'textColor'"}},
        {"colour not a string", {{"backColor", 255}}, false, 45, 0xFF000000, {"Can't parse attribute 'backColor'"}},
        {"switch not a bool", {{"statusEnabled", "yes"}}, false, 45, 0xFF000000,
         {"Can't parse attribute 'statusEnabled'"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A failed read leaves a block partly changed, so each row needs a new one.
        TimecodeBlockSettings block;
        errors.clear();
        EXPECT_EQ(fromJsonValue(QJsonValue(row.json), block, errors), row.ok);
        // Nothing is rolled back on failure: the row with the unknown colour name keeps its size
        // of 30, which is read before the text colour.
        EXPECT_EQ(block.fontSize(), row.fontSize);
        EXPECT_EQ(block.backColor().rgba(), row.backColor);
        if (!row.ok) {
            ASSERT_FALSE(errors.isEmpty());
            // Just the last message is compared, so earlier and more detailed ones may precede it.
            EXPECT_EQ(errors.last(), row.messages.last());
            EXPECT_EQ(block.opacity(), 100u) << "attributes after the bad one are skipped";
        }
    }
}

// Stored projects and the QML pages rely on these names: the base keys, then each block's own.
TEST_F(CharacterOutputBlocksTest, TheJsonFormKeepsItsKeysAndReadsBackEveryValue)
{
    // The JSON form writes colours with their alpha first: opacity 40 appears as 66 in both.
    const QJsonObject base{{"x", 0.125},           {"y", 0.75},
                           {"width", 300},         {"height", 40},
                           {"fontSize", 30},       {"textColor", "#66ffff00"},
                           {"backColor", "#660000ff"}, {"opacity", 40}};
    // The meters store their switch as "enabled", although the Qt property is called
    // audioLevelsEnabled.
    const std::map<std::string, QJsonObject> own{
        {"timecode",
         {{"statusEnabled", false}, {"timecodeEnabled", false}, {"captionsEnabled", false}, {"encNameEnabled", false}}},
        {"remaining timecode", {{"remTimecodeEnabled", false}}},
        {"file name", {{"fileNameEnabled", false}}},
        {"GPS", {{"gpsEnabled", true}}},
        {"user text", {{"textEnabled", false}, {"text", QString::fromUtf8("Cam \xc3\xa9")}}},
        {"master meter", {{"enabled", false}}},
        {"proxy meter", {{"enabled", false}}},
        {"playback meter", {{"enabled", false}}},
    };
    for (const BlockKind& kind : blockKinds()) {
        SCOPED_TRACE(kind.name);
        QJsonObject expected = base;
        for (auto it = own.at(kind.name).begin(); it != own.at(kind.name).end(); ++it)
            expected.insert(it.key(), it.value());
        const auto block = kind.make();
        changeEverything(*block);
        withBlockClass(*block, [&](auto& b) {
            QJsonValue json;
            // A failed ASSERT leaves just the lambda, so the reading below still runs and reports
            // on its own.
            ASSERT_TRUE(toJsonValue(json, b, errors));
            EXPECT_EQ(json.toObject(), expected);
        });

        const auto reread = kind.make();
        // Reads the expected object, not the one just written, so a mistake made alike in writing
        // and reading can't cancel itself out.
        withBlockClass(*reread, [&](auto& b) { EXPECT_TRUE(fromJsonValue(QJsonValue(expected), b, errors)); });
        EXPECT_EQ(snapshot(*reread), snapshot(*block));
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(CharacterOutputBlocksTest, BothFormsRoundTripEveryBlock)
{
    for (const BlockKind& kind : blockKinds()) {
        SCOPED_TRACE(kind.name);
        const auto block = kind.make();
        changeEverything(*block);

        pugi::xml_document document;
        block->writeXml(document.append_child("block"));
        const auto fromXml = kind.make();
        fromXml->readXml(document.first_child());
        // The legacy form keeps the colours without alpha; the opacity brings it back.
        EXPECT_EQ(snapshot(*fromXml), snapshot(*block));
        // The alpha is gone from the colour here. If the opacity were not applied after the
        // colours, the back colour would return with alpha FF where the snapshot has 66.
        EXPECT_EQ(xmlText(xmlChild(document.first_child(), "back_color")), "#0000ff");
        EXPECT_EQ(xmlText(xmlChild(document.first_child(), "opacity")), "40");
    }
}

TEST_F(CharacterOutputBlocksTest, TheLegacyXmlFallsBackPerValue)
{
    pugi::xml_document document;
    // Mixes unreadable values with good ones: each bad one falls back by itself and doesn't stop
    // the values after it, unlike in the JSON form.
    ASSERT_TRUE(document.load_string("<user_text><x>left</x><y> 0.25 </y><font_size>-3</font_size>"
                                     "<text_color>no such colour</text_color><back_color>#102030</back_color>"
                                     "<opacity>x</opacity><text enabled=\"FALSE\">Cam A</text></user_text>"));
    UserTextBlockSettings block;
    // Set away from the initial values to show where the fallback leads: x returns to 240/688 and
    // the opacity to 100, not to what the block held before.
    block.setX(0.5);
    block.setOpacity(40);
    block.readXml(document.first_child());
    EXPECT_EQ(block.x(), kTextLeft);
    // The spaces around the number are ignored.
    EXPECT_EQ(block.y(), 0.25);
    EXPECT_EQ(block.fontSize(), 24u) << "an unreadable size falls back to the construction one";
    EXPECT_EQ(block.textColor().rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(block.backColor().rgba(), 0xFF102030u);
    EXPECT_EQ(block.opacity(), 100u);
    EXPECT_FALSE(block.textEnabled());
    EXPECT_EQ(block.text(), "Cam A");

    // Loading again discards the old tree, so nodes taken from it are no longer valid and
    // first_child() is asked for anew.
    ASSERT_TRUE(document.load_string("<audio_levels_master ENABLED=\"1\"><FONT_SIZE>100</FONT_SIZE>"
                                     "</audio_levels_master>"));
    AudioLevelsBlockSettings meter(AudioLevelsBlockSettings::Master);
    // Switched off beforehand so that the attribute, written in capitals and with 1 for true, has
    // to turn it on. The size of 100 is cut to 72, the same limit as in JSON.
    meter.setEnabled(false);
    meter.readXml(document.first_child());
    EXPECT_TRUE(meter.switchedOn());
    EXPECT_EQ(meter.fontSize(), 72u);
}
