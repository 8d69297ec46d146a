// The setup pages of a channel's preview guides, burn-ins and audio delays and routings, as the
// operator uses them: each opens from its UI manager slot without a QML warning, with and
// without a channel and over projects of one and two encoders, and what is set by touch reaches
// the settings ("back" saves it, leaving without saving puts the guides and the playback
// routing back).

#include "../support/RunTool.h"
#include "GuiTestSupport.h"
#include "MainPageView.h"
#include "SystemChannelsRig.h"

#include "qtui/FileManager.h"
#include "qtui/PageControllers.h"
#include "qtui/TabController.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "settings/BurnInSettings.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/ColorChooser.h"
#include "settings/InputSettings.h"
#include "settings/InsertAudioRoutingModel.h"
#include "settings/InsertModeSettings.h"
#include "settings/LutBurnSettings.h"
#include "settings/OverlaySettings.h"
#include "settings/PlaybackAudioRoutingModel.h"
#include "settings/ProjectFile.h"
#include "settings/ProjectSettings.h"
#include "utils/Syscfg.h"

#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// The main page over a UI manager with `channels` channels of the test signal on the machine
// configuration `syscfg` (the default when empty).
struct PagesRig {
    // The members are built before this body runs, so the catcher already exists when the page
    // loads. An empty `syscfg` is handed on as it is.
    explicit PagesRig(int channels, const std::string& syscfg = {}) : machine(channels, false, syscfg)
    {
        // An ASSERT returns from its function and so can't be used in a constructor; a failed load
        // is recorded here and the test body still runs.
        EXPECT_TRUE(page.load(ui));
    }

    // Both accessors look up the current channel on every call and dereference it, so they are
    // only for rigs built with a channel.
    ChannelSpecificSettings& settings() const { return *ui.currentChannel()->channelSettings(); }
    ProjectSettings& project() const { return *ui.currentChannel()->projectSettingsObject(); }
    // The page is shown once its root is.
    bool open(const std::function<void(UIManager&)>& slot, const char* root)
    {
        // `root` may name a tab inside the page instead of the page itself; the guides test passes
        // "AspectOverlaysTab" to check as well which tab came up.
        slot(ui);
        return page.showsItem(root);
    }
    QString text(const QString& name) const
    {
        // A missing item gives an empty string, not a crash, so a comparison with a real text
        // fails cleanly. Comparing with "" could not tell a missing item from a blank one.
        QQuickItem* item = page.item(name);
        return item ? item->property("text").toString() : QString();
    }
    bool tapTimes(const QString& name, int times)
    {
        // Stops at the first tap that fails; the taps before it have already taken effect.
        for (int i = 0; i < times; ++i) {
            if (!page.tap(name))
                return false;
        }
        return true;
    }
    // The channel's project file, as JSON seen by Python through `expression` on `project`.
    std::string projectFileSays(const std::string& expression) const
    {
        // Reads the file on disk, not the settings in memory, so it shows that a change was really
        // written.
        const QString path = projectSettingsPath(getSyscfg(), project().nameText(), false);
        // `expression` lands inside a double-quoted shell argument, so it must quote its keys with
        // single quotes and hold no double quote, dollar sign or backtick. The result is what
        // Python prints: it ends in a newline, and two values joined by a comma come out with a
        // space between them.
        return runTool("python3 -c \"import json,sys\nproject = json.load(open(sys.argv[1]))\nprint(" + expression +
                       ")\" " + shellQuote(path.toStdString()));
    }

    SystemChannelsRig machine;
    // Bound to the manager inside `machine`, so it has to be declared after it: members are
    // initialised in the order of their declaration.
    UIManager& ui = machine.ui;
    WarningCatcher catcher;
    MainPageView page; // after the manager: its view goes first
};

class OverlayPagesTest : public ::testing::Test {
protected:
    // The chooser is installed through a free function and would outlive the test. Clearing it
    // here also covers a test that an ASSERT ends early.
    void TearDown() override { installColorChooser({}); }
};

struct PageCase {
    // The item name serves twice: it must appear after opening and be gone after "back".
    const char* root;
    std::function<void(UIManager&)> open;
};

