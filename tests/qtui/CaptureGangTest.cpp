// The record gang over channels of the test signal: its members and their prefs.ini keys, the
// staggered switch and its duration, a ganged press that gives every member its record command
// for the same frame, a staggered record on a clock the test moves, edit points shared by the
// members, the main page's gang keys over channels that show their input, the gang button of a
// channel's strip as the operator taps it, the membership a channel takes up from prefs.ini
// when it is added, and the memory alarm that stops the recording holding the most frames
// together with its gang.

#include "../capture/CaptureMgrTestRig.h"
#include "../settings/SdiCard.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "CaptureManagerRig.h"
#include "GuiTestSupport.h"
#include "ManualStaggerClock.h"

#include "capture/CaptureMgrImpl.h"
#include "input/FramePeriod.h"
#include "input/GeneratorClock.h"
#include "input/TessaraySignalGeneratorSrc.h"
#include "qtui/DebugManager.h"
#include "qtui/SystemMonitor.h"
#include "qtui/UIManager.h"
#include "qtui/ui/PopupNotifier.h"
#include "qtui/ui/channel/CaptureGang.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/channel/PlaybackGang.h"
#include "qtui/ui/channel/StaggeredRun.h"
#include "qtui/ui/record/CaptureManager.h"
#include "qtui/ui/record/ChannelCaptureSide.h"
#include "qtui/ui/record/ChannelPrefsKeys.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/InputSettings.h"
#include "settings/InsertModeSettings.h"
#include "settings/ProjectSettings.h"
#include "settings/SeekModeSettings.h"
#include "utils/MediaCodes.h"
#include "utils/Prefs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace capturemanagertest;

// The main page of the UI manager in a window of the program's size, shown and tapped as the
// operator taps it.
class MainPage {
public:
    explicit MainPage(UIManager& ui)
    {
        m_view.setResizeMode(QQuickView::SizeRootObjectToView);
        m_view.rootContext()->setContextProperty("ui", &ui);
        m_view.setSource(QUrl("qrc:/qml/main.qml"));
        m_debug = std::make_unique<DebugManager>(&m_view);
        m_view.rootContext()->setContextProperty("debug", m_debug.get());
        m_view.show();
        m_view.requestActivate();
    }
    bool ready()
    {
        return m_view.status() == QQuickView::Ready && QTest::qWaitForWindowActive(&m_view, int(kMustSucceedMs));
    }
    QQuickView& view() { return m_view; }

    // The shown items of that name, in the order of the page.
    QList<QQuickItem*> shown(const QString& objectName) const
    {
        QList<QQuickItem*> found;
        const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            if (item->isVisible() && item->objectName() == objectName)
                found << item;
            for (QQuickItem* child : item->childItems())
                visit(child);
        };
        visit(m_view.contentItem());
        return found;
    }
    // A tap on the centre of the only shown item of that name, or of `item`, as laid out for
    // the next frame; false when there is none.
    bool tap(const QString& objectName)
    {
        const QList<QQuickItem*> items = shown(objectName);
        return items.size() == 1 && tap(items.front());
    }
    bool tap(QQuickItem* item)
    {
        if (!item)
            return false;
        m_view.grabWindow();
        QTest::mouseClick(&m_view, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        return true;
    }
    // Opens the gang menu on the strip of channel `strip`, which must open inside the window, and
    // taps the entry, which closes it.
    bool choose(int strip, const QString& entry)
    {
        if (!tap(shown("gangButtonFace").value(strip)) || shown("gangMenu").size() != 1)
            return false;
        const QQuickItem& menu = *shown("gangMenu").front();
        const QRectF area = menu.mapRectToScene(QRectF(0, 0, menu.width(), menu.height()));
        return QRectF(QPointF(), m_view.size()).contains(area) && tap(entry) && shown("gangMenu").isEmpty();
    }
    // The captions of the strips' gang buttons.
    std::string gangFaces() const
    {
        std::string captions;
        for (QQuickItem* face : shown("gangButtonFace"))
            captions += (captions.empty() ? "" : ", ") + face->property("caption").toString().toStdString();
        return captions;
    }

private:
    QQuickView m_view;
    std::unique_ptr<DebugManager> m_debug;
};

