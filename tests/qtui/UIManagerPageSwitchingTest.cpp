// The UI manager's page switching: the preference slots open the tab of a channel's encoder,
// timecode, prefs or signal generator as its project's encoders and the machine place them;
// opened again on top only the tab moves; each file chooser takes the choice over from the one
// before it (the look-up table choosers leave the multiple choice alone); the screen lock is not
// switched on over a settings page, and an unchanged tooltip switch writes nothing.

#include "SystemChannelsRig.h"

#include "library/TessarayDriveDB.h"
#include "qtui/ChannelController.h"
#include "qtui/FileManager.h"
#include "qtui/ui/channel/PreferenceTabs.h"
#include "qtui/ui/preferences/preview/textures/PreviewManager.h"
#include "settings/BurnInSettings.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/ImageBurnSettings.h"
#include "settings/InputSettings.h"
#include "settings/LutBurnSettings.h"
#include "settings/ProjectSettings.h"
#include "utils/Prefs.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Drives a UIManager through its page-switching slots and checks the result from outside: the page
// on top of the stack, the tab chosen, the signals sent and the setting or file that a choice
// reaches. The fixture starts each test with two channels and the channels page at the bottom of
// the stack, and closePages returns there between table rows so that no row starts on the page of
// the one before. Choosers are tested by emitting the file manager's own signals, which stands for
// the operator's pick. The slots connect their receivers to that one shared file manager, so the
// order in which pages are opened decides who gets a choice.
class UIManagerPageSwitchingTest : public ::testing::Test, protected SystemChannelsRig {
protected:
    // The channels page has to be on the stack before a test opens anything, because closePages
    // and the checks after switching back compare the top with it.
    UIManagerPageSwitchingTest() : SystemChannelsRig(2, true) { ui.push(ui.channelView()); }
    // Back to the channels page, whatever is open.
    void closePages()
    {
        // The condition does all the work: each pass drops one page, and the loop also ends when
        // switching back is refused, so a page that will not close cannot hang the test.
        while (ui.top() != ui.channelView() && ui.switchBackWithoutSaving()) {
        }
    }
};

struct TabCase {
    const char* slot;
    std::function<void(UIManager&)> open;
    MachineFlags machine;
    // The index expected on the preferences page, counted from zero.
    int tab;
    // The page of the channel's tab there; empty where the test machine has no such tab (the
    // machines with the conversions' tab).
    const char* source;
};

// Opens each tab of channel 1 while channel 0 is current, so a row passes only if the slot changes
// the channel as well as the page and the tab.
TEST_F(UIManagerPageSwitchingTest, ThePreferenceSlotsOpenTheTabsAfterTheProjectsEncoders)
{
    // The tab numbers below hold for two encoders only, so another count stops the test here
    // instead of failing row by row.
    ASSERT_EQ(ui.channel(1)->projectSettingsObject()->numEncoders(), 2u);
    // With two encoders the tabs run overview 0, input 1, encoders 2 and 3, timecode 4, prefs 5,
    // signal generator 6. Either the vlc or the vlb flag puts one more tab ahead of prefs, which
    // moves prefs to 6 and the signal generator to 7. The last row passes its number straight
    // through, without any such sum.
    const std::vector<TabCase> cases = {
        {"overview", [](UIManager& ui) { ui.switchToOverviewTab(1); }, {}, 0, "Overview.qml"},
        {"input", [](UIManager& ui) { ui.switchToInputTab(1); }, {}, 1, "Input.qml"},
        {"encoder 1", [](UIManager& ui) { ui.switchToEncoderTab(1, 1); }, {}, 3, "Encode.qml"},
        {"timecode", [](UIManager& ui) { ui.switchToTimecodeTab(1); }, {}, 4, "TC.qml"},
        {"prefs", [](UIManager& ui) { ui.switchToPrefsTab(1); }, {}, 5, "Prefs.qml"},
        {"prefs, vlc", [](UIManager& ui) { ui.switchToPrefsTab(1); }, {.vlc = true}, 6, ""},
        {"prefs, vlb", [](UIManager& ui) { ui.switchToPrefsTab(1); }, {.vlb = true}, 6, ""},
        {"signal generator", [](UIManager& ui) { ui.switchToSignalGeneratorTab(1); }, {}, 6, "SignalGenerator.qml"},
        {"signal generator, vlc", [](UIManager& ui) { ui.switchToSignalGeneratorTab(1); }, {.vlc = true}, 7, ""},
        {"signal generator, vlb", [](UIManager& ui) { ui.switchToSignalGeneratorTab(1); }, {.vlb = true}, 7, ""},
        {"a tab by number", [](UIManager& ui) { ui.switchToPreferencesView(1, 9); }, {}, 9, ""},
    };
    for (const TabCase& row : cases) {
        SCOPED_TRACE(row.slot);
        // Set before the slot runs, since the slot works out its index from the flags. Each row
        // sets them, so a plain row is not affected by the flags of an earlier one.
        ui.setMachineFlags(row.machine);
        row.open(ui);
        EXPECT_EQ(ui.top(), ui.preferencesView());
        EXPECT_EQ(ui.preferencesView()->currentIndex(), row.tab);
        EXPECT_EQ(ui.currentChannel(), ui.channel(1));
        if (*row.source) {
            const auto* tab = static_cast<Tab*>(ui.channel(1)->preferencesTabs()->tab(row.tab));
            EXPECT_EQ(tab->source(), row.source);
        }
        closePages();
        // Without this the current channel would still be 1 from the row before, and the channel
        // check would pass even if a slot left it alone.
        ui.setCurrentChannelByIndex(0);
    }
    // Encoders are counted from zero too: tab 3 is the first encoder's tab, 2, plus 1.
    const auto* encoder = qobject_cast<EncodeTab*>(ui.channel(1)->preferencesTabs()->tab(3));
    ASSERT_NE(encoder, nullptr);
    EXPECT_EQ(encoder->index(), 1);
}

