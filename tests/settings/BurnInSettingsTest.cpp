// The burn-in settings of one encoder: the nine elements and their defaults, the Qt face, the
// range checks and the coupling of opacity and colours, the signals the channel listens to,
// copying, the colour chooser, and both stored forms.

#include "QtFaceCheck.h"

#include "settings/BurnInSettings.h"
#include "settings/ColorChooser.h"
#include "settings/EnumNameTables.h"
#include "settings/IndexedXml.h"
#include "settings/LutBurnSettings.h"
#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"

#include "../support/QtApplication.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <climits>
#include <functional>
#include <vector>

namespace {

const std::string kLegacyBurnIn = std::string(TSY_TEST_DATA_DIR) + "/burn_in_legacy.xml";

// Each test gets its own burnIn and an empty errors list, so values set in one test cannot reach
// the next. The colour chooser is the exception: it is installed through a free function and
// outlives the fixture object.
class BurnInSettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureQtApplication();
        initEnumNameTables();
    }
    // The chooser test installs a lambda that refers to its local variables. Removing it here,
    // even after a test that stopped early, keeps a later test from calling into variables that
    // are gone.
    void TearDown() override { installColorChooser({}); }

    // A failed write is reported together with its messages but does not stop the test; a value
    // that is not an object then comes back as an empty object.
    static QJsonObject written(const BurnInSettings& settings)
    {
        QJsonValue json;
        QStringList errors;
        EXPECT_TRUE(toJsonValue(json, settings, errors)) << errors.join('\n').toStdString();
        return json.toObject();
    }

    // Values that differ from a new object's everywhere.
    static void fill(BurnInSettings& settings)
    {
        settings.setEnabled(true);
        settings.setTcSource(TimecodeSourceIrigVanc);
        for (QObject* object : settings.textBurnModel()) {
            // The unchecked cast relies on textBurnModel() holding nothing but TextBurnSettings,
            // which the test of the defaults checks with qobject_cast.
            auto* element = static_cast<TextBurnSettings*>(object);
            element->setEnabled(true);
            element->setPosition(BurnSettings::QmlBottomRight);
            element->setSafe(90);
            element->setSize(36);
            element->setTextColor(Qt::red);
            element->setBlockColor(QColor(0, 0, 255));
            // Opacity has to come after both colours, because a new colour sets it back to 100.
            // Set earlier, the 40 would be lost and the block would not end up with alpha 102.
            element->setOpacity(40);
            // The text is built from the element's own name, so two elements swapped while copying
            // or storing would show up as a difference. The file paths below are made the same
            // way.
            element->setText(element->name() + " *");
        }
        for (ImageBurnSettings* element : {settings.stillImage(), settings.imageSequence(), settings.clip()}) {
            element->setEnabled(true);
            element->setPosition(BurnSettings::QmlCenter);
            element->setSafe(85);
            element->setFilePath("D:/burn/" + element->name());
        }
    }

    // Readable in a failure message.
    static std::string jsonText(const QJsonObject& json) { return QJsonDocument(json).toJson().toStdString(); }

    BurnInSettings burnIn;
    QStringList errors;
};

// Every signal of the element, by name, in the order they come.
void recordSignals(TextBurnSettings& element, std::vector<std::string>& seen)
{
    // The lambdas keep this plain pointer, so the caller's vector has to exist for as long as the
    // element may still send one of these signals.
    std::vector<std::string>* out = &seen;
    QObject::connect(&element, &TextBurnSettings::opacityChanged, [out] { out->push_back("opacity"); });
    QObject::connect(&element, &TextBurnSettings::textColorChanged, [out] { out->push_back("textColor"); });
    QObject::connect(&element, &TextBurnSettings::blockColorChanged, [out] { out->push_back("blockColor"); });
}

} // namespace