class CaptureGangTest : public ::testing::Test {
protected:
    CaptureGangTest()
    {
        guiApp();
        initEnumNameTables();
        // Takes go to the drives' temporary folders, never to the machine's own root.
        ui.setDriveList(&drives);
        ui.captureGang()->setTimerMaker(stagger.timerMaker());
    }
    // The channels stop as the program stops them, before they go.
    ~CaptureGangTest() override { ui.stop(); }

    // Channels of the test signal, recorded as ProRes MOV, up to channel count - 1.
    void addChannels(int count)
    {
        for (int i = int(ui.count()); i < count; ++i) {
            sources.push_back(std::make_unique<TessaraySignalGeneratorSrc>(uint64_t(i), 0));
            sources.back()->setClock(clock);
            ui.addChannel(new ChannelUIManager(ChannelUIManager::Single, sources.back().get(), nullptr, nullptr,
                                               nullptr, nullptr, uint64_t(i), &ui));
            useTestSignal(*channel(i)->projectSettingsObject());
            // Every encoder records to drive E:, a folder of the test's own.
            for (size_t k = 0; DriveAssignmentSettings* drive = channel(i)->channelSettings()->driveAssignments(k); ++k)
                drive->setActivePrimaryDrivePos(3);
        }
    }
    // The test signal in PAL: channels reload on every setting, and the smallest raster loads fastest.
    static void useTestSignal(ProjectSettings& project)
    {
        project.input()->setEnabledSignalGenerator(true);
        project.input()->setActiveResolution(TsyResolution::PAL);
        project.input()->setActiveFrameRate(TsyRate::Fps25);
        for (EncodeSettings* encoder : project.encoderList()) {
            encoder->setActiveCodec(TsyCodec::ProRes);
            encoder->setActiveWrapper(TsyWrapper::MOV);
        }
    }
    // The channel's project becomes one of its own whose first encoder records into existing
    // files (seek-in-file mode).
    void recordIntoExistingFiles(int i)
    {
        ASSERT_TRUE(ui.addProject("Seek"));
        channel(i)->setProjectId(int(ui.projectIdByName("Seek")));
        useTestSignal(*channel(i)->projectSettingsObject());
        channel(i)->projectSettingsObject()->encode(0)->setRecordMode(EncodeSettings::SeekRecord);
        ASSERT_TRUE(capture(i).isSeekInFileMode());
    }
    ChannelUIManager* channel(int i) const { return ui.channel(size_t(i)); }
    CaptureManager& capture(int i) const { return *channel(i)->captureManager(); }
    // Record commands an engine holds for its next frame.
    size_t waiting(int i) const { return static_cast<Capture::MgrImpl&>(*capture(i).engine()).queuedCommands(); }
    std::vector<size_t> waitingOnEvery() const
    {
        std::vector<size_t> counts;
        for (size_t i = 0; i < ui.count(); ++i)
            counts.push_back(waiting(int(i)));
        return counts;
    }
    // Starts the channels on their input and lets the first frame through every one that has an
    // input; the clock then holds the next frame back.
    bool startHeld()
    {
        ui.start();
        return processUntil([&] {
            for (size_t i = 0; i < ui.count(); ++i)
                if (channel(int(i))->captureManager() &&
                    (!capture(int(i)).isLoaded() || !pathTookEveryFrame(capture(int(i)), *clock)))
                    return false;
            return true;
        });
    }
    // The gang keys of prefs.ini as Python reads them.
    static std::string prefsItems()
    {
        std::ofstream("check.py") << "import configparser\n"
                                     "c = configparser.ConfigParser(interpolation=None)\n"
                                     "c.read('prefs.ini', encoding='utf-8')\n"
                                     "print(sorted(i for i in c['prefs'].items() if 'gang' in i[0]))\n";
        return runTool("python3 check.py");
    }

