// The channel strip's record and stop buttons drive the channel's capture manager: a take of the
// moving test signal lands in the file its name template names, with the channels of the routing
// the audio routing page saved.

#include "../capture/CaptureMgrTestRig.h"
#include "../capture/RecordTestSupport.h"
#include "../settings/SdiCard.h"
#include "CaptureManagerRig.h"
#include "GuiTestSupport.h"
#include "MovingPictures.h"

#include "capture/TessarayCaptureMgr.h"
#include "input/FramePeriod.h"
#include "input/GeneratorClock.h"
#include "input/TessaraySignalGeneratorSrc.h"
#include "qtui/AudioRoutingController.h"
#include "qtui/UIManager.h"
#include "qtui/ui/preferences/AudioRoutingModel.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/record/CaptureHelpers.h"
#include "qtui/ui/record/CaptureManager.h"
#include "qtui/ui/record/CaptureUnit.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/InputSettings.h"
#include "utils/MediaCodes.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using namespace capturemanagertest;

bool click(QObject* strip, const char* button)
{
    QObject* item = strip->findChild<QObject*>(button);
    return item && item->property("enabled").toBool() && QMetaObject::invokeMethod(item, "clicked");
}

TEST(ChannelStripRecordTest, RecordAndStopOnTheStripRecordTheTakeToTheTemplatesFile)
{
    guiApp();
    initEnumNameTables();
    SdiCard card;
    FakeCaptureSystem system;
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    FolderDrives drives;
    auto clock = std::make_shared<ManualGeneratorClock>();
    TessaraySignalGeneratorSrc source(0, 0);
    source.setClock(clock);
    UIManager ui;
    ui.setDriveList(&drives);
    auto* channel = new ChannelUIManager(ChannelUIManager::Single, &source, nullptr, nullptr, nullptr, nullptr, 0, &ui);
    ui.addChannel(channel);

    ProjectSettings& project = *channel->projectSettingsObject();
    InputSettings& input = *project.input();
    input.setEnabledSignalGenerator(true);
    input.setPicture(3);
    const std::string pictures = folder / "pictures";
    std::filesystem::create_directories(pictures);
    writeMovingPictures(pictures, 4, 1920, 1080);
    input.setSequenceFilesPath(QString::fromStdString(pictures));
    const std::vector<EncodeSettings*>& encoders = project.encoderList();
    for (size_t i = 0; i < encoders.size(); ++i) {
        encoders[i]->setEncoderName("M1");
        encoders[i]->setActiveCodec(TsyCodec::ProRes);
        encoders[i]->setActiveWrapper(TsyWrapper::MOV);
        encoders[i]->setEnabled(i == 0);
    }
    channel->channelSettings()->setInputName(std::string("Cam1"));
    // The audio routing page's save: four recorded channels.
    AudioRoutingModel routing;
    routing.setChannels({{AudioRoutingModel::Digital, 0}, {AudioRoutingModel::Digital, 1},
                         {AudioRoutingModel::Silent, 2}, {AudioRoutingModel::ToneGenerator, 1000}});
    ui.audioRoutingView()->setModel(&routing);
    ASSERT_TRUE(ui.audioRoutingView()->save(channel->channelSettings()->audioRouting(0)));
    channel->channelSettings()->driveAssignments(0)->setActivePrimaryDrivePos(3);
    ui.start();

    CaptureManager& capture = *channel->captureManager();
    uint64_t frame = 0;
    // Lets the input deliver a frame at a time, each once the path has taken the last, until
    // `ready` holds: a single event, or with `progress` as long as that moves.
    const auto framesUntil = [&](const std::function<bool()>& ready, const std::function<uint32_t()>& progress = {}) {
        const auto nextFrame = [&] {
            if (ready())
                return true;
            if (!pathTookEveryFrame(capture, *clock))
                return false;
            const TessarayInputSrcSettings& settings = *source.settings();
            clock->advance(frameStartOffset(settings.frameRate, settings.interlaced, ++frame) - clock->now());
            return ready();
        };
        return progress ? processWhileProgressing(nextFrame, progress) : processUntil(nextFrame);
    };
    ASSERT_TRUE(framesUntil([&] { return capture.isLoaded() && source.isStreaming(); }));
    const std::string planned = capture.unit(0)->primaryFile().filePath;
    ASSERT_FALSE(planned.empty());

    QQmlEngine engine;
    engine.rootContext()->setContextProperty("ui", &ui);
    QQmlComponent component(&engine, QUrl("qrc:/qml/ChannelStrip.qml"));
    std::unique_ptr<QObject> strip(component.createWithInitialProperties({{"channel", QVariant::fromValue(channel)}}));
    ASSERT_TRUE(strip) << component.errorString().toStdString();

    ASSERT_TRUE(click(strip.get(), "recordButton"));
    ASSERT_TRUE(framesUntil([&] { return capture.isRecording(); }));
    // A hundred coded HD frames, each paced by the encoder: the wait goes on while the take grows.
    ASSERT_TRUE(framesUntil([&] { return elapsedFrames(capture) >= 100; }, [&] { return elapsedFrames(capture); }));
    // The engine lists the take's file, its template's take number filled in, once it is open.
    std::string xml;
    ASSERT_TRUE(framesUntil([&] { return !(xml = capture.recordFileListXml()).empty(); }));
    const std::string listPath = folder / "list.xml";
    std::ofstream(listPath) << xml;
    const std::string recorded = xpathText(listPath, "string(/RecFileList/EncoderA/Primary/File)");
    EXPECT_EQ(strip->findChild<QObject*>("fileName")->property("text").toString(), capture.unit(0)->recordName());
    ASSERT_TRUE(click(strip.get(), "stopButton"));
    ASSERT_TRUE(framesUntil([&] { return !capture.isRecording() && capture.isLoaded(); }));
    ui.stop();
    EXPECT_GE(capturetest::framesInFile(hostPath(recorded)), 100) << recorded << " planned as " << planned;
    // The channels of every audio track, one number a line.
    std::istringstream tracks(runTool("ffprobe -v error -select_streams a -show_entries stream=channels -of csv=p=0 " +
                                      shellQuote(hostPath(recorded))));
    int channels = 0;
    for (int trackChannels = 0; tracks >> trackChannels;)
        channels += trackChannels;
    EXPECT_EQ(channels, 4) << "the routing's channels";
}

} // namespace
