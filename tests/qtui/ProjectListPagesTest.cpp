// The lists of the project manager page, opened as the program opens them and worked by taps:
// every tab opens its page without a QML warning, also with no channel; the scene lists, the
// user list each tab names, the keywords and the global wildcards take what the operator types,
// and the files keep it.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "MainPageView.h"
#include "SystemChannelsRig.h"

#include "qtui/TabController.h"
#include "qtui/ui/PopupBox.h"
#include "settings/GlobalKeywordsModel.h"
#include "settings/GlobalSettings.h"
#include "settings/ProjectSettings.h"
#include "settings/SceneModel.h"
#include "settings/UserListModel.h"
#include "settings/WildcardSettings.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <string>

namespace {

class ProjectListPagesTest : public ::testing::Test {
protected:
    // The channels' UI manager started and its main page shown on the project manager's tab,
    // with no message over it (without channels the program says it found no card).
    bool openTab(UIManager& ui, int tab)
    {
        ui.start();
        if (!page.load(ui))
            return false;
        while (PopupBox* box = ui.popupNotifier()->popup())
            box->close();
        return ui.projectManagerView()->open(tab);
    }
    // The shown item of that name whose property `property` reads `value`; null when none.
    QQuickItem* shownWith(const QString& name, const char* property, const QString& value) const
    {
        const QList<QQuickItem*> found = page.shown([&](QQuickItem* item) {
            return item->objectName() == name && item->property(property).toString() == value;
        });
        return found.value(0);
    }
    // Answers the page's text dialog with `text`, as the operator types it.
    bool answer(const QString& text)
    {
        QQuickItem* field = page.item("textField");
        if (!field)
            return false;
        field->setProperty("text", text);
        return page.tap("acceptButton");
    }

    QGuiApplication& app = guiApp(); // before the catcher: starting the application may warn
    WarningCatcher catcher;
    MainPageView page;
};

} // namespace

// The tabs' pages, with a channel and without one: a tab of the user lists shows the one page of
// the three.
TEST_F(ProjectListPagesTest, EveryTabOpensItsPageWithoutAWarning)
{
    const struct {
        int tab;
        const char* page;
    } cases[] = {
        {0, "ProjectAssignmentView"}, {2, "SceneAssignmentView"}, {3, "SubSceneAssignmentView"},
        {4, "UserListView"},          {5, "UserListView"},        {6, "UserListView"},
        {7, "GlobalWildcardsView"},   {8, "GlobalKeywordsView"},
    };
    for (int channels : {1, 0}) {
        SystemChannelsRig rig(channels, false);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.page) + " with " + std::to_string(channels) + " channel(s)");
            if (c.tab == 0) {
                ASSERT_TRUE(openTab(rig.ui, c.tab));
            } else {
                ASSERT_TRUE(page.tap("tab" + QString::number(c.tab)));
            }
            EXPECT_TRUE(page.showsItem(c.page));
            EXPECT_EQ(rig.ui.projectManagerView()->currentIndex(), c.tab);
        }
        ASSERT_TRUE(page.tap("backButton"));
        EXPECT_NE(rig.ui.top(), rig.ui.projectManagerView());
        page.view.reset();
        rig.ui.stop();
    }
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// Both scene lists: a scene added by its name, made current by a tap, turned to night and given
// a slate, in the list and in the project file.
TEST_F(ProjectListPagesTest, TheSceneListsAddAndDescribeAScene)
{
    SystemChannelsRig rig(1, false);
    ChannelUIManager& channel = *rig.ui.channel(0);
    ProjectSettings& project = *channel.projectSettingsObject();
    const std::string file = "projects/normal/" + channel.projectName() + ".json";
    const struct {
        int tab;
        const char* list;
        SceneModel* scenes;
        const char* key;
    } cases[] = {
        {2, "scene", project.scenes(), "scenes"},
        {3, "subScene", project.subScenes(), "subScenes"},
    };
    ASSERT_TRUE(openTab(rig.ui, 2));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        const QString list = QString::fromLatin1(c.list);
        ASSERT_TRUE(page.tap("tab" + QString::number(c.tab)));
        ASSERT_TRUE(page.tap(list + "AddButton"));
        ASSERT_TRUE(answer("Kitchen"));
        ASSERT_EQ(c.scenes->count(), 2);
        EXPECT_EQ(c.scenes->name(1), "Kitchen");
        EXPECT_EQ(c.scenes->currentIndex(), 0);

        ASSERT_TRUE(page.tap(shownWith(list + "Row", "entryName", "Kitchen")));
        EXPECT_EQ(c.scenes->currentIndex(), 1);
        ASSERT_TRUE(page.tap(list + "NightButton"));
        EXPECT_TRUE(c.scenes->night(1));
        EXPECT_EQ(page.item(list + "NightButton")->property("text").toString(), "Night");
        page.item(list + "SlateBox")->setProperty("value", 12);
        QMetaObject::invokeMethod(page.item(list + "SlateBox"), "valueModified");
        EXPECT_EQ(c.scenes->slate(1), 12);
        EXPECT_TRUE(c.scenes->night(1));
        const std::string filter = std::string(".") + c.key + ".scenes[1] | \"\\(.name) \\(.night) \\(.slate)\"";
        EXPECT_TRUE(processUntil([&] { return runTool("jq -r " + shellQuote(filter) + " " + shellQuote(file)) == "Kitchen true 12\n"; }));
    }
    page.view.reset();
    rig.ui.stop();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// The second user list's tab edits the second list only; the keywords tab adds a keyword of the
