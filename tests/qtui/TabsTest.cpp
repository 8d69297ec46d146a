// The tab rows as list models, a channel's preference tabs, and the translator.

#include "GuiTestSupport.h"
#include "SystemChannelsRig.h"

#include "qtui/Translator.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/PreferenceTabs.h"
#include "qtui/ui/models/Tab.h"
#include "qtui/ui/models/TabManager.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/ProjectSettings.h"
#include "utils/Syscfg.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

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

struct TabRow {
    QString title;
    QString source;
};

std::vector<TabRow> rowsOf(TabManager* tabs)
{
    std::vector<TabRow> rows;
    for (int i = 0; i < tabs->count(); ++i)
        rows.push_back({titleAt(tabs, i), static_cast<Tab*>(tabs->tab(i))->source()});
    return rows;
}

void expectRows(TabManager* tabs, const std::vector<TabRow>& expected)
{
    const std::vector<TabRow> rows = rowsOf(tabs);
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].title, expected[i].title);
        EXPECT_EQ(rows[i].source, expected[i].source);
    }
}

// The encoder index that each encode tab of the row carries, in order.
std::vector<int> encodeIndexesOf(TabManager* tabs)
{
    std::vector<int> indexes;
    for (int i = 0; i < tabs->count(); ++i) {
        if (auto* encode = qobject_cast<EncodeTab*>(tabs->tab(i)))
            indexes.push_back(encode->index());
    }
    return indexes;
}

class PreferenceTabsTest : public ::testing::Test, protected SystemChannelsRig {
protected:
    PreferenceTabsTest() : SystemChannelsRig(2, false) {}
    ChannelUIManager& channel(size_t index) { return *ui.channel(index); }
};

TEST_F(PreferenceTabsTest, ARecordingChannelShowsItsInputAndEncoderNamesBeforeTheFixedTabs)
{
    ChannelUIManager& second = channel(1);
    ProjectSettings& project = *second.projectSettingsObject();
    ASSERT_EQ(project.numEncoders(), 2u);
    project.encode(0)->setEncoderName("Master");
    project.encode(1)->setEncoderName("Proxy");
    second.channelSettings()->setInputName(QString("CAM A"));
    expectRows(second.preferencesTabs(), {
                                             {"CAM A\noverview", "Overview.qml"},
                                             {"CAM A\ninput", "Input.qml"},
                                             {"CAM A\nMaster", "Encode.qml"},
                                             {"CAM A\nProxy", "Encode.qml"},
                                             {"TC & auto-\nmation", "TC.qml"},
                                             {"prefs", "Prefs.qml"},
                                             {"V2 signal\n generator", "SignalGenerator.qml"},
                                         });
    EXPECT_EQ(encodeIndexesOf(second.preferencesTabs()), (std::vector<int>{0, 1}));

    // Cleared, the name falls back to the channel's default one.
    second.channelSettings()->setInputName(QString());
    EXPECT_EQ(titleAt(second.preferencesTabs(), 3), "input2\nProxy");
    EXPECT_EQ(titleAt(channel(0).preferencesTabs(), 6), "V1 signal\n generator");

    ChannelUIManager alone(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    expectRows(alone.preferencesTabs(), {
                                            {"TC & auto-\nmation", "TC.qml"},
                                            {"prefs", "Prefs.qml"},
                                            {"V1 signal\n generator", "SignalGenerator.qml"},
                                        });
}

TEST_F(PreferenceTabsTest, RenamingTheInputRetitlesTheChannelTabsAndRenamingAnEncoderItsTabs)
{
    TabManager* tabs = channel(0).preferencesTabs();
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (int i = 0; i < tabs->count(); ++i)
        spies.push_back(std::make_unique<QSignalSpy>(static_cast<Tab*>(tabs->tab(i)), &Tab::titleChanged));
    const auto counts = [&spies] {
        std::vector<int> result;
        for (const auto& spy : spies)
            result.push_back(spy->count());
        return result;
    };
    channel(0).channelSettings()->setInputName(QString("CAM B"));
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1, 0, 0, 1}));
    channel(0).projectSettingsObject()->encode(1)->setEncoderName("Proxy");
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 2, 2, 0, 0, 1}));
}

// The machine's configuration gives a new project its number of encoders; the encode tabs of the
// channel follow the project it is given, and the tabs after them stay in order.
TEST(PreferenceTabsFollowTest, TheEncodeTabsFollowTheEncodersOfTheProjectTheChannelIsGiven)
{
    SystemChannelsRig rig(0, false);
    UIManager& ui = rig.ui;
    setSyscfg(kSyscfg8Inputs);
    rig.sources.push_back(std::make_unique<TessaraySignalGeneratorSrc>(0, 0));
    auto* channel =
        new ChannelUIManager(ChannelUIManager::Single, rig.sources.back().get(), nullptr, nullptr, nullptr, nullptr, 0, &ui);
    ui.addChannel(channel);
    TabManager* tabs = channel->preferencesTabs();
    ASSERT_EQ(channel->projectSettingsObject()->numEncoders(), 1u);
    EXPECT_EQ(encodeIndexesOf(tabs), std::vector<int>{0});
    ASSERT_EQ(tabs->count(), 6);
    const int first = channel->projectId();

    setSyscfg(kSyscfgNormal);
    ASSERT_TRUE(ui.addProject("Two"));
    QSignalSpy inserted(tabs, &QAbstractItemModel::rowsInserted);
    channel->setProjectId(int(ui.projectIdByName("Two")));
    ASSERT_EQ(channel->projectSettingsObject()->numEncoders(), 2u);
    EXPECT_EQ(encodeIndexesOf(tabs), (std::vector<int>{0, 1}));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 3);
    EXPECT_EQ(static_cast<Tab*>(tabs->tab(3))->source(), "Encode.qml");
    EXPECT_EQ(static_cast<Tab*>(tabs->tab(4))->source(), "TC.qml");

    setSyscfg(kSyscfg8Inputs);
    channel->setProjectId(first);
    EXPECT_EQ(encodeIndexesOf(tabs), std::vector<int>{0});
    EXPECT_EQ(static_cast<Tab*>(tabs->tab(3))->source(), "TC.qml");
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