TEST_F(BurnInSettingsTest, ANewObjectHoldsNineElementsAtTheirDefaults)
{
    EXPECT_FALSE(burnIn.enabled());
    EXPECT_EQ(burnIn.tcSource(), TimecodeSourceSdi);
    // The three image elements are not offered through this model; they are reached through their
    // own accessors, checked further down.
    EXPECT_TRUE(burnIn.imageBurnModel().isEmpty());
    QStringList names;
    QStringList shortNames;
    for (QObject* object : burnIn.textBurnModel()) {
        auto* element = qobject_cast<TextBurnSettings*>(object);
        // This has to stop the test, since the lines below dereference the cast result.
        ASSERT_NE(element, nullptr);
        SCOPED_TRACE(element->name().toStdString());
        names << element->name();
        shortNames << element->shortName();
        // The owner is the QObject parent, which deletes its children with itself, so element
        // pointers must not be used after their BurnInSettings is gone.
        EXPECT_EQ(element->parent(), &burnIn);
        EXPECT_EQ(element->size(), 24);
        EXPECT_EQ(element->textColor(), QColor(Qt::white));
        EXPECT_EQ(element->blockColor(), QColor(Qt::black));
        EXPECT_EQ(element->opacity(), 100);
        EXPECT_EQ(element->text(), element->name());
    }
    EXPECT_EQ(names, QStringList({"encoder timecode", "system time & date", "GPS", "filename", "frame number",
                                  "user text"}));
    EXPECT_EQ(shortNames, QStringList({"encoder TC", "system time", "GPS", "filename", "frame number", "user text"}));
    const std::vector<TextBurnSettings*> accessors = {
        burnIn.encoderTimecodeElement(), burnIn.systemTimeAndDateElement(), burnIn.GPSElement(),
        burnIn.filenameElement(), burnIn.frameNumberElement(), burnIn.userTextElement()};
    // Compares pointers in order: the model must list the very objects the accessors return, in
    // this sequence, because a view or a loop addresses them by position.
    EXPECT_EQ(burnIn.textBurnModel(), QList<QObject*>(accessors.begin(), accessors.end()));

    const struct {
        ImageBurnSettings* element;
        const char* name;
        const char* shortName;
    } images[] = {{burnIn.stillImage(), "still image", "still image"},
                  {burnIn.imageSequence(), "image sequence", "sequence"},
                  {burnIn.clip(), "clip", "clip"}};
    for (const auto& row : images) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.element->name(), row.name);
        EXPECT_EQ(row.element->shortName(), row.shortName);
        EXPECT_EQ(row.element->parent(), &burnIn);
        EXPECT_TRUE(row.element->filePath().isEmpty());
    }
    // One text element and one image element stand for both kinds, as the switch, position and
    // safe area belong to their common base.
    for (BurnSettings* element : std::initializer_list<BurnSettings*>{burnIn.GPSElement(), burnIn.clip()}) {
        EXPECT_FALSE(element->enabled());
        EXPECT_EQ(element->position(), BurnSettings::QmlTopLeft);
        EXPECT_EQ(element->safe(), 95);
    }
}

