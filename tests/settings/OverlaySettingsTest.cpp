// The preview guides of a channel: the part references, the copy announced once, the JSON
// form read through a fresh object, the XML form and the overlay settings file.

#include "QtFaceCheck.h"

#include "settings/OverlaySettings.h"
#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"

#include "../support/LogCapture.h"
#include "../support/QtApplication.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSignalSpy>

#include <filesystem>
#include <functional>
#include <fstream>

namespace {

class OverlaySettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureQtApplication(); }

    // Every stored value away from its default.
    static void fill(OverlaySettings& overlay)
    {
        // A new stored value should be added here with something other than its default. Tests
        // fill an object first and then expect defaults or a copy, so a value left out could be
        // missed by the reader without any test noticing.
        overlay.aspect()->setEnabled(true);
        overlay.aspect()->setValue(4.0 / 3.0);
        overlay.aspect()->setUserValue(2.39);
        overlay.aspect()->setBasicColor(QColor(0x12, 0x34, 0x56));
        overlay.aspect()->setOpacity(70);
        overlay.letterbox()->setEnabled(true);
        overlay.letterbox()->setValue(80);
        overlay.letterbox()->setUserValue(100);
        overlay.letterbox()->setBasicColor(QColor(Qt::darkBlue));
        overlay.safe()->setEnabled(true);
        overlay.safe()->setBox(false);
        overlay.safe()->setValue({95, 85});
        overlay.safe()->setUserValue({75, 70});
        overlay.safe()->setBasicColor(QColor(Qt::yellow));
        overlay.safe()->setOpacity(100);
        overlay.grid()->setEnabled(true);
        // The crosshair also makes grid() false, so the filled object covers the 1 by 1 exception
        // as well.
        overlay.grid()->setValue(GridOverlayData::Crosshair);
        overlay.grid()->setUserValue({16, 9});
        overlay.grid()->setBasicColor(QColor(Qt::green));
        overlay.grid()->setOpacity(10);
    }

    // A snapshot of the stored values, used to compare two overlays in one step. Values that are
    // not stored, such as the drawing colour, are not compared.
    static QJsonObject json(const OverlaySettings& overlay)
    {
        QJsonValue out;
        // A local list, since a static function cannot reach the fixture's errors. The messages
        // appear in the test output if the conversion fails.
        QStringList errors;
        EXPECT_TRUE(toJsonValue(out, overlay, errors)) << errors.join('\n').toStdString();
        return out.toObject();
    }

    // Reads `text` (JSON) into `overlay`; the messages go to `errors`.
    bool readJsonText(OverlaySettings& overlay, const char* text)
    {
        const QJsonDocument document = QJsonDocument::fromJson(text);
        // QJsonDocument accepts no bare number at the top, so "5" gives a document that is not an
        // object. The text is then passed on as a JSON string, which still tests the reader with
        // something other than an object.
        return fromJsonValue(document.isObject() ? QJsonValue(document.object()) : QJsonValue(text), overlay, errors);
    }

    // An overlay settings file holding `overlays` as the content of its "overlays" element.
    QString overlayFile(const std::string& overlays)
    {
        const std::string path = folder / "guides.xml";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the path is handed to a reader. Each call overwrites the same
        // guides.xml.
        std::ofstream(path) << "<?xml version=\"1.0\"?><tessaray><overlays>" << overlays << "</overlays></tessaray>";
        return QString::fromStdString(path);
    }

    // Holds the files of one test. Google Test creates the fixture anew each time, so tests do not
    // see each other's files.
    TempFolder folder;
    QStringList errors;
};

} // namespace

TEST_F(OverlaySettingsTest, QtFaceReplacesPartsAndAnnouncesItThroughSettingsChanged)
{
    OverlaySettings overlay;
    // The four parts are declared after the overlay and so are destroyed before it. The overlay
    // must cope with a current part that disappears, which a later test checks directly.
    AspectOverlayData aspect;
    LetterboxOverlayData letterbox;
    SafeOverlayData safe;
    GridOverlayData grid;
    expectQtFace(overlay, {
                              {"aspect", "settingsChanged", QVariant::fromValue(&aspect)},
                              {"letterbox", "settingsChanged", QVariant::fromValue(&letterbox)},
                              {"safe", "settingsChanged", QVariant::fromValue(&safe)},
                              {"grid", "settingsChanged", QVariant::fromValue(&grid)},
                          });
    EXPECT_EQ(overlay.aspect()->parent(), &overlay);
}

