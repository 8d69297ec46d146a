// Every page the window can switch to, opened in the program's main page one after the other:
// each shows its page by name, every tab of the tabbed setup pages shows its own page, and not
// one QML warning is given on the way, on both channels' setup pages. The window has the size
// of the touch screen. With TSY_PAGE_SHOTS naming a folder, a picture of each page and tab is
// saved there, named after it. The controls of the crowded pages lie inside that window.

#include "MainPageView.h"
#include "SystemChannelsRig.h"

#include "qtui/AudioRoutingController.h"
#include "qtui/ChannelController.h"
#include "qtui/EditAssetController.h"
#include "qtui/EncoderSpecificController.h"
#include "qtui/PlaylistSettingsController.h"
#include "qtui/TabController.h"
#include "qtui/WildcardsController.h"
#include "qtui/ui/models/Tab.h"
#include "qtui/ui/models/TabManager.h"
#include "settings/ProjectSettings.h"

#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

struct PageRow {
    const char* page;
    std::function<void(UIManager&)> open;
};

// The name a tab page's root goes by: its file's name.
QString tabPageName(const Tab* tab)
{
    return QFileInfo(tab->source()).completeBaseName();
}

class SetupPagesWalkTest : public ::testing::Test, protected SystemChannelsRig {
protected:
    SetupPagesWalkTest() : SystemChannelsRig(2, true) {}

    // Back to the channels page, whatever is open.
    void closePages()
    {
        while (ui.top() != ui.channelView() && ui.switchBackWithoutSaving()) {
        }
    }

    // Opens every tab of a tabbed page by tapping it and expects each tab's page.
    void walkTabs(TabManager* tabs, const char* what)
    {
        for (int i = 0; i < tabs->count(); ++i) {
            const Tab* tab = qobject_cast<const Tab*>(tabs->tab(i));
            ASSERT_NE(tab, nullptr);
            SCOPED_TRACE(std::string(what) + " tab " + std::to_string(i) + " " + tab->source().toStdString());
            EXPECT_TRUE(main.tap("tab" + QString::number(i)));
            EXPECT_TRUE(main.showsItem(tabPageName(tab)));
            saveShot(std::string(what) + "-" + std::to_string(i) + "-" + tabPageName(tab).toStdString());
        }
    }

    // The offscreen platform's screen gives the window's picture (the window's own grab does not).
    void saveShot(const std::string& name) const
    {
        const char* folder = std::getenv("TSY_PAGE_SHOTS");
        if (!folder)
            return;
        main.view->grabWindow(); // lays the page out at the window's size first
        main.view->screen()->grabWindow(main.view->winId()).save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
    }

    // Whether the whole of every shown item of that name (one at least) shows in the window,
    // unscrolled, as wide as its content (a button's caption, a switch's text) asks, so that
    // nothing of it is cut.
    bool shownWhole(const QString& name) const
    {
        const QRectF window(QPointF(), main.view->size());
        const QList<QQuickItem*> items = main.shown([&](QQuickItem* item) { return item->objectName() == name; });
        return !items.isEmpty() && std::all_of(items.begin(), items.end(), [&](const QQuickItem* item) {
            return item->width() >= item->implicitWidth() &&
                   window.contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
        });
    }

    MainPageView main;
};