// The first three slots lead to the same root, so these rows prove that the page opens but not
// which tab it opens on.
const std::vector<PageCase> kPages = {
    {"OverlaysSetupView", [](UIManager& ui) { ui.switchToAspectOverlaySetupView(); }},
    {"OverlaysSetupView", [](UIManager& ui) { ui.switchToSafeOverlaySetupView(); }},
    {"OverlaysSetupView", [](UIManager& ui) { ui.switchToGridOverlaySetupView(); }},
    {"TextBurnView", [](UIManager& ui) { ui.switchToTextBurnView(); }},
    {"InputAudioDelaysView", [](UIManager& ui) { ui.switchToInputAudioDelaysView(); }},
    {"InsertAudioRouting", [](UIManager& ui) { ui.switchToInsertAudioRoutingView(); }},
    {"PlaybackAudioOutputRouting", [](UIManager& ui) { ui.switchToPlaybackAudioOutputRouting(); }},
};

} // namespace

TEST_F(OverlayPagesTest, EveryPageOpensWithoutAWarningWithAndWithoutAChannel)
{
    // An empty `syscfg` means the default configuration. The encoder count is compared only for a
    // machine with a channel, so the 0 in the last row is never checked.
    const struct {
        const char* name;
        int channels;
        const char* syscfg;
        size_t encoders;
    } machines[] = {
        {"two encoders", 1, "", 2},
        {"one encoder", 1, "8_inputs", 1},
        {"no channel", 0, "", 0},
    };
    for (const auto& machine : machines) {
        SCOPED_TRACE(machine.name);
        // Each machine gets a fresh rig, so nothing set or opened on one carries over to the next.
        PagesRig rig(machine.channels, machine.syscfg);
        if (machine.channels > 0) {
            ASSERT_EQ(rig.project().numEncoders(), machine.encoders);
        }
        for (const PageCase& row : kPages) {
            SCOPED_TRACE(row.root);
            // EXPECT and not ASSERT, so that one page that fails to open doesn't hide the results
            // of the rows after it.
            EXPECT_TRUE(rig.open(row.open, row.root));
            EXPECT_NE(rig.page.item("backButton"), nullptr);
            if (machine.channels > 0) {
                // The second encoder's tab belongs on the burn-in page alone, and only with two
                // encoders. On "8_inputs" `encoders` is 1, so both sides must be false even for
                // "TextBurnView". The std::string makes this a comparison of text, not of
                // pointers.
                EXPECT_EQ(rig.page.item("encoderTab1") != nullptr, row.root == std::string("TextBurnView") &&
                                                                       machine.encoders == 2);
            }
            EXPECT_TRUE(rig.page.tap("backButton"));
            // Waits until the page is gone, because the next row may use the same root; a page
            // still lingering would then pass for the newly opened one.
            EXPECT_TRUE(processUntil([&] { return rig.page.item(row.root) == nullptr; }));
        }
        // The view is destroyed before the warnings are read, so that warnings raised while it is
        // torn down count too.
        rig.page.view.reset();
        EXPECT_EQ(rig.catcher.warnings(), QStringList());
    }
}