TEST_F(BurnInSettingsTest, QtFaceStoresAndAnnouncesEachPropertyOnce)
{
    // The first four rows carry no value to write. They mirror the switches of single elements, so
    // the loop at the end of this test changes them through the elements instead.
    expectQtFace(burnIn, {
                             {"tc", "tcChanged", QVariant()},
                             {"sysTime", "sysTimeChanged", QVariant()},
                             {"gps", "gpsChanged", QVariant()},
                             {"fileName", "fileNameChanged", QVariant()},
                             {"enabled", "enabledChanged", true},
                             {"tcSource", "tcSourceChanged", QVariant::fromValue(TimecodeSourceGen)},
                         });
    TextBurnSettings& text = *burnIn.userTextElement();
    expectQtFace(text, {
                           {"enabled", "enabledChanged", true},
                           {"position", "positionChanged", QVariant::fromValue(BurnSettings::QmlBottom)},
                           {"safe", "safeChanged", 80},
                           {"size", "sizeChanged", 72},
                           {"textColor", "textColorChanged", QColor(Qt::yellow)},
                           {"blockColor", "blockColorChanged", QColor(10, 20, 30, 40)},
                           {"opacity", "opacityChanged", 50},
                           {"text", "textChanged", QString("Day 1")},
                       });
    expectQtFace(*burnIn.clip(), {{"filePath", "filePathChanged", QString("D:/clip.mov")}});
    // The two labels have no change signal, so a binding reads them once. They may be declared
    // constant only as long as nothing changes them after construction.
    const QMetaObject* meta = text.metaObject();
    for (const char* constant : {"name", "shortName"})
        EXPECT_TRUE(meta->property(meta->indexOfProperty(constant)).isConstant()) << constant;
    EXPECT_EQ(text.property("name").toString(), "user text");

    // Each element's switch of the first four is announced by the owner, once.
    const struct {
        TextBurnSettings* element;
        const char* property;
    } switches[] = {{burnIn.encoderTimecodeElement(), "tc"},
                    {burnIn.systemTimeAndDateElement(), "sysTime"},
                    {burnIn.GPSElement(), "gps"},
                    {burnIn.filenameElement(), "fileName"}};
    for (const auto& row : switches) {
        SCOPED_TRACE(row.property);
        const QMetaProperty property = burnIn.metaObject()->property(burnIn.metaObject()->indexOfProperty(row.property));
        // QSignalSpy's text form expects what the SIGNAL macro produces, a "2" followed by the
        // signature. Building it from the property's own notify signal also proves that the
        // property names the signal which is really sent.
        QSignalSpy spy(&burnIn, QByteArray("2") + property.notifySignal().methodSignature());
        // The four elements are still off here, since the checks above switched on only burnIn
        // itself and the user text. An element already on would have no change to announce.
        row.element->setEnabled(true);
        EXPECT_TRUE(property.read(&burnIn).toBool());
        EXPECT_EQ(spy.count(), 1);
    }
}

TEST_F(BurnInSettingsTest, RangesAreCheckedAndRefusedValuesReportNothing)
{
    // The limits are inclusive, 80 to 99 for the safe area and 12 to 72 for the size. A value
    // outside is dropped, not moved to the nearest limit as the font size of BaseBlockSettings is.
    TextBurnSettings& element = *burnIn.GPSElement();
    const struct {
        const char* what;
        std::function<void(int)> set;
        std::function<int()> get;
        int value;
        bool taken;
    } cases[] = {
        {"safe", [&](int v) { element.setSafe(v); }, [&] { return element.safe(); }, 79, false},
        {"safe", [&](int v) { element.setSafe(v); }, [&] { return element.safe(); }, 100, false},
        {"safe", [&](int v) { element.setSafe(v); }, [&] { return element.safe(); }, 80, true},
        {"safe", [&](int v) { element.setSafe(v); }, [&] { return element.safe(); }, 99, true},
        {"size", [&](int v) { element.setSize(v); }, [&] { return element.size(); }, 11, false},
        {"size", [&](int v) { element.setSize(v); }, [&] { return element.size(); }, 73, false},
        {"size", [&](int v) { element.setSize(v); }, [&] { return element.size(); }, 12, true},
        {"size", [&](int v) { element.setSize(v); }, [&] { return element.size(); }, 72, true},
    };
    QSignalSpy safes(&element, &BurnSettings::safeChanged);
    QSignalSpy sizes(&element, &TextBurnSettings::sizeChanged);
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.what) + " " + std::to_string(row.value));
        // All rows work on one element, so the value to keep is whatever the rows before left: 79
        // and 100 leave the default 95, then 80 and 99 are stored in turn. Each accepted value
        // differs from the one before it and so must signal.
        const int before = row.get();
        // Adding both counts also catches a setter that announces the other property as well,
        // because the sum would then grow by 2.
        const int signalsBefore = int(safes.count() + sizes.count());
        row.set(row.value);
        EXPECT_EQ(row.get(), row.taken ? row.value : before);
        EXPECT_EQ(int(safes.count() + sizes.count()) - signalsBefore, row.taken ? 1 : 0);
    }
}

