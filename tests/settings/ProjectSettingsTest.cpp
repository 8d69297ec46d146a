/*
 * Checks how a ProjectSettings and the settings objects it hands out work together: property
 * access, change signals, locks, keyword text and the rules by which one setting follows another.
 * A test changes a setting on one object, then reads the effect from another or counts signals
 * with QSignalSpy. The project's settingsChanged is mostly gathered over a pass of the event loop,
 * so tests let the loop run before counting it, while signals sent directly are counted right
 * after the call. The fixture's project has eight channels and two encoders; tests that need
 * another layout, a timecode board or a drive list build their own.
 */
#include "settings/ProjectSettings.h"

#include "settings/ChannelSpecificSettings.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/ImageCaptureSettings.h"
#include "settings/InputSettings.h"
#include "settings/NewProjectDefaults.h"
#include "utils/QualityTexts.h"

#include "FakeDriveList.h"

#include "../support/QtApplication.h"
#include "../support/Waiting.h"
#include "QtFaceCheck.h"
#include "SdiCard.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a new card and a new project, so edits and locks do not carry over from one test
// to the next.
class ProjectSettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureQtApplication();
        initEnumNameTables();
        // Without this comparator QVariant cannot tell that two separate label lists hold the same
        // labels, and the userAudioLabels property is read and written through QVariant.
        QMetaType::registerEqualsComparator<AudioLabelList>();
        registerAutomationMetaTypes();
    }

    // The settingsChanged signals one pass of the event loop delivers.
    static int settingsChangedAfterOnePass(QSignalSpy& spy)
    {
        // Waits only if nothing has arrived yet, and returns as soon as the first signal comes.
        // When none comes the wait runs out and the count is 0.
        if (spy.isEmpty())
            spy.wait(int(kMustSucceedMs));
        // One more pass delivers a second signal if one is pending, so failed coalescing shows as
        // 2 instead of going unseen. The count runs from the last clear(), so callers clear the
        // spy between edits.
        QCoreApplication::processEvents();
        return int(spy.count());
    }

    // Declared before the project because members are built in this order and destroyed in
    // reverse: the card is there for the project's whole life.
    SdiCard sdi;
    ProjectSettings project{"day1"};
};

} // namespace

TEST_F(ProjectSettingsTest, EveryPropertyReadsWritesAndNotifiesOnChangeOnly)
{
    AudioLabelList labels = ProjectSettings::defaultUserAudioLabels();
    ASSERT_EQ(labels.size(), 12u);
    EXPECT_EQ(labels[0].shortLabel, "user1");
    // The list must differ from the default one, or writing it would be no change and nothing
    // would be announced.
    labels[3].fullLabel = "Boom";
    // Each row names a property, its notify signal and a new value; rows with {} give none.
    // Several properties share a signal: the four metadata texts use metadataChanged, while locked
    // and recordLock use lockChanged.
    expectQtFace(project, {
                              {"name", "nameChanged", {}},
                              {"allowSpaces", "allowSpacesChanged", false},
                              {"sameTemplatesForAllEncoders", "sameTemplatesForAllEncodersChanged", true},
                              {"userAudioLabels", "userAudioLabelsChanged", QVariant::fromValue(labels)},
                              {"director", "metadataChanged", QStringLiteral("Ann")},
                              {"dp", "metadataChanged", QStringLiteral("Bo")},
                              {"producer", "metadataChanged", QStringLiteral("Cy")},
                              {"location", "metadataChanged", QStringLiteral("Dock 4")},
                              {"tcSource", "tcSourceChanged", QVariant::fromValue(TimecodeSourceExtLtc)},
                              {"locked", "lockChanged", {}},
                              {"recordLock", "lockChanged", {}},
                              {"userLock", "userLockChanged", true},
                          });
    LoggerSettings logger;
    expectQtFace(logger, {
                             {"showErrors", "settingsChanged", false},
                             {"showWarnings", "settingsChanged", false},
                             {"showInfoMessages", "settingsChanged", false},
                             {"osdErrors", "settingsChanged", false},
                             {"osdWarnings", "settingsChanged", true},
                         });
    InterplaySettings interplay;
    expectQtFace(interplay, {
                                {"multiResProxy", "multiResProxyChanged", true},
                                {"uri", "uriChanged", QStringLiteral("Shows/Day1")},
                                {"username", "usernameChanged", QStringLiteral("ops")},
                                {"password", "passwordChanged", QStringLiteral("pw")},
                                {"url", "urlChanged", QStringLiteral("http://assets.local")},
                            });
    // Check-in is not available here: the switch is kept and announced but reads off.
    QSignalSpy enabledChanges(&interplay, &InterplaySettings::enabledChanged);
    QSignalSpy interplaySaves(&interplay, &InterplaySettings::settingsChanged);
    interplay.setEnabled(true);
    // The repeat must count as no change. It has to be compared with the kept switch, not with the
    // property, which still reads false: compared with that, the second call would announce again.
    interplay.setEnabled(true);
    EXPECT_FALSE(interplay.property("enabled").toBool());
    EXPECT_FALSE(interplay.property("available").toBool());
    EXPECT_EQ(enabledChanges.count(), 1);
    EXPECT_EQ(interplaySaves.count(), 1);

    // The property and the accessor must give the same object, or a change made through one would
    // be missed by the other.
    EXPECT_EQ(project.property("wildcards").value<WildcardSettings*>(), project.wildcards());
    EXPECT_EQ(project.property("interplaySettings").value<InterplaySettings*>(), project.interplaySettings());
}

