// The settings classes as the QML pages bind them.

#include "settings/AudioRoutingSettings.h"
#include "settings/BurnInSettings.h"
#include "settings/AutomationSettings.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/CharacterOutputSettings.h"
#include "settings/DeckEmulationSettings.h"
#include "settings/DPPMetadataSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/ImageCaptureSettings.h"
#include "settings/InsertModeSettings.h"
#include "settings/InputSettings.h"
#include "settings/InterplaySettings.h"
#include "settings/LoggerSettings.h"
#include "settings/LutBurnSettings.h"
#include "settings/NameTemplateSettings.h"
#include "settings/OverlaySettings.h"
#include "settings/ProjectSettings.h"
#include "settings/RemoteCtrlSettings.h"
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
    qmlRegisterType<BurnInSettings>("Tessaray", 1, 0, "BurnInSettings");
    qmlRegisterType<TextBurnSettings>("Tessaray", 1, 0, "TextBurnSettings");
    qmlRegisterType<ImageBurnSettings>("Tessaray", 1, 0, "ImageBurnSettings");
    qmlRegisterType<LutBurnSettings>("Tessaray", 1, 0, "LutBurnSettings");
    qmlRegisterType<InterplaySettings>("Tessaray", 1, 0, "InterplaySettings");
    qmlRegisterType<InputSettings>("Tessaray", 1, 0, "InputSettings");
    qmlRegisterUncreatableType<WildcardSettings>("Tessaray", 1, 0, "WildcardSettings", "Cannot create WildcardSettings");
    qmlRegisterUncreatableType<ChannelSpecificSettings>("Tessaray", 1, 0, "ChannelSpecificSettings",
                                                        "Cannot create ChannelSpecificSettings");
    qmlRegisterUncreatableType<EncodeSettings>("Tessaray", 1, 0, "EncodeSettings", "Cannot create EncodeSettings");
    qmlRegisterType<NameTemplateSettings>("Tessaray", 1, 0, "NameTemplateSettings");
    qmlRegisterType<ImageCaptureSettings>("Tessaray", 1, 0, "ImageCaptureSettings");
    qmlRegisterType<DriveAssignmentSettings>("Tessaray", 1, 0, "DriveAssignmentSettings");
    qmlRegisterType<InsertModeSettings>("Tessaray", 1, 0, "InsertModeSettings");
    qmlRegisterType<SeekModeSettings>("Tessaray", 1, 0, "SeekModeSettings");
    qmlRegisterType<TapeCreatorSettings>("Tessaray", 1, 0, "TapeCreatorSettings");
    qmlRegisterType<TrimSettings>("Tessaray", 1, 0, "TrimSettings");
    qmlRegisterType<RemoteCtrlSettings>("Tessaray", 1, 0, "RemoteCtrlSettings");
    qmlRegisterUncreatableType<DeckEmulationSettings>("Tessaray", 1, 0, "DeckEmulationSettings",
                                                      "Cannot create DeckEmulationSettings");
    qmlRegisterType<DPPMetadataSettings>("Tessaray", 1, 0, "DPPMetadataSettings");
    qmlRegisterUncreatableType<AutomationSettings>("Tessaray", 1, 0, "AutomationSettings",
                                                   "Cannot create AutomationSettings");
    qmlRegisterType<SharedAutomationInfo>("Tessaray", 1, 0, "SharedAutomationInfo");
    qmlRegisterType<DPPTimecodesSettings>("Tessaray", 1, 0, "DPPTimecodesSettings");
    qmlRegisterType<DPPDescriptiveSettings>("Tessaray", 1, 0, "DPPDescriptiveSettings");
    qmlRegisterType<DPPVideoSettings>("Tessaray", 1, 0, "DPPVideoSettings");
    qmlRegisterType<DPPAudioSettings>("Tessaray", 1, 0, "DPPAudioSettings");
    qmlRegisterType<DPPAccessServiceSettings>("Tessaray", 1, 0, "DPPAccessServiceSettings");
    qmlRegisterType<DPPAditionalInfoSettings>("Tessaray", 1, 0, "DPPAditionalInfoSettings");
    qmlRegisterType<OverlaySettings>("Tessaray", 1, 0, "OverlaySettings");
    qmlRegisterType<AspectOverlayData>("Tessaray", 1, 0, "AspectOverlayData");
    qmlRegisterType<LetterboxOverlayData>("Tessaray", 1, 0, "LetterboxOverlayData");
    qmlRegisterType<SafeOverlayData>("Tessaray", 1, 0, "SafeOverlayData");
    qmlRegisterType<GridOverlayData>("Tessaray", 1, 0, "GridOverlayData");
    qRegisterMetaType<CharacterOutputSettings*>("CharacterOutputSettings*");
    qmlRegisterType<CharacterOutputSettings>("Tessaray", 1, 0, "CharacterOutputSettings");
    qmlRegisterType<BaseBlockSettings>("Tessaray", 1, 0, "BaseBlockSettings");
    qmlRegisterUncreatableType<TimecodeBlockSettings>("Tessaray", 1, 0, "TimecodeBlockSettings", "Cannot create");
    qmlRegisterUncreatableType<RemTimecodeBlockSettings>("Tessaray", 1, 0, "RemTimecodeBlockSettings", "Cannot create");
    qmlRegisterUncreatableType<FilenameBlockSettings>("Tessaray", 1, 0, "FilenameBlockSettings", "Cannot create");
    qmlRegisterUncreatableType<GpsBlockSettings>("Tessaray", 1, 0, "GpsBlockSettings", "Cannot create");
    qmlRegisterUncreatableType<UserTextBlockSettings>("Tessaray", 1, 0, "UserTextBlockSettings", "Cannot create");
    qmlRegisterUncreatableType<AudioLevelsBlockSettings>("Tessaray", 1, 0, "AudioLevelsBlockSettings",
                                                         "Cannot create");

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
    const OverlaySettings* guides = channel->overlay();
    EXPECT_EQ(guides->aspect()->value(), 2.39);
    EXPECT_EQ(guides->safe()->value(), QSize(95, 85));
    EXPECT_FALSE(guides->grid()->grid());
    const auto* backup = root->property("backup").value<OverlaySettings*>();
    const auto* preview = root->property("preview").value<OverlaySettings*>();
    ASSERT_TRUE(backup && preview);
    EXPECT_EQ(backup->grid()->userValue(), QSize(16, 9));
    EXPECT_EQ(backup->letterbox()->value(), 100);
    EXPECT_TRUE(preview->safe()->enabled());
    EXPECT_EQ(preview->safe()->value(), QSize(95, 85));
    const BurnInSettings& burnIn = *channel->burnIn(1);
    EXPECT_TRUE(burnIn.enabled());
    EXPECT_EQ(burnIn.tcSource(), TimecodeSourceGen);
    EXPECT_EQ(burnIn.GPSElement()->position(), BurnSettings::QmlBottomRight);
    EXPECT_EQ(burnIn.GPSElement()->safe(), 90);
    EXPECT_EQ(burnIn.GPSElement()->size(), 30);
    EXPECT_EQ(burnIn.GPSElement()->blockColor(), QColor(0, 0, 255, 127));
    EXPECT_EQ(burnIn.GPSElement()->text(), "N 52");
    EXPECT_EQ(burnIn.clip()->filePath(), "D:/clips/logo.mov");
    EXPECT_EQ(root->property("textElements").toInt(), 6);
    const CharacterOutputSettings& charOut = *channel->charOut();
    EXPECT_TRUE(charOut.snap());
    EXPECT_EQ(charOut.captureTcSource(), TimecodeSourceGen);
    const TimecodeBlockSettings& timecode = *charOut.timecode();
    EXPECT_EQ(timecode.x(), 0.25);
    EXPECT_EQ(timecode.fontSize(), 72u);
    EXPECT_EQ(timecode.backColor(), QColor(0, 0, 255, 127));
    EXPECT_FALSE(timecode.captionsEnabled());
    EXPECT_EQ(charOut.userText()->text(), "Cam Q");
    EXPECT_FALSE(charOut.audioLevelsMaster()->switchedOn());
    const auto* backupLayout = root->property("charOutBackup").value<CharacterOutputSettings*>();
    EXPECT_EQ(backupLayout->userText()->text(), "Cam Q");
    EXPECT_EQ(root->property("looseBlock").value<BaseBlockSettings*>()->height(), 6);
    EXPECT_FALSE(project->nameTemplates(1)->isSecondaryEdlSuffix());
    const auto* insert = root->property("insert").value<InsertModeSettings*>();
    const auto* tape = root->property("tape").value<TapeCreatorSettings*>();
    const auto* trim = root->property("trim").value<TrimSettings*>();
    ASSERT_TRUE(insert && tape && trim);
    EXPECT_EQ(insert->restripeTC(), "10:00:00:00");
    EXPECT_EQ(tape->audioMode(), TapeCreatorSettings::TrackLayoutMode);
    EXPECT_EQ(trim->name(), "cut.mov");
    const auto* remote = root->property("remote").value<RemoteCtrlSettings*>();
    ASSERT_TRUE(remote);
    EXPECT_EQ(remote->rs422Mode(), RemoteCtrlSettings::Off); // the TCP/IP mode came second
    EXPECT_EQ(remote->tcpIpMode(), RemoteCtrlSettings::SlaveVdcp);
    EXPECT_EQ(remote->masterTcOffset(), -5);
    EXPECT_EQ(remote->jogSensitive(), 2);
    EXPECT_FALSE(remote->jogModeStandard());
    EXPECT_EQ(channel->remoteCtrl()->rs422Mode(), RemoteCtrlSettings::Master);
    EXPECT_TRUE(channel->remoteCtrl()->autoStatus());
    EXPECT_EQ(project->deckEmulationModeSettings()->currentName(), "HDW_M2000");
    const AutomationSettings* automation = project->automation();
    EXPECT_EQ(automation->genTCPreset(), "01:00:00:00");
    EXPECT_TRUE(automation->genTCDropFlag() && automation->proTools() && automation->saveRecRunTC());
    EXPECT_EQ(automation->irigOffset(), -1500);
    const auto* shared = root->property("shared").value<SharedAutomationInfo*>();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->masterClockPreset(), "02:00:00:00");
    EXPECT_TRUE(shared->masterClockPresetEnabled());
}
