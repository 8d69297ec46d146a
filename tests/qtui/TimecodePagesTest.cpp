// The timecode pages of a channel's setup: the "TC & automation" tab with the page of each
// record trigger, the timecode selector, the source offsets, the segment length and restripe
// keypads and the cue keypad, each opened as the operator opens it and driven by touch.

#include "MainPageView.h"
#include "PlaylistPageRig.h"
#include "SystemChannelsRig.h"

#include "qtui/FileManager.h"
#include "qtui/ui/PopupNotifier.h"
#include "qtui/ui/playback/PlaybackManager.h"
#include "settings/AutomationSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/InsertModeSettings.h"
#include "settings/ProjectFile.h"
#include "settings/ProjectSettings.h"
#include "utils/Syscfg.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

class TimecodePagesTest : public ::testing::Test {
protected:
    ~TimecodePagesTest() override { page.view.reset(); }

    ProjectSettings& project() const { return *rig.ui.channel(0)->projectSettingsObject(); }
    AutomationSettings& automation() const { return *project().automation(); }

    // The main page, started, with the popups of the start gone.
    void showMainPage()
    {
        rig.ui.start();
        ASSERT_TRUE(page.load(rig.ui));
    }

    // A page of the Preferences folder alone, as the setup page or the tab shows it, with
    // these properties set.
    void showFile(const QString& file, const QVariantMap& properties)
    {
        page.view = std::make_unique<QQuickView>();
        page.view->rootContext()->setContextProperty("translator", &page.translator);
        page.view->rootContext()->setContextProperty("ui", &rig.ui);
        page.view->setInitialProperties(properties);
        page.view->setResizeMode(QQuickView::SizeRootObjectToView);
        page.view->setSource(QUrl("qrc:/qml/Preferences/" + file));
        ASSERT_EQ(page.view->status(), QQuickView::Ready);
        page.view->resize(1280, 720);
        page.view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.view.get(), int(kMustSucceedMs)));
    }
    void showTab() { showFile("TC.qml", {{"channel", QVariant::fromValue(rig.ui.channel(0))}}); }

    bool tapAll(const QStringList& names) const
    {
        for (const QString& name : names) {
            if (!page.tap(name))
                return false;
        }
        return true;
    }

    SystemChannelsRig rig{1, false};
    MainPageView page;
};

// A channel playing the playlist "show" of 3 + 4 + 5 frames at 25 frames a second.
class CueToTimecodePageTest : public PlaylistPageRig {};

struct SetupPage {
    const char* name;
    std::function<void(UIManager&)> open;
};

const SetupPage kSetupPages[] = {
    {"TimecodeSelectorView", [](UIManager& ui) { ui.switchToTimecodeSelectorView(); }},
    {"EditSourceTCOffsetsView", [](UIManager& ui) { ui.editSourceTCOffsetsView()->open(); }},
    {"SegmentIncrementKeyboardView", [](UIManager& ui) { ui.switchToSegmentIncrementKeyboardView(); }},
    {"CueToKeyboardView", [](UIManager& ui) { ui.switchToCueToTimecodeView(); }},
    {"RestripeFileTCView", [](UIManager& ui) { ui.switchToRestripeFileTCView(); }},
};

} // namespace