TEST_F(BurnInSettingsTest, OpacityIsTheBlockAlphaInPercent)
{
    TextBurnSettings& element = *burnIn.userTextElement();
    // The percentage is kept as written, while the alpha is limited to 0 to 255 and rounded down:
    // 50 gives 127.5 and so 127, 1 gives 2.55 and so 2. At 150 the opacity still reads 150 with
    // alpha 255. INT_MAX and INT_MIN are here because multiplying them by 255 in an int would
    // overflow.
    const struct {
        int percent;
        int alpha;
    } cases[] = {{50, 127}, {100, 255}, {0, 0}, {40, 102}, {1, 2}, {150, 255}, {-5, 0}, {INT_MAX, 255}, {INT_MIN, 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.percent);
        element.setOpacity(row.percent);
        EXPECT_EQ(element.opacity(), row.percent);
        EXPECT_EQ(element.blockColor().alpha(), row.alpha);
        // rgb() leaves the alpha out, so this compares the colour channels alone: changing the
        // opacity must not alter the colour itself.
        EXPECT_EQ(element.blockColor().rgb(), QColor(Qt::black).rgb());
    }
}

TEST_F(BurnInSettingsTest, ANewColourMakesTheBlockOpaqueFirst)
{
    TextBurnSettings& element = *burnIn.GPSElement();
    element.setOpacity(50);
    std::vector<std::string> seen;
    // Connected only after setOpacity(50), so the signals of that preparation are not in the list.
    recordSignals(element, seen);
    const QColor translucentRed(255, 0, 0, 60);
    element.setBlockColor(translucentRed);
    // The element's own relays of opacityChanged run before any later listener of it, so the
    // colour notifications of the opacity reset are seen first.
    EXPECT_EQ(seen, (std::vector<std::string>{"textColor", "blockColor", "opacity", "blockColor"}));
    // The opacity stays at 100 although the stored colour has alpha 60. It is a value of its own
    // and is not worked out from the alpha when read.
    EXPECT_EQ(element.opacity(), 100);
    EXPECT_EQ(element.blockColor(), translucentRed); // stored with its own alpha
    seen.clear();
    // Writing the colour already held, alpha included, stops before the opacity reset and sends
    // nothing.
    element.setBlockColor(translucentRed);
    EXPECT_TRUE(seen.empty());

    // Brings the opacity below 100 again so that the next colour has something to reset; its own
    // signals are then cleared away.
    element.setOpacity(40);
    seen.clear();
    element.setTextColor(Qt::yellow);
    EXPECT_EQ(seen, (std::vector<std::string>{"textColor", "blockColor", "opacity", "textColor"}));
    EXPECT_EQ(element.opacity(), 100);
    // The text colour acts on the block too. Its alpha goes from 60 to 102 with setOpacity(40),
    // and then to 255 when the yellow text colour sets the opacity back to 100.
    EXPECT_EQ(element.blockColor().alpha(), 255);
    // At opacity 100 a colour change reports only itself.
    seen.clear();
    element.setTextColor(Qt::green);
    EXPECT_EQ(seen, std::vector<std::string>{"textColor"});
}

TEST_F(BurnInSettingsTest, OnlyTheMasterSwitchTheSourceAndSaveAskForASave)
{
    QSignalSpy saves(&burnIn, &BurnInSettings::settingsChanged);
    // The save request is relayed from inside enabledChanged, once its value is stored.
    bool storedWhenSaved = false;
    // Reads the switch from inside the save request. If the request came before the value was
    // stored, a listener saving at once would write the old state.
    QObject::connect(&burnIn, &BurnInSettings::settingsChanged, [&] { storedWhenSaved = burnIn.enabled(); });
    burnIn.setEnabled(true);
    EXPECT_TRUE(storedWhenSaved);

    QSignalSpy gps(&burnIn, &BurnInSettings::gpsChanged);
    QSignalSpy gpsElement(burnIn.GPSElement(), &BurnSettings::enabledChanged);
    // An element's switch is announced by the element and passed on by its owner, yet neither step
    // asks for a save. The same holds for the text and the file path, so an editor of elements has
    // to call save() itself.
    burnIn.GPSElement()->setEnabled(true);
    burnIn.userTextElement()->setText("x");
    burnIn.clip()->setFilePath("x");
    EXPECT_EQ(gpsElement.count(), 1);
    EXPECT_EQ(gps.count(), 1);
    // The one request counted so far comes from setEnabled(true) at the start of the test.
    EXPECT_EQ(saves.count(), 1);

    burnIn.setTcSource(TimecodeSourceGen);
    EXPECT_EQ(saves.count(), 2);
    // save() asks without comparing anything: no value has changed since the previous line, and
    // the count still goes up.
    burnIn.save();
    EXPECT_EQ(saves.count(), 3);
}

