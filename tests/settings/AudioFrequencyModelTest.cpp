// The sample-format choice of an encoder's audio: rows by bit depth, the machines without a
// choice, the refresh after an input change, and its place in the project file.

#include "settings/AudioFrequencyModel.h"
#include "settings/AudioRoutingSettings.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/ProjectFile.h"
#include "settings/ProjectSettings.h"
#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"

#include "../support/QtApplication.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>


namespace {

// The machine offers no choice while the scope lives.
struct NoChoicesScope {
    NoChoicesScope() { AudioFrequencyModel::setChoicesOffered(false); }
    ~NoChoicesScope() { AudioFrequencyModel::setChoicesOffered(true); }
};

bool readFrequency(AudioFrequencyModel& model, const char* json, QStringList& errors)
{
    return fromJsonValue(QJsonDocument::fromJson(json).object(), model, errors);
}

class AudioFrequencyModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureQtApplication();
        initEnumNameTables();
    }
};

} // namespace

TEST_F(AudioFrequencyModelTest, ABitDepthMakesTheFirstRowOfThatDepthCurrent)
{
    struct Row {
        int start;
        int bitDepth;
        int current;
        int signalled;
    } const rows[] = {{0, 16, 1, 1}, {1, 24, 0, 1}, {0, 20, 0, 0}, {1, 20, 1, 0}, {1, 16, 1, 0}};
    for (const Row& row : rows) {
        AudioFrequencyModel model;
        model.setCurrent(row.start);
        QSignalSpy changed(&model, &AudioFrequencyModel::currentChanged);
        QSignalSpy saved(&model, &AudioFrequencyModel::settingsChanged);
        model.setCurrentBitDepth(row.bitDepth);
        SCOPED_TRACE(row.bitDepth);
        EXPECT_EQ(model.current(), row.current);
        EXPECT_EQ(model.currentBitDepth(), row.current == 0 ? 24 : 16);
        EXPECT_EQ(changed.count(), row.signalled);
        EXPECT_EQ(saved.count(), row.signalled);
    }
    AudioFrequencyModel model;
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1), AudioFrequencyModel::BitDepthRole).toInt(), 16);
    EXPECT_EQ(model.data(model.index(1), AudioFrequencyModel::FrequencyRole).toString(), "48kHz");
    EXPECT_FALSE(model.data(model.index(2), AudioFrequencyModel::BitDepthRole).isValid());
    model.setCurrent(2);
    EXPECT_EQ(model.currentFrequency(), "96kHz");
    EXPECT_EQ(model.currentBitDepthStr(), "0");
}

TEST_F(AudioFrequencyModelTest, AMachineWithoutTheChoiceListsNothingAndReadsNothing)
{
    NoChoicesScope noChoices;
    AudioFrequencyModel model;
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.currentBitDepth(), 0);
    EXPECT_EQ(model.currentBitDepthStr(), "0");
    EXPECT_EQ(model.currentFrequency(), "48kHz");
    QStringList errors;
    EXPECT_TRUE(readFrequency(model, R"({"currentBitDepth": 16})", errors)) << errors.join('\n').toStdString();
    EXPECT_EQ(model.current(), 0);

    // A row stored before the list went away is dropped at the next input change.
    model.setCurrent(1);
    QSignalSpy changed(&model, &AudioFrequencyModel::currentChanged);
    model.reinit();
    EXPECT_EQ(model.current(), 0);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(AudioFrequencyModelTest, AnInputChangeRefreshesTheRowsAndKeepsAChoiceThatStillExists)
{
    AudioFrequencyModel model;
    model.setCurrent(1);
    QSignalSpy changed(&model, &AudioFrequencyModel::currentChanged);
    QSignalSpy rows(&model, &QAbstractItemModel::dataChanged);
    model.reinit();
    EXPECT_EQ(model.current(), 1);
    EXPECT_EQ(changed.count(), 0);
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(rows.at(0).at(1).toModelIndex().row(), 1);
}

TEST_F(AudioFrequencyModelTest, AValueThatIsNoNumberFailsTheAttributeAndKeepsTheChoice)
{
    AudioFrequencyModel model;
    model.setCurrent(1);
    QStringList errors;
    EXPECT_FALSE(readFrequency(model, R"({"currentBitDepth": "24"})", errors));
    ASSERT_GE(errors.size(), 2);
    EXPECT_EQ(errors.last(), "Can't parse attribute 'currentBitDepth'");
    EXPECT_EQ(model.current(), 1);
    errors.clear();
    EXPECT_TRUE(readFrequency(model, "{}", errors));
    EXPECT_EQ(model.current(), 1);
}

TEST_F(AudioFrequencyModelTest, TheChoiceIsKeptInTheProjectFileAndItsLegacyForm)
{
    TempFolder folder;
    const QString path = QString::fromStdString(folder / "p.json");
    ProjectSettings project("p");
    AudioRoutingSettings& second = *project.channel(0)->audioRouting(1);
    second.audioFrequencyModel()->setCurrentBitDepth(16);
    ASSERT_TRUE(saveTo(project, path));
    // What python reads of the file it was given.
    const std::string seen = runTool("python3 -c \"import json,sys\n"
                                     "routing = json.load(open(sys.argv[1]))['channels'][0]['audioRouting']\n"
                                     "print([r['audioFrequencyModel']['currentBitDepth'] for r in routing])\" " +
                                     shellQuote(path.toStdString()));
    EXPECT_EQ(seen, "[24, 16]\n");

    ProjectSettings loaded("p");
    ASSERT_TRUE(loadFrom(loaded, path));
    EXPECT_EQ(loaded.channel(0)->audioRouting(0)->audioFrequencyModel()->current(), 0);
    EXPECT_EQ(loaded.channel(0)->audioRouting(1)->audioFrequencyModel()->current(), 1);

    // A project written before the choice existed loads, keeping the choice as it is.
    AudioRoutingSettings older;
    older.audioFrequencyModel()->setCurrent(1);
    QStringList errors;
    EXPECT_TRUE(fromJsonValue(QJsonDocument::fromJson(R"({"audioChannelLevels": []})").object(), older, errors))
        << errors.join('\n').toStdString();
    EXPECT_EQ(older.audioFrequencyModel()->current(), 1);

    XmlDocument document;
    const pugi::xml_node element = document.addTopElement("audio");
    second.writeXml(element);
    EXPECT_EQ(xmlText(xmlChild(element, "audio_bit_depth")), "16");
    AudioRoutingSettings fromXml;
    fromXml.readXml(element);
    EXPECT_EQ(fromXml.audioFrequencyModel()->current(), 1);
}