// A channel without an input starts its tabs with the timecode one.
TEST_F(UIManagerPageSwitchingTest, ThePreferenceSlotsOfAChannelThatOnlyPlaysStartAtItsTimecodeTab)
{
    // The rig's channels are 0 and 1, so this one is added as number 2, the number the slots below
    // are called with.
    auto* player = new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr, nullptr, 2, &ui);
    ui.addChannel(player);
    const std::vector<std::pair<std::function<void(UIManager&)>, const char*>> cases = {
        {[](UIManager& ui) { ui.switchToTimecodeTab(2); }, "TC.qml"},
        {[](UIManager& ui) { ui.switchToPrefsTab(2); }, "Prefs.qml"},
        {[](UIManager& ui) { ui.switchToSignalGeneratorTab(2); }, "SignalGenerator.qml"},
    };
    for (const auto& [open, source] : cases) {
        SCOPED_TRACE(source);
        open(ui);
        // The tab is looked up by the index the page really has, so the test checks which page
        // opens without fixing a number for a channel with fewer tabs.
        const auto* tab = static_cast<Tab*>(player->preferencesTabs()->tab(ui.preferencesView()->currentIndex()));
        EXPECT_EQ(tab->source(), source);
        EXPECT_LT(ui.preferencesView()->currentIndex(), player->preferencesTabs()->count());
        closePages();
    }
}

TEST_F(UIManagerPageSwitchingTest, OpeningThePreferencesOnTopOnlyChangesTheTab)
{
    // The page is opened before the spies are made, so they count only what the second slot does.
    ui.switchToInputTab(0);
    QSignalSpy topChanged(&ui, &UIStack::topChanged);
    QSignalSpy tabChanged(ui.preferencesView(), &TabController::currentIndexChanged);
    ui.switchToPrefsTab(0);
    EXPECT_EQ(topChanged.count(), 0);
    EXPECT_EQ(tabChanged.count(), 1);
    // Prefs comes after overview, input, two encoders and timecode, hence 5.
    EXPECT_EQ(ui.preferencesView()->currentIndex(), 5);
    // A single step back has to reach the channels page; a second push of the preferences would
    // leave them on top here.
    ASSERT_TRUE(ui.switchBack());
    EXPECT_EQ(ui.top(), ui.channelView()) << "one entry for the preferences page";
}