TEST_F(BurnInSettingsTest, CopyTakesEveryValueButTheLabels)
{
    BurnInSettings source;
    fill(source);
    source.GPSElement()->setBlockColor(Qt::red);
    // Set after the colour, as the red block has just put the opacity back to 100. copyFrom faces
    // the same order: applying 40 before the colours would leave the copy at 100 with a different
    // alpha.
    source.GPSElement()->setOpacity(40);
    burnIn.copyFrom(source);
    EXPECT_EQ(burnIn.GPSElement()->opacity(), 40);
    EXPECT_EQ(burnIn.GPSElement()->blockColor(), QColor(255, 0, 0, 102));
    EXPECT_EQ(burnIn.GPSElement()->name(), "GPS");
    // Comparing the written form covers the remaining values of all nine elements in one step, and
    // the text form shows the difference when it fails.
    EXPECT_EQ(jsonText(written(burnIn)), jsonText(written(source)));
}

TEST_F(BurnInSettingsTest, TheColourChooserStartsFromTheColourAndCancelChangesNothing)
{
    TextBurnSettings& element = *burnIn.GPSElement();
    element.setOpacity(30);
    QColor offered;
    QColor answer; // invalid: the user cancels
    // The lambda holds references to offered and answer, so assigning answer later changes what
    // the installed chooser returns.
    installColorChooser([&](const QColor& initial) {
        offered = initial;
        // A cancel hands back the starting colour. That equals the stored one, alpha included, so
        // the setter sees no change and the opacity of 30 survives; starting from a colour without
        // its alpha would reset it to 100.
        return answer.isValid() ? answer : initial;
    });
    QSignalSpy blocks(&element, &TextBurnSettings::blockColorChanged);
    element.chooseBackgrountColor();
    EXPECT_EQ(offered, element.blockColor());
    EXPECT_EQ(blocks.count(), 0);
    EXPECT_EQ(element.opacity(), 30);

    answer = QColor(0, 128, 0);
    element.chooseBackgrountColor();
    EXPECT_EQ(element.blockColor(), answer);
    // A real choice goes the way of any new colour and makes the block opaque, ending the 30 set
    // above.
    EXPECT_EQ(element.opacity(), 100);
    element.chooseTextColor();
    // The text dialog starts from the text colour, still the default white, and not from the block
    // colour chosen just before.
    EXPECT_EQ(offered, QColor(Qt::white));
    EXPECT_EQ(element.textColor(), answer);

    // Without a chooser every choice is a cancel.
    installColorChooser({});
    element.chooseTextColor();
    EXPECT_EQ(element.textColor(), answer);
}

