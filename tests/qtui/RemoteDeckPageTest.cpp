// The remote-deck page as the program loads it, over a fake deck: reached from the channel strip
// of a channel that is RS-422 master, it shows the deck's connection, timecode, points and lamps,
// its transport buttons send their commands, a typed timecode cues it, the preroll steps, the
// audio points are marked, the deck audio channels an insert overwrites are chosen among those
// the deck has, and it closes back to the channels page (also on Escape), all without a QML
// warning.

#include "ChannelSidesFake.h"
#include "RemoteDeckFake.h"

#include "../settings/SdiCard.h"
#include "../support/TempFolder.h"
#include "GuiTestSupport.h"

#include "deckctrl/TessarayDeckCtrlMasterCallback.h"
#include "qtui/DebugManager.h"
#include "qtui/Translator.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/remote/RemoteController.h"
#include "settings/EnumNameTables.h"
#include "settings/InputSettings.h"
#include "settings/RemoteCtrlSettings.h"
#include "utils/MediaCodes.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

QQuickItem* shownItem(QQuickItem* item, const QString& name)
{
    if (!item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = shownItem(child, name))
            return found;
    return nullptr;
}

} // namespace

TEST(RemoteDeckPageTest, TheStripOpensTheDeckPageWhichShowsAndDrivesTheDeck)
{
    QGuiApplication& app = guiApp();
    (void)app;
    WarningCatcher catcher;
    initEnumNameTables();
    SdiCard card;
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    Translator translator;
    UIManager ui;
    auto deck = std::make_shared<RemoteDeckFake>();
    auto* channel =
        new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr, nullptr, 0, &ui);
    ChannelSidesFake sides;
    channel->setCaptureSide(&sides);
    channel->setPlaybackSide(&sides.playback);
    InputSettings* input = channel->projectSettingsObject()->input();
    input->setActiveResolution(TsyResolution::HD1080p);
    input->setActiveFrameRate(TsyRate::Fps25);
    auto* remote = new RemoteController([deck] { return deck; }, 0, channel);
    channel->setRemoteDeck(remote);
    ui.addChannel(channel);
    ui.start();
    // The deck answers, stopped, with its points set and a running timecode.
    TessarayDeckCtrlMasterCallback& master = *remote->masterCallback();
    deck->setBit(1, 5);
    deck->setBit(7, 4);
    deck->current = TessarayTimecode(1, 2, 3, 4, false, 25).value();
    deck->channelCount = 4;
    deck->points[0] = {true, TessarayTimecode(1, 0, 0, 0, false, 25).value()};
    deck->points[1] = {true, TessarayTimecode(1, 0, 30, 0, false, 25).value()};
    master.onMasterStarted();
    master.onConnectedChanged(true);
    master.onCurrentTimeChanged();
    master.onInPointSet(true);
    master.onOutPointSet(true);
    master.onStatusChanged();
    QCoreApplication::processEvents();

    QQuickView view;
    view.rootContext()->setContextProperty("translator", &translator);
    view.rootContext()->setContextProperty("ui", &ui);
    view.setSource(QUrl("qrc:/qml/main.qml"));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    DebugManager debug(&view);
    view.rootContext()->setContextProperty("debug", &debug);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, int(kMustSucceedMs)));
    const auto find = [&](const char* name) { return shownItem(view.rootObject(), QString::fromLatin1(name)); };
    const auto click = [&](const char* name) {
        QQuickItem* item = find(name);
        ASSERT_NE(item, nullptr) << name;
        view.grabWindow();
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    };

    // Not master: no way to the deck.
    EXPECT_EQ(find("remoteDeckButton"), nullptr);
    channel->channelSettings()->remoteCtrl()->setRs422Mode(RemoteCtrlSettings::Master);
    ASSERT_TRUE(processUntil([&] { return find("remoteDeckButton") != nullptr; }));
    click("remoteDeckButton");
    ASSERT_TRUE(processUntil([&] { return find("RemoteDeckView") != nullptr; }));
    EXPECT_EQ(find("remoteConnected")->property("text").toString(), "connected");
    EXPECT_EQ(find("remoteTimecode")->property("text").toString(), "01:02:03:04");
    EXPECT_EQ(find("remoteIn")->property("text").toString(), "01:00:00:00");
    EXPECT_EQ(find("remoteOut")->property("text").toString(), "01:00:30:00");
    EXPECT_EQ(find("remoteDuration")->property("text").toString(), "00:00:30:00");
    EXPECT_TRUE(find("lampStop")->property("lit").toBool());
    EXPECT_TRUE(find("lampSync")->property("lit").toBool());
    EXPECT_FALSE(find("lampPlay")->property("lit").toBool());
    EXPECT_FALSE(find("lampError")->property("lit").toBool());

    // The lamps follow the deck.
    deck->setBit(1, 5, false);
    deck->setBit(1, 0);
    master.onStatusChanged();
    ASSERT_TRUE(processUntil([&] { return find("lampPlay")->property("lit").toBool(); }));
    EXPECT_FALSE(find("lampStop")->property("lit").toBool());

    deck->sent.clear();
    for (const char* button : {"remotePlay", "remoteStop", "remoteRewind", "remoteMarkIn", "remotePreroll", "remoteReview"})
        click(button);
    EXPECT_EQ(deck->sent, QStringList({"2001", "2000", "2020", "4010", "2030", "2041"}));

    // A typed timecode cues the deck there; the preroll steps; the audio points are marked.
    deck->sent.clear();
    find("remoteGoToField")->setProperty("text", QStringLiteral("01:00:10:00"));
    click("remoteGoToButton");
    ASSERT_EQ(remote->prerollSeconds(), 5);
    for (const char* button : {"remotePrerollChoiceUp", "remoteAudioIn", "remoteAudioOut"})
        click(button);
    EXPECT_EQ(deck->sent, QStringList({"2431 01:00:10:00", "4431 6", "4012", "4013"}));
    // An insert overwrites the deck audio channels chosen, of those the deck has.
    deck->sent.clear();
    click("remoteInsertAudio2");
    click("remoteInsertAudio4");
    EXPECT_EQ(deck->sent, QStringList({"4130 audio 1", "4130 audio 1,3"}));
    EXPECT_TRUE(find("remoteInsertAudio4")->property("checked").toBool());
    EXPECT_FALSE(find("remoteInsertAudio5")->isEnabled());
    click("remoteInsertAudioAll");
    click("remoteInsertAudioNone");
    EXPECT_EQ(deck->sent.mid(2), QStringList({"4130 audio 0,1,2,3", "4130 audio "}));

    // The edit row keeps its last button inside the program's window.
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1025, 600);
    ASSERT_TRUE(processUntil([&] { return view.rootObject()->width() == 1025; }));
    view.grabWindow();
    QQuickItem* close = find("remoteCloseButton");
    ASSERT_NE(close, nullptr);
    EXPECT_LE(close->mapToScene(QPointF(close->width(), close->height())).x(), 1025);
    if (const char* shots = std::getenv("TSY_PAGE_SHOTS"))
        view.screen()->grabWindow(view.winId()).save(QString::fromLocal8Bit(shots) + "/RemoteDeckView.png");

    click("remoteCloseButton");
    ASSERT_TRUE(processUntil([&] { return find("RemoteDeckView") == nullptr; }));
    EXPECT_FALSE(channel->showRemoteRecorder());
    // A preroll request of the deck opens it again, in its preroll-choice state.
    master.onPrerollTimeReceived(5);
    ASSERT_TRUE(processUntil([&] { return find("RemoteDeckView") != nullptr; }));
    EXPECT_EQ(channel->state(), ChannelUIManager::RemotePrerollSelectState);
    // Escape closes it as its close button does.
    view.requestActivate();
    ASSERT_TRUE(processUntil([&] { return view.activeFocusItem() != nullptr; }));
    QTest::keyClick(&view, Qt::Key_Escape);
    ASSERT_TRUE(processUntil([&] { return find("RemoteDeckView") == nullptr; }));
    EXPECT_EQ(channel->state(), ChannelUIManager::CaptureState);
    ui.stop();
    EXPECT_EQ(catcher.warnings(), QStringList());
}
