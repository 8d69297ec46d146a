// The main page loaded as the program loads it: without a single QML warning, with one strip
// per channel, the operator's messages over every page, the newest error on every strip, the way
// to the message log and its switches, the no-card screen, the keys of the main page, and a name
// dialog's return, which stays with the dialog.

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"
#include "ChannelSidesFake.h"
#include "GuiTestSupport.h"

#include "qtui/ChannelController.h"
#include "qtui/ClipManagerControllers.h"
#include "qtui/DebugManager.h"
#include "qtui/Translator.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/CaptureGang.h"
#include "qtui/ui/channel/PlaybackGang.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/models/LogEntryFilterModel.h"
#include "qtui/ui/models/ProjectModel.h"
#include "qtui/ui/record/EnterFilenameHelper.h"
#include "settings/LoggerSettings.h"
#include "settings/ProjectSettings.h"
#include "system/TessaraySystem.h"
#include "videoio/VideoIOManager.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class MainQmlTest : public ::testing::Test {
protected:

    void addChannels(int count)
    {
        for (int i = 0; i < count; ++i)
            ui.addChannel(new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               uint64_t(i), &ui));
    }
    // Loads the page, shows it and waits until it can take keys.
    bool load()
    {
        view = std::make_unique<QQuickView>();
        view->rootContext()->setContextProperty("translator", &translator);
        view->rootContext()->setContextProperty("ui", &ui);
        view->setSource(QUrl("qrc:/qml/main.qml"));
        if (view->status() != QQuickView::Ready)
            return false;
        debug = std::make_unique<DebugManager>(view.get());
        view->rootContext()->setContextProperty("debug", debug.get());
        view->show();
        view->requestActivate();
        return QTest::qWaitForWindowActive(view.get(), int(kMustSucceedMs)) &&
               processUntil([&] { return view->rootObject()->hasActiveFocus(); });
    }
    int strips() const { return stripsBelow(view->rootObject()); }
    static int stripsBelow(QQuickItem* item)
    {
        int count = QString(item->metaObject()->className()).startsWith("ChannelStrip");
        for (QQuickItem* child : item->childItems())
            count += stripsBelow(child);
        return count;
    }

    QQuickItem* dialog() const { return view->rootObject()->findChild<QQuickItem*>("popupDialog"); }
    // The items of the scene that are shown and whose property `property` is `value` (delegates
    // of a repeater are no QObject children of the page).
    QList<QQuickItem*> shown(const char* property, const QString& value) const
    {
        QList<QQuickItem*> found;
        const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            if (item->isVisible() && item->property(property).toString() == value)
                found << item;
            for (QQuickItem* child : item->childItems())
                visit(child);
        };
        visit(view->rootObject());
        return found;
    }
    QList<QQuickItem*> shown(const QString& objectName) const { return shown("objectName", objectName); }
    // Clicks the item's centre, as laid out for the next frame.
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        view->grabWindow();
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    QGuiApplication& app = guiApp(); // before the catcher: starting the application may warn
    WarningCatcher catcher;
    TempFolder folder; // the debug and preferences switches are kept in prefs.ini
    WorkingFolderScope inFolder{folder.path()};
    Translator translator;
    UIManager ui;
    std::unique_ptr<QQuickView> view;
    std::unique_ptr<DebugManager> debug;
};