// One user audio label is replaced by its position; a position outside the list changes
// nothing and announces nothing.
TEST_F(ProjectSettingsTest, OneUserAudioLabelIsReplacedByItsPosition)
{
    QSignalSpy changes(&project, &ProjectSettings::userAudioLabelsChanged);
    project.setUserAudioLabel(2, "BM", "Boom");
    // Built from the defaults with only position 2 replaced, so the comparison also shows that the
    // other eleven labels are untouched.
    AudioLabelList expected = ProjectSettings::defaultUserAudioLabels();
    expected[2] = AudioLabel{"BM", "Boom"};
    EXPECT_EQ(project.userAudioLabels(), expected);
    EXPECT_EQ(changes.count(), 1);
    // The two positions just outside the valid range of 0 to 11.
    for (const int outside : {-1, 12}) {
        project.setUserAudioLabel(outside, "X", "Y");
    }
    EXPECT_EQ(project.userAudioLabels(), expected);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(ProjectSettingsTest, ChangesAnywhereInTheTreeGiveOneSettingsChangedPerPass)
{
    // The two signals follow different rules: settingsChanged is gathered and sent once a pass,
    // while recordParamsNeedUpdate is sent during the edit itself.
    QSignalSpy saves(&project, &ProjectSettings::settingsChanged);
    QSignalSpy params(&project, &ProjectSettings::recordParamsNeedUpdate);
    project.setDirector("a");
    project.setDp("b");
    project.setProducer("c");
    project.logger()->setOsdWarnings(true);
    EXPECT_EQ(saves.count(), 0); // nothing before control returns to the event loop
    EXPECT_EQ(settingsChangedAfterOnePass(saves), 1);
    // Metadata texts and logger switches save the project but leave the record parameters alone.
    EXPECT_EQ(params.count(), 0);

    // Edits the record side cares about also ask it to rebuild its parameters.
    const struct {
        const char* what;
        std::function<void()> edit;
    } recordEdits[] = {
        {"wildcard", [&] { project.wildcards()->setTitle(0, "Cam"); }},
        {"scene",
         [&] {
             // The scene is added first so that position 0 exists to be renamed. The edit makes
             // two changes and must still give one settingsChanged.
             project.subScenes()->addScene("Take");
             project.subScenes()->renameScene(0, "Take 2");
         }},
        {"user choice", [&] { project.userList(2)->setCurrentIndex(1); }},
        {"keyword", [&] { project.userKeywordsModel()->addItem("Day1", true); }},
        {"templates", [&] { project.setSameTemplatesForAllEncoders(true); }},
        {"name template", [&] { project.nameTemplates(1)->setFileName(QStringLiteral("%P")); }},
        {"channel name", [&] {
             // Two different channels change in one edit, so the gathering has to work across
             // channels and not just within one.
             project.channel(7)->setInputName(QStringLiteral("Cam H"));
             project.channel(6)->setInputName(QStringLiteral("Cam G"));
         }},
        {"channel LUT", [&] { project.channel(0)->lutBurn(1)->setEnabled(true); }},
        {"channel burn-in", [&] { project.channel(3)->burnIn(0)->setEnabled(true); }},
        {"encoder", [&] { project.encode(1)->setCBR(true); }},
        {"automation", [&] { project.automation()->setTrigger(RecordTriggerEdl); }},
    };
    for (const auto& row : recordEdits) {
        SCOPED_TRACE(row.what);
        // Both spies are emptied for each row. The previous row already let its pending
        // settingsChanged arrive, so none of it spills into this count.
        saves.clear();
        params.clear();
        row.edit();
        // Counted before the event loop runs, so the request has to come straight from the edit.
        // One edit may send it more than once, hence "at least one" here and exactly one for
        // settingsChanged.
        EXPECT_GE(params.count(), 1);
        EXPECT_EQ(settingsChangedAfterOnePass(saves), 1);
    }

    // The input's edits save, and its choices reach the encoders and routings that follow them.
    saves.clear();
    project.input()->setDolbyEEnabled(true);
    EXPECT_EQ(settingsChangedAfterOnePass(saves), 1);

    // The project passes on its encoders' own signals. They are counted without running the event
    // loop, so they have to arrive directly.
    QSignalSpy enabled(&project, &ProjectSettings::encoderEnabledChanged);
    QSignalSpy names(&project, &ProjectSettings::encoderNameChanged);
    project.encode(1)->setEnabled(false);
    project.encode(0)->setEncoderName("Cam A");
    EXPECT_EQ(enabled.count(), 1);
    EXPECT_EQ(names.count(), 1);
}

TEST_F(ProjectSettingsTest, RemoteModesAreRelayedAndANewDeckModelSavesAtOnce)
{
    // Every channel's remote control reaches the project's own signals.
    QSignalSpy rs422(&project, &ProjectSettings::rs422ModeChanged);
    QSignalSpy tcpIp(&project, &ProjectSettings::tcpipModeChanged);
    QSignalSpy autoStatus(&project, &ProjectSettings::rs422AutoStatusChanged);
    QSignalSpy saves(&project, &ProjectSettings::settingsChanged);
    // rs422ModeChanged comes twice: once for Master here, and once more when the TCP/IP mode set
    // below switches RS-422 off. The calls go to the first and the last channel, to show that the
    // relays do not stop at channel 0.
    project.channel(0)->remoteCtrl()->setRs422Mode(RemoteCtrlSettings::Master);
    project.channel(7)->remoteCtrl()->setAutoStatus(true);
    project.channel(0)->remoteCtrl()->setTcpIpMode(RemoteCtrlSettings::Slave); // RS-422 goes off
    EXPECT_EQ(rs422.count(), 2);
    EXPECT_EQ(tcpIp.count(), 1);
    EXPECT_EQ(autoStatus.count(), 1);
    // Three changes on two channels still end in a single save.
    EXPECT_EQ(settingsChangedAfterOnePass(saves), 1);

    // The deck model bypasses the coalescing timer.
    DeckEmulationSettings* deck = project.deckEmulationModeSettings();
    ASSERT_EQ(project.property("deckEmulationModeSettings").value<DeckEmulationSettings*>(), deck);
    EXPECT_EQ(deck->parent(), &project);
    saves.clear();
    deck->setCurrent(0x20E2);
    // Counted before the event loop runs, so the signal must have been sent inside setCurrent.
    EXPECT_EQ(saves.count(), 1);
    // Choosing the model that is already current is no change and must not save again.
    deck->setCurrent(0x20E2);
    EXPECT_EQ(saves.count(), 1);
    // Lets a delayed signal arrive, if there is one: the save sent at once must not be followed by
    // a gathered second one.
    QCoreApplication::processEvents();
    EXPECT_EQ(saves.count(), 1);

    // The deck models follow the project's input.
    project.input()->setActiveResolution(TsyResolution::HD1080i);
    project.input()->setActiveFrameRate(TsyRate::Fps59_94);
    EXPECT_EQ(deck->current(), 0x20A1);
}

TEST_F(ProjectSettingsTest, TheTimecodeSourceFollowsTheAutomation)
{
    AutomationSettings* automation = project.automation();
    ASSERT_TRUE(automation);
    EXPECT_EQ(automation->parent(), &project);
    EXPECT_EQ(project.tcSource(), automation->tcSource());
    // A project on a machine without an LTC board offers no board timecode.
    EXPECT_FALSE(listContains(automation->tcSources(), TimecodeSourceAdrienne));
    // Differs from the fixture's project in its last argument: with both flags set, the automation
    // lists the board's timecode and the trigger timer among its sources.
    ProjectSettings withBoard("day2", nullptr, genericEncoderLayout(1), 1, nullptr, 2, {nullptr, true, true});
    EXPECT_TRUE(listContains(withBoard.automation()->tcSources(), TimecodeSourceAdrienne));
    EXPECT_TRUE(listContains(withBoard.automation()->tcSources(), TimecodeSourceTriggerTimer));

    // The three signals expected at the end are one for Gen from the automation, one for ExtLtc
    // set on the project itself, and one for Sdi from the automation again.
    QSignalSpy changes(&project, &ProjectSettings::tcSourceChanged);
    automation->setTcSource(TimecodeSourceGen);
    EXPECT_EQ(project.tcSource(), TimecodeSourceGen);
    EXPECT_EQ(changes.count(), 1);
    // The project's own value stays settable; the automation's next change wins again.
    project.setTcSource(TimecodeSourceExtLtc);
    automation->setTcSource(TimecodeSourceSdi);
    EXPECT_EQ(project.tcSource(), TimecodeSourceSdi);
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(ProjectSettingsTest, EncodersComeFromTheDescriptorsAndTheFirstOneLeads)
{
    // Three encoder descriptors and two channels. The name templates and each channel's encoder
    // count follow the number of descriptors, not a fixed one.
    ProjectSettings three("x", nullptr, genericEncoderLayout(3), 2);
    ASSERT_EQ(three.numEncoders(), 3u);
    EXPECT_EQ(three.numNameTemplates(), 3u);
    EXPECT_EQ(three.channel(1)->encoderCount(), 3u);
    // Positions run from 0 to 2, and one past the end gives null. Profile names count from one, so
    // encode(2) is "encoder3" with the short form "E3".
    EXPECT_EQ(three.encode(3), nullptr);
    EXPECT_EQ(three.encode(2)->profile(), "encoder3");
    EXPECT_EQ(three.encode(2)->shortProfileQstr(), "E3");
    EXPECT_TRUE(three.encode(0)->descriptor().isMaster);
    EXPECT_FALSE(three.encode(1)->descriptor().isMaster);
    EXPECT_FALSE(three.encode(0)->supportedCodecs().empty()); // the lists are built
    // Building them is no change of the project's: nothing asks to save it.
    QSignalSpy saves(&three, &ProjectSettings::settingsChanged);
    QCoreApplication::processEvents();
    EXPECT_EQ(saves.count(), 0);

    EncodeSettings& first = *three.encode(0);
    EncodeSettings& last = *three.encode(2);
    // Segment mode, segment duration and record mode set on encoder 0 reach the others. The last
    // encoder is the one read, to show that the change gets past the second.
    first.setSegmentModeInt(1);
    first.setSegmentDuration(9000);
    EXPECT_EQ(last.segmentModeInt(), 1);
    EXPECT_EQ(last.segmentDuration(), 9000u);
    QSignalSpy codecLists(&last, &EncodeSettings::supportedCodecsChanged);
    // Passing the record mode on also makes the following encoder announce its codec list, exactly
    // once.
    first.setRecordMode(EncodeSettings::InsertRecord);
    EXPECT_EQ(last.recordMode(), EncodeSettings::InsertRecord);
    EXPECT_EQ(codecLists.count(), 1);
    // The others lead nobody.
    last.setSegmentModeInt(2);
    last.setRecordMode(EncodeSettings::PauseRecord);
    EXPECT_EQ(first.segmentModeInt(), 1);
    EXPECT_EQ(first.recordMode(), EncodeSettings::InsertRecord);
    EXPECT_EQ(three.encode(1)->recordMode(), EncodeSettings::InsertRecord);
}

TEST_F(ProjectSettingsTest, ChannelRoutingsFollowTheInputsAudioInput)
{
    // A routing away from the first channel and the first encoder, so a link made only for
    // position 0 would fail here.
    AudioRoutingSettings& routing = *project.channel(5)->audioRouting(1);
    EXPECT_EQ(routing.audioInput(), project.input()->activeAudioInput());
    project.input()->setActiveAudioInput(SdiCard::kSdi16);
    EXPECT_EQ(routing.audioInput(), SdiCard::kSdi16);
    // Set after the input has switched, because whether an entry for channel 15 keeps its source 3
    // depends on how many channels the input delivers.
    routing.setAudioRoutingData({{3, 0}, {3, 15}});
    EXPECT_EQ(routing.audioRoutingData()[1].source, 3); // sixteen channels deliver channel 15
}

TEST_F(ProjectSettingsTest, TheInputStandardSetsFrameSizesAndBurntInFontSizes)
{
    // The card must offer UHD before the project is built. If the input did not accept the
    // resolution, the ASSERT in the loop would end the test there.
    sdi.card.resolutions.insert(TsyResolution::UHD);
    ProjectSettings uhd("x", nullptr, genericEncoderLayout(3), 2);
    InputSettings& input = *uhd.input();
    CharacterOutputSettings& charOut = *uhd.channel(1)->charOut();
    charOut.gps()->setFontSize(60); // the user's size gives way to the standard's
    // The rows build on each other within one project, so their order counts. HD1080i expects
    // Cropped only because the UHD row before it set that; straight after HD720p the frame size
    // would still be Normal.
    const struct {
        int32_t resolution;
        EncodeSettings::EncodedFrameSize others; // the frame size of encoders 1 and 2 after
        std::vector<uint> sizes; // timecode, remaining timecode, file name, GPS, user text, meters
    } cases[] = {
        {TsyResolution::HD720p, EncodeSettings::Normal, {28, 30, 26, 16, 16, 8}},
        {TsyResolution::UHD, EncodeSettings::Cropped, {72, 72, 72, 48, 48, 20}},
        {TsyResolution::HD1080i, EncodeSettings::Cropped, {43, 45, 40, 24, 24, 10}}, // left as they were
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.resolution);
        input.setActiveResolution(row.resolution);
        ASSERT_EQ(input.activeResolution(), row.resolution);
        // Encoder 0 keeps the normal frame size at each standard; only the encoders after it are
        // cropped.
        EXPECT_EQ(uhd.encode(0)->frameSizeType(), EncodeSettings::Normal);
        EXPECT_EQ(uhd.encode(1)->frameSizeType(), row.others);
        EXPECT_EQ(uhd.encode(2)->frameSizeType(), row.others);
        const std::vector<uint> sizes = {charOut.timecode()->fontSize(), charOut.remTimecode()->fontSize(),
                                         charOut.fileName()->fontSize(), charOut.gps()->fontSize(),
                                         charOut.userText()->fontSize(), charOut.audioLevelsMaster()->fontSize()};
        EXPECT_EQ(sizes, row.sizes);
        // The playback meters take the same size as the master meters, the last number of the row.
        EXPECT_EQ(charOut.audioLevelsPlayback()->fontSize(), row.sizes.back());
    }
}

TEST_F(ProjectSettingsTest, TheFirstEncodersTapeIdLeadsTheOthers)
{
    // Two changes are expected on the second template: its own "own", and then "%P_roll" passed on
    // from the first, which replaces it.
    QSignalSpy second(project.nameTemplates(1), &NameTemplateSettings::tapeIdChanged);
    project.nameTemplates(1)->setTapeId(QStringLiteral("own"));
    project.nameTemplates(0)->setTapeId(QStringLiteral("%P_roll"));
    EXPECT_EQ(project.nameTemplates(1)->tapeId(), "%P_roll");
    EXPECT_EQ(second.count(), 2);
    // The lead goes one way: a tape ID set on the second template leaves the first one's alone.
    project.nameTemplates(1)->setTapeId(QStringLiteral("own again"));
    EXPECT_EQ(project.nameTemplates(0)->tapeId(), "%P_roll");
}

TEST_F(ProjectSettingsTest, RecordLockCountsHoldersAndUserLockJoinsIt)
{
    QSignalSpy lockChanges(&project, &ProjectSettings::lockChanged);
    // Two holds and one release leave one hold, so the project stays locked. lockChanged comes
    // only when the first hold is taken and when the last one is released, which makes 1 here and
    // 2 further down.
    project.raiseRecordLock();
    project.raiseRecordLock();
    project.lowerRecordLock();
    EXPECT_TRUE(project.recordLock());
    EXPECT_EQ(lockChanges.count(), 1);
    project.lowerRecordLock();
    project.lowerRecordLock(); // a release without a hold changes nothing
    EXPECT_FALSE(project.locked());
    EXPECT_EQ(lockChanges.count(), 2);

    // `locked` is true when either lock is on, while recordLock tells of the record holds alone.
    // The user lock therefore raises lockChanged without making recordLock true.
    project.setUserLock(true);
    EXPECT_TRUE(project.locked());
    EXPECT_FALSE(project.recordLock());
    EXPECT_EQ(lockChanges.count(), 3);
}

TEST_F(ProjectSettingsTest, ListsOutsideTheirRangeAreRefusedAndKeywordsJoinByCode)
{
    EXPECT_EQ(project.userListCount(), 3);
    EXPECT_NE(project.userList(2), nullptr);
    EXPECT_EQ(project.userList(3), nullptr);
    EXPECT_EQ(project.userList(-1), nullptr);
    ASSERT_EQ(project.numChannels(), 8u);
    // Channels differ from the other lists: a position out of range gives the first channel, where
    // user lists, name templates and encoders give null. Code that tests a channel for null will
    // not notice a wrong position.
    EXPECT_EQ(project.channel(100), project.channel(0));
    EXPECT_EQ(project.channel(7)->inputName(), "input8");
    ASSERT_EQ(project.numNameTemplates(), 2u);
    EXPECT_EQ(project.nameTemplates(2), nullptr);
    ASSERT_EQ(project.numEncoders(), 2u);
    EXPECT_EQ(project.encode(100), nullptr);
    EXPECT_EQ(project.channel(3)->encoderCount(), 2u);

    EXPECT_EQ(project.selectedKeywordsString(), "");
    project.userKeywordsModel()->addItem("Day1", true);
    // Added but not selected, so it must stay out of the joined text.
    project.userKeywordsModel()->addItem("Night", false);
    EXPECT_EQ(project.selectedKeywordsString(), "Day1");
    GlobalKeywordsModel* system = project.systemKeywordsModel();
    // Pins the texts at rows 0 and 8, because the joined string uses only the code in front of the
    // blank: "%P (Project Name)" adds "%P".
    ASSERT_EQ(system->keyword(0), "%P (Project Name)");
    ASSERT_EQ(system->keyword(8), "%E (Encoder Name)");
    for (int row : {0, 8})
        system->setData(system->index(row), true, GlobalKeywordsModel::ItemSelectedRole);
    // Selected system keywords come first, in row order, followed by the selected user keywords.
    EXPECT_EQ(project.selectedKeywordsString(), "%P,%E,Day1");
    project.userKeywordsModel()->clear();
    // The comma after the system codes stays when there are no user keywords left, so code that
    // splits this text gets an empty last part.
    EXPECT_EQ(project.selectedKeywordsString(), "%P,%E,");
}

// A project without a file records a take at the first press: every encoder and still grab of
// every channel on the working folder's drive, the input's sound on, and a proxy encoder at a
// proxy quality while the master keeps its own.
TEST_F(ProjectSettingsTest, ANewProjectRecordsToTheWorkingFolderWithSoundAndASmallProxy)
{
    FakeDriveList drives;
    // The drive at position 54 is added first, yet 52 is expected below, so simply taking the
    // first drive added would fail. The list is declared before the project that gets its address,
    // and so outlives it.
    drives.add({54, 'e'}, {{}, "Media", "E:\\", "ext4", 1ull << 40});
    drives.add({52, 'c'}, {{}, "", "C:\\", "ext4", 1ull << 40});
    EncoderDescriptor master{"master", "M", "", true};
    EncoderDescriptor proxy{"proxy", "P", "proxy", false, true};
    ProjectSettings fresh("1", nullptr, {master, proxy}, 2, &drives);
    // Read before the defaults are applied, as the later comparison has to show that they leave
    // the master's quality unchanged.
    const int32_t masterQuality = fresh.encode(0)->activeQuality();
    applyNewProjectDefaults(fresh);

    // Each channel has one drive assignment for each of the two encoders and another for its still
    // grabs, and all three must get a primary drive.
    for (ChannelSpecificSettings* channel : fresh.channelList()) {
        EXPECT_EQ(channel->driveAssignments(0)->activePrimaryDrivePos(), 52);
        EXPECT_EQ(channel->driveAssignments(1)->activePrimaryDrivePos(), 52);
        EXPECT_EQ(channel->imageCapture()->driveAssignments()->activePrimaryDrivePos(), 52);
    }
    EXPECT_GT(fresh.input()->numAudioChannelsInt(), 0);
    EXPECT_EQ(fresh.encode(0)->activeQuality(), masterQuality);
    EXPECT_FALSE(isProxyQuality(masterQuality));
    // Prints the quality on failure, since the check itself would only report false.
    EXPECT_TRUE(isProxyQuality(fresh.encode(1)->activeQuality())) << fresh.encode(1)->activeQuality();
}