TEST_F(OverlaySettingsTest, EveryChangeOfACurrentPartIsAnnouncedOnceByThePartAndOnceByTheSettings)
{
    OverlaySettings overlay;
    // Spies on the whole object, while the next one listens to a single part. The two counts show
    // that one write is announced at both levels.
    QSignalSpy settings(&overlay, &OverlaySettings::settingsChanged);
    QSignalSpy aspect(overlay.aspect(), &AspectOverlayData::dataChanged);
    overlay.aspect()->setValue(2.39);
    // A ratio must be above 0, so this write is ignored by the part and neither spy counts it.
    overlay.aspect()->setValue(0); // refused
    overlay.letterbox()->setValue(100);
    overlay.safe()->setBox(false);
    overlay.grid()->setValue({4, 4});
    EXPECT_EQ(aspect.count(), 1);
    // One for each part that took a value: aspect, letterbox, safe area and grid.
    EXPECT_EQ(settings.count(), 4);
}

TEST_F(OverlaySettingsTest, AReplacedPartIsNoLongerHeardAndNoneBringsTheOwnPartBack)
{
    OverlaySettings overlay;
    // Kept so that the test can still change the own part after it has been replaced, and can
    // recognise it when it returns.
    SafeOverlayData* own = overlay.safe();
    QSignalSpy settings(&overlay, &OverlaySettings::settingsChanged);
    overlay.setSafe(nullptr); // the own part is current already
    EXPECT_EQ(settings.count(), 0);

    SafeOverlayData other;
    overlay.setSafe(&other);
    EXPECT_EQ(settings.count(), 1);
    // Setting the part that is already current is no change and stays silent.
    overlay.setSafe(&other);
    EXPECT_EQ(settings.count(), 1);
    // The own part still exists and takes the value, but it is not current, so the settings must
    // not pass its signal on.
    own->setOpacity(1);
    EXPECT_EQ(settings.count(), 1);
    other.setOpacity(2);
    EXPECT_EQ(settings.count(), 2);

    // Null selects the own part again, which is a change this time and brings the count to 3. Of
    // the two writes that follow, just the one to the own part is heard, giving 4.
    overlay.setSafe(nullptr);
    EXPECT_EQ(overlay.safe(), own);
    EXPECT_EQ(settings.count(), 3);
    other.setOpacity(3);
    own->setOpacity(4);
    EXPECT_EQ(settings.count(), 4);

    // A part that goes away (a page's own object) gives its place back to the own part.
    {
        GridOverlayData passing;
        // The count goes to 5 here and to 6 when the block ends, because the destruction of a
        // current part is announced as a change too.
        overlay.setGrid(&passing);
    }
    EXPECT_EQ(overlay.grid()->parent(), &overlay);
    EXPECT_EQ(settings.count(), 6);
}