// Each page opens through its slot, with a channel and without one, and "back" leaves it.
TEST_F(TimecodePagesTest, EachSetupPageOpensWithoutAWarningAndGoesBack)
{
    WarningCatcher catcher;
    const auto walk = [](MainPageView& shown, UIManager& ui) {
        for (const SetupPage& setup : kSetupPages) {
            SCOPED_TRACE(setup.name);
            setup.open(ui);
            ASSERT_TRUE(shown.showsItem(setup.name));
            // The notices of the start ("no card found") would take the tap.
            while (PopupBox* box = ui.popupNotifier()->popup())
                box->close();
            ASSERT_TRUE(shown.tap("backButton"));
            EXPECT_TRUE(processUntil([&] { return shown.item(setup.name) == nullptr; }));
        }
    };
    showMainPage();
    walk(page, rig.ui);
    page.view.reset();
    UIManager bare;
    bare.start();
    ASSERT_TRUE(page.load(bare));
    walk(page, bare);
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// A trigger chosen by touch becomes the project's, and its own page takes the tab's place
// below the list.
TEST_F(TimecodePagesTest, EachTriggerChosenShowsItsOwnPage)
{
    WarningCatcher catcher;
    const std::map<RecordTrigger, QString> pages = {
        {RecordTriggerNo, "ManualTriggerPreferences"},
        {RecordTriggerDevice, "DeviceTriggerPreferences"},
        {RecordTriggerEdl, "EDLTriggerPreferences"},
        {RecordTriggerSchedule, "ScheduleTriggerPreferences"},
        {RecordTriggerInputRecRun, "InputRecRunTriggerPreferences"},
        {RecordTriggerRs422, "RS422TriggerPreferences"},
    };
    showTab();
    const RecordTriggerList offered = automation().triggers();
    ASSERT_GE(offered.size(), 2u);
    for (size_t i = offered.size(); i-- > 0;) {
        SCOPED_TRACE(int(offered[i]));
        ASSERT_TRUE(page.tap(QString("tcTrigger_%1").arg(i)));
        EXPECT_EQ(automation().trigger(), offered[i]);
        EXPECT_TRUE(page.showsItem(pages.at(offered[i])));
        EXPECT_TRUE(page.item(QString("tcTrigger_%1").arg(i))->property("checked").toBool());
    }
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// The generator's type and drop frame by touch; the telecine type brings its offset.
TEST_F(TimecodePagesTest, TheTabWritesTheGenerator)
{
    WarningCatcher catcher;
    showTab();
    const GenTimecodeTypeList types = automation().genTCTypes();
    const auto telecine = std::find(types.begin(), types.end(), GenTimecodeTelecine);
    ASSERT_NE(telecine, types.end());
    EXPECT_EQ(page.item("tcTelecineOffsetUp"), nullptr);
    ASSERT_TRUE(page.tap(QString("tcGenType_%1").arg(telecine - types.begin())));
    EXPECT_EQ(automation().genTCType(), GenTimecodeTelecine);
    const int offset = automation().telecineOffset();
    ASSERT_TRUE(page.tap("tcTelecineOffsetUp"));
    EXPECT_EQ(automation().telecineOffset(), offset + 1);

    const bool drop = automation().genTCDropFlag();
    ASSERT_TRUE(page.tap("tcDropFrameSwitch"));
    EXPECT_EQ(automation().genTCDropFlag(), !drop);
    EXPECT_EQ(page.item("tcDropFrameSwitch")->property("checked").toBool(), !drop);
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// Each trigger's page, also of the triggers the machine does not offer, writes its record.
TEST_F(TimecodePagesTest, EachTriggerPageWritesItsRecord)
{
    WarningCatcher catcher;
    const TimecodeSourceList sources = automation().triggerTCSources();
    ASSERT_GE(sources.size(), 2u);
    const DeviceSourceList devices = automation().deviceSources();
    ASSERT_GE(devices.size(), 2u);
    const struct {
        const char* file;
        QString tapped;
        std::function<bool(const AutomationSettings&)> holds;
    } cases[] = {
        {"ManualTriggerPreferences.qml", "manualTriggerSource_1",
         [&](const AutomationSettings& a) { return a.manualParams().source == sources[1]; }},
        {"EDLTriggerPreferences.qml", "edlTriggerSource_1",
         [&](const AutomationSettings& a) { return a.edlParams().source == sources[1]; }},
        {"ScheduleTriggerPreferences.qml", "scheduleTriggerSource_1",
         [&](const AutomationSettings& a) { return a.scheduleParams().source == sources[1]; }},
        {"RS422TriggerPreferences.qml", "rs422TriggerSource_1",
         [&](const AutomationSettings& a) { return a.rs422Params().source == sources[1]; }},
        {"DeviceTriggerPreferences.qml", QString("deviceTriggerSource_%1").arg(devices.size() - 1),
         [](const AutomationSettings& a) { return a.deviceParams().source == a.deviceSources().back(); }},
        {"InputRecRunTriggerPreferences.qml", "recRunTriggerFrames_2",
         [](const AutomationSettings& a) { return a.recRunParams().frames == InputRecRunTriggerParams::minFrames + 2; }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file);
        showFile(row.file, {{"automation", QVariant::fromValue(&automation())},
                            {"channel", QVariant::fromValue(rig.ui.channel(0))}});
        ASSERT_TRUE(page.showsItem(row.tapped));
        EXPECT_FALSE(row.holds(automation()));
        ASSERT_TRUE(page.tap(row.tapped));
        EXPECT_TRUE(row.holds(automation()));
        EXPECT_TRUE(page.item(row.tapped)->property("checked").toBool());
    }
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// The edit list's file is chosen in the file manager, and the page names the file taken.
TEST_F(TimecodePagesTest, TheEdlPageChoosesItsFileInTheFileManager)
{
    WarningCatcher catcher;
    rig.ui.start();
    automation().setTrigger(RecordTriggerEdl);
    showTab();
    ASSERT_TRUE(page.tap("edlTriggerChooseFile"));
    FileManager* chooser = rig.ui.fileManager();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(rig.ui.top(), chooser);
    const QString chosen = QString::fromStdString(rig.folder.path()) + "/takes.cdl";
    emit chooser->fileChosen(chosen);
    EXPECT_EQ(automation().edlParams().filepath, chosen.toStdString());
    EXPECT_TRUE(processUntil([&] { return page.item("edlTriggerFile")->property("text") == "takes.cdl"; }));
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// The setup pages by touch: a timecode source, two offsets, a segment length typed on the
// keypad and a restripe timecode.
TEST_F(TimecodePagesTest, TheSetupPagesWriteWhatIsTapped)
{
    WarningCatcher catcher;
    showMainPage();

    rig.ui.switchToTimecodeSelectorView();
    ASSERT_TRUE(page.showsItem("TimecodeSelectorView"));
    const TimecodeSourceList sources = automation().tcSources();
    ASSERT_GE(sources.size(), 2u);
    ASSERT_TRUE(page.tap("timecodeSource_1"));
    EXPECT_EQ(automation().tcSource(), sources[1]);
    EXPECT_EQ(project().tcSource(), sources[1]);
    EXPECT_TRUE(page.item("timecodeSource_1")->property("checked").toBool());
    EXPECT_FALSE(page.item("timecodeSource_0")->property("checked").toBool());
    rig.ui.switchBack();

    rig.ui.editSourceTCOffsetsView()->open();
    ASSERT_TRUE(page.showsItem("EditSourceTCOffsetsView"));
    ASSERT_TRUE(tapAll({"sdiOffsetUp", "sdiOffsetUp", "irigOffsetDown"}));
    EXPECT_EQ(automation().sdiOffset(), 2);
    EXPECT_EQ(automation().irigOffset(), -1);
    // The channel writes its project file on the change.
    const QString file = projectSettingsPath(getSyscfg(), project().nameText(), false);
    EXPECT_TRUE(processUntil([&] {
        QFile stored(file);
        const QJsonObject saved = stored.open(QIODevice::ReadOnly)
                                          ? QJsonDocument::fromJson(stored.readAll()).object()["automation"].toObject()
                                          : QJsonObject();
        return saved["sdiOffset"].toInt() == 2 && saved["irigOffset"].toInt() == -1;
    }));
    automation().setExtLtc1Offset(10);
    EXPECT_TRUE(processUntil([&] { return !page.item("extLtc1OffsetUp")->isEnabled(); }));
    EXPECT_EQ(page.item("extLtc1OffsetValue")->property("text").toString(), "10");
    rig.ui.switchBack();

    rig.ui.switchToSegmentIncrementKeyboardView();
    ASSERT_TRUE(page.showsItem("SegmentIncrementKeyboardView"));
    const int base = project().input()->timebase();
    ASSERT_TRUE(tapAll({"keypadClear", "keypad1", "keypad2", "keypad0", "keypad0", "keypad0", "keypad0"}));
    ASSERT_TRUE(page.tap("segmentIncrementSetButton"));
    EXPECT_EQ(project().encode(0)->segmentDuration(), uint(12 * 60 * base));
    EXPECT_EQ(page.item("segmentIncrementLength")->property("text").toString(), "00:12:00:00");
    // A length that is no timecode is refused on the page.
    ASSERT_TRUE(tapAll({"keypad9", "keypad9"}));
    ASSERT_TRUE(page.tap("segmentIncrementSetButton"));
    EXPECT_TRUE(page.showsItem("segmentIncrementRefusal"));
    EXPECT_EQ(project().encode(0)->segmentDuration(), uint(12 * 60 * base));
    rig.ui.switchBack();

    rig.ui.switchToRestripeFileTCView();
    ASSERT_TRUE(page.showsItem("RestripeFileTCView"));
    ASSERT_TRUE(tapAll({"keypadClear", "keypad1", "keypad0", "keypad0", "keypad0", "keypad0", "keypad0", "keypad0"}));
    ASSERT_TRUE(page.tap("restripeButton"));
    EXPECT_EQ(rig.ui.channel(0)->insertModeSettings()->restripeTC(), "01:00:00:00");
    EXPECT_EQ(page.item("restripeTimecode")->property("text").toString(), "01:00:00:00");
    rig.ui.switchBack();

    // Without a clip the cue keypad fills the field, and nothing can be cued.
    rig.ui.switchToCueToTimecodeView();
    ASSERT_TRUE(page.showsItem("CueToKeyboardView"));
    ASSERT_TRUE(tapAll({"keypad2", "keypad5"}));
    EXPECT_EQ(page.item("timecodeField")->property("text").toString(), "00:00:00:25");
    EXPECT_FALSE(page.item("goToTimecodeButton")->isEnabled());
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// The keypad's timecode cues the playing channel there, in the playlist's timecode.
TEST_F(CueToTimecodePageTest, TheTypedTimecodeCuesThePlayback)
{
    ASSERT_TRUE(opened);
    ASSERT_NE(playShow(TsyResolution::HD1080p, TsyRate::Fps25), nullptr);
    PlaybackManager& playback = *channel->playback();

    ui.switchToCueToTimecodeView();
    ASSERT_TRUE(processUntil([&] { return item("CueToKeyboardView") != nullptr; }));
    ASSERT_TRUE(tap("keypad1") && tap("keypad0"));
    EXPECT_EQ(item("timecodeField")->property("text").toString(), "00:00:00:10");
    ASSERT_TRUE(tap("goToTimecodeButton"));
    EXPECT_TRUE(processUntil([&] { return playback.playlistCurrentTimecodeFrames() == 10u; }));
    ASSERT_TRUE(tap("keypadClear") && tap("keypad7"));
    ASSERT_TRUE(tap("goToTimecodeButton"));
    EXPECT_TRUE(processUntil([&] { return playback.playlistCurrentTimecodeFrames() == 7u; }));
    ui.switchBack();
    ui.stop();
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}
