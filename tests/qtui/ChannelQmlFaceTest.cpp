// A channel as QML reads and writes it: every property a page binds to, the objects it hands
// out, and the setters that announce only a change.

#include "GuiTestSupport.h"

#include "../support/TempFolder.h"
#include "output/NoOutputStreamer.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>


namespace {

// A channel that only plays, in a fresh working folder.
class ChannelQmlFaceTest : public ::testing::Test {
protected:
    ChannelUIManager* addChannel(ChannelUIManager::Type type)
    {
        auto* channel = new ChannelUIManager(type, nullptr, &output, nullptr, nullptr, nullptr, 0, &ui);
        ui.addChannel(channel);
        return channel;
    }

    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    QGuiApplication& app = guiApp();
    UIManager ui;
    NoOutputStreamer output{0, 0, 0, 0};
};

TEST_F(ChannelQmlFaceTest, PagesReadTheChannelsPropertiesWithoutWarnings)
{
    ChannelUIManager* channel = addChannel(ChannelUIManager::Quad);
    EXPECT_NE(channel->outputManager(), nullptr);
    // What the output manager previews into is what the pages' video items attach to.
    ASSERT_NE(channel->playback()->videoOutput(), nullptr);
    EXPECT_EQ(channel->outputManager()->getPreviewHandler(),
              static_cast<TessarayPreviewHandler*>(channel->playback()->videoOutput()));

    WarningCatcher catcher;
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("channel", channel);
    const struct {
        const char* expression;
        const char* expected; // as text
    } rows[] = {
        {"channel.state", "6"}, // invalid until started
        {"channel.type", "4"}, // quad
        {"channel.readOnly && !channel.writeOnly", "true"},
        {"channel.number", "0"},
        {"channel.fullscreen || channel.percent", "false"},
        {"channel.popupNotifier === ui.popupNotifier", "true"},
        {"channel.analysis !== null && channel.trim !== null && channel.tapeCreator !== null", "true"},
        {"channel.insertModeSettings !== null && channel.seekModeSettings !== null", "true"},
        {"channel.projectSettings.name", "1"}, // the project a channel gets when prefs.ini names none
        {"channel.channelSettings !== null", "true"},
        {"channel.audioOverlayManager.file().enabled", "false"},
        {"channel.audioOverlayManager.encode(0) !== null", "true"}, // one unit per encoder of the project
        {"channel.charOverlayEnabled || channel.activeCharOverlayEnabled || channel.showRemoteRecorder", "false"},
        {"channel.comPort > 0", "true"},
        {"channel.loggerModel() !== null", "true"},
        {"channel.playback.videoOutput !== null", "true"},
        {"channel.preview.lutExists", "false"},
        {"channel.stereoPreview !== null", "true"},
    };
    engine.rootContext()->setContextProperty("ui", &ui);
    for (const auto& row : rows) {
        QQmlExpression expression(engine.rootContext(), nullptr, QString::fromLatin1(row.expression));
        const QVariant value = expression.evaluate();
        EXPECT_FALSE(expression.hasError()) << row.expression << ": " << expression.error().toString().toStdString();
        EXPECT_EQ(value.toString(), row.expected) << row.expression;
    }

    QSignalSpy fullscreen(channel, &ChannelUIManager::fullscreenChanged);
    QSignalSpy percent(channel, &ChannelUIManager::percentChanged);
    for (int i = 0; i < 2; ++i) {
        QQmlExpression(engine.rootContext(), nullptr, "channel.fullscreen = true; channel.percent = true").evaluate();
    }
    EXPECT_EQ(fullscreen.count(), 1);
    EXPECT_EQ(percent.count(), 1);
    EXPECT_TRUE(channel->fullscreen() && channel->percent());
    EXPECT_TRUE(catcher.warnings().isEmpty()) << catcher.warnings().join("\n").toStdString();
}

} // namespace