TEST_F(OverlaySettingsTest, CopyingAnnouncesEachChangedValueByItsPartAndTheCopyOnce)
{
    OverlaySettings target;
    OverlaySettings source;
    QSignalSpy settings(&target, &OverlaySettings::settingsChanged);
    QSignalSpy aspect(target.aspect(), &AspectOverlayData::dataChanged);
    QSignalSpy letterbox(target.letterbox(), &LetterboxOverlayData::dataChanged);
    QSignalSpy grid(target.grid(), &GridOverlayData::dataChanged);
    // Both objects are at their defaults, so no part has anything to announce. The copy itself is
    // announced all the same.
    target.copyFrom(&source);
    EXPECT_EQ(settings.count(), 1);
    EXPECT_EQ(aspect.count() + letterbox.count() + grid.count(), 0);

    source.aspect()->setValue(2.39);
    source.letterbox()->setBasicColor(QColor(Qt::red));
    source.grid()->setOpacity(90);
    // Three parts change and each emits its own signal, yet the settings count rises by one, from
    // 1 to 2. The parts' signals must not be passed on one by one during a copy.
    target.copyFrom(&source);
    EXPECT_EQ(settings.count(), 2);
    EXPECT_EQ(aspect.count(), 1);
    EXPECT_EQ(letterbox.count(), 1);
    EXPECT_EQ(grid.count(), 1);
    EXPECT_EQ(target.letterbox()->basicColor(), QColor(Qt::red));

    // After the copy the parts are heard again, once each.
    target.grid()->setOpacity(1);
    EXPECT_EQ(settings.count(), 3);

    fill(source);
    // The fourth settings signal. Comparing the JSON forms afterwards covers the stored values of
    // all four parts.
    target.copyFrom(&source);
    EXPECT_EQ(json(target), json(source));
    // Copying an object onto itself still counts as a copy and brings the count to 5. A null
    // source does nothing and leaves it there.
    target.copyFrom(&target);
    EXPECT_EQ(settings.count(), 5);
    target.copyFrom(nullptr);
    EXPECT_EQ(settings.count(), 5);
}

TEST_F(OverlaySettingsTest, JsonFormHoldsFourNestedObjectsAndRoundTrips)
{
    OverlaySettings overlay;
    const QJsonObject defaults = json(overlay);
    // The ratio is 16/9 as a double, and colours are written as alpha, red, green, blue, so
    // "#ff000000" is opaque black. The letterbox has no opacity key, and the derived color and
    // grid properties do not appear.
    const QJsonObject expected = QJsonDocument::fromJson(R"({
        "aspect": {"enabled": false, "value": 1.7777777777777777, "userValue": 2, "basicColor": "#ffffffff",
                   "opacity": 50},
        "letterbox": {"enabled": false, "value": 50, "userValue": 50, "basicColor": "#ff000000"},
        "safe": {"enabled": false, "box": true, "value": {"width": 90, "height": 90},
                 "userValue": {"width": 80, "height": 80}, "basicColor": "#ffffffff", "opacity": 50},
        "grid": {"enabled": false, "value": {"width": 2, "height": 2}, "userValue": {"width": 5, "height": 5},
                 "basicColor": "#ffffffff", "opacity": 30}})")
                                     .object();
    EXPECT_EQ(defaults, expected);

    fill(overlay);
    OverlaySettings reread;
    // Listens on the object being read into: the values of four parts change, and the settings
    // announce the read once.
    QSignalSpy settings(&reread, &OverlaySettings::settingsChanged);
    // The explicit QJsonValue hands the object over in the type the reader takes.
    ASSERT_TRUE(fromJsonValue(QJsonValue(json(overlay)), reread, errors)) << errors.join('\n').toStdString();
    EXPECT_EQ(json(reread), json(overlay));
    EXPECT_EQ(settings.count(), 1);
}