TEST_F(SetupPagesWalkTest, EveryPageAndTabOpensByNameWithoutAWarning)
{
    ASSERT_EQ(ui.channel(1)->projectSettingsObject()->numEncoders(), 2u);
    WarningCatcher warnings;
    ui.push(ui.channelView());
    ASSERT_TRUE(main.load(ui));
    main.view->resize(1025, 600);
    EXPECT_TRUE(main.showsItem("ChannelsView"));

    const std::vector<PageRow> pages = {
        {"FileManager", [](UIManager& u) { u.switchToFileManagerView("ok", false, false, "", {}, false); }},
        {"ClipManagerView", [](UIManager& u) { u.switchToClipManagerView(); }},
        {"AloneClipManagerView", [](UIManager& u) { u.switchToClipManager(); }},
        {"AudioRoutingView", [](UIManager& u) { u.audioRoutingView()->open(0); }},
        {"WriteKMLSetupView", [](UIManager& u) { u.push(u.writeKMLSetupView()); }},
        {"VideoRoutingView", [](UIManager& u) { u.push(u.videoRoutingView()); }},
        {"EditSourceTCOffsetsView", [](UIManager& u) { u.push(u.editSourceTCOffsetsView()); }},
        {"EDLEditorView", [](UIManager& u) { u.push(u.edlEditorView()); }},
        {"DefineWildcardsView", [](UIManager& u) { u.push(u.defineWildcardsView()); }},
        {"DefineAudioLabelsView", [](UIManager& u) { u.push(u.defineAudioLabelsView()); }},
        {"CharoutSetupView", [](UIManager& u) { u.switchToCharoutConfig(0, 0); }},
        {"AnalysisSetupView", [](UIManager& u) { u.push(u.analysisSetupView()); }},
        {"PlaylistSettingsView", [](UIManager& u) { u.push(u.playlistSettingsView()); }},
        {"AddAssetView", [](UIManager& u) { u.switchToAddAssetView(); }},
        {"EditAssetView", [](UIManager& u) { u.push(u.editAssetView()); }},
        {"AddToExistingPlaylistView", [](UIManager& u) { u.switchToAddToExistingPlaylistView(); }},
        {"AudioToneSetup", [](UIManager& u) { u.switchToAudioToneView(); }},
        {"PlaylistEditorView", [](UIManager& u) { u.switchToAssemblePlaylistView(); }},
        {"MessageLogView", [](UIManager& u) { u.push(u.messageLogView()); }},
        {"InputAudioDelaysView", [](UIManager& u) { u.switchToInputAudioDelaysView(); }},
        {"DPPMetadataView", [](UIManager& u) { u.switchToDPPMetadataView(); }},
        {"DeckEmulationView", [](UIManager& u) { u.push(u.deckEmulationView()); }},
        {"RestripeFileTCView", [](UIManager& u) { u.switchToRestripeFileTCView(); }},
        {"RewrapView", [](UIManager& u) { u.switchToRewrapView(); }},
        {"InsertAudioRouting", [](UIManager& u) { u.switchToInsertAudioRoutingView(); }},
        {"CueToKeyboardView", [](UIManager& u) { u.switchToCueToTimecodeView(); }},
        {"TimecodeSelectorView", [](UIManager& u) { u.switchToTimecodeSelectorView(); }},
        {"SegmentIncrementKeyboardView", [](UIManager& u) { u.switchToSegmentIncrementKeyboardView(); }},
        {"TapeCreationView", [](UIManager& u) { u.switchToTapeCreationView(); }},
        {"TrimView", [](UIManager& u) { u.switchToTrimView(); }},
        {"PlaybackAudioOutputRouting", [](UIManager& u) { u.switchToPlaybackAudioOutputRouting(); }},
        {"InterplaySetupView", [](UIManager& u) { u.switchToInterplaySetupView(); }},
        {"JogModeSetupView", [](UIManager& u) { u.switchToJogModeSetupView(); }},
        {"TextBurnView", [](UIManager& u) { u.switchToTextBurnView(); }},
        {"ImageCaptureSetupView", [](UIManager& u) { u.switchToImageCaptureSetupView(); }},
    };
    for (const PageRow& row : pages) {
        SCOPED_TRACE(row.page);
        row.open(ui);
        EXPECT_TRUE(main.showsItem(row.page));
        saveShot(row.page);
        closePages();
    }

    for (int channel : {0, 1}) {
        SCOPED_TRACE("channel " + std::to_string(channel));
        ui.switchToPreferencesView(size_t(channel));
        ASSERT_TRUE(main.showsItem("PreferencesView"));
        walkTabs(ui.channel(channel)->preferencesTabs(), "preferences");
        closePages();
    }
    const struct {
        const char* page;
        std::function<void(UIManager&)> open;
        TabManager* tabs;
    } tabbed[] = {
        {"OverlaysSetupView", [](UIManager& u) { u.switchToAspectOverlaySetupView(); }, ui.overlaySetupTabs()},
        {"ProjectManagerView", [](UIManager& u) { u.projectManagerView()->open(0); }, ui.projectManagerTabs()},
    };
    for (const auto& row : tabbed) {
        SCOPED_TRACE(row.page);
        row.open(ui);
        ASSERT_TRUE(main.showsItem(row.page));
        walkTabs(row.tabs, row.page);
        closePages();
    }
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}

// The program's window on an X display shows the controls' captions in the platform's font,
// which is smaller than the offscreen platform's: the pages are laid out in it.
TEST_F(SetupPagesWalkTest, TheControlsOfTheCrowdedPagesLieInsideTheWindow)
{
    const QFont offscreenFont = QGuiApplication::font();
    QGuiApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
    WarningCatcher warnings;
    ui.push(ui.channelView());
    ASSERT_TRUE(main.load(ui));
    main.view->resize(1025, 600);

    const struct {
        const char* page;
        std::function<void(UIManager&)> open;
        const char* tabPage; // the tab of the page that shows the controls; none when null
        std::initializer_list<const char*> controls;
    } rows[] = {
        {"PreferencesView", [](UIManager& u) { u.switchToPreferencesView(0); }, "Prefs",
         {"prefsRecTCOffsetNegativeSwitch", "prefsPlaylistPlayList", "prefsTooltipsSwitch", "prefsResetButton",
          "prefsSignalLossList", "prefsSafeModeSwitch", "prefsWindowsDriveMappingSwitch", "backButton"}},
        {"ProjectManagerView", [](UIManager& u) { u.projectManagerView()->open(0); }, nullptr,
         {"tab0", "tab1", "tab7", "tab8", "backButton", "copyProjectButton", "defaultProjectButton"}},
        {"ClipManagerView", [](UIManager& u) { u.switchToClipManagerView(); }, nullptr,
         {"backButton", "sortOrderButton", "driveActionsButton", "deleteLastTakesButton"}},
        {"AnalysisSetupView", [](UIManager& u) { u.analysisSetupView()->open(); }, nullptr,
         {"backButton", "previewLutButton", "previewLutFileButton", "previewFlipVButton", "stereoModeList_2", "stereoConvergence",
          "analysisOverlaySwitch", "analysisClippingCutoff", "analysisToolList_5"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        row.open(ui);
        ASSERT_TRUE(main.showsItem(row.page));
        if (row.tabPage) {
            TabManager* tabs = ui.channel(0)->preferencesTabs();
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabPageName(qobject_cast<const Tab*>(tabs->tab(i))) == QLatin1String(row.tabPage)) {
                    EXPECT_TRUE(main.tap("tab" + QString::number(i)));
                }
            }
            ASSERT_TRUE(main.showsItem(row.tabPage));
        }
        for (const char* control : row.controls)
            EXPECT_TRUE(shownWhole(control)) << control;
        closePages();
    }
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    QGuiApplication::setFont(offscreenFont);
}

} // namespace
