// The channel's setup page as the operator uses it: every tab with a page opens by touch without
// a warning, also with no channel; the buttons below the tabs open their setup pages; the
// overview opens an encoder's tab; the input page's count of sound channels reaches every
// encoder that records it and the project file.

#include "../settings/SdiCard.h"
#include "../support/TempFolder.h"
#include "GuiTestSupport.h"
#include "MainPageView.h"

#include "input/TessaraySignalGeneratorSrc.h"
#include "qtui/CharOutController.h"
#include "qtui/EncoderSpecificController.h"
#include "qtui/PageControllers.h"
#include "qtui/WildcardsController.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/models/Tab.h"
#include "qtui/ui/models/TabManager.h"
#include "settings/AudioRoutingSettings.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/ProjectFile.h"
#include "settings/ProjectSettings.h"
#include "utils/MediaCodes.h"
#include "utils/Syscfg.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class PreferenceTabPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initEnumNameTables(); }
    ~PreferenceTabPagesTest() override { page.view.reset(); }

    void addChannel()
    {
        channel = new ChannelUIManager(ChannelUIManager::Single, &source, nullptr, nullptr, nullptr, nullptr, 0, &ui);
        ui.addChannel(channel);
        ui.setCurrentChannelByIndex(0);
    }
    bool openSetup() { return page.load(ui) && ui.preferencesView()->open() && page.showsItem("PreferencesView"); }

    QGuiApplication& app = guiApp(); // before the catcher: starting the application may warn
    WarningCatcher catcher;
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    SdiCard card;
    TessaraySignalGeneratorSrc source{0, 0};
    UIManager ui;
    ChannelUIManager* channel = nullptr;
    MainPageView page; // after the manager: its view goes first
};

} // namespace

TEST_F(PreferenceTabPagesTest, EveryTabWithAPageOpensByTouchWithoutAWarning)
{
    addChannel();
    TabManager* tabs = channel->preferencesTabs();
    ASSERT_EQ(channel->projectSettingsObject()->numEncoders(), 2u);
    ASSERT_TRUE(openSetup());
    int opened = 0;
    for (int i = 0; i < tabs->count(); ++i) {
        const QString source = static_cast<Tab*>(tabs->tab(i))->source();
        SCOPED_TRACE(source.toStdString());
        // The pages still to come are left out until their files are in the tree.
        if (!QFileInfo::exists(":/qml/Preferences/" + source))
            continue;
        ASSERT_TRUE(page.tap(QStringLiteral("tab%1").arg(i)));
        EXPECT_EQ(ui.preferencesView()->currentIndex(), i);
        EXPECT_TRUE(page.showsItem(QFileInfo(source).baseName()));
        EXPECT_TRUE(page.item(QStringLiteral("tab%1").arg(i))->property("checked").toBool());
        ++opened;
    }
    EXPECT_GE(opened, 2) << "the overview and the input";
    page.view.reset();

    // Without a channel the page shows its buttons and no tabs.
    UIManager empty;
    ASSERT_TRUE(page.load(empty));
    ASSERT_TRUE(empty.preferencesView()->open());
    ASSERT_TRUE(page.showsItem("PreferencesView"));
    EXPECT_EQ(page.item("tab0"), nullptr);
    EXPECT_NE(page.item("jogModeSetupViewButton"), nullptr);
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(PreferenceTabPagesTest, AProjectWithOneEncoderShowsOneOnTheOverview)
{
    setSyscfg(kSyscfg8Inputs);
    addChannel();
    ASSERT_EQ(channel->projectSettingsObject()->numEncoders(), 1u);
    ASSERT_TRUE(openSetup());
    ASSERT_TRUE(page.showsItem("overviewEncoder_0"));
    EXPECT_EQ(page.item("overviewEncoder_1"), nullptr);
    EXPECT_EQ(static_cast<Tab*>(channel->preferencesTabs()->tab(3))->source(), "TC.qml");
    ASSERT_TRUE(page.tap("tab1"));
    ASSERT_TRUE(page.showsItem("inputAudioChannels_2"));
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(PreferenceTabPagesTest, TheButtonsUnderTheTabsOpenTheirSetupPages)
{
    addChannel();
    ASSERT_TRUE(openSetup());
    const std::vector<std::pair<const char*, Controller*>> buttons = {
        {"charoutSetupViewButton", ui.charoutSetupView()},
        {"dppMetadataViewButton", ui.dppMetadataView()},
        {"deckEmulationViewButton", ui.deckEmulationView()},
        {"defineAudioLabelsViewButton", ui.defineAudioLabelsView()},
        {"defineWildcardsViewButton", ui.defineWildcardsView()},
        {"editSourceTCOffsetsViewButton", ui.editSourceTCOffsetsView()},
        {"imageCaptureSetupViewButton", ui.imageCaptureSetupView()},
        {"inputAudioDelaysViewButton", ui.inputAudioDelaysView()},
        {"interplaySetupViewButton", ui.interplaySetupView()},
        {"jogModeSetupViewButton", ui.jogModeSetupView()},
        {"overlaysSetupViewButton", ui.overlaysSetupView()},
        {"textBurnViewButton", ui.textBurnView()},
        {"writeKMLSetupViewButton", ui.writeKMLSetupView()},
        {"analysisSetupViewButton", ui.analysisSetupView()},
        {"audioToneViewButton", ui.audioToneView()},
        {"projectManagerViewButton", ui.projectManagerView()},
    };
    for (const auto& [button, controller] : buttons) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(page.tap(button));
        EXPECT_EQ(ui.top(), controller);
        ASSERT_TRUE(ui.switchBackWithoutSaving());
        ASSERT_EQ(ui.top(), ui.preferencesView());
        ASSERT_TRUE(page.showsItem("PreferencesView"));
    }
    // No count of warnings here: a page still to come warns that its file is missing.
}

TEST_F(PreferenceTabPagesTest, TheOverviewOpensTheTabOfTheEncoderTapped)
{
    addChannel();
    channel->projectSettingsObject()->encode(1)->setEncoderName("Proxy");
    ASSERT_TRUE(openSetup());
    ASSERT_TRUE(page.showsItem("Overview"));
    QQuickItem* second = page.item("overviewEncoder_1");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->property("text").toString().startsWith("Proxy"));
    EXPECT_EQ(catcher.warnings(), QStringList());
    ASSERT_TRUE(page.tap(second));
    EXPECT_EQ(ui.preferencesView()->currentIndex(), 3);
    EXPECT_TRUE(page.item("tab3")->property("checked").toBool());
    EXPECT_EQ(ui.top(), ui.preferencesView());
    page.view.reset();
    // The encode page warns only while its file is still to come.
    if (QFileInfo::exists(":/qml/Preferences/Encode.qml")) {
        EXPECT_EQ(catcher.warnings(), QStringList());
    }
}

