// The settings classes as the QML pages bind them.

#include "settings/AudioRoutingSettings.h"
#include "settings/InputSettings.h"
#include "settings/InterplaySettings.h"
#include "settings/LoggerSettings.h"
#include "settings/LutBurnSettings.h"
#include "settings/ProjectSettings.h"

#include "../support/QtApplication.h"
#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

namespace {

QStringList g_warnings;

void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
}

} // namespace

TEST(SettingsQml, EveryPropertyNameBindsWithoutAWarning)
{
    ensureQtApplication();
    initEnumNameTables();
    qRegisterMetaType<TimecodeSource>("TimecodeSource");
    qRegisterMetaType<AudioLabelList>("AudioLabelList");
    qRegisterMetaType<size_t>("size_t"); // as the application registers it
    qmlRegisterType<ProjectSettings>("Tessaray", 1, 0, "ProjectSettings");
    qmlRegisterType<LoggerSettings>("Tessaray", 1, 0, "LoggerSettings");
    qmlRegisterType<AudioRoutingSettings>("Tessaray", 1, 0, "AudioRoutingSettings");
    qmlRegisterType<LutBurnSettings>("Tessaray", 1, 0, "LutBurnSettings");
    qmlRegisterType<InterplaySettings>("Tessaray", 1, 0, "InterplaySettings");
    qmlRegisterType<InputSettings>("Tessaray", 1, 0, "InputSettings");
    qmlRegisterUncreatableType<WildcardSettings>("Tessaray", 1, 0, "WildcardSettings", "Cannot create WildcardSettings");

    QQmlEngine engine;
    QQmlComponent component(&engine, QUrl::fromLocalFile(TSY_TEST_DATA_DIR "/SettingsBindings.qml"));
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
    std::unique_ptr<QObject> root(component.create());
    qInstallMessageHandler(previous);
    ASSERT_TRUE(root) << component.errorString().toStdString();
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
    EXPECT_EQ(root->property("undefinedCount").toInt(), 0);

    const auto* project = root->property("project").value<ProjectSettings*>();
    const auto* logger = root->property("logger").value<LoggerSettings*>();
    ASSERT_TRUE(project && logger);
    EXPECT_FALSE(project->allowSpaces());
    EXPECT_EQ(project->location(), "Dock 4");
    EXPECT_TRUE(project->locked());
    EXPECT_TRUE(logger->osdWarnings());
    EXPECT_FALSE(logger->showErrors());
    const auto* lut = root->property("lut").value<LutBurnSettings*>();
    ASSERT_TRUE(lut);
    EXPECT_EQ(lut->fileName(), "a.cube");
    const auto* input = root->property("input").value<InputSettings*>();
    ASSERT_TRUE(input);
    EXPECT_EQ(input->frameDropBehavior(), InputSettings::DropIgnore);
    EXPECT_EQ(input->aspectRatio(), "16x9");
    EXPECT_FLOAT_EQ(input->duration(), 0.25f);
    EXPECT_EQ(input->toneSettings(1), 3);
    EXPECT_TRUE(input->breakSettings(1) && input->muteSettings(1) && input->storedHdr());
}