TEST_F(BurnInSettingsTest, JsonRoundTripsAndAbsentElementKeysReadTheirDefaults)
{
    fill(burnIn);
    burnIn.GPSElement()->setTextColor(QColor(255, 0, 0, 200)); // JSON keeps the alpha of both colours
    // The text colour on the line above put the opacity back to 100, so the 40 has to be written
    // again.
    burnIn.GPSElement()->setOpacity(40);
    const QJsonObject json = written(burnIn);
    // Two entries for the switch and the timecode source, plus one for each of the nine elements.
    EXPECT_EQ(json.keys().size(), 11);
    EXPECT_EQ(json["tcSource"], "irig_vanc");
    const QJsonObject gps = json["GPSElement"].toObject();
    EXPECT_EQ(gps["position"], "BottomRight");
    // The alpha comes first in this notation: 200 is c8, and the block's 40 percent is alpha 102,
    // which is 66.
    EXPECT_EQ(gps["textColor"], "#c8ff0000");
    EXPECT_EQ(gps["blockColor"], "#660000ff");
    // QJsonObject returns its keys in sorted order, so this list says nothing about the order in
    // which they are written or read.
    EXPECT_EQ(json["clip"].toObject().keys(), QStringList({"enabled", "filePath", "position", "safe"}));

    BurnInSettings copy;
    ASSERT_TRUE(fromJsonValue(QJsonValue(json), copy, errors)) << errors.join('\n').toStdString();
    EXPECT_EQ(written(copy), json);
    EXPECT_EQ(copy.GPSElement()->opacity(), 40); // the saved opacity wins over the colour's reset

    // An empty element object: off, top-left, black on a transparent block, no text; the
    // refused size and safe area stay. A colour may be any name the colour type knows.
    QJsonObject sparse = json;
    // Read into the same copy on purpose: it still holds the filled values, so the checks can tell
    // a key that falls back to a default from one that leaves the old value alone.
    sparse["GPSElement"] = QJsonObject();
    sparse["userTextElement"] = QJsonObject{{"textColor", "white"}, {"blockColor", "#abc"}};
    // A missing timecode source is accepted and leaves the earlier one in place. A missing element
    // is an error instead, as the test of bad entries shows for the clip.
    sparse.remove("tcSource");
    ASSERT_TRUE(fromJsonValue(QJsonValue(sparse), copy, errors)) << errors.join('\n').toStdString();
    const TextBurnSettings& empty = *copy.GPSElement();
    EXPECT_FALSE(empty.enabled());
    EXPECT_EQ(empty.position(), BurnSettings::QmlTopLeft);
    EXPECT_EQ(empty.safe(), 90);
    EXPECT_EQ(empty.size(), 36);
    EXPECT_EQ(empty.textColor(), QColor(Qt::black));
    EXPECT_EQ(empty.opacity(), 0);
    EXPECT_EQ(empty.blockColor(), QColor(0, 0, 0, 0));
    EXPECT_TRUE(empty.text().isEmpty());
    EXPECT_EQ(copy.userTextElement()->textColor(), QColor(Qt::white));
    // The colour is read as opaque aabbcc, then the absent opacity counts as 0 and takes its alpha
    // away.
    EXPECT_EQ(copy.userTextElement()->blockColor(), QColor(0xaa, 0xbb, 0xcc, 0));
    EXPECT_EQ(copy.tcSource(), TimecodeSourceIrigVanc);
}