    SdiCard card;
    FakeCaptureSystem system;
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    std::shared_ptr<ManualGeneratorClock> clock = std::make_shared<ManualGeneratorClock>();
    std::vector<std::unique_ptr<TessaraySignalGeneratorSrc>> sources;
    ManualStaggerClock stagger;
    FolderDrives drives;
    UIManager ui;
};

TEST_F(CaptureGangTest, MembersKeepChannelOrderAndTheirCaptureKeysCarryTheNumberPlusOne)
{
    addChannels(4);
    CaptureGang& gang = *ui.captureGang();
    QSignalSpy inGang(&capture(3), &CaptureManager::inGangChanged);
    gang.addChannel(channel(3));
    gang.addChannel(channel(0));
    gang.addChannel(channel(3));
    gang.addChannel(nullptr);
    EXPECT_EQ(gang.members(), (std::vector<ChannelUIManager*>{channel(0), channel(3)}));
    EXPECT_EQ(inGang.count(), 1);
    EXPECT_TRUE(capture(3).inGang());
    EXPECT_TRUE(gang.containsChannel(channel(0)));
    EXPECT_FALSE(gang.containsChannel(channel(1)));
    EXPECT_FALSE(gang.containsChannel(nullptr));

    // A channel without an input has no capture manager and cannot join.
    auto* outputOnly =
        new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr, nullptr, 5, &ui);
    gang.addChannel(outputOnly);
    EXPECT_FALSE(gang.containsChannel(outputOnly));

    gang.addChannel(channel(1));
    gang.removeChannel(channel(1));
    gang.removeChannel(channel(2));
    EXPECT_FALSE(capture(1).inGang());
    EXPECT_EQ(gang.members(), (std::vector<ChannelUIManager*>{channel(0), channel(3)}));
    EXPECT_EQ(prefsItems(), "[('in_capture_gang_1', '1'), ('in_capture_gang_2', '0'), ('in_capture_gang_4', '1')]\n");
}

TEST_F(CaptureGangTest, TheStaggeredSwitchAndItsDurationAreKeptInPrefsAndReadBack)
{
    CaptureGang& gang = *ui.captureGang();
    EXPECT_FALSE(gang.staggered());
    EXPECT_EQ(gang.staggerDuration(), 5);
    QSignalSpy staggered(&gang, &CaptureGang::staggeredChanged);
    QSignalSpy duration(&gang, &CaptureGang::staggerDurationChanged);
    gang.setStaggered(true);
    gang.setStaggered(true);
    EXPECT_EQ(staggered.count(), 1);
    for (int refused : {0, 100, -3, 5})
        gang.setStaggerDuration(refused);
    EXPECT_EQ(duration.count(), 0);
    gang.setStaggerDuration(99);
    EXPECT_EQ(duration.count(), 1);
    EXPECT_EQ(prefsItems(), "[('staggered_gang', '1'), ('staggered_gang_duration', '99')]\n");

    const CaptureGang readBack;
    EXPECT_TRUE(readBack.staggered());
    EXPECT_EQ(readBack.staggerDuration(), 99);
    // A duration edited out of range by hand reads as the default.
    writePrefsInt("staggered_gang_duration", 500);
    EXPECT_EQ(CaptureGang().staggerDuration(), CaptureGang::kDefaultStaggerDuration);
}

TEST_F(CaptureGangTest, ARecordPressOnOneGangedChannelGivesEveryMemberItsCommandForTheSameFrame)
{
    addChannels(2);
    ASSERT_TRUE(startHeld());
    ui.captureGang()->addChannel(channel(0));
    ui.captureGang()->addChannel(channel(1));
    ASSERT_EQ(waitingOnEvery(), (std::vector<size_t>{0, 0}));
    // The channel's own press, handed to its gang; no frame comes in between.
    capture(1).record();
    EXPECT_EQ(waitingOnEvery(), (std::vector<size_t>{1, 1}));
    // The next frame takes both commands.
    const TessarayInputSrcSettings& settings = *sources[0]->settings();
    clock->advance(frameStartOffset(settings.frameRate, settings.interlaced, 1) - clock->now());
    EXPECT_TRUE(processUntil([&] { return waitingOnEvery() == std::vector<size_t>{0, 0}; }));
}

