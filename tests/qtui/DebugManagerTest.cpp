/*
 * Checks that a DebugManager applies the stored window and mouse switches to its window when it is
 * constructed, and writes them back to prefs.ini when they are set. The tests work in a temporary
 * folder made the working folder, so the prefs.ini they write is the one the manager reads. Each
 * change is followed through the getter, the signal count, the file's text and, for the cursor,
 * the window itself. The remaining tests cover the support text and the line of IP addresses.
 */
#include "qtui/DebugManager.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QQuickView>
#include <QSignalSpy>

#include <optional>

namespace {

// Member order matters: the application must exist before the QQuickView is made, and the folder
// before the scope that enters it. Destruction runs backwards, so the working folder is left
// before it is removed.
class DebugManagerTest : public ::testing::Test {
protected:
    QGuiApplication& app = guiApp();

    void writePrefs(const std::string& text) { writeFileBytes(folder / "prefs.ini", {text.begin(), text.end()}); }
    std::string prefsText() { return readFileText(folder / "prefs.ini"); }

    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    QQuickView view;
};

} // namespace

TEST_F(DebugManagerTest, TheStoredSwitchesSetFrameAndCursorAtStart)
{
    struct Case {
        const char* name;
        std::optional<std::string> prefs;
        bool framed;
        bool cursor;
    };
    const Case cases[] = {
        {"no prefs.ini", std::nullopt, false, false},
        {"both on", "[debug]\nwindow=true\nmouse=true\n", true, true},
        {"window only", "[debug]\nwindow=true\n", true, false},
        // The switches belong to the group "debug", not to "prefs".
        {"other group", "[prefs]\nwindow=true\nmouse=true\n", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's folder, so a file left by the previous case would be read
        // by one that has none; removing an absent file is no error.
        std::filesystem::remove(folder / "prefs.ini");
        if (c.prefs)
            writePrefs(*c.prefs);
        QQuickView window;
        // Starts away from the origin so that the final check of (0, 0) proves the manager moved
        // the window.
        window.setPosition(40, 30);
        DebugManager debug(&window);
        EXPECT_EQ(debug.windowMode(), c.framed);
        EXPECT_EQ(window.flags().testFlag(Qt::FramelessWindowHint), !c.framed);
        EXPECT_EQ(debug.mouse(), c.cursor);
        EXPECT_EQ(window.cursor().shape(), c.cursor ? Qt::ArrowCursor : Qt::BlankCursor);
        EXPECT_EQ(window.size(), QSize(1025, 600));
        EXPECT_EQ(window.framePosition(), QPoint(0, 0));
    }
}

TEST_F(DebugManagerTest, WindowModeIsStoredAndAppliedNowOrAtTheNextStart)
{
    DebugManager debug(&view);
    QSignalSpy changes(&debug, &DebugManager::windowModeChanged);

    debug.setProperty("windowMode", true);
    EXPECT_TRUE(debug.windowMode());
    EXPECT_NE(prefsText().find("window=true"), std::string::npos);
    EXPECT_EQ(changes.count(), 1);

    // With false as second argument the value is only stored: the file says false while the getter
    // still says true, and no second signal comes.
    debug.setWindowMode(false, false);
    EXPECT_TRUE(debug.windowMode());
    EXPECT_NE(prefsText().find("window=false"), std::string::npos);
    EXPECT_EQ(changes.count(), 1);

    DebugManager nextStart(&view);
    EXPECT_FALSE(nextStart.windowMode());
}

TEST_F(DebugManagerTest, SettingTheCursorStoresItAndAnnouncesItEvenUnchanged)
{
    DebugManager debug(&view);
    QSignalSpy changes(&debug, &DebugManager::mouseChanged);
    // The cursor is already off, as there is no prefs.ini, yet this call must still emit.
    debug.setMouse(false);
    EXPECT_EQ(changes.count(), 1);
    debug.setMouse(true);
    EXPECT_TRUE(debug.mouse());
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    EXPECT_NE(prefsText().find("mouse=true"), std::string::npos);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(DebugManagerTest, TheSupportTextEndsWithTheVersion)
{
    DebugManager debug(&view);
    const QString support = debug.support();
    EXPECT_TRUE(support.startsWith("Support"));
    EXPECT_TRUE(support.endsWith("  Version 5.20 build 20164 Release")) << support.toStdString();
}

TEST(DebugManagerIpInfo, EachAddressIsFollowedByTwoBlanks)
{
    EXPECT_EQ(ipInfoText({}), "");
    EXPECT_EQ(ipInfoText({"10.0.0.5"}), " IP 10.0.0.5  ");
    EXPECT_EQ(ipInfoText({"10.0.0.5", "192.168.1.20"}), " IP 10.0.0.5  192.168.1.20  ");
}

TEST_F(DebugManagerTest, TheIpInfoNamesTheInterfaceAddressesThatIpListsButNotTheLoopback)
{
    // A host name that resolves to the loopback alone must not hide the machine's addresses.
    int status = -1;
    runTool("command -v ip", &status);
    if (status != 0)
        GTEST_SKIP() << "no ip tool";
    const std::string listed =
        runTool("ip -4 -o addr show | awk '{ split($4, a, \"/\"); if (a[1] !~ /^127\\./) print a[1] }'");
    // The output ends in a newline; without skipping empty parts, an empty last address would add
    // two more blanks to the expected text.
    const QStringList addresses = QString::fromStdString(listed).split('\n', Qt::SkipEmptyParts);
    DebugManager debug(&view);
    EXPECT_EQ(debug.ipInfo().toStdString(), ipInfoText(addresses).toStdString());
}