TEST_F(OverlaySettingsTest, JsonReadingReplacesEveryValueAndWhatFailsComesOutAtTheDefault)
{
    // The field messages holds the expected last lines of errors, innermost first. For a bad width
    // these are 'width', then 'value', then 'safe'. In that row the aspect before the failure
    // keeps its value true, while the grid after it stays at 2 by 2 instead of 1 by 1, so reading
    // stops at the first failure.
    const struct {
        const char* what;
        const char* text;
        bool ok;
        QStringList messages;
        bool aspectEnabled;
        QSize safeValue;
        QSize gridValue;
    } cases[] = {
        {"empty object", "{}", true, {}, false, {90, 90}, {2, 2}},
        {"not an object", "5", false, {}, false, {90, 90}, {2, 2}},
        {"aspect not an object", R"({"aspect": 5, "safe": {"value": {"width": 95, "height": 95}}})", false,
         {"Can't parse attribute 'aspect'"}, false, {90, 90}, {2, 2}},
        {"half a grid size", R"({"grid": {"value": {"width": 3}}})", true, {}, false, {90, 90}, {2, 2}},
        {"a safe area", R"({"safe": {"value": {"width": 95, "height": 95}}})", true, {}, false, {95, 95}, {2, 2}},
        {"out of range", R"({"safe": {"value": {"width": 101, "height": 95}}})", true, {}, false, {90, 90}, {2, 2}},
        {"a bad width after the aspect",
         R"({"aspect": {"enabled": true}, "safe": {"value": {"width": "x"}}, "grid": {"value": {"width": 1, "height": 1}}})",
         false,
         {"Can't parse attribute 'width'", "Can't parse attribute 'value'", "Can't parse attribute 'safe'"},
         true,
         {90, 90},
         {2, 2}},
        {"a colour name", R"({"aspect": {"enabled": true, "basicColor": "red"}})", true, {}, true, {90, 90}, {2, 2}},
        {"not a colour", R"({"aspect": {"basicColor": "nothing"}})", false,
         {"Can't parse attribute 'basicColor'", "Can't parse attribute 'aspect'"}, false, {90, 90}, {2, 2}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        OverlaySettings overlay;
        // The target starts with nothing at its default, so a value that the reader failed to
        // replace would show up below.
        fill(overlay);
        QSignalSpy settings(&overlay, &OverlaySettings::settingsChanged);
        errors.clear();
        // An incomplete or out-of-range size is not a failure: a width of 101 reads as success and
        // leaves the default 90 by 90. A value of the wrong type makes the read fail.
        EXPECT_EQ(readJsonText(overlay, row.text), row.ok);
        // The converters' own lines come first.
        if (row.messages.isEmpty()) {
            EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        }
        // Stops the row if there are too few messages, since the start position for mid() below
        // would then be negative.
        ASSERT_GE(errors.size(), row.messages.size());
        EXPECT_EQ(errors.mid(errors.size() - row.messages.size()), row.messages);
        EXPECT_EQ(overlay.aspect()->enabled(), row.aspectEnabled);
        EXPECT_EQ(overlay.safe()->value(), row.safeValue);
        EXPECT_EQ(overlay.grid()->value(), row.gridValue);
        // Everything else at its default, the colours too.
        EXPECT_EQ(overlay.letterbox()->basicColor(), QColor(Qt::black));
        EXPECT_DOUBLE_EQ(overlay.aspect()->userValue(), 2.0);
        EXPECT_TRUE(overlay.safe()->box());
        EXPECT_EQ(overlay.grid()->opacity(), 30);
        // One announcement for each read, also when it fails, because the values have been
        // replaced by defaults even then.
        EXPECT_EQ(settings.count(), 1);
    }
}

TEST_F(OverlaySettingsTest, TheOverlayFileRoundTripsAndReadsTheWideAndStandardRatiosExactly)
{
    OverlaySettings overlay;
    fill(overlay);
    // Replaces the 4/3 from fill, so that this ratio goes through the file as well.
    overlay.aspect()->setValue(16.0 / 9.0);
    const QString path = QString::fromStdString(folder / "guides.xml");
    ASSERT_TRUE(overlay.saveOverlaySettings(path));
    EXPECT_TRUE(xmllintAccepts(folder / "guides.xml"));
    const std::string text = readWholeFile(folder / "guides.xml");
    // The ratio is written with 15 significant digits, which is close to 16/9 but not the same
    // double. The word "cross" stands for a safe area whose box is off.
    for (const char* part : {"<aspect>1.77777777777778</aspect>", "<user_aspect>2.39</user_aspect>",
                             "<color>#123456</color>", "<reticule>cross</reticule>", "<aspect enabled=\"true\">"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
    int status = -1;
    // The query asks for the horizontal count of the user grid, which fill set to 16 by 9. The
    // tool ends its output with a newline, hence "16\n".
    EXPECT_EQ(runTool("xmllint --xpath 'string(/tessaray/overlays/grid/lines/uhorizontal)' '" + folder / "guides.xml" +
                          "'",
                      &status),
              "16\n");

    OverlaySettings loaded;
    QSignalSpy settings(&loaded, &OverlaySettings::settingsChanged);
    ASSERT_TRUE(loaded.loadOverlaySettings(path));
    EXPECT_EQ(settings.count(), 1);
    // An exact comparison on purpose. The text 1.77777777777778 parses to a double about 2e-15
    // above 16/9, so the reader has to turn it back into the precise ratio.
    EXPECT_EQ(loaded.aspect()->value(), 16.0 / 9.0);
    EXPECT_EQ(loaded.aspect()->userValue(), 2.39);
    // The letterbox colour is not in the file.
    EXPECT_EQ(loaded.letterbox()->basicColor(), QColor(Qt::black));
    // The colour is carried over by hand, so that the comparison of the full JSON forms can cover
    // everything the file does hold.
    loaded.letterbox()->setBasicColor(overlay.letterbox()->basicColor());
    EXPECT_EQ(json(loaded), json(overlay));

    // Shorter and looser texts than the writer's own: the user ratio has one digit less and spaces
    // around it, which puts it about 2e-14 away from 16/9. It must still come out as the exact
    // ratio.
    std::ofstream(folder / "guides.xml") << "<tessaray><overlays><aspect enabled=\"1\"><frame>"
                                            "<aspect>1.33333333333333</aspect><user_aspect> 1.7777777777778 "
                                            "</user_aspect></frame></aspect></overlays></tessaray>";
    ASSERT_TRUE(loaded.loadOverlaySettings(path));
    EXPECT_EQ(loaded.aspect()->value(), 4.0 / 3.0);
    EXPECT_EQ(loaded.aspect()->userValue(), 16.0 / 9.0);
}

TEST_F(OverlaySettingsTest, TheXmlFormReadsTolerantlyThroughTheWriteRules)
{
    // Each row brings its own check, since the rows look at different parts. Element and attribute
    // names are matched whatever their case, and so are the words true and false.
    const struct {
        const char* what;
        const char* overlays;
        std::function<void(const OverlaySettings&)> check;
    } cases[] = {
        {"reticule in capitals", "<safe><frame><reticule>Cross</reticule></frame></safe>",
         [](const OverlaySettings& o) { EXPECT_TRUE(o.safe()->box()); }},
        {"reticule cross", "<safe><FRAME><Reticule>cross</Reticule></FRAME></safe>",
         [](const OverlaySettings& o) { EXPECT_FALSE(o.safe()->box()); }},
        {"safe width out of range",
         "<safe><frame><horizontal>101</horizontal><vertical>50</vertical></frame></safe>",
         [](const OverlaySettings& o) { EXPECT_EQ(o.safe()->value(), QSize(90, 90)); }},
        {"crosshair", "<grid><lines><horizontal>1</horizontal><vertical>1</vertical></lines></grid>",
         [](const OverlaySettings& o) { EXPECT_FALSE(o.grid()->grid()); }},
        {"no grid size", "<grid><lines><horizontal>0</horizontal><vertical>0</vertical></lines></grid>",
         [](const OverlaySettings& o) { EXPECT_EQ(o.grid()->value(), QSize(2, 2)); }},
        {"enabled by other tools",
         R"(<aspect enabled="1"><letterbox ENABLED="TRUE"/></aspect><safe enabled="FaLsE"/><grid enabled="0"/>)",
         [](const OverlaySettings& o) {
             // Both "1" and "TRUE" turn a part on, while "FaLsE" and "0" leave it off. The
             // letterbox element sits inside the aspect element.
             EXPECT_TRUE(o.aspect()->enabled());
             EXPECT_TRUE(o.letterbox()->enabled());
             EXPECT_FALSE(o.safe()->enabled());
             EXPECT_FALSE(o.grid()->enabled());
         }},
        {"texts that are no numbers or colours",
         "<aspect><frame><aspect>wide</aspect><opacity>half</opacity><color>#12</color></frame></aspect>",
         [](const OverlaySettings& o) {
             // Text that is no number is refused by the ratio's range, so the default stays.
             // Opacity differs: its text reads as 0, which is within range and replaces the
             // default 50.
             EXPECT_DOUBLE_EQ(o.aspect()->value(), 16.0 / 9.0);
             EXPECT_EQ(o.aspect()->opacity(), 0);
             // "#12" is not a colour QColor can read, and the invalid colour is stored instead of
             // the default white.
             EXPECT_FALSE(o.aspect()->basicColor().isValid());
         }},
        {"nothing at all", "",
         [](const OverlaySettings& o) {
             EXPECT_FALSE(o.aspect()->enabled() || o.letterbox()->enabled() || o.safe()->enabled() ||
                          o.grid()->enabled());
             // Missing elements read like empty ones here: the opacities become 0 and not their
             // defaults. This differs from the JSON form, where absent keys give defaults.
             EXPECT_EQ(o.aspect()->opacity() + o.safe()->opacity() + o.grid()->opacity(), 0);
             EXPECT_EQ(o.letterbox()->value() + o.letterbox()->userValue(), 0);
             EXPECT_FALSE(o.aspect()->basicColor().isValid() || o.safe()->basicColor().isValid() ||
                          o.grid()->basicColor().isValid());
             // The letterbox colour is not part of the file, so it keeps its default while the
             // other three colours become invalid.
             EXPECT_EQ(o.letterbox()->basicColor(), QColor(Qt::black));
             // A missing size reads as 0 by 0. The safe area accepts that, but a grid of 0 by 0 is
             // out of range, so the grid stays at 2 by 2.
             EXPECT_EQ(o.safe()->value(), QSize(0, 0));
             EXPECT_TRUE(o.safe()->box());
             EXPECT_EQ(o.grid()->value(), QSize(2, 2));
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        OverlaySettings overlay;
        QSignalSpy settings(&overlay, &OverlaySettings::settingsChanged);
        // The load succeeds in every row, even for an empty overlays element. Values that cannot
        // be used do not make a file invalid.
        ASSERT_TRUE(overlay.loadOverlaySettings(overlayFile(row.overlays)));
        row.check(overlay);
        // One announcement for each load, however many values the row's text changes.
        EXPECT_EQ(settings.count(), 1);
    }
}

TEST_F(OverlaySettingsTest, AFileThatHoldsNoGuidesIsReportedAndChangesNothing)
{
    const struct {
        const char* what;
        const char* text; // nullptr: no file
    } cases[] = {
        {"missing", nullptr},
        {"not XML", "<tessaray><overlays><grid>"},
        {"no overlays element", "<tessaray><guides/></tessaray>"},
        {"another top element", "<project><overlays/></project>"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // The row's label serves as the file name, so each case has its own file and the "missing"
        // one is simply not written.
        const std::string path = folder / row.what;
        if (row.text)
            std::ofstream(path) << row.text;
        OverlaySettings overlay;
        // Filled first, so that a failed load that reset the object to its defaults would be
        // noticed.
        fill(overlay);
        const QJsonObject before = json(overlay);
        QSignalSpy settings(&overlay, &OverlaySettings::settingsChanged);
        LogCapture log;
        EXPECT_FALSE(overlay.loadOverlaySettings(QString::fromStdString(path)));
        // The message must name the file, which is how a user can tell which load failed.
        EXPECT_NE(log.text().find(path), std::string::npos);
        EXPECT_EQ(json(overlay), before);
        // No signal either, unlike a failed JSON read, which replaces the values and announces it.
        // Here the file is judged before the object is touched.
        EXPECT_EQ(settings.count(), 0);
    }
}

TEST_F(OverlaySettingsTest, AFailedSaveIsReportedAndLeavesTheOldFile)
{
    OverlaySettings overlay;
    const std::string path = folder / "guides.xml";
    // A first save that works gives the file whose content is compared at the end.
    ASSERT_TRUE(overlay.saveOverlaySettings(QString::fromStdString(path)));
    const std::string before = readWholeFile(path);
    LogCapture log;
    // The folder "absent" does not exist, so the file cannot be created. The save returns false
    // and logs the reason.
    EXPECT_FALSE(overlay.saveOverlaySettings(QString::fromStdString(folder / "absent/guides.xml")));
    EXPECT_NE(log.text().find("Can't write overlay settings to"), std::string::npos);
    // A folder in the file's place cannot be replaced.
    std::filesystem::create_directory(folder / "taken.xml");
    EXPECT_FALSE(overlay.saveOverlaySettings(QString::fromStdString(folder / "taken.xml")));
    // Neither failed save may disturb the file written earlier in the same folder.
    EXPECT_EQ(readWholeFile(path), before);
}
