// The main page loaded as the program loads it: without a single QML warning, with one strip
// per channel, the way to the message log, and the keys that choose a channel.

#include "GuiTestSupport.h"

#include "qtui/ui/ChannelController.h"
#include "qtui/ui/ChannelUIManager.h"
#include "qtui/ui/Translator.h"
#include "qtui/ui/UIManager.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test adds its channels and starts ui before load(), so the page is built over a finished
// state and strips() counts what that state produced.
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
        // Both context properties are set before setSource(), because the bindings are evaluated
        // while the page is created; a name still unknown then would raise a warning in the
        // catcher.
        view->rootContext()->setContextProperty("translator", &translator);
        view->rootContext()->setContextProperty("ui", &ui);
        view->setSource(QUrl("qrc:/qml/main.qml"));
        if (view->status() != QQuickView::Ready)
            return false;
        view->show();
        view->requestActivate();
        // Activation is only requested above and arrives through events. Key clicks go to the item
        // with focus, so a key sent before the root has it could miss the page's handlers.
        return QTest::qWaitForWindowActive(view.get()) && processUntil([&] { return view->rootObject()->hasActiveFocus(); });
    }
    int strips() const { return stripsBelow(view->rootObject()); }
    static int stripsBelow(QQuickItem* item)
    {
        // The class name of a QML component carries a generated suffix, so only its beginning is
        // compared. The bool counts as 1 or 0 for the item itself, and the recursion adds the
        // items below it.
        int count = QString(item->metaObject()->className()).startsWith("ChannelStrip");
        for (QQuickItem* child : item->childItems())
            count += stripsBelow(child);
        return count;
    }

    QGuiApplication& app = guiApp(); // before the catcher: starting the application may warn
    WarningCatcher catcher;
    Translator translator;
    UIManager ui;
    // Declared last and so destroyed first: the page's context holds plain pointers to translator
    // and ui, which must outlive it.
    std::unique_ptr<QQuickView> view;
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
    // The page is torn down before the warnings are read, so that bindings failing during
    // destruction count too.
    view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(MainQmlTest, ShowsTheNoCardPageWithoutChannels)
{
    ui.start();
    ASSERT_TRUE(load());
    EXPECT_EQ(strips(), 0);
    view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(MainQmlTest, TabWrapsToTheFirstChannelAndNumberKeysChooseOne)
{
    addChannels(3);
    ui.start();
    ASSERT_TRUE(load());
    // Keys count from 1 and channels from 0, so 3 chooses channel(2), the last. Tab then wraps
    // forward to 0, and with Control it wraps back from 0 to 2.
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
    // Attached after loading, so only a change caused by the key is counted.
    QSignalSpy changed(&ui, &UIManager::currentChannelChanged);
    QTest::keyClick(view.get(), Qt::Key_Tab);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(ui.currentChannel(), ui.channel(0));
}

} // namespace