// Exports a project, then opens the export and import choosers one after the other and makes a
// choice. The export would write a file and the import adds a project, so the traces left show
// which receiver ran.
TEST_F(UIManagerPageSwitchingTest, AChoiceReachesOnlyTheReceiverOfTheLastChooserOpened)
{
    FileManager& chooser = *ui.fileManager();
    const TempFolder elsewhere;
    const QString exported = QString::fromStdString(elsewhere / "show.json");
    ui.switchToExportProjectView();
    EXPECT_TRUE(chooser.checkOverwrite()) << "an export asks before it replaces a file";
    emit chooser.fileChosen(exported);
    // The import at the end reads this file, so the test cannot go on without it.
    ASSERT_TRUE(fs::exists(elsewhere / "show.json"));

    // Nothing has written this path yet, so a file appearing there could only come from an export
    // receiver that was still connected.
    const QString unwritten = QString::fromStdString(elsewhere / "other.json");
    closePages();
    ui.switchToExportProjectView();
    // Opened with the export chooser still beneath it, which is the case where two receivers could
    // be connected at once.
    ui.switchToImportProjectView();
    EXPECT_FALSE(chooser.checkOverwrite());
    emit chooser.fileChosen(unwritten);
    EXPECT_FALSE(fs::exists(elsewhere / "other.json")) << "the export's receiver is gone";
    // The project takes the base name of the file, so show.json is looked up as "show"; an id
    // other than 0 means that its row exists.
    emit chooser.fileChosen(exported);
    EXPECT_NE(system.getDriveDB().getProjectId("show"), 0) << "the import's receiver ran";
}

// Opening the add-media page first connects a receiver for several files; each chooser opened over
// it then either keeps that connection or drops it.
TEST_F(UIManagerPageSwitchingTest, OnlyTheLookUpTableChoosersLeaveTheReceiversOfSeveralFiles)
{
    FileManager& chooser = *ui.fileManager();
    PreviewManager preview;
    ASSERT_NE(ui.channel(0)->clipManager(), nullptr);
    const std::vector<std::pair<const char*, std::function<void()>>> choosers = {
        {"preview table", [&] { ui.switchToPreviewLutFileManagerView(&preview); }},
        {"burn table", [&] { ui.switchToBurnLutFileManagerView(ui.channel(0)->channelSettings()->lutBurn(0)); }},
        {"import", [&] { ui.switchToImportProjectView(); }},
        {"scenes", [&] { ui.switchToImportScenesView(ui.channel(0)->projectSettingsObject()->scenes()); }},
    };
    for (const auto& [name, open] : choosers) {
        SCOPED_TRACE(name);
        // Repeated in every row, because the check below disconnects whatever is left and the next
        // row needs a fresh receiver.
        ui.switchToAddMediaView(ui.channel(0)->clipManager());
        open();
        // The expectation is read from the row's label: both look-up table rows contain "table"
        // and the others do not, so a new row's label has to follow this.
        const bool lut = std::string(name).find("table") != std::string::npos;
        // True when a receiver of several files was still connected.
        EXPECT_EQ(QObject::disconnect(&chooser, &FileManager::filesChosen, nullptr, nullptr), lut);
        closePages();
    }
}

struct ChooserCase {
    // Serves as the trace label and also as the last part of the chosen path, so it must differ
    // between rows.
    const char* chooser;
    std::function<void(UIManager&)> open;
    const char* buttonText;
    bool onlyDirectories;
    // Where the choice lands.
    std::function<QString(ChannelUIManager&)> chosen;
};