TEST_F(CaptureGangTest, AStaggeredRecordStartsThePressedChannelThenTheHigherThenTheLowerOnesAGapApart)
{
    addChannels(4);
    ASSERT_TRUE(startHeld());
    CaptureGang& gang = *ui.captureGang();
    for (int i = 0; i < 4; ++i)
        gang.addChannel(channel(i));
    gang.setStaggered(true);
    gang.setStaggerDuration(5);

    gang.record(channel(2));
    // Every member waits to record at once; one more command is its record.
    EXPECT_EQ(waitingOnEvery(), (std::vector<size_t>{1, 1, 2, 1}));
    const std::vector<std::vector<size_t>> after = {{1, 1, 2, 2}, {2, 1, 2, 2}, {2, 2, 2, 2}};
    for (const std::vector<size_t>& expected : after) {
        stagger.advance(4);
        EXPECT_NE(waitingOnEvery(), expected);
        stagger.advance(1);
        EXPECT_EQ(waitingOnEvery(), expected) << "at second " << stagger.now();
    }
    EXPECT_EQ(stagger.running(), 0u);
    // The run is gone once its deferred deletion is handled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gang.findChildren<StaggeredRun*>().isEmpty());
}

TEST_F(CaptureGangTest, AnEditPointSetOnOneMemberIsSetOnEveryMemberAndOnNoOtherChannel)
{
    addChannels(3);
    ASSERT_TRUE(startHeld());
    ui.captureGang()->addChannel(channel(0));
    ui.captureGang()->addChannel(channel(2));
    channel(2)->seekModeSettings()->setInFrames(100);
    channel(0)->seekModeSettings()->setOutFrames(250);
    channel(0)->insertModeSettings()->setInVideoFrames(40, false, true);
    channel(0)->seekModeSettings()->setTcFromFile(false);
    for (int i : {0, 2}) {
        EXPECT_EQ(channel(i)->seekModeSettings()->inFrames(), 100u) << i;
        EXPECT_EQ(channel(i)->seekModeSettings()->outFrames(), 250u) << i;
        EXPECT_EQ(channel(i)->insertModeSettings()->inVideoFrames(), 40u) << i;
        EXPECT_FALSE(channel(i)->seekModeSettings()->tcFromFile()) << i;
    }
    EXPECT_FALSE(channel(1)->seekModeSettings()->inSet());
    EXPECT_FALSE(channel(1)->insertModeSettings()->inVideoSet());
    EXPECT_TRUE(channel(1)->seekModeSettings()->tcFromFile());

    channel(2)->seekModeSettings()->clearOut();
    channel(2)->insertModeSettings()->clearInVideo();
    for (int i : {0, 2}) {
        EXPECT_FALSE(channel(i)->seekModeSettings()->outSet()) << i;
        EXPECT_FALSE(channel(i)->insertModeSettings()->inVideoSet()) << i;
    }
}

TEST_F(CaptureGangTest, GangKeysGangTheRecordingChannelsAndASeekRecordingOneJoinsThePlayGangToo)
{
    addChannels(2);
    // The record mode belongs to the project: channel 1 gets one of its own.
    recordIntoExistingFiles(1);
    ASSERT_FALSE(capture(0).isSeekInFileMode());
    ASSERT_TRUE(startHeld());
    CaptureGang& capture = *ui.captureGang();
    PlaybackGang& playback = *ui.playbackGang();
    ASSERT_EQ(channel(0)->state(), ChannelUIManager::CaptureState);

    ui.toggleAllGanged();
    EXPECT_EQ(capture.members(), (std::vector<ChannelUIManager*>{channel(0), channel(1)}));
    EXPECT_EQ(playback.members(), (std::vector<ChannelUIManager*>{channel(1)}));
    ui.toggleAllGanged();
    EXPECT_TRUE(capture.members().empty());
    EXPECT_TRUE(playback.members().empty());

    // Off, all ganged, all ganged and staggered, off.
    const struct {
        size_t members;
        bool staggered;
    } steps[] = {{2, false}, {2, true}, {0, false}};
    for (const auto& step : steps) {
        ui.stepGangMode();
        EXPECT_EQ(capture.members().size(), step.members);
        EXPECT_EQ(capture.staggered(), step.staggered);
    }
}

