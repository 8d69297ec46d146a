/*
 * Tests GlobalSettings against real files: each test runs with a temporary folder as its working
 * folder, puts projects/global_settings.json into a chosen state, and constructs the settings,
 * which read it at once. Edits then go through the wildcards() object, whose change signal leads
 * to a save, and the tests check the result in memory and on disk. Since the path is found from
 * the working folder, the fixture must be in place before a GlobalSettings is made. A second
 * instance often serves to prove that a saved file reads back.
 */
#include "settings/GlobalSettings.h"

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"
#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSignalSpy>

#include <filesystem>
#include <fstream>

namespace {

// The members are built in this order because inFolder needs folder's path and jsonPath is joined
// from folder; they are destroyed in reverse, so inFolder goes before the folder it points at.
class GlobalSettingsTest : public ::testing::Test {
protected:
    // An ofstream creates no directories, so writeFile needs this one to exist.
    void SetUp() override { std::filesystem::create_directory(folder / "projects"); }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // GlobalSettings is constructed; an earlier file is truncated.
    void writeFile(const std::string& text) const { std::ofstream(jsonPath) << text; }
    bool fileExists() const { return std::filesystem::exists(jsonPath); }

    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    const std::string jsonPath = folder / "projects/global_settings.json";
};

} // namespace

TEST_F(GlobalSettingsTest, AFirstStartWritesTheDefaultsAndEveryChange)
{
    std::filesystem::remove(folder / "projects"); // a fresh working folder has none
    LogCapture log;
    GlobalSettings settings;
    EXPECT_EQ(settings.filePath().toStdString(), std::filesystem::canonical(folder.path()).string() +
                                                     "/projects/global_settings.json");
    EXPECT_EQ(settings.wildcards()->wildcardData(), WildcardData(6));
    ASSERT_TRUE(fileExists());
    GlobalSettings defaults;
    EXPECT_EQ(defaults.wildcards()->wildcardData(), WildcardData(6));
    // The missing file is told of once, by the first start alone.
    const std::string told = log.text();
    // Both searches give the same position when the name occurs once, but also when it does not
    // occur, hence the second check.
    EXPECT_EQ(told.find("global_settings.json"), told.rfind("global_settings.json")) << told;
    EXPECT_NE(told.find("global_settings.json"), std::string::npos) << told;

    QSignalSpy changes(&settings, &GlobalSettings::settingsChanged);
    settings.wildcards()->setTitle(1, QStringLiteral("Cam"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(pythonJsonToolAccepts(jsonPath));
    const std::string text = readWholeFile(jsonPath);
    EXPECT_EQ(text.find_first_of(" \n"), std::string::npos) << text; // compact
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
    EXPECT_EQ(object.keys(), QStringList({"wildcards"}));
    EXPECT_EQ(object["wildcards"].toArray().size(), 6);
    EXPECT_EQ(object["wildcards"].toArray()[1].toObject()["title"].toString(), "Cam");

    GlobalSettings reread;
    EXPECT_EQ(reread.wildcards()->wildcardData(), settings.wildcards()->wildcardData());
}

TEST_F(GlobalSettingsTest, LoadingAppliesTheFirstSixAndNeverSaves)
{
    // Eight entries with spaces between them make a save visible: it would write six entries in
    // compact form.
    const std::string written = R"({"wildcards": [{"title": "a", "expansion": "1"}, {"title": "b", "expansion": "2"},
        {"title": "c", "expansion": "3"}, {"title": "d", "expansion": "4"}, {"title": "e", "expansion": "5"},
        {"title": "f", "expansion": "6"}, {"title": "g", "expansion": "7"}, {"title": "h", "expansion": "8"}]})";
    writeFile(written);
    GlobalSettings settings;
    EXPECT_EQ(settings.wildcards()->getExpansion(5), "6");
    EXPECT_EQ(readWholeFile(jsonPath), written);
}

