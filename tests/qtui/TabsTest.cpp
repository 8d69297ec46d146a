// The tab rows as list models, and the translator.

#include "GuiTestSupport.h"

#include "qtui/Translator.h"
#include "qtui/UIManager.h"
#include "qtui/ui/models/Tab.h"
#include "qtui/ui/models/TabManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QString titleAt(TabManager* tabs, int index) { return static_cast<Tab*>(tabs->tab(index))->title(); }

TEST(TabManagerTest, TabsAreClampedToTheLastAndHandedOutUnderTheirOneRole)
{
    guiApp();
    UIManager ui;
    TabManager* clips = ui.clipManagerTabs();
    ASSERT_EQ(clips->count(), 2);
    EXPECT_EQ(titleAt(clips, 5), "playlists manager");
    EXPECT_EQ(clips->roleNames(), (QHash<int, QByteArray>{{291, "tab"}}));
    EXPECT_EQ(clips->data(clips->index(0), 291).value<QObject*>(), clips->tab(0));

    WarningCatcher catcher;
    EXPECT_FALSE(clips->data(clips->index(0), 0).isValid());
    EXPECT_EQ(catcher.warnings(), QStringList{"Wrong role"});

    TabManager* projects = ui.projectManagerTabs();
    ASSERT_EQ(projects->count(), 9);
    EXPECT_EQ(titleAt(projects, 8), "project metadata\nglobal keywords");
    EXPECT_EQ(static_cast<Tab*>(projects->tab(0))->source(), "../ProjectAssignmentView.qml");
    EXPECT_EQ(TabManager().tab(0), nullptr);
}

TEST(TranslatorTest, AMissingCatalogueLeavesTextsUntranslatedAndStillAnnouncesTheChange)
{
    guiApp();
    Translator translator;
    QSignalSpy changed(&translator, &Translator::languageChanged);
    WarningCatcher catcher;
    translator.setLanguage("ru");
    translator.setLanguage("ru");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(translator.language(), "");
    EXPECT_EQ(catcher.warnings().size(), 2);
    EXPECT_EQ(QCoreApplication::translate("ClipManagerTab", "clip manager"), "clip manager");
}

} // namespace
