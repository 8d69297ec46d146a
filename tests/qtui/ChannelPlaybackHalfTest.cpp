// A channel with an input and an output, over its real record and playback managers: the audio
// model its pages show by state, the channel counts the models and the routing follow, the
// working state it relays from both managers, and the load refusals it puts in the operator's
// log. The state changes go to fake sides, so nothing is loaded.

#include "../settings/SdiCard.h"
#include "../support/TempFolder.h"
#include "ChannelSidesFake.h"
#include "GuiTestSupport.h"

#include "input/TessaraySignalGeneratorSrc.h"
#include "output/NoOutputStreamer.h"
#include "playback/TessarayPlaybackMgr.h"
#include "qtui/ui/PopupNotifier.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/models/LogEntry.h"
#include "qtui/ui/models/LogEntryModel.h"
#include "qtui/ui/record/CaptureChannel.h"
#include "settings/EnumNameTables.h"
#include "settings/InputSettings.h"
#include "settings/InsertModeSettings.h"
#include "settings/PlaybackAudioRoutingModel.h"
#include "settings/SeekModeSettings.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Channel = ChannelUIManager;

struct BothSidesRig {
    BothSidesRig()
    {
        guiApp();
        initEnumNameTables();
        channel = std::make_unique<Channel>(Channel::Single, &source, &output, nullptr, nullptr, nullptr, 0, nullptr);
        channel->setCaptureSide(&fake);
        channel->setPlaybackSide(&fake.playback);
        channel->setClipManagerView(&fake);
        channel->setProjectId(channel->projectId()); // connects the project as the UI manager does
    }

    SdiCard card; // the project's input offers the card's audio inputs
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    TessaraySignalGeneratorSrc source{0, 0};
    NoOutputStreamer output{0, 0, 0, 0};
    ChannelSidesFake fake;
    std::unique_ptr<Channel> channel;
};

TEST(ChannelPlaybackHalfTest, ThePagesAudioModelIsTheRecordSidesOrThePlaybackSidesByState)
{
    BothSidesRig rig;
    Channel& c = *rig.channel;
    QObject* record = c.captureManager()->audioModel();
    QObject* played = c.playback()->audioModel();
    ASSERT_NE(record, nullptr);
    ASSERT_NE(played, nullptr);
    EXPECT_NE(record, played);
    EXPECT_EQ(c.captureManager()->headphonesAudio()->parent(), record);
    EXPECT_EQ(c.playback()->headphonesAudio()->parent(), played);
    EXPECT_EQ(c.audioModel(), nullptr) << "not started";

    const struct {
        const char* step;
        void (Channel::*go)();
        QObject* model;
    } rows[] = {
        {"start", &Channel::start, record},
        {"remote view", &Channel::switchToRemoteGoToTimecodeView, nullptr},
        {"back", &Channel::switchBack, record},
        {"audio popup", &Channel::switchToAudioPopupView, nullptr},
        {"back", &Channel::switchBack, record},
        {"play page", &Channel::switchToPlaybackView, played},
        {"stop", &Channel::stop, nullptr},
    };
    rig.fake.content = true; // something to play, so the play page opens
    for (const auto& row : rows) {
        SCOPED_TRACE(row.step);
        QSignalSpy changes(&c, &Channel::stateChanged);
        (c.*row.go)();
        EXPECT_EQ(changes.count(), 1);
        EXPECT_EQ(c.audioModel(), row.model);
    }

    // Pages read it, and the managers' own, as plain objects.
    c.start();
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("channel", &c);
    QQmlExpression same(engine.rootContext(), nullptr,
                        "channel.audioModel === channel.captureManager.audioModel && "
                        "channel.playback.audioModel.sizeModel === 0");
    EXPECT_TRUE(same.evaluate().toBool()) << same.error().toString().toStdString();
}

TEST(ChannelPlaybackHalfTest, TheRecordSidesAudioModelHasTheChannelsOfTheActiveAudioInput)
{
    BothSidesRig rig;
    InputSettings* input = rig.channel->projectSettingsObject()->input();
    const auto* model = rig.channel->captureManager()->audioModel();
    EXPECT_EQ(model->sizeModel(), input->numAudioChannelsInt()) << "sized when the channel is built";
    const struct {
        int32_t audioInput;
        int channels;
    } rows[] = {{SdiCard::kSdi16, 16}, {3 /* balanced */, 2}, {7 /* AES 8 */, 8}, {SdiCard::kSdi16, 16}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.audioInput);
        input->setActiveAudioInput(row.audioInput);
        ASSERT_EQ(input->activeAudioInput(), row.audioInput) << "the card offers it";
        EXPECT_EQ(model->sizeModel(), row.channels);
        EXPECT_EQ(model->rowCount(), row.channels / 2);
    }
}