// Four channels go to the master in MOV, and to the proxy only where its wrapper records them.
TEST_F(PreferenceTabPagesTest, FourSoundChannelsChosenOnTheInputPageReachTheEncodersAndTheProjectFile)
{
    addChannel();
    ProjectSettings& project = *channel->projectSettingsObject();
    project.encode(0)->setActiveWrapper(TsyWrapper::MOV);
    ASSERT_EQ(project.encode(0)->activeWrapper(), TsyWrapper::MOV);
    EncodeSettings& proxy = *project.encode(1);
    proxy.setActiveCodec(TsyCodec::H264Gpu);
    proxy.setActiveQuality(1401); // a preset the MP4 wrapper takes
    proxy.setActiveWrapper(TsyWrapper::MP4);
    ASSERT_EQ(proxy.activeWrapper(), TsyWrapper::MP4);
    ASSERT_TRUE(openSetup());
    ASSERT_TRUE(page.tap("tab1"));
    ASSERT_TRUE(page.showsItem("Input"));
    ASSERT_GE(project.input()->numAudioChannelsInt(), 4);
    ASSERT_TRUE(page.showsItem("inputAudioChannels_4"));
    ASSERT_TRUE(page.tap("inputAudioChannels_4"));
    ChannelSpecificSettings& settings = *channel->channelSettings();
    EXPECT_EQ(settings.audioRouting(0)->numAudioChannelsToWriteInt(), 4);
    EXPECT_EQ(settings.audioRouting(1)->numAudioChannelsToWriteInt(), 2) << "MP4 records two at most";
    EXPECT_TRUE(page.item("inputAudioChannels_4")->property("checked").toBool());
    EXPECT_FALSE(page.item("inputAudioChannels_2")->property("checked").toBool());

    QFile file(projectSettingsPath(getSyscfg(), project.nameText(), false));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray routing =
        stored["channels"].toArray()[0].toObject()["audioRouting"].toArray()[0].toObject()["audioRoutingData"].toArray();
    EXPECT_EQ(routing.size(), 4);
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}