TEST_F(GlobalSettingsTest, UnusableFilesAreKeptAsideAndChangeNothing)
{
    // The first text is valid JSON but no object, the second is cut off. The second round also has
    // to replace the .bad file left by the first.
    for (const std::string& text : {std::string("[]"), std::string("{\"wildcards\": [")}) {
        SCOPED_TRACE(text);
        writeFile(text);
        GlobalSettings settings;
        EXPECT_EQ(settings.wildcards()->wildcardData(), WildcardData(6));
        EXPECT_EQ(readWholeFile(jsonPath + ".bad"), text);
        settings.wildcards()->setTitle(0, QStringLiteral("new"));
        EXPECT_EQ(readWholeFile(jsonPath + ".bad"), text);
        EXPECT_TRUE(pythonJsonToolAccepts(jsonPath));
    }
}

// A list with an entry that cannot be read is refused alone: the file stays where it is.
TEST_F(GlobalSettingsTest, AWildcardListThatCannotBeReadIsRefusedAlone)
{
    const std::string text = R"({"wildcards": [{"title": "a", "expansion": "1"}, {"title": "b"}]})";
    writeFile(text);
    LogCapture log;
    GlobalSettings settings;
    EXPECT_EQ(settings.wildcards()->wildcardData(), WildcardData(6));
    const std::string logged = log.text();
    // The keys appear as expansion, title because QJsonObject keeps them sorted, not in the file's
    // order.
    EXPECT_NE(logged.find("Refused wildcards [{\"expansion\":\"1\",\"title\":\"a\"},{\"title\":\"b\"}]: JSON object "
                              "has no attribute 'expansion'"),
              std::string::npos)
        << logged;
    EXPECT_FALSE(std::filesystem::exists(jsonPath + ".bad"));
    EXPECT_EQ(readWholeFile(jsonPath), text);
}

TEST_F(GlobalSettingsTest, EveryChangeSavesAndReplacingSavesTwice)
{
    GlobalSettings settings;
    // Runs after the settings' own save: takes the first file away to see the second one.
    int savesSeen = 0;
    QObject::connect(settings.wildcards(), &WildcardSettings::settingsChanged, [&] {
        savesSeen += fileExists();
        std::filesystem::remove(jsonPath);
    });
    settings.wildcards()->setTitle(0, QString());
    EXPECT_EQ(savesSeen, 1);

    WildcardSettings edited;
    edited.setExpansion(4, QStringLiteral("%A"));
    settings.setWildcards(&edited);
    EXPECT_EQ(savesSeen, 2);
    // The lambda deleted the first save, so a file found here was written after the signal.
    ASSERT_TRUE(fileExists());
    EXPECT_EQ(GlobalSettings().wildcards()->getExpansion(4), "%A");
    settings.setWildcards(nullptr);
}

TEST_F(GlobalSettingsTest, TheXmlFormGoesBesideTheJsonFile)
{
    GlobalSettings settings;
    settings.wildcards()->setTitle(3, QStringLiteral("Reel & <Take>"));
    settings.saveToXml();
    const std::string xmlPath = folder / "projects/global_settings.xml";
    ASSERT_TRUE(xmllintAccepts(xmlPath));
    EXPECT_EQ(runQuietly("test \"$(xmllint --xpath 'count(/tessaray/global_settings/wildcard)' '" + xmlPath +
                         "')\" = 6"),
              0);
    EXPECT_NE(readWholeFile(xmlPath).find("<title>Reel &amp; &lt;Take&gt;</title>"), std::string::npos);
}

TEST_F(GlobalSettingsTest, AFailedSaveLeavesNoFile)
{
    // A plain file named projects makes it impossible to create the JSON file beneath it.
    std::filesystem::remove_all(folder / "projects");
    std::ofstream(folder / "projects") << "a file where the folder should be";
    GlobalSettings settings;
    settings.wildcards()->setTitle(0, QStringLiteral("x"));
    EXPECT_FALSE(fileExists());
    EXPECT_EQ(settings.wildcards()->wildcardData()[0].title, "x");
}