// The table chosen for the preview goes to the side whose engine feeds the preview in the
// channel's state; a choice that names no file, or a table that cannot be loaded, is shown to
// the operator. The preview takes the input's aspect ratio.
TEST(ChannelPlaybackHalfTest, ThePreviewsTableGoesToTheSideOfTheStateAndItsErrorsToTheOperator)
{
    BothSidesRig rig;
    Channel& c = *rig.channel;
    PopupNotifier popups;
    c.setPopupNotifier(&popups);
    const std::string table = rig.folder / "look.cube";
    std::ofstream(table) << "LUT_3D_SIZE 2\n";
    const auto lutCalls = [&] {
        std::vector<std::string> calls;
        for (const std::string& call : rig.fake.calls)
            if (call.find(".lut ") != std::string::npos)
                calls.push_back(call);
        rig.fake.calls.clear();
        return calls;
    };

    PreviewManager& preview = *c.preview();
    c.start();
    lutCalls();
    preview.openLutPreviewFile(QString::fromStdString(table));
    preview.setLutEnabled(false);
    EXPECT_EQ(lutCalls(), (std::vector<std::string>{"capture.lut on " + table, "capture.lut off " + table}));
    rig.fake.content = true;
    c.switchToPlaybackView();
    lutCalls();
    preview.setLutEnabled(true);
    EXPECT_EQ(lutCalls(), std::vector<std::string>{"playback.lut on " + table});
    EXPECT_EQ(popups.popup(), nullptr);

    preview.openLutPreviewFile(QString::fromStdString(rig.folder.path())); // a folder, not a file
    ASSERT_NE(popups.popup(), nullptr);
    EXPECT_EQ(popups.popup()->message(), "no LUT selected");
    EXPECT_TRUE(lutCalls().empty());
    emit c.stereoPreview()->leftPreview()->errorOpenLutFile();
    ASSERT_NE(popups.popup(), nullptr);
    EXPECT_EQ(popups.popup()->message(), "LUT file cannot be loaded");

    InputSettings* input = c.projectSettingsObject()->input();
    input->setAspectRatio("4x3");
    EXPECT_DOUBLE_EQ(preview.forceAspectRatio(), 4.0 / 3.0);
    input->setAspectRatio("0");
    EXPECT_EQ(preview.forceAspectRatio(), 0);
}

TEST(ChannelPlaybackHalfTest, TheChannelFollowsItsPlaybackManager)
{
    BothSidesRig rig;
    Channel& c = *rig.channel;
    PlaybackManager& playback = *c.playback();

    QSignalSpy working(&c, &Channel::workingStateChanged);
    emit c.captureManager()->recordStateChanged();
    emit playback.playStateChanged();
    EXPECT_EQ(working.count(), 2) << "both sides' states reach the UI manager";

    // The playback routing takes the played file's channel count: none while nothing is loaded.
    PlaybackAudioRoutingModel& routing = *c.channelSettings()->playbackAudioRouting();
    routing.setChannelCount(8);
    emit playback.numAudioChannelsChanged();
    EXPECT_EQ(playback.numAudioChannelsInt(), 0);
    EXPECT_EQ(routing.channelCount(), 0);
    EXPECT_EQ(playback.audioModel()->sizeModel(), 0);

    // A new progressive-segmented choice of the played output reloads the record side, which
    // shares the output.
    rig.fake.calls.clear();
    emit playback.usePsfChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.fake.calls, (std::vector<std::string>{"capture.unload", "capture.load"}));

    // A clip the output refused at its load is reported to the operator as an error.
    const QString refused = QStringLiteral("Clip 'a' (1080p 25 4:4:4 RGB12) is not loaded: the card takes 4:2:2");
    emit playback.engine().loadRefused(refused);
    QCoreApplication::processEvents();
    ASSERT_NE(c.loggerModel()->unread(), nullptr);
    EXPECT_EQ(c.loggerModel()->unread()->message(), refused);
    EXPECT_EQ(c.loggerModel()->unread()->type(), LogEntry::Error);

    // The record side asks the channel for the clip start of what it plays: nothing is loaded.
    EXPECT_FALSE(playback.isPlaylistLoaded());
    EXPECT_EQ(c.captureManager()->captureChannel()->clipStartTimecode(), "");
}

TEST(ChannelPlaybackHalfTest, AnInsertOrSeekTakeOnTheRecordPageTakesTheClipStartOfThePlayback)
{
    const struct {
        const char* name;
        bool playPage;
        bool insert;
        bool seek;
        bool insertFollows;
        bool seekFollows;
    } rows[] = {
        {"insert", false, true, false, true, false},
        {"seek in file", false, false, true, false, true},
        {"normal", false, false, false, false, false},
        {"play page", true, true, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        BothSidesRig rig;
        Channel& c = *rig.channel;
        rig.fake.content = true;
        c.start();
        if (row.playPage)
            c.switchToPlaybackView();
        rig.fake.insert = row.insert;
        rig.fake.seek = row.seek;
        const TessarayTimecode earlier("01:00:00:00", 25);
        c.insertModeSettings()->setStartTimecode(earlier);
        c.seekModeSettings()->setStartTimecode(earlier);

        emit c.playback()->clipStartTimecodeChanged();
        // Nothing is loaded: the clip starts at zero.
        const std::string clipStart = c.playback()->engine().getClipStartTimecode().toString();
        ASSERT_NE(clipStart, earlier.toString());
        EXPECT_EQ(c.insertModeSettings()->restripeTC().toStdString(),
                  row.insertFollows ? clipStart : earlier.toString());
        EXPECT_EQ(c.seekModeSettings()->startTimecode().toString(), row.seekFollows ? clipStart : earlier.toString());
    }
}

} // namespace