// operator's and selects it; the wildcards tab sets the installation's wildcard, which its file
// keeps.
TEST_F(ProjectListPagesTest, TheUserListKeywordAndWildcardTabsReachTheirLists)
{
    SystemChannelsRig rig(1, false);
    ProjectSettings& project = *rig.ui.channel(0)->projectSettingsObject();
    ASSERT_TRUE(openTab(rig.ui, 5));
    ASSERT_TRUE(page.showsItem("UserListView"));
    ASSERT_TRUE(page.tap("userListAddButton"));
    ASSERT_TRUE(answer("Ann"));
    EXPECT_EQ(project.userList(1)->names(), QStringList{"Ann"});
    EXPECT_EQ(project.userList(0)->names(), QStringList());
    ASSERT_TRUE(page.tap("tab6"));
    EXPECT_EQ(shownWith("userListRow", "entryName", "Ann"), nullptr);

    ASSERT_TRUE(page.tap("tab8"));
    ASSERT_TRUE(page.tap("addKeywordButton"));
    ASSERT_TRUE(answer("Day1"));
    GlobalKeywordsModel& keywords = *project.userKeywordsModel();
    ASSERT_EQ(keywords.entries().size(), 1u);
    EXPECT_EQ(keywords.keyword(0), "Day1");
    EXPECT_EQ(keywords.selectedKeywords(), QStringList());
    const QList<QQuickItem*> boxes =
        page.shown([](QQuickItem* item) { return item->objectName() == "userKeywordListBox"; });
    ASSERT_EQ(boxes.size(), 1);
    ASSERT_TRUE(page.tap(boxes.front()));
    EXPECT_EQ(keywords.selectedKeywords(), QStringList{"Day1"});

    ASSERT_TRUE(page.tap("tab7"));
    ASSERT_TRUE(page.tap("globalWildcardExpansion0"));
    ASSERT_TRUE(answer("Paris"));
    EXPECT_EQ(rig.ui.globalSettings()->wildcards()->getExpansion(0), "Paris");
    EXPECT_EQ(page.item("globalWildcardExpansion0")->property("text").toString(), "Paris");
    EXPECT_NE(readFileText(rig.ui.globalSettings()->filePath().toStdString()).find("Paris"), std::string::npos);

    page.view.reset();
    rig.ui.stop();
    EXPECT_EQ(catcher.warnings(), QStringList());
}