// The three tabs edit the channel's guides; "back" keeps them in the project file, leaving
// without saving puts back what the page opened with, and the page opens again on its tab.
TEST_F(OverlayPagesTest, TheGuidesSetOnTheTabsAreKeptOnBackAndPutBackOnLeavingWithoutSaving)
{
    PagesRig rig(1);
    OverlaySettings& overlay = *rig.settings().overlay();
    // Answers each request with red, whatever colour it is given, so the tap on the colour button
    // needs no dialog.
    installColorChooser([](const QColor&) { return QColor(Qt::red); });
    ASSERT_TRUE(rig.open([](UIManager& ui) { ui.switchToAspectOverlaySetupView(); }, "AspectOverlaysTab"));
    EXPECT_TRUE(rig.page.item("aspectPreset3")->property("highlighted").toBool()) << "16:9";
    ASSERT_TRUE(rig.page.tap("aspectPreset0"));
    EXPECT_DOUBLE_EQ(overlay.aspect()->value(), 2.39);
    EXPECT_TRUE(rig.page.item("aspectPreset0")->property("highlighted").toBool());
    EXPECT_FALSE(rig.page.item("aspectPreset3")->property("highlighted").toBool());
    ASSERT_TRUE(rig.page.tap("aspectEnabled"));
    EXPECT_TRUE(overlay.aspect()->enabled());
    // Stepping the user's ratio also selects it: value() leaves the preset's 2.39 and follows
    // userValue() to 2.03.
    ASSERT_TRUE(rig.tapTimes("aspectUserUp", 3));
    EXPECT_DOUBLE_EQ(overlay.aspect()->userValue(), 2.03);
    EXPECT_DOUBLE_EQ(overlay.aspect()->value(), 2.03) << "the user's ratio is shown";
    EXPECT_TRUE(rig.page.item("aspectUserPreset")->property("highlighted").toBool());
    ASSERT_TRUE(rig.page.tap("letterboxPreset1"));
    EXPECT_EQ(overlay.letterbox()->value(), 80);

    ASSERT_TRUE(rig.page.tap("tab1"));
    ASSERT_TRUE(rig.page.showsItem("SafeOverlaysTab"));
    ASSERT_TRUE(rig.page.tap("safeUserWidthUp"));
    EXPECT_EQ(overlay.safe()->value(), QSize(81, 80));
    ASSERT_TRUE(rig.page.tap("safeBoxSwitch"));
    EXPECT_FALSE(overlay.safe()->box());

    ASSERT_TRUE(rig.page.tap("tab2"));
    ASSERT_TRUE(rig.page.showsItem("GridOverlaysTab"));
    ASSERT_TRUE(rig.page.tap("gridPreset5"));
    EXPECT_FALSE(overlay.grid()->grid()) << "the crosshair";
    ASSERT_TRUE(rig.page.tap("gridColorButton"));
    EXPECT_EQ(overlay.grid()->basicColor(), QColor(Qt::red));
    ASSERT_TRUE(rig.page.tap("gridOpacityDown"));
    // Read back instead of written as a number, since both the saved file and the state after the
    // dropped edit are compared with it.
    const int opacity = overlay.grid()->opacity();
    // Saves a picture of the page only when the variable names a file; no check depends on it.
    if (const char* shot = std::getenv("TSY_OVERLAY_SHOT")) {
        rig.page.view->grabWindow().save(QString::fromLocal8Bit(shot));
    }

    ASSERT_TRUE(rig.page.tap("backButton"));
    // The file is read just once below, without polling, so the settings must be on disk by the
    // time the page has closed.
    ASSERT_TRUE(processUntil([&] { return rig.page.item("OverlaysSetupView") == nullptr; }));
    EXPECT_EQ(rig.ui.overlaysSetupView()->currentIndex(), 2);
    // Two Python expressions printed as one line: a true flag and an opacity of 50, say, would
    // read "True 50".
    const std::string saved = "project['channels'][0]['overlay']['aspect']['enabled'], "
                              "project['channels'][0]['overlay']['grid']['opacity']";
    EXPECT_EQ(rig.projectFileSays(saved), "True " + std::to_string(opacity) + "\n");

    // Opened again on the grid: a change dropped on leaving without saving.
    ASSERT_TRUE(rig.open([](UIManager& ui) { ui.overlaysSetupView()->open(); }, "GridOverlaysTab"));
    ASSERT_TRUE(rig.page.tap("gridPreset0"));
    EXPECT_EQ(overlay.grid()->value(), QSize(2, 2));
    ASSERT_TRUE(rig.ui.switchBackWithoutSaving());
    // The saved state had the crosshair, so grid() must be false again after the dropped 2 x 2
    // preset.
    EXPECT_FALSE(overlay.grid()->grid());
    EXPECT_EQ(overlay.grid()->opacity(), opacity);
    rig.page.view.reset();
    EXPECT_EQ(rig.catcher.warnings(), QStringList());
}

