#include "settings/ProjectSettings.h"

#include "../support/QtApplication.h"
#include "../support/Waiting.h"
#include "QtFaceCheck.h"

#include <gtest/gtest.h>

namespace {

class ProjectSettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureQtApplication();
        initEnumNameTables();
        QMetaType::registerEqualsComparator<AudioLabelList>();
        QMetaType::registerEqualsComparator<TimecodeSource>();
    }

    // The settingsChanged signals one pass of the event loop delivers.
    static int settingsChangedAfterOnePass(QSignalSpy& spy)
    {
        if (spy.isEmpty())
            spy.wait(int(kMustSucceedMs));
        QCoreApplication::processEvents();
        return int(spy.count());
    }

    ProjectSettings project{"day1"};
};

} // namespace

TEST_F(ProjectSettingsTest, EveryPropertyReadsWritesAndNotifiesOnChangeOnly)
{
    AudioLabelList labels = ProjectSettings::defaultUserAudioLabels();
    ASSERT_EQ(labels.size(), 12u);
    EXPECT_EQ(labels[0].shortLabel, "user1");
    labels[3].fullLabel = "Boom";
    expectQtFace(project, {
                              {"name", "nameChanged", {}},
                              {"allowSpaces", "allowSpacesChanged", false},
                              {"sameTemplatesForAllEncoders", "sameTemplatesForAllEncodersChanged", true},
                              {"userAudioLabels", "userAudioLabelsChanged", QVariant::fromValue(labels)},
                              {"director", "metadataChanged", QStringLiteral("Ann")},
                              {"dp", "metadataChanged", QStringLiteral("Bo")},
                              {"producer", "metadataChanged", QStringLiteral("Cy")},
                              {"location", "metadataChanged", QStringLiteral("Dock 4")},
                              {"tcSource", "tcSourceChanged", QVariant::fromValue(TimecodeSourceExtLtc)},
                              {"locked", "lockChanged", {}},
                              {"recordLock", "lockChanged", {}},
                              {"userLock", "userLockChanged", true},
                          });
    LoggerSettings logger;
    expectQtFace(logger, {
                             {"showErrors", "settingsChanged", false},
                             {"showWarnings", "settingsChanged", false},
                             {"showInfoMessages", "settingsChanged", false},
                             {"osdErrors", "settingsChanged", false},
                             {"osdWarnings", "settingsChanged", true},
                         });
    InterplaySettings interplay;
    expectQtFace(interplay, {
                                {"multiResProxy", "multiResProxyChanged", true},
                                {"uri", "uriChanged", QStringLiteral("Shows/Day1")},
                                {"username", "usernameChanged", QStringLiteral("ops")},
                                {"password", "passwordChanged", QStringLiteral("pw")},
                                {"url", "urlChanged", QStringLiteral("http://assets.local")},
                            });
    // Check-in is not available here: the switch is kept and announced but reads off.
    QSignalSpy enabledChanges(&interplay, &InterplaySettings::enabledChanged);
    QSignalSpy interplaySaves(&interplay, &InterplaySettings::settingsChanged);
    interplay.setEnabled(true);
    interplay.setEnabled(true);
    EXPECT_FALSE(interplay.property("enabled").toBool());
    EXPECT_FALSE(interplay.property("available").toBool());
    EXPECT_EQ(enabledChanges.count(), 1);
    EXPECT_EQ(interplaySaves.count(), 1);

    EXPECT_EQ(project.property("wildcards").value<WildcardSettings*>(), project.wildcards());
    EXPECT_EQ(project.property("interplaySettings").value<InterplaySettings*>(), project.interplaySettings());
}

