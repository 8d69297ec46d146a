// The main page loaded as the program loads it: without a single QML warning, with one strip
// per channel, the operator's messages over every page, the way to the message log, the
// no-card screen, and the keys of the main page.

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"
#include "GuiTestSupport.h"

#include "qtui/ChannelController.h"
#include "qtui/DebugManager.h"
#include "qtui/Translator.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/models/LogEntryFilterModel.h"
#include "qtui/ui/record/EnterFilenameHelper.h"
#include "system/TessaraySystem.h"
#include "videoio/VideoIOManager.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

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

TEST_F(MainQmlTest, MessagesShowOverThePagesAndTheLogPageListsTheCurrentChannelsLog)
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