// Runs every chooser on channel 0 and reads the setting back after a choice, together with the
// button text and the folders-only switch that the slot gives the shared file manager.
TEST_F(UIManagerPageSwitchingTest, EachSettingsChooserHandsTheChoiceToItsSetting)
{
    FileManager& chooser = *ui.fileManager();
    ChannelSpecificSettings& settings = *ui.channel(0)->channelSettings();
    EncodeSettings& proxy = *ui.channel(0)->projectSettingsObject()->encode(1);
    // The pairs of similar settings are where a choice could land wrongly: true and false select
    // the primary and the secondary path, and the proxy image belongs to burn-in 1 while the
    // master sequence belongs to burn-in 0. The aaf row also requires the override to be switched
    // on, as it returns an empty string otherwise, which never equals the path.
    const std::vector<ChooserCase> cases = {
        {"primary path", [&](UIManager& ui) { ui.switchToOverrideProjectPathView(settings.driveAssignments(0), true); },
         "ok", true, [&](ChannelUIManager&) { return settings.driveAssignments(0)->primaryPath(); }},
        {"secondary path", [&](UIManager& ui) { ui.switchToOverrideProjectPathView(settings.driveAssignments(0), false); },
         "ok", true, [&](ChannelUIManager&) { return settings.driveAssignments(0)->secondaryPath(); }},
        {"xml path", [&](UIManager& ui) { ui.switchToOverrideXMLPathView(&proxy); }, "ok", true,
         [&](ChannelUIManager&) { return proxy.XMLPathQstr(); }},
        {"aaf path", [&](UIManager& ui) { ui.switchToOverrideAAFPathView(&proxy); }, "ok", true,
         [&](ChannelUIManager&) { return proxy.overrideAAFPath() ? proxy.AAFPathQstr() : QString(); }},
        {"burn table", [&](UIManager& ui) { ui.switchToBurnLutFileManagerView(settings.lutBurn(1)); },
         "load file and close", false, [&](ChannelUIManager&) { return settings.lutBurn(1)->file(); }},
        {"proxy still image", [](UIManager& ui) { ui.switchToLoadOverlayImageView(false); }, "save", false,
         [&](ChannelUIManager&) { return settings.burnIn(1)->stillImage()->filePath(); }},
        {"master sequence", [](UIManager& ui) { ui.switchToLoadOverlaySequenceView(); }, "save", true,
         [&](ChannelUIManager&) { return settings.burnIn(0)->imageSequence()->filePath(); }},
        {"generator audio", [](UIManager& ui) { ui.switchToSignalGeneratorFindAudioView(); }, "ok", false,
         [](ChannelUIManager& channel) { return channel.projectSettingsObject()->input()->audioFilePath(); }},
        {"generator sequence", [](UIManager& ui) { ui.switchToSignalGeneratorFindSequence(); }, "ok", true,
         [](ChannelUIManager& channel) { return channel.projectSettingsObject()->input()->sequenceFilesPath(); }},
    };
    for (const ChooserCase& row : cases) {
        SCOPED_TRACE(row.chooser);
        // Each row gets its own path, so a value left in a setting by an earlier row cannot
        // satisfy a later one. The path is only handed over as text; the test creates no file
        // there.
        const QString path = QString::fromStdString(folder / row.chooser);
        row.open(ui);
        EXPECT_EQ(ui.top(), ui.fileManager());
        EXPECT_EQ(chooser.buttonText(), row.buttonText);
        EXPECT_EQ(chooser.onlyDirectories(), row.onlyDirectories);
        emit chooser.fileChosen(path);
        EXPECT_EQ(row.chosen(*ui.channel(0)), path);
        closePages();
    }
}

// The stored path uses backslashes, and only the part after the last one, 1k.wav, is expected as
// the name.
TEST_F(UIManagerPageSwitchingTest, TheGeneratorsFileChooserStartsOnTheNameOfTheFileSetNow)
{
    ui.channel(0)->projectSettingsObject()->input()->setAudioFilePath("E:\\tones\\1k.wav");
    ui.switchToSignalGeneratorFindAudioView();
    EXPECT_EQ(ui.fileManager()->fileName(), "1k.wav");
}

// Tries to switch the lock on over the preferences, then on the channels page, and finally
// switches it off over the preferences again.
TEST_F(UIManagerPageSwitchingTest, TheLockIsNotSwitchedOnOverASettingsPage)
{
    QSignalSpy locked(&ui, &UIManager::lockedChanged);
    ui.switchToPreferencesView(0);
    ui.setLocked(true);
    EXPECT_FALSE(ui.locked());
    EXPECT_EQ(locked.count(), 0);

    closePages();
    ui.setLocked(true);
    EXPECT_TRUE(ui.locked());
    ui.switchToPreferencesView(0);
    ui.setLocked(false);
    EXPECT_FALSE(ui.locked()) << "switching off applies anywhere";
    // One signal for switching on and one for switching off; the refused attempt adds none.
    EXPECT_EQ(locked.count(), 2);
}

TEST_F(UIManagerPageSwitchingTest, AnUnchangedTooltipSwitchWritesNothing)
{
    QSignalSpy changed(&ui, &UIManager::showTooltipsChanged);
    // The switch has to start off, or the next call would be a real change and would be expected
    // to write.
    ASSERT_FALSE(ui.showTooltips());
    ui.setShowTooltips(false);
    // The key is missing altogether, which shows that nothing was stored; reading it with a
    // default of false could not tell that from a stored false.
    EXPECT_EQ(readFileText("prefs.ini").find("tooltips"), std::string::npos);
    ui.setShowTooltips(true);
    EXPECT_TRUE(readPrefsBool("tooltips", false));
    ui.setShowTooltips(true);
    // Three calls but one change: off to off and on to on are silent, and only off to on is
    // signalled.
    EXPECT_EQ(changed.count(), 1);
    UIManager next;
    EXPECT_TRUE(next.showTooltips()) << "a new manager starts from prefs.ini";
}

} // namespace