TEST_F(MainQmlTest, ShowsAStripPerChannelAndOpensTheLogWithoutWarnings)
{
    addChannels(3);
    ui.start();
    ASSERT_TRUE(load());
    EXPECT_EQ(strips(), 3);
    ASSERT_TRUE(ui.messageLogView()->open());
    QCoreApplication::processEvents();
    EXPECT_EQ(strips(), 0);
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_EQ(ui.top(), ui.channelView());
    view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(MainQmlTest, TheFileNameDialogAsksForTheUIManagersQueueAndStaysHiddenWhileNoneWaits)
{
    ASSERT_TRUE(load());
    auto* names = view->rootObject()->findChild<QQuickItem*>("enterFilenameDialog");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->property("helper").value<QObject*>(), ui.enterFilenameHelper());
    EXPECT_EQ(ui.enterFilenameHelper()->parent(), &ui);
    EXPECT_FALSE(names->isVisible());
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(MainQmlTest, WithoutChannelsTheOnlyMessageSaysNoCardAndATapEndsTheProgram)
{
    ui.start();
    ASSERT_TRUE(load());
    EXPECT_EQ(strips(), 0);
    ASSERT_NE(ui.popupNotifier()->popup(), nullptr);
    EXPECT_EQ(ui.popupNotifier()->popup()->message(), "no card found");
    EXPECT_EQ(ui.popupNotifier()->popup()->type(), PopupBox::TYPE_CONFIRM);
    EXPECT_EQ(dialog()->property("dismissCaption").toString(), "tap to exit");
    EXPECT_TRUE(dialog()->isVisible());

    LogCapture log;
    view->grabWindow(); // lays the dialog out before the tap
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_NE(log.text().find("NORMAL EXIT"), std::string::npos);
    EXPECT_EQ(ui.popupNotifier()->popup(), nullptr);
    view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// The channels page's buttons open the clip manager and the project manager, each page the one
// of its controller, and each page's back button returns to the channels page; the main page's
// keys work again once a page has asked for a name.
TEST_F(MainQmlTest, TheChannelsPageOpensTheClipProjectAndSetupPagesAndTheirBackButtonsReturn)
{
    addChannels(2);
    ui.start();
    ASSERT_TRUE(load());
    struct Case {
        const char* button;
        Controller* controller;
        const char* page;
    };
    const Case cases[] = {
        {"clipsButton", ui.clipManagerView(), "ClipManagerView"},
        {"projectsButton", ui.projectManagerView(), "ProjectManagerView"},
        {"setupButton", ui.preferencesView(), "PreferencesView"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_EQ(shown(c.button).size(), 1);
        click(shown(c.button).front());
        EXPECT_EQ(ui.top(), c.controller);
        EXPECT_EQ(shown(c.page).size(), 1);
        EXPECT_EQ(strips(), 0);
        ASSERT_EQ(shown("backButton").size(), 1);
        click(shown("backButton").front());
        EXPECT_EQ(ui.top(), ui.channelView());
        EXPECT_EQ(strips(), 2);
    }
    ASSERT_TRUE(ui.clipManager()->open());
    QCoreApplication::processEvents();
    EXPECT_EQ(shown("AloneClipManagerView").size(), 1);
    ui.switchBack();

    // A name asked for on a page takes the keys while it is asked for, and gives them back to
    // the main page after: escape then leaves the page.
    ASSERT_TRUE(ui.projectManagerView()->open(0));
    QCoreApplication::processEvents();
    click(shown("addProjectButton").value(0));
    ASSERT_EQ(shown("textField").size(), 1);
    EXPECT_TRUE(shown("textField").front()->hasActiveFocus());
    click(shown("rejectButton").value(0));
    EXPECT_TRUE(view->rootObject()->hasActiveFocus());
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_EQ(ui.top(), ui.channelView());
    view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// A new name typed into the name dialog and ended with return or enter renames the project, and
// escape drops it; the key goes no further: the page that asked stays, with the main page's
// keys back.
TEST_F(MainQmlTest, ReturnOrEscapeInTheNameDialogAnswersItAndStaysOnThePageThatAsked)
{
    addChannels(1);
    ui.start();
    ASSERT_TRUE(ui.addProject("News"));
    ASSERT_TRUE(load());
    ASSERT_TRUE(ui.projectManagerView()->open(0));
    QCoreApplication::processEvents();
    ProjectModel& projects = *ui.projectModel();
    const int last = projects.count() - 1;
    struct Case {
        Qt::Key key;
        const char* from;
        const char* typed;
        const char* name;
    };
    const Case cases[] = {{Qt::Key_Return, "News", "Sport", "Sport"},
                          {Qt::Key_Enter, "Sport", "Weather", "Weather"},
                          {Qt::Key_Escape, "Weather", "Traffic", "Weather"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        click(shown("projectName", c.from).value(0));
        click(shown("renameProjectButton").value(0));
        ASSERT_EQ(shown("textField").size(), 1);
        ASSERT_TRUE(shown("textField").front()->hasActiveFocus());
        // The dialog starts with the old name chosen, so the typing replaces it.
        for (const char* letter = c.typed; *letter; ++letter)
            QTest::keyClick(view.get(), *letter);
        QTest::keyClick(view.get(), c.key);
        EXPECT_EQ(projects.projectName(last), c.name);
        EXPECT_TRUE(shown("textField").isEmpty());
        EXPECT_EQ(ui.top(), ui.projectManagerView());
        EXPECT_EQ(shown("ProjectManagerView").size(), 1);
    }
    EXPECT_TRUE(view->rootObject()->hasActiveFocus());
    view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(MainQmlTest, MessagesShowOverThePagesAndTheLogPageListsTheCurrentChannelsLogAsItsSwitchesSay)
{
    addChannels(2);
    ui.start();
    ASSERT_TRUE(load());
    EXPECT_FALSE(dialog()->isVisible());
    ui.popupNotifier()->showErrorMessage("disk full");
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(dialog()->property("dismissCaption").toString(), "tap to dismiss");
    ui.popupNotifier()->popup()->close();
    EXPECT_FALSE(dialog()->isVisible());

    ui.systemError("disk full");
    ui.systemWarning("disk slow");
    ASSERT_TRUE(ui.messageLogView()->open());
    QCoreApplication::processEvents();
    auto* filter = view->rootObject()->findChild<LogEntryFilterModel*>("logFilter");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->sourceModel(), ui.currentChannel()->loggerModel());
    EXPECT_EQ(filter->rowCount(), 2);

    // The page's title reads against the window.
    const QList<QQuickItem*> titles = shown("text", "message log");
    ASSERT_EQ(titles.size(), 1);
    const QColor title = titles.front()->property("color").value<QColor>();
    const QColor window = view->rootObject()->property("color").value<QColor>();
    EXPECT_GT(std::abs(title.lightnessF() - window.lightnessF()), 0.5) << title.name().toStdString();

    // The switches are the channel project's logger settings.
    LoggerSettings& settings = *ui.currentChannel()->projectSettingsObject()->logger();
    const auto switchFor = [&](const char* caption) {
        const QList<QQuickItem*> found = shown("caption", caption);
        return found.size() == 1 ? found.front() : nullptr;
    };
    click(switchFor("errors"));
    EXPECT_FALSE(settings.showErrors());
    EXPECT_EQ(filter->rowCount(), 1);
    click(switchFor("OSD warnings"));
    EXPECT_TRUE(settings.osdWarnings());
    click(switchFor("errors"));
    EXPECT_TRUE(settings.showErrors());
    EXPECT_EQ(filter->rowCount(), 2);
    view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(MainQmlTest, ModifiedKeysToggleTheWindowCursorAndKeyboardSwitches)
{
    VideoIOManager devices;
    TessaraySystem system(devices);
    ui.attachSystem(system);
    addChannels(1);
    ui.start();
    ASSERT_TRUE(load());
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifier modifier;
        std::function<bool()> state;
    };
    const Case cases[] = {
        {"window", Qt::Key_Return, Qt::AltModifier, [&] { return debug->windowMode(); }},
        {"cursor", Qt::Key_Return, Qt::ControlModifier, [&] { return debug->mouse(); }},
        {"onscreen keyboard", Qt::Key_K, Qt::AltModifier, [&] { return ui.preferences()->useOnscreenKeyboard(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool before = c.state();
        QTest::keyClick(view.get(), c.key, c.modifier);
        EXPECT_EQ(c.state(), !before);
    }
    EXPECT_EQ(ui.top(), ui.channelView()); // none of them closed the page
    view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(MainQmlTest, EveryStripShowsTheNewestErrorOfItsChannelUntilItIsDismissed)
{
    addChannels(4);
    ui.start();
    ASSERT_TRUE(load());
    EXPECT_EQ(shown("logButton").size(), 4);
    EXPECT_EQ(shown("logStrip").size(), 0);

    ui.systemWarning("disk slow"); // on-screen warnings are off in a new project
    EXPECT_EQ(shown("logStrip").size(), 0);
    ui.systemError("write did not start\nE:\\take.mov");
    const QList<QQuickItem*> strips = shown("logStrip");
    ASSERT_EQ(strips.size(), 4);
    for (QQuickItem* strip : strips) {
        // On one line: the file name after the message's line break stays in view.
        EXPECT_TRUE(strip->property("text").toString().endsWith(" write did not start E:\\take.mov"))
            << strip->property("text").toString().toStdString();
        EXPECT_GT(strip->height(), 0);
    }

    // The single view shows the current channel's strip with its button; a dismiss there clears
    // the strip (the global error is one entry shared by every channel).
    ui.channelView()->toggleView();
    QCoreApplication::processEvents();
    ASSERT_EQ(shown("logButton").size(), 1);
    ASSERT_EQ(shown("logStrip").size(), 1);
    QMetaObject::invokeMethod(shown("logButton").front(), "dismissLatest");
    EXPECT_EQ(shown("logStrip").size(), 0);
    view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(MainQmlTest, FunctionKeysSendEveryChannelToItsPlayOrRecordPage)
{
    std::vector<std::unique_ptr<ChannelSidesFake>> sides;
    for (int i = 0; i < 2; ++i) {
        sides.push_back(std::make_unique<ChannelSidesFake>());
        sides.back()->content = true; // something to play
        auto* channel = new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             uint64_t(i), &ui);
        channel->setCaptureSide(sides.back().get());
        channel->setPlaybackSide(&sides.back()->playback);
        ui.addChannel(channel);
    }
    ui.start();
    ASSERT_TRUE(load());
    // The current channel's playback page takes the channels page's place while it plays.
    const struct {
        Qt::Key key;
        ChannelUIManager::State state;
        int playbackPages;
        int strips;
    } rows[] = {{Qt::Key_F1, ChannelUIManager::PlaybackState, 1, 0}, {Qt::Key_F3, ChannelUIManager::CaptureState, 0, 2}};
    for (const auto& row : rows) {
        QTest::keyClick(view.get(), row.key);
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(ui.channel(i)->state(), row.state) << "channel " << i << " key " << row.key;
        EXPECT_EQ(shown(QStringLiteral("PlaybackView")).size(), row.playbackPages) << row.key;
        EXPECT_EQ(strips(), row.strips) << row.key;
    }
    ui.stop();
    view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(MainQmlTest, F2GangsAndUngangsEveryChannelAndF4StepsThroughTheGangModes)
{
    addChannels(2);
    ui.start();
    ASSERT_TRUE(load());
    // Channels that do not show an input use the play gang.
    const auto ganged = [&] { return ui.playbackGang()->containsChannel(ui.channel(0)) &&
                                     ui.playbackGang()->containsChannel(ui.channel(1)); };
    QTest::keyClick(view.get(), Qt::Key_F2);
    EXPECT_TRUE(ganged());
    QTest::keyClick(view.get(), Qt::Key_F2);
    EXPECT_TRUE(ui.playbackGang()->members().empty());
    QTest::keyClick(view.get(), Qt::Key_F4);
    EXPECT_TRUE(ganged());
    // No channel records, so there is nothing to stagger: the next step is off.
    QTest::keyClick(view.get(), Qt::Key_F4);
    EXPECT_TRUE(ui.playbackGang()->members().empty());
    EXPECT_FALSE(ui.captureGang()->staggered());
    ui.stop();
    view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(MainQmlTest, CtrlKShowsTheKeysUntilCtrlKOrEscape)
{
    addChannels(1);
    ui.start();
    ASSERT_TRUE(load());
    ASSERT_TRUE(ui.messageLogView()->open());
    auto* list = view->rootObject()->findChild<QQuickItem*>("keyboardShortcuts");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isVisible());
    for (Qt::Key closing : {Qt::Key_K, Qt::Key_Escape}) {
        QTest::keyClick(view.get(), Qt::Key_K, Qt::ControlModifier);
        EXPECT_TRUE(list->isVisible());
        QTest::keyClick(view.get(), closing, closing == Qt::Key_K ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_FALSE(list->isVisible()) << closing;
        EXPECT_EQ(ui.top(), ui.messageLogView()) << closing; // the page behind stays open
    }
    view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(MainQmlTest, TabWrapsToTheFirstChannelAndNumberKeysChooseOne)
{
    addChannels(3);
    ui.start();
    ASSERT_TRUE(load());
    QTest::keyClick(view.get(), Qt::Key_3);
    EXPECT_EQ(ui.currentChannel(), ui.channel(2));
    QTest::keyClick(view.get(), Qt::Key_Tab);
    EXPECT_EQ(ui.currentChannel(), ui.channel(0));
    QTest::keyClick(view.get(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(ui.currentChannel(), ui.channel(2));
}

TEST_F(MainQmlTest, EveryTabMovesToTheNextChannelAndEveryCtrlTabBack)
{
    addChannels(3);
    ui.start();
    ASSERT_TRUE(load());
    const struct {
        Qt::KeyboardModifier modifier;
        size_t current;
    } presses[] = {{Qt::NoModifier, 1}, {Qt::NoModifier, 2}, {Qt::NoModifier, 0},
                   {Qt::ControlModifier, 2}, {Qt::ControlModifier, 1}, {Qt::NoModifier, 2}};
    for (const auto& press : presses) {
        QTest::keyClick(view.get(), Qt::Key_Tab, press.modifier);
        EXPECT_EQ(ui.currentChannel(), ui.channel(press.current)) << "to " << press.current;
    }
    // A click on a button of the page leaves the keys with the page.
    for (int i = 0; i < 2; ++i)
        click(shown("singleMultiButton").value(0));
    QTest::keyClick(view.get(), Qt::Key_Tab);
    QTest::keyClick(view.get(), Qt::Key_Tab);
    EXPECT_EQ(ui.currentChannel(), ui.channel(1));
}

TEST_F(MainQmlTest, TabWithOneChannelChangesNothing)
{
    addChannels(1);
    ui.start();
    ASSERT_TRUE(load());
    QSignalSpy changed(&ui, &UIManager::currentChannelChanged);
    QTest::keyClick(view.get(), Qt::Key_Tab);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(ui.currentChannel(), ui.channel(0));
}

} // namespace