// The proxy's tab edits the second encoder's burn-ins, an image file comes from the chooser,
// and "back" saves them.
TEST_F(OverlayPagesTest, TheProxysBurnInsAreSetByTouchAndTheChosenFileAndSavedOnBack)
{
    PagesRig rig(1);
    ASSERT_TRUE(rig.open([](UIManager& ui) { ui.switchToTextBurnView(); }, "TextBurnView"));
    ASSERT_TRUE(rig.page.tap("encoderTab1"));
    EXPECT_EQ(rig.ui.textBurnView()->currentIndex(), 1);
    // Both encoders' settings are held, so that the checks can show an edit reaching the second
    // and leaving the first alone.
    BurnInSettings& proxy = *rig.settings().burnIn(1);
    BurnInSettings& master = *rig.settings().burnIn(0);
    ASSERT_TRUE(rig.page.tap("burnInEnabled"));
    EXPECT_TRUE(proxy.enabled());
    EXPECT_FALSE(master.enabled());

    ASSERT_TRUE(rig.page.tap("burnElement4"));
    // The switch's label follows the chosen element, which confirms the selection before the
    // switch is tapped.
    EXPECT_EQ(rig.text("burnElementEnabled"), "frame number");
    ASSERT_TRUE(rig.page.tap("burnElementEnabled"));
    ASSERT_TRUE(rig.page.tap("burnPosition8"));
    ASSERT_TRUE(rig.page.tap("burnSizeUp"));
    EXPECT_TRUE(proxy.frameNumberElement()->enabled());
    EXPECT_EQ(proxy.frameNumberElement()->position(), BurnSettings::QmlBottomRight);
    EXPECT_EQ(proxy.frameNumberElement()->size(), 25);
    if (const char* shot = std::getenv("TSY_BURN_SHOT")) {
        rig.page.view->grabWindow().save(QString::fromLocal8Bit(shot));
    }

    ASSERT_TRUE(rig.page.tap("burnElement6"));
    ASSERT_TRUE(rig.page.tap("burnFileButton"));
    ASSERT_EQ(rig.ui.top(), rig.ui.fileManager());
    // Emitted by hand in place of picking a file. The path is only stored and compared here, and
    // the chooser stays on top until it is left below.
    emit rig.ui.fileManager()->fileChosen("/media/logo.png");
    EXPECT_EQ(proxy.stillImage()->filePath(), "/media/logo.png");
    EXPECT_EQ(master.stillImage()->filePath(), "");
    // This leaves the chooser, not the burn-in page. The path has already been handed over, so
    // leaving without saving doesn't take it back.
    ASSERT_TRUE(rig.ui.switchBackWithoutSaving());
    ASSERT_TRUE(rig.page.showsItem("burnFilePath"));
    EXPECT_EQ(rig.text("burnFilePath"), "/media/logo.png");

    // Set up only now, so that signals from the edits above aren't counted and the single one
    // comes from "back".
    QSignalSpy saved(&proxy, &BurnInSettings::settingsChanged);
    ASSERT_TRUE(rig.page.tap("backButton"));
    EXPECT_EQ(saved.count(), 1);
    rig.page.view.reset();
    EXPECT_EQ(rig.catcher.warnings(), QStringList());
}

// The delays of the input's channels step by touch and go to the project file on back.
TEST_F(OverlayPagesTest, AnInputAudioDelaySetByTouchIsKeptInTheProjectFile)
{
    PagesRig rig(1);
    InputSettings& input = *rig.project().input();
    ASSERT_GE(input.numAudioChannelsInt(), 2);
    ASSERT_TRUE(rig.open([](UIManager& ui) { ui.switchToInputAudioDelaysView(); }, "InputAudioDelaysView"));
    // At a delay of 0 there is nothing to step down to, so the button is disabled.
    EXPECT_FALSE(rig.page.item("audioDelay1Down")->isEnabled());
    // Three steps up and one down: 0 to 3, then 2. Channel 0 must stay at 0.
    ASSERT_TRUE(rig.tapTimes("audioDelay1Up", 3));
    ASSERT_TRUE(rig.page.tap("audioDelay1Down"));
    EXPECT_EQ(input.audioDelay(1), 2);
    EXPECT_EQ(input.audioDelay(0), 0);
    EXPECT_EQ(rig.text("audioDelay1Value"), "2 ms");

    ASSERT_TRUE(rig.page.tap("backButton"));
    ASSERT_TRUE(processUntil([&] { return rig.page.item("InputAudioDelaysView") == nullptr; }));
    // Polled, as the write may come after the page has closed. The slice keeps the check to the
    // first three channels, whatever number the input has.
    EXPECT_TRUE(processUntil([&] { return rig.projectFileSays("project['input']['audioDelays'][:3]") == "[0, 2, 0]\n"; }));
    rig.page.view.reset();
    EXPECT_EQ(rig.catcher.warnings(), QStringList());
}