// The gang button of each strip: channels 0 to 2 show their input, channel 1 recording into
// existing files, so that its transport goes with its record gang; channel 3 has no input and
// uses the play gang.
TEST_F(CaptureGangTest, TheGangMenuGangsOneOrEveryChannelPlainlyOrStaggeredAndItsSetupSetsTheStagger)
{
    addChannels(3);
    recordIntoExistingFiles(1);
    ui.addChannel(new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr, nullptr, 3, &ui));
    ASSERT_TRUE(startHeld());
    WarningCatcher catcher;
    auto page = std::make_unique<MainPage>(ui);
    ASSERT_TRUE(page->ready());
    ASSERT_EQ(page->gangFaces(), "no gang, no gang, no gang, no gang");
    const auto numbers = [](const std::vector<ChannelUIManager*>& members) {
        std::vector<int> result;
        for (ChannelUIManager* member : members)
            result.push_back(member->number());
        return result;
    };
    const struct {
        int strip;
        const char* entry;
        std::vector<int> recordGang;
        std::vector<int> playGang;
        bool staggered;
        const char* faces;
    } steps[] = {
        {1, "gangNormal", {1}, {1}, false, "no gang, gang, no gang, no gang"},
        {0, "gangAllNormal", {0, 1, 2}, {1, 3}, false, "gang, gang, gang, gang"},
        {2, "gangOff", {0, 1}, {1, 3}, false, "gang, gang, no gang, gang"},
        {2, "gangStaggered", {0, 1, 2}, {1, 3}, true, "stagger, stagger, stagger, gang"},
        {1, "gangOff", {0, 2}, {3}, true, "stagger, no gang, stagger, gang"},
        {3, "gangOff", {0, 2}, {}, true, "stagger, no gang, stagger, no gang"},
        {3, "gangNormal", {0, 2}, {3}, true, "stagger, no gang, stagger, gang"},
        {0, "gangAllStaggered", {0, 1, 2}, {1, 3}, true, "stagger, stagger, stagger, gang"},
        {2, "gangAllOff", {}, {}, true, "no gang, no gang, no gang, no gang"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.entry);
        ASSERT_TRUE(page->choose(step.strip, step.entry));
        EXPECT_EQ(numbers(ui.captureGang()->members()), step.recordGang);
        EXPECT_EQ(numbers(ui.playbackGang()->members()), step.playGang);
        EXPECT_EQ(ui.captureGang()->staggered(), step.staggered);
        EXPECT_EQ(page->gangFaces(), step.faces);
    }

    // The setup asks for the seconds; a number outside 1 to 99 is refused with a message and
    // changes nothing.
    const struct {
        const char* typed;
        int duration;
        bool refused;
    } entries[] = {{"12", 12, false}, {"100", 12, true}, {"soon", 12, true}};
    for (const auto& typed : entries) {
        SCOPED_TRACE(typed.typed);
        ASSERT_TRUE(page->choose(0, "gangSetup"));
        ASSERT_EQ(page->shown("textField").size(), 1);
        EXPECT_TRUE(page->shown("textField").front()->hasActiveFocus());
        for (const char* key = typed.typed; *key; ++key)
            QTest::keyClick(&page->view(), *key);
        QTest::keyClick(&page->view(), Qt::Key_Return);
        EXPECT_TRUE(page->shown("textField").isEmpty());
        EXPECT_EQ(ui.captureGang()->staggerDuration(), typed.duration);
        EXPECT_EQ(ui.popupNotifier()->popup() != nullptr, typed.refused);
        if (ui.popupNotifier()->popup())
            ui.popupNotifier()->popup()->close();
    }
    // Channel 3 has no record gang key; the play gang keeps the keys of members with a transport.
    EXPECT_EQ(prefsItems(), "[('in_capture_gang_1', '0'), ('in_capture_gang_2', '0'), ('in_capture_gang_3', '0'), "
                                "('staggered_gang', '1'), ('staggered_gang_duration', '12')]\n");
    page.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(CaptureGangTest, AddedChannelsJoinTheGangsTheirKeysName)
{
    using namespace channel_prefs;
    // Channel 0 has both its keys; the capture key without a suffix names no channel, and
    // channel 1 has none of its own.
    writeChannelPrefsInt(inPlaybackGang, 0, 1);
    writeChannelPrefsInt(inCaptureGang, 1, 1);
    writeChannelPrefsInt(inCaptureGang, 0, 1);
    addChannels(2);
    EXPECT_EQ(ui.captureGang()->members(), (std::vector<ChannelUIManager*>{channel(0)}));
    EXPECT_EQ(ui.playbackGang()->members(), (std::vector<ChannelUIManager*>{channel(0)}));

    // A channel recording in seek-in-file mode joins both gangs on its capture key alone.
    channel(0)->projectSettingsObject()->encode(0)->setRecordMode(EncodeSettings::SeekRecord);
    writeChannelPrefsInt(inCaptureGang, channelPrefsNumber(inCaptureGang, 2), 1);
    addChannels(3);
    ASSERT_TRUE(channel(2)->captureManager()->isSeekInFileMode());
    EXPECT_TRUE(ui.captureGang()->containsChannel(channel(2)));
    EXPECT_TRUE(ui.playbackGang()->containsChannel(channel(2)));
}