TEST_F(BurnInSettingsTest, ReadingStopsAtTheFirstBadEntryWithItsMessages)
{
    BurnInSettings source;
    fill(source);
    const QJsonObject good = written(source);
    // toObject() returns a copy, so the changed element has to be put back into json; otherwise
    // the damage would never reach the reader.
    const auto inElement = [](QJsonObject& json, const char* key, const char* attribute, const QJsonValue& value) {
        QJsonObject element = json[key].toObject();
        element[attribute] = value;
        json[key] = element;
    };
    const struct {
        const char* what;
        std::function<void(QJsonObject&)> damage;
        // Messages run from the inside out: the reason where there is one, then the attribute,
        // then the element around it. A caller can join them into a path to the bad entry.
        QStringList messages;
        bool imageSequenceRead; // the element before the last one
    } cases[] = {
        {"no clip", [](QJsonObject& j) { j.remove("clip"); }, {"Can't parse attribute 'clip'"}, true},
        {"element not an object", [](QJsonObject& j) { j["GPSElement"] = 3; },
         {"Can't parse attribute 'GPSElement'"}, false},
        {"position in other case",
         [&](QJsonObject& j) { inElement(j, "GPSElement", "position", "topleft"); },
         {"Unknown enum value 'topleft'", "Can't parse attribute 'position'", "Can't parse attribute 'GPSElement'"},
         false},
        {"position a number", [&](QJsonObject& j) { inElement(j, "stillImage", "position", 4); },
         {"String expected instead of QJsonValue(double, 4)", "Can't parse attribute 'position'",
          "Can't parse attribute 'stillImage'"},
         false},
        {"no colour", [&](QJsonObject& j) { inElement(j, "userTextElement", "blockColor", "#12"); },
         {"Can't parse attribute 'blockColor'", "Can't parse attribute 'userTextElement'"}, false},
        {"unknown timecode source", [](QJsonObject& j) { j["tcSource"] = "sundial"; },
         {"Can't find enum value for string", "Can't parse attribute 'tcSource'"}, false},
        {"switch a text", [](QJsonObject& j) { j["enabled"] = "yes"; },
         {"Boolean expected instead of QJsonValue(string, \"yes\")", "Can't parse attribute 'enabled'"}, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // A new target has empty paths, so a path that is filled afterwards proves that its
        // element was read.
        BurnInSettings target;
        QJsonObject json = good;
        row.damage(json);
        QStringList messages;
        EXPECT_FALSE(fromJsonValue(QJsonValue(json), target, messages));
        EXPECT_EQ(messages, row.messages);
        // A failed read is not undone. With the clip missing, everything before it has already
        // been stored, so a caller that needs all or nothing must read into a spare object.
        EXPECT_EQ(target.imageSequence()->filePath(), row.imageSequenceRead ? "D:/burn/image sequence" : "");
        EXPECT_TRUE(target.clip()->filePath().isEmpty());
    }
}

TEST_F(BurnInSettingsTest, ValuesWithoutANameCannotBeWritten)
{
    // The setters take these numbers without a check, unlike the safe area and the size. The
    // mistake comes to light only when the settings are written, and then the whole write fails.
    const struct {
        const char* what;
        std::function<void(BurnInSettings&)> set;
        QStringList messages;
    } cases[] = {
        {"position 9", [](BurnInSettings& b) { b.frameNumberElement()->setPosition(9); },
         {"Enum value 9 too big, max. possible value is 9", "Can't generate JSON for attribute 'position'",
          "Can't generate JSON for attribute 'frameNumberElement'"}},
        {"position -1", [](BurnInSettings& b) { b.imageSequence()->setPosition(-1); },
         {"Enum value -1 too big, max. possible value is 9", "Can't generate JSON for attribute 'position'",
          "Can't generate JSON for attribute 'imageSequence'"}},
        {"timecode source 42", [](BurnInSettings& b) { b.setTcSource(TimecodeSource(42)); },
         {"Can't find string value for enum value", "Can't generate JSON for attribute 'tcSource'"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        BurnInSettings settings;
        row.set(settings);
        QJsonValue json;
        QStringList messages;
        EXPECT_FALSE(toJsonValue(json, settings, messages));
        EXPECT_EQ(messages, row.messages);
        // No half-filled object is handed out, so a caller cannot store part of the settings by
        // accident.
        EXPECT_TRUE(json.isUndefined() || json.isNull());
    }
}

TEST_F(BurnInSettingsTest, LegacyXmlRoundTripsAsWellFormedXml)
{
    // The system time element gets the text "system time & date *", so the ampersand has to be
    // escaped for the saved file to be well-formed and read back unchanged.
    fill(burnIn);
    burnIn.frameNumberElement()->setOpacity(100); // the block colour's alpha is not kept
    burnIn.frameNumberElement()->setTextColor(Qt::red);
    XmlDocument out;
    burnIn.writeXml(xmlAddIndexedChild(out.addTopElement("channel"), "burn_in", 0));
    const pugi::xml_node node = xmlPath(out.root(), "channel/burn_in");
    EXPECT_EQ(xmlText(xmlChild(node, "enabled")), "true");
    EXPECT_EQ(xmlText(xmlChild(node, "tc_source")), "irig_vanc");
    EXPECT_TRUE(xmlChild(node, "system_time_and_date"));
    // Six digits, without the alpha that the JSON form keeps. The block's alpha returns through
    // the separate opacity instead: 40 percent makes it 102 again on reading.
    EXPECT_EQ(xmlText(xmlPath(node, "frame_number/text_color")), "#ff0000");
    EXPECT_EQ(xmlText(xmlPath(node, "still_image/path")), "D:/burn/still image");
    TempFolder folder;
    ASSERT_TRUE(out.saveFile(QString::fromStdString(folder / "burn_in.xml")));
    EXPECT_TRUE(xmllintAccepts(folder / "burn_in.xml"));

    // Loaded from the saved file into a second document, so the comparison covers formatting and
    // escaping and not just the nodes in memory.
    XmlDocument reparsed;
    ASSERT_TRUE(reparsed.loadFile(QString::fromStdString(folder / "burn_in.xml")));
    BurnInSettings copy;
    copy.readXml(xmlPath(reparsed.root(), "channel/burn_in"));
    EXPECT_EQ(jsonText(written(copy)), jsonText(written(burnIn)));
}

TEST_F(BurnInSettingsTest, OlderFilesReadWithTheirSystemTimeNameAndMissingParts)
{
    XmlDocument document;
    // The old file is not well-formed, and the loader has to accept it all the same. Should
    // someone tidy the file, this stops the test before it passes without covering that case.
    ASSERT_FALSE(xmllintAccepts(kLegacyBurnIn));
    ASSERT_TRUE(document.loadFile(QString::fromStdString(kLegacyBurnIn)));
    // Values other than the defaults, so that the checks below can tell what was overwritten from
    // what was left alone.
    burnIn.setTcSource(TimecodeSourceGen);
    burnIn.GPSElement()->setText("kept");
    burnIn.clip()->setFilePath("kept");
    burnIn.readXml(xmlChild(document.root(), "burn_in"));
    EXPECT_TRUE(burnIn.enabled());
    EXPECT_EQ(burnIn.tcSource(), TimecodeSourceNone); // an unknown source reads as 0

    const TextBurnSettings& time = *burnIn.systemTimeAndDateElement();
    EXPECT_TRUE(time.enabled());
    EXPECT_EQ(time.position(), BurnSettings::QmlBottom);
    EXPECT_EQ(time.size(), 12);
    EXPECT_EQ(time.safe(), 80);
    EXPECT_EQ(time.textColor(), QColor(Qt::yellow));
    EXPECT_EQ(time.opacity(), 50);
    // Half of 255 is 127.5, rounded down as in setOpacity.
    EXPECT_EQ(time.blockColor(), QColor(0, 0, 0, 127));
    EXPECT_EQ(time.text(), "time & date");

    const TextBurnSettings& timecode = *burnIn.encoderTimecodeElement();
    EXPECT_EQ(timecode.position(), BurnSettings::QmlTopRight);
    // The element was new, so the value that stays is the default 95.
    EXPECT_EQ(timecode.safe(), 95); // 100 is refused
    // A new element starts at 100, so the missing entry is not skipped but overwrites the opacity
    // and makes the block fully transparent.
    EXPECT_EQ(timecode.opacity(), 0); // no "opacity" reads as 0
    EXPECT_EQ(timecode.blockColor(), QColor(0x10, 0x20, 0x30, 0));

    const ImageBurnSettings& sequence = *burnIn.imageSequence();
    // The backslashes come through unchanged; the path is not turned into the notation of the
    // platform the test runs on.
    EXPECT_EQ(sequence.filePath(), "E:\\seq\\frame_0001.png");
    EXPECT_FALSE(sequence.enabled());
    EXPECT_EQ(sequence.position(), BurnSettings::QmlTopLeft);
    EXPECT_EQ(sequence.safe(), 99);

    // Elements without a node stay as they were.
    EXPECT_EQ(burnIn.GPSElement()->text(), "kept");
    EXPECT_EQ(burnIn.clip()->filePath(), "kept");
}

TEST(LutBurnSettings, TheFileNameIsTheLastPartOfThePath)
{
    // Both separators count on every platform, since a stored path may come from another system:
    // "C:\\luts\\a.cube" has to give "a.cube" even where a backslash is an ordinary character. A
    // path without a separator is its own name, and an empty one gives an empty name.
    const struct {
        const char* file;
        const char* name;
    } cases[] = {{"", ""}, {"C:\\luts\\a.cube", "a.cube"}, {"/luts/b.3dl", "b.3dl"}, {"c.cube", "c.cube"}};
    // One object takes all the paths in turn, so each name has to replace the one before it.
    LutBurnSettings lut;
    for (const auto& row : cases) {
        lut.assignFile(row.file);
        EXPECT_EQ(lut.fileName(), row.name) << row.file;
    }
}