// Of a clip's four audio channels, one is given the tone and one keeps the file's audio; "back"
// hands the mapping on.
TEST_F(OverlayPagesTest, TheInsertsSourcesAreChosenByTouchAndHandedOnOnBack)
{
    PagesRig rig(1);
    InesertAudioRoutingModel& routing = *rig.ui.currentChannel()->insertModeSettings()->routing();
    // Set before the page opens, so that it shows rows 0 to 3 for the file; "insertOverwrite4"
    // would be a fifth.
    routing.setChannelCounts(4, rig.project().input()->numAudioChannelsInt());
    ASSERT_TRUE(rig.open([](UIManager& ui) { ui.switchToInsertAudioRoutingView(); }, "InsertAudioRouting"));
    EXPECT_EQ(rig.page.item("insertOverwrite4"), nullptr) << "the file has four channels";
    // Labels count from one while rows count from zero: row 1 shows "in 2".
    EXPECT_EQ(rig.text("insertSource1Value"), "in 2");
    // The tone lies two steps below "in 2" in the order of sources.
    ASSERT_TRUE(rig.tapTimes("insertSource1Down", 2));
    EXPECT_EQ(rig.text("insertSource1Value"), "tone");
    ASSERT_TRUE(rig.page.tap("insertOverwrite2"));
    EXPECT_FALSE(routing.item(2)->selected());

    QSignalSpy handed(&routing, &InesertAudioRoutingModel::dataChanged);
    ASSERT_TRUE(rig.page.tap("backButton"));
    EXPECT_EQ(handed.count(), 1);
    // One entry for each channel of the file. Row 1 has the tone, row 2 falls back to the file's
    // audio because its overwrite is off, and the untouched row 3 keeps input index 3.
    const TessarayAudioRoutingData data = routing.routingData();
    ASSERT_EQ(data.size(), 4u);
    EXPECT_EQ(data[1].source, InesertAudioRoutingModel::ToneGenerator);
    EXPECT_EQ(data[1].value, 1000);
    EXPECT_EQ(data[2].source, InesertAudioRoutingModel::File);
    EXPECT_EQ(data[3].source, InesertAudioRoutingModel::Digital);
    EXPECT_EQ(data[3].value, 3);
    rig.page.view.reset();
    EXPECT_EQ(rig.catcher.warnings(), QStringList());
}

// An output channel stepped to another clip channel is kept on back; after leaving without
// saving the routing is the one the page opened with.
TEST_F(OverlayPagesTest, ThePlaybackOutputRoutingIsKeptOnBackAndPutBackOnLeavingWithoutSaving)
{
    PagesRig rig(1);
    PlaybackAudioRoutingModel& routing = *rig.settings().playbackAudioRouting();
    // A copy, not a reference, so it still holds the opening state after the model changes.
    const std::vector<int> opened = routing.values();
    ASSERT_EQ(opened.size(), 16u);
    const auto open = [&] {
        return rig.open([](UIManager& ui) { ui.switchToPlaybackAudioOutputRouting(); }, "PlaybackAudioOutputRouting");
    };
    ASSERT_TRUE(open());
    EXPECT_EQ(rig.text("outputSource0Value"), "1");
    ASSERT_TRUE(rig.page.tap("outputSource0Up"));
    // The step reaches the model at once, before "back", so leaving without saving has to restore
    // it.
    EXPECT_EQ(routing.values()[0], 1);
    ASSERT_TRUE(rig.ui.switchBackWithoutSaving());
    EXPECT_EQ(routing.values(), opened);

    ASSERT_TRUE(open());
    // Sixteen single steps cover the whole way from the highest index to none: 15 - 16 = -1, which
    // the page shows as "-".
    ASSERT_TRUE(rig.tapTimes("outputSource15Down", 16));
    EXPECT_EQ(rig.text("outputSource15Value"), "-");
    QSignalSpy kept(&routing, &PlaybackAudioRoutingModel::settingsChanged);
    ASSERT_TRUE(rig.page.tap("backButton"));
    // At least one signal is required, not exactly one, so the test doesn't fix how many "back"
    // sends.
    EXPECT_GE(kept.count(), 1);
    EXPECT_EQ(routing.values()[15], -1);
    rig.page.view.reset();
    EXPECT_EQ(rig.catcher.warnings(), QStringList());
}