TEST_F(ProjectSettingsTest, ChangesAnywhereInTheTreeGiveOneSettingsChangedPerPass)
{
    QSignalSpy saves(&project, &ProjectSettings::settingsChanged);
    QSignalSpy params(&project, &ProjectSettings::recordParamsNeedUpdate);
    project.setDirector("a");
    project.setDp("b");
    project.setProducer("c");
    project.logger()->setOsdWarnings(true);
    EXPECT_EQ(saves.count(), 0); // nothing before control returns to the event loop
    EXPECT_EQ(settingsChangedAfterOnePass(saves), 1);
    EXPECT_EQ(params.count(), 0);

    // Edits the record side cares about also ask it to rebuild its parameters.
    const struct {
        const char* what;
        std::function<void()> edit;
    } recordEdits[] = {
        {"wildcard", [&] { project.wildcards()->setTitle(0, "Cam"); }},
        {"scene",
         [&] {
             project.subScenes()->addScene("Take");
             project.subScenes()->renameScene(0, "Take 2");
         }},
        {"user choice", [&] { project.userList(2)->setCurrentIndex(1); }},
        {"keyword", [&] { project.userKeywordsModel()->addItem("Day1", true); }},
        {"templates", [&] { project.setSameTemplatesForAllEncoders(true); }},
        {"name template", [&] { project.nameTemplates(1)->setFileName(QStringLiteral("%P")); }},
        {"channel name", [&] {
             project.channel(7)->setInputName(QStringLiteral("Cam H"));
             project.channel(6)->setInputName(QStringLiteral("Cam G"));
         }},
        {"channel LUT", [&] { project.channel(0)->lutBurn(1)->setEnabled(true); }},
    };
    for (const auto& row : recordEdits) {
        SCOPED_TRACE(row.what);
        saves.clear();
        params.clear();
        row.edit();
        EXPECT_GE(params.count(), 1);
        EXPECT_EQ(settingsChangedAfterOnePass(saves), 1);
    }
}

TEST_F(ProjectSettingsTest, TheFirstEncodersTapeIdLeadsTheOthers)
{
    QSignalSpy second(project.nameTemplates(1), &NameTemplateSettings::tapeIdChanged);
    project.nameTemplates(1)->setTapeId(QStringLiteral("own"));
    project.nameTemplates(0)->setTapeId(QStringLiteral("%P_roll"));
    EXPECT_EQ(project.nameTemplates(1)->tapeId(), "%P_roll");
    EXPECT_EQ(second.count(), 2);
    project.nameTemplates(1)->setTapeId(QStringLiteral("own again"));
    EXPECT_EQ(project.nameTemplates(0)->tapeId(), "%P_roll");
}

TEST_F(ProjectSettingsTest, RecordLockCountsHoldersAndUserLockJoinsIt)
{
    QSignalSpy lockChanges(&project, &ProjectSettings::lockChanged);
    project.raiseRecordLock();
    project.raiseRecordLock();
    project.lowerRecordLock();
    EXPECT_TRUE(project.recordLock());
    EXPECT_EQ(lockChanges.count(), 1);
    project.lowerRecordLock();
    project.lowerRecordLock(); // a release without a hold changes nothing
    EXPECT_FALSE(project.locked());
    EXPECT_EQ(lockChanges.count(), 2);

    project.setUserLock(true);
    EXPECT_TRUE(project.locked());
    EXPECT_FALSE(project.recordLock());
    EXPECT_EQ(lockChanges.count(), 3);
}

TEST_F(ProjectSettingsTest, ListsOutsideTheirRangeAreRefusedAndKeywordsJoinByCode)
{
    EXPECT_EQ(project.userListCount(), 3);
    EXPECT_NE(project.userList(2), nullptr);
    EXPECT_EQ(project.userList(3), nullptr);
    EXPECT_EQ(project.userList(-1), nullptr);
    ASSERT_EQ(project.numChannels(), 8u);
    EXPECT_EQ(project.channel(100), project.channel(0));
    EXPECT_EQ(project.channel(7)->inputName(), "input8");
    ASSERT_EQ(project.numNameTemplates(), 2u);
    EXPECT_EQ(project.nameTemplates(2), nullptr);
    EXPECT_EQ(project.channel(3)->encoderCount(), 2u);

    EXPECT_EQ(project.selectedKeywordsString(), "");
    project.userKeywordsModel()->addItem("Day1", true);
    project.userKeywordsModel()->addItem("Night", false);
    EXPECT_EQ(project.selectedKeywordsString(), "Day1");
    GlobalKeywordsModel* system = project.systemKeywordsModel();
    ASSERT_EQ(system->keyword(0), "%P (Project Name)");
    ASSERT_EQ(system->keyword(8), "%E (Encoder Name)");
    for (int row : {0, 8})
        system->setData(system->index(row), true, GlobalKeywordsModel::ItemSelectedRole);
    EXPECT_EQ(project.selectedKeywordsString(), "%P,%E,Day1");
    project.userKeywordsModel()->clear();
    EXPECT_EQ(project.selectedKeywordsString(), "%P,%E,");
}
