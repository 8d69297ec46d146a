// The settings classes as the QML pages bind them.

#include "settings/AudioRoutingSettings.h"
#include "settings/AutomationSettings.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DPPMetadataSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/ImageCaptureSettings.h"
#include "settings/InsertModeSettings.h"
#include "settings/InputSettings.h"
#include "settings/InterplaySettings.h"
#include "settings/LoggerSettings.h"
#include "settings/LutBurnSettings.h"
#include "settings/NameTemplateSettings.h"
#include "settings/ProjectSettings.h"
#include "settings/SeekModeSettings.h"
#include "settings/SharedAutomationInfo.h"
#include "settings/TapeCreatorSettings.h"
#include "settings/TrimSettings.h"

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
    registerAutomationMetaTypes();
    qRegisterMetaType<AudioLabelList>("AudioLabelList");
    qRegisterMetaType<size_t>("size_t"); // as the application registers it
    qmlRegisterType<ProjectSettings>("Tessaray", 1, 0, "ProjectSettings");
    qmlRegisterType<LoggerSettings>("Tessaray", 1, 0, "LoggerSettings");
    qmlRegisterType<AudioRoutingSettings>("Tessaray", 1, 0, "AudioRoutingSettings");
    qmlRegisterType<LutBurnSettings>("Tessaray", 1, 0, "LutBurnSettings");
    qmlRegisterType<InterplaySettings>("Tessaray", 1, 0, "InterplaySettings");
    qmlRegisterType<InputSettings>("Tessaray", 1, 0, "InputSettings");
    qmlRegisterUncreatableType<WildcardSettings>("Tessaray", 1, 0, "WildcardSettings", "Cannot create WildcardSettings");
    qmlRegisterUncreatableType<ChannelSpecificSettings>("Tessaray", 1, 0, "ChannelSpecificSettings",
                                                        "Cannot create ChannelSpecificSettings");
    qmlRegisterUncreatableType<EncodeSettings>("Tessaray", 1, 0, "EncodeSettings", "Cannot create EncodeSettings");
    qmlRegisterType<NameTemplateSettings>("Tessaray", 1, 0, "NameTemplateSettings");
    qmlRegisterType<ImageCaptureSettings>("Tessaray", 1, 0, "ImageCaptureSettings");
    qmlRegisterType<InsertModeSettings>("Tessaray", 1, 0, "InsertModeSettings");
    qmlRegisterType<SeekModeSettings>("Tessaray", 1, 0, "SeekModeSettings");
    qmlRegisterType<TapeCreatorSettings>("Tessaray", 1, 0, "TapeCreatorSettings");
    qmlRegisterType<TrimSettings>("Tessaray", 1, 0, "TrimSettings");
    qmlRegisterType<DPPMetadataSettings>("Tessaray", 1, 0, "DPPMetadataSettings");
    qmlRegisterType<AutomationSettings>("Tessaray", 1, 0, "AutomationSettings");
    qmlRegisterType<SharedAutomationInfo>("Tessaray", 1, 0, "SharedAutomationInfo");
    qmlRegisterType<DPPTimecodesSettings>("Tessaray", 1, 0, "DPPTimecodesSettings");
    qmlRegisterType<DPPDescriptiveSettings>("Tessaray", 1, 0, "DPPDescriptiveSettings");
    qmlRegisterType<DPPVideoSettings>("Tessaray", 1, 0, "DPPVideoSettings");
    qmlRegisterType<DPPAudioSettings>("Tessaray", 1, 0, "DPPAudioSettings");
    qmlRegisterType<DPPAccessServiceSettings>("Tessaray", 1, 0, "DPPAccessServiceSettings");
    qmlRegisterType<DPPAditionalInfoSettings>("Tessaray", 1, 0, "DPPAditionalInfoSettings");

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
    const ChannelSpecificSettings* channel = project->channel(2);
    EXPECT_EQ(channel->inputName(), "Cam C");
    EXPECT_EQ(channel->output444(), ChannelSpecificSettings::DualLinkB);
    EXPECT_EQ(channel->recTCOffset(), "01:00:00:00");
    EXPECT_EQ(channel->imageCapture()->filenameTemplate(), "%P");
    EXPECT_FALSE(project->nameTemplates(1)->isSecondaryEdlSuffix());
    const auto* insert = root->property("insert").value<InsertModeSettings*>();
    const auto* tape = root->property("tape").value<TapeCreatorSettings*>();
    const auto* trim = root->property("trim").value<TrimSettings*>();
    ASSERT_TRUE(insert && tape && trim);
    EXPECT_EQ(insert->restripeTC(), "10:00:00:00");
    EXPECT_EQ(tape->audioMode(), TapeCreatorSettings::TrackLayoutMode);
    EXPECT_EQ(trim->name(), "cut.mov");
    const AutomationSettings* automation = project->automation();
    EXPECT_EQ(automation->genTCPreset(), "01:00:00:00");
    EXPECT_TRUE(automation->genTCDropFlag() && automation->proTools() && automation->saveRecRunTC());
    EXPECT_EQ(automation->irigOffset(), -1500);
    const auto* shared = root->property("shared").value<SharedAutomationInfo*>();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->masterClockPreset(), "02:00:00:00");
    EXPECT_TRUE(shared->masterClockPresetEnabled());
}