// A channel's record side as the program has it, but for the frames its engine holds, which the
// test sets: a real backlog only builds up behind a disk slower than the machine.
class BackloggedSide : public ChannelCaptureSide {
public:
    BackloggedSide(ChannelCaptureSide& real, uint32_t backlog) : m_real(real), m_backlog(backlog) {}

    void load(const QString& filename, const QString& tapeId) override { m_real.load(filename, tapeId); }
    void unload() override { m_real.unload(); }
    bool isLoaded() const override { return m_real.isLoaded(); }
    void openOutput() override { m_real.openOutput(); }
    void closeOutput() override { m_real.closeOutput(); }
    bool isRecording() const override { return m_real.isRecording(); }
    bool isRecPaused() const override { return m_real.isRecPaused(); }
    uint32_t memoryBacklog() const override { return m_backlog; }
    void stopRecord(bool ignoreGang) override { m_real.stopRecord(ignoreGang); }
    bool isInsertMode() const override { return m_real.isInsertMode(); }
    bool isSeekInFileMode() const override { return m_real.isSeekInFileMode(); }
    void setPreviewMode(PreviewMode mode) override { m_real.setPreviewMode(mode); }
    void updateInsertSettings() override { m_real.updateInsertSettings(); }
    void updatePlaythroughAudioRouting() override { m_real.updatePlaythroughAudioRouting(); }
    void enableAudioPlaythrough() override { m_real.enableAudioPlaythrough(); }
    void disableAudioPlaythrough() override { m_real.disableAudioPlaythrough(); }
    bool isCharacterOverlayEnabled() const override { return m_real.isCharacterOverlayEnabled(); }
    void setCharacterOverlayEnabled(bool on) override { m_real.setCharacterOverlayEnabled(on); }
    void setLut(bool enabled, const QString& file) override { m_real.setLut(enabled, file); }

private:
    ChannelCaptureSide& m_real;
    const uint32_t m_backlog;
};

struct CostliestCase {
    const char* what;
    bool recording;
    std::vector<uint32_t> backlogs;
    std::vector<int> gang;
    // Stop commands each engine holds once the alarm has been handled.
    std::vector<size_t> stops;
};

class StopCostliestTest : public CaptureGangTest, public ::testing::WithParamInterface<CostliestCase> {
protected:
    // The channels get their own sides back before these go.
    ~StopCostliestTest() override
    {
        for (size_t i = 0; i < sides.size(); ++i)
            channel(int(i))->setCaptureSide(&capture(int(i)));
    }
    // The takes the alarm left recording are stopped while the input still moves: the program's
    // end would otherwise wait out each of them, which the held input never lets close.
    void TearDown() override
    {
        for (size_t i = 0; i < ui.count(); ++i)
            if (capture(int(i)).isRecording())
                capture(int(i)).stopRecord(true);
        EXPECT_TRUE(framesUntil([&] { return recording(std::vector<bool>(ui.count(), false)); }));
    }
    // Lets the input deliver a frame at a time, each once every channel's path has taken the
    // last, until `ready` holds.
    bool framesUntil(const std::function<bool()>& ready)
    {
        return processUntil([&] {
            if (ready())
                return true;
            for (size_t i = 0; i < ui.count(); ++i)
                if (!pathTookEveryFrame(capture(int(i)), *clock))
                    return false;
            const TessarayInputSrcSettings& settings = *sources[0]->settings();
            clock->advance(frameStartOffset(settings.frameRate, settings.interlaced, ++frame) - clock->now());
            return ready();
        });
    }
    bool recording(const std::vector<bool>& expected) const
    {
        for (size_t i = 0; i < expected.size(); ++i)
            if (capture(int(i)).isRecording() != expected[i])
                return false;
        return true;
    }

    bool loaded() const
    {
        for (size_t i = 0; i < ui.count(); ++i)
            if (!capture(int(i)).isLoaded())
                return false;
        return true;
    }

    std::vector<std::unique_ptr<BackloggedSide>> sides;
    uint64_t frame = 0;
};

TEST_P(StopCostliestTest, TheMemoryAlarmStopsTheRecordingHoldingTheMostFramesWithItsGang)
{
    const CostliestCase& c = GetParam();
    addChannels(int(c.backlogs.size()));
    ASSERT_TRUE(startHeld());
    for (size_t i = 0; i < c.backlogs.size(); ++i) {
        sides.push_back(std::make_unique<BackloggedSide>(capture(int(i)), c.backlogs[i]));
        channel(int(i))->setCaptureSide(sides.back().get());
    }
    const std::vector<bool> everyOne(c.backlogs.size(), c.recording);
    if (c.recording) {
        for (size_t i = 0; i < c.backlogs.size(); ++i)
            capture(int(i)).record();
        ASSERT_TRUE(framesUntil([&] { return recording(everyOne); }));
    }
    for (int member : c.gang)
        ui.captureGang()->addChannel(channel(member));

    emit ui.systemMonitor()->memoryUsageFatalContinuesGrow();
    EXPECT_EQ(waitingOnEvery(), c.stops);
    std::vector<bool> after;
    for (size_t stops : c.stops)
        after.push_back(c.recording && stops == 0);
    // A stopped channel reloads for its next take and shows its input again.
    EXPECT_TRUE(framesUntil([&] { return recording(after) && loaded(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Alarms, StopCostliestTest,
    ::testing::Values(CostliestCase{"alone", true, {10, 250, 5}, {}, {0, 1, 0}},
                      CostliestCase{"ganged", true, {10, 250, 5}, {1, 2}, {0, 1, 1}},
                      CostliestCase{"gangOfTheCheaper", true, {250, 10, 5}, {1, 2}, {1, 0, 0}},
                      CostliestCase{"beyondSigned", true, {10, 0x80000000u, 5}, {}, {0, 1, 0}},
                      CostliestCase{"nothingRecords", false, {10, 250, 5}, {}, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<CostliestCase>& info) { return std::string(info.param.what); });

} // namespace
