// A channel's capture manager without a running input: its QML face, the texts of its errors,
// the checks before a take and the hand-over to a record gang.

#include "CaptureManagerRig.h"
#include "GuiTestSupport.h"

#include "qtui/ui/record/CaptureHelpers.h"
#include "qtui/ui/record/CaptureManager.h"
#include "qtui/ui/record/CaptureMessages.h"
#include "qtui/ui/record/CaptureUnit.h"
#include "qtui/ui/record/ChannelPrefsKeys.h"
#include "qtui/ui/record/TakeEndTimecode.h"

#include "capture/TessarayCaptureMgr.h"
#include "input/TessaraySignalGeneratorSrc.h"
#include "settings/AutomationSettings.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/InputSettings.h"
#include "settings/InsertAudioRoutingModel.h"
#include "settings/NameTemplateSettings.h"
#include "settings/RemoteCtrlSettings.h"
#include "utils/MediaCodes.h"
#include "utils/Prefs.h"

#include "../capture/CaptureMgrTestRig.h"
#include "../playback/ClipDatabaseRig.h"
#include "../settings/SdiCard.h"
#include "../support/LogCapture.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace capturemanagertest;

namespace {

// An output whose latest timecode of every source is the one the test sets.
class TimecodeOutput : public capturetest::PlayedFramesOutput {
public:
    // Reports success for a frame without keeping it, so a caller that looks at the result goes on
    // as with a working output.
    TessarayResult pushFrame(TessarayPlayerHandle, const TessarayFrame&) override { return TSY_OK; }
    void getTimecode(int32_t, TessarayTimecode& timecode) const override { timecode = shown; }

    // Read afresh on each getTimecode call, so a test can change it between two queries of the
    // manager without rebuilding anything.
    TessarayTimecode shown;
};

// Gives each test one channel with two encoders, M1 and M2, both ProRes in MOV. Each encoder has
// its primary drive at position 3 and its secondary at position 4. The tests change single
// settings from this state, so a changed default here shifts many expected texts and counts.
class CaptureManagerTest : public ::testing::Test {
public:
    CaptureManagerTest()
    {
        guiApp();
        for (size_t i = 0; i < 2; ++i) {
            encoder(i).setEncoderName(i == 0 ? "M1" : "M2");
            encoder(i).setActiveCodec(TsyCodec::ProRes);
            encoder(i).setActiveWrapper(TsyWrapper::MOV);
            drives(i).setActivePrimaryDrivePos(3);
            drives(i).setActiveSecondaryDrivePos(4);
            // The manager knows an encoder through its unit. Tests that construct a manager of
            // their own must therefore call addUnit again.
            manager.addUnit(i, encoder(i).profile());
        }
        // This name becomes the "Cam1" at the start of the error texts. It is set before
        // updateRecordParams so that the record parameters are worked out from the finished
        // settings; tests that change drives or the wrapper afterwards call updateRecordParams
        // again before they check.
        channel.channelSettings()->setInputName(std::string("Cam1"));
        manager.updateRecordParams();
    }

    EncodeSettings& encoder(size_t i) { return *channel.project.encode(i); }
    DriveAssignmentSettings& drives(size_t i) { return *channel.channelSettings()->driveAssignments(i); }
    InputSettings& input() { return *channel.project.input(); }
    AutomationSettings& automation() { return *channel.project.automation(); }
    // The code and the operator's text of every error reported from here on.
    std::vector<std::pair<int, QString>> errors(const QSignalSpy& spy) const
    {
        // Each captureError carries the channel or encoder text, the code and a detail such as a
        // path, in that order. The spy is read without being emptied, so a test may call this
        // several times for the same errors.
        std::vector<std::pair<int, QString>> found;
        for (const QList<QVariant>& args : spy)
            found.emplace_back(args[1].toInt(),
                               captureMessageText(args[0].toString(), args[1].toInt(), args[2].toString()));
        return found;
    }

    // Members are initialised in the order they are declared, so this comma expression fills the
    // enum name tables before the card, the channel and the manager are built. Moved further down,
    // it would run after their constructors.
    bool namesReady = (initEnumNameTables(), true);
    SdiCard card;
    TestChannel channel;
    TimecodeOutput output;
    TessaraySignalGeneratorSrc source{0, 0};
    // The manager is handed the addresses of source, output and channel. Being declared last, it
    // is built after them and destroyed before them, so those pointers stay valid for its whole
    // life.
    CaptureManager manager{&source, &output, nullptr, nullptr, 0, &channel, nullptr};
};

TEST_F(CaptureManagerTest, TakeAndRollNumbersAnnounceEveryWriteAndTheRecordSwitchesComeFromPrefs)
{
    // The spies are connected before the first write, as a spy counts only what is emitted after
    // it was made. Two take writes and one roll write must give two signals and one.
    QSignalSpy takes(&manager, &CaptureManager::userTakeNumChanged);
    QSignalSpy rolls(&manager, &CaptureManager::rollNumChanged);
    manager.setUserTakeNum(1);
    manager.setUserTakeNum(5);
    manager.setRollNum(1);
    EXPECT_EQ(takes.count(), 2);
    EXPECT_EQ(rolls.count(), 1);
    EXPECT_EQ(manager.userTakeNum(), 5);

    manager.setCharacterOverlayEnabled(true);
    // The last argument is the value returned when nothing is stored. It is the opposite of the
    // expected one, so a switch that was not written cannot pass by accident.
    EXPECT_EQ(readChannelPrefsInt(channel_prefs::recCharOut, 1, 0), 1);
    // A second manager on the same channel has had no setter called. It can know the switch is on
    // only by reading the stored preference.
    CaptureManager second{nullptr, &output, nullptr, nullptr, 0, &channel, nullptr};
    EXPECT_TRUE(second.isCharacterOverlayEnabled());
    // The stored switch outlives a single manager, as the second one has just shown, so it is put
    // back to off before the test ends.
    manager.setCharacterOverlayEnabled(false);
}

TEST_F(CaptureManagerTest, ErrorsNameTheChannelOrTheEncoderWithItsDriveRole)
{
    EXPECT_EQ(manager.channelSpec(), "Cam1");
    // The write mode decides how the second drive is named: encoder 1 in redundant mode gives
    // "redundant" for its non-primary file, while a primary file reads "primary".
    drives(1).setActiveWriteMode(TsyWriteMode::Redundant);
    EXPECT_EQ(manager.encoderSpec(0, true), "Cam1 primary " + encoder(0).profileQstr());
    EXPECT_EQ(manager.encoderSpec(1, false), "Cam1 redundant " + encoder(1).profileQstr());

    QSignalSpy spy(&manager, &CaptureManager::captureError);
    // The engine's reports reach the manager queued; a non-master encoder is encoder 1.
    emit manager.engine()->encoderError(771, false);
    // The flags of writerError are the master encoder and then the primary file. True and false
    // therefore mean the second file of encoder 0, which is what the second signal must name.
    emit manager.engine()->writerError(769, true, false, QStringLiteral("E:\\a.mov"));
    // Nothing has arrived straight after the emits, because delivery waits for the event loop. The
    // assertion must stop the test on a timeout, or the indexing below would reach past the end of
    // the spy.
    ASSERT_TRUE(processUntil([&] { return spy.count() == 2; }));
    EXPECT_EQ(spy[0][0].toString(), manager.encoderSpec(1, true));
    EXPECT_EQ(spy[1][0].toString(), manager.encoderSpec(0, false));
    EXPECT_EQ(spy[1][2].toString(), "E:\\a.mov");
}

TEST_F(CaptureManagerTest, TheShownTimecodeSourceFollowsTheRecordModeAndThePreview)
{
    // The project's own source is external LTC, and the last two rows fall back to it. Playback
    // preview alone does not switch to the playback timecode, nor does the Pro Tools flag alone
    // change anything: row four has both, but in normal record. Both matter in insert record.
    channel.project.setTcSource(TimecodeSourceExtLtc);
    struct Case {
        EncodeSettings::QmlRecordMode mode;
        CaptureManager::QmlAssemblePreviewMode preview;
        bool proTools;
        int32_t source;
    };
    const Case cases[] = {
        {EncodeSettings::InsertRecord, CaptureManager::PBPreviewMode, false, TimecodeSourcePlayback},
        {EncodeSettings::InsertRecord, CaptureManager::EEPreviewMode, true, 12},
        {EncodeSettings::SeekRecord, CaptureManager::EEPreviewMode, false, TimecodeSourceExtLtc},
        {EncodeSettings::NormalRecord, CaptureManager::PBPreviewMode, true, TimecodeSourceExtLtc},
    };
    for (const Case& c : cases) {
        // The mode is set on the first encoder only, and that is enough to change the manager's
        // answer. The second encoder's mode is left as it was.
        encoder(0).setRecordMode(c.mode);
        manager.setPreviewMode(c.preview);
        automation().setProTools(c.proTools);
        EXPECT_EQ(int32_t(manager.currentTimecodeSource()), c.source) << c.mode << " " << c.preview;
    }
}

TEST_F(CaptureManagerTest, AnInsertRecordsWithTheInsertsAudioMapping)
{
    // Four file channels meet two input channels. Channel 1 has an input and becomes Digital,
    // channel 2 is selected but has no input left and becomes Silent, and channel 3 is deselected
    // and stays with the File.
    InesertAudioRoutingModel& mapping = *channel.insert.routing();
    mapping.setChannelCounts(4, 2);
    mapping.item(3)->setSelected(false); // the file keeps its own audio there
    encoder(0).setRecordMode(EncodeSettings::NormalRecord);
    // Outside insert record the result is no value at all, not an empty list, so a caller can tell
    // "no insert" from a mapping without channels.
    EXPECT_FALSE(manager.insertRouting().has_value());
    encoder(0).setRecordMode(EncodeSettings::InsertRecord);
    const std::optional<TessarayAudioRoutingData> routing = manager.insertRouting();
    // The assertions on the value and on its size come first because the element reads below are
    // unchecked.
    ASSERT_TRUE(routing.has_value());
    ASSERT_EQ(routing->size(), 4u);
    EXPECT_EQ((*routing)[1].source, InesertAudioRoutingModel::Digital);
    EXPECT_EQ((*routing)[2].source, InesertAudioRoutingModel::Silent);
    EXPECT_EQ((*routing)[3].source, InesertAudioRoutingModel::File);
}

TEST_F(CaptureManagerTest, ADatedTimecodeShowsItsDateOnALineOfItsOwn)
{
    output.shown = TessarayTimecode(1, 0, 0, 0, false, 25);
    EXPECT_EQ(manager.currentTimecode(), "01:00:00:00");
    // The date is given as a year and a day of the year. 2024 is a leap year, so January and
    // February take 31 + 29 = 60 days and day 65 is 5 March, shown with the month first as
    // 03/05/24.
    output.shown.setIrigDateTime(24, 65, 10, 20, 30, 0); // 5 March 2024
    automation().setShowIrigDateEnabled(true);
    // The text is split at the line break: the part before it must be the date alone, and
    // everything after it the plain timecode.
    EXPECT_EQ(manager.currentTimecode().section('\n', 0, 0), "03/05/24");
    EXPECT_EQ(manager.currentTimecode().section('\n', 1), "10:20:30:00");
}

TEST(TakeEndTimecodeTest, TheEndIsTheStartPlusTheElapsedTime)
{
    struct Case {
        TessarayTimecode started;
        TessarayTimecode elapsed;
        const char* end;
    };
    // The sum is made in frames. At 25 fps, 20 + 10 frames make 30, which is one second and 5
    // frames, so 10:00:00:20 plus 00:00:01:10 ends at 10:00:02:05. In the drop-frame row, 107892 +
    // 1800 = 109692 frames reads 01:01:00;02, as numbers 00 and 01 are skipped in that minute. A
    // zero elapsed time leaves the start unchanged.
    const Case cases[] = {
        {TessarayTimecode(1, 0, 0, 0, true, 30), TessarayTimecode(0, 1, 0, 2, true, 30), "01:01:00;02"},
        {TessarayTimecode(10, 0, 0, 20, false, 25), TessarayTimecode(0, 0, 1, 10, false, 25), "10:00:02:05"},
        {TessarayTimecode(10, 0, 0, 20, false, 25), TessarayTimecode(0, 0, 0, 0, false, 25), "10:00:00:20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(takeEndTimecode(c.started, c.elapsed).toString(), c.end);
    // Equal digits are not enough: a drop-frame and a non-drop timecode count different frames
    // under the same numbers, so the two must compare as different.
    EXPECT_FALSE(sameEndTimecode(TessarayTimecode(1, 0, 0, 0, true, 30), TessarayTimecode(1, 0, 0, 0, false, 30)));
}

TEST_F(CaptureManagerTest, NoTakeStartsWithoutAnInputStream)
{
    // The first argument, the signal source, is null here. A unit is added all the same, so that
    // the take has an encoder and the missing stream is what stops it.
    CaptureManager withoutInput{nullptr, &output, nullptr, nullptr, 0, &channel, nullptr};
    withoutInput.addUnit(0, encoder(0).profile());
    QSignalSpy spy(&withoutInput, &CaptureManager::captureError);
    EXPECT_FALSE(withoutInput.startRecord());
    // The size is asserted before the first entry is read. It also proves that a refused start
    // reports a single error and not one per check.
    ASSERT_EQ(errors(spy).size(), 1u);
    EXPECT_EQ(errors(spy)[0].second, "Cam1: no input stream. please check input or encode settings");
}

// A channel's first load at start comes as a reload; the engine is not asked to unload what it
// never loaded.
TEST_F(CaptureManagerTest, UnloadingAChannelNotLoadedYetAsksNothingOfTheEngine)
{
    // The capture has to be in place before unload runs, because the test looks for a message that
    // must not be written.
    LogCapture log;
    manager.unload();
    EXPECT_TRUE(manager.isIdle());
    const std::string text = log.text();
    EXPECT_EQ(text.find("UNLOAD request incorrectly received"), std::string::npos) << text;
}

TEST_F(CaptureManagerTest, EveryEnabledEncoderNeedsAChosenDriveWithTwoGibibytesFree)
{
    struct Case {
        const char* what;
        // Each row changes the fixture through this function after the common reset, so a row
        // states just what differs from two enabled encoders with plenty of space.
        std::function<void(CaptureManagerTest&)> setUp;
        int code; // 0: the drives pass
        QString text;
    };
    const QString second = "Cam1 primary " + QString::fromStdString(genericEncoderLayout(2)[1].profile);
    // The limit is inclusive: 2 x 1024 x 1024 x 1024 = 2147483648 free bytes pass, and 2147483647
    // give code 256. The row with 1024 bytes on position 4 passes because neither encoder is in
    // redundant mode, so that drive is not asked for its space.
    const Case cases[] = {
        {"both fine", [](CaptureManagerTest&) {}, 0, {}},
        {"exactly 2 GiB", [](CaptureManagerTest& t) { t.channel.drives.setFreeBytes(3, 2147483648ull); }, 0, {}},
        {"a byte short",
         [](CaptureManagerTest& t) { t.channel.drives.setFreeBytes(3, 2147483647ull); },
         256,
         "Cam1 primary " + encoder(0).profileQstr() + ": write did not start because of low space on disk MediaE"},
        {"the second's drive is not there",
         [](CaptureManagerTest& t) {
             // Only the second encoder is moved to the drive that is then taken away. The first
             // one still passes on position 3, so the error has to name the second.
             t.drives(1).setActivePrimaryDrivePos(4);
             t.channel.drives.setPresent(4, false);
         },
         259,
         second + ": write did not start because no disk is selected"},
        {"a full secondary drive only counts in redundant mode",
         [](CaptureManagerTest& t) { t.channel.drives.setFreeBytes(4, 1024); },
         0,
         {}},
        {"all encoders disabled",
         [](CaptureManagerTest& t) {
             // With both encoders off there is no drive left to check, yet the result is a failure
             // with code 21, named after the channel and not after an encoder.
             t.encoder(0).setEnabled(false);
             t.encoder(1).setEnabled(false);
         },
         21,
         "Cam1: no encoders are enabled"},
    };
    for (const Case& c : cases) {
        // Each row starts from the same state: 100 GiB on both drives, both present, both encoders
        // enabled on position 3. Without this reset a full or absent drive from one row would fail
        // the next.
        channel.drives.setFreeBytes(3, 100ull << 30);
        channel.drives.setFreeBytes(4, 100ull << 30);
        channel.drives.setPresent(4, true);
        for (size_t i = 0; i < 2; ++i) {
            encoder(i).setEnabled(true);
            drives(i).setActivePrimaryDrivePos(3);
        }
        c.setUp(*this);
        // The drives are checked with the parameters worked out here, so this has to come after
        // the row's changes.
        manager.updateRecordParams();
        // A new spy for each row starts its count at zero, so errors of earlier rows are not seen.
        QSignalSpy spy(&manager, &CaptureManager::captureError);
        EXPECT_EQ(manager.checkDrives(), c.code == 0) << c.what;
        if (c.code == 0) {
            EXPECT_EQ(spy.count(), 0) << c.what;
            continue;
        }
        // In the byte-short row both encoders write to the same full drive, yet one error is
        // expected, that of the first encoder.
        ASSERT_EQ(errors(spy).size(), 1u) << c.what;
        EXPECT_EQ(errors(spy)[0].first, c.code) << c.what;
        EXPECT_EQ(errors(spy)[0].second, c.text) << c.what;
    }
    // The last row left both encoders disabled. Only the first is enabled again, in redundant
    // mode, with its primary drive still at 100 GiB. The 1024 bytes on its second drive now refuse
    // the take, which the table showed they do not do in the other mode.
    encoder(0).setEnabled(true);
    drives(0).setActiveWriteMode(TsyWriteMode::Redundant);
    channel.drives.setFreeBytes(4, 1024);
    manager.updateRecordParams();
    QSignalSpy spy(&manager, &CaptureManager::captureError);
    EXPECT_FALSE(manager.checkDrives());
    ASSERT_EQ(errors(spy).size(), 1u);
    EXPECT_EQ(errors(spy)[0].second, manager.encoderSpec(0, false) +
                                         ": write did not start because of low space on disk MediaF");
}

TEST_F(CaptureManagerTest, AnExistingFileOfTheTakeIsFoundWithItsEncoderAndRole)
{
    std::string path;
    // There is no encoder 9, and primary starts as false, so the expected 1 and true can come only
    // from values that findExistingFile wrote.
    size_t index = 9;
    bool primary = false;
    EXPECT_FALSE(manager.findExistingFile(path, index, primary));

    // The second encoder's primary file is there already.
    const std::string existing = manager.unit(1)->primaryFile().filePath;
    ASSERT_FALSE(existing.empty());
    // The stored path has the form of a Windows path, and hostPath turns it into one on the
    // machine that runs the test. The folder must be made first, since ofstream does not create
    // folders and would fail without a word.
    std::filesystem::create_directories(std::filesystem::path(hostPath(existing)).parent_path());
    std::ofstream(hostPath(existing)) << "old take";
    ASSERT_TRUE(manager.findExistingFile(path, index, primary));
    // The path comes back in its stored form, not as the host path the file was written to, so it
    // can go straight into the operator's message below.
    EXPECT_EQ(path, existing);
    EXPECT_EQ(index, 1u);
    EXPECT_TRUE(primary);
    EXPECT_EQ(captureMessageText("Cam1", 29, QString::fromStdString(path)),
              "Cam1: write did not start because file already exists\n" + QString::fromStdString(path));

    // A disabled encoder's files do not count.
    encoder(1).setEnabled(false);
    // The file is still on the disk. Switching off its encoder is enough to have it ignored, with
    // no updateRecordParams in between.
    EXPECT_FALSE(manager.findExistingFile(path, index, primary));
}

// An OP-Atom take is the files its writer makes beside or in the take's folder, named after the
// take: any one of them refuses the next take, while the folder alone (which a take without a
// name would be named after) refuses nothing.
TEST_F(CaptureManagerTest, AnOpAtomTakeIsFoundByTheFilesItsWriterMakesNotByItsFolder)
{
    // With the second encoder off, a hit can belong only to encoder 0.
    encoder(1).setEnabled(false);
    encoder(0).setActiveWrapper(TsyWrapper::AvidMXF);
    // With clip folders the record path is itself a folder and the files lie inside it, hence the
    // leading slash. Without them the record path is the beginning of the file names, and
    // "_V01.mxf" is attached to it directly.
    const struct {
        bool clipFolders;
        const char* file; // after the record path; "*" stands for the take's name
    } rows[] = {{true, "/*_V01.mxf"}, {true, "/*.aaf"}, {false, "_V01.mxf"}, {false, ".aaf"}};
    for (const auto& row : rows) {
        encoder(0).setUseMxfClipFolders(row.clipFolders);
        manager.updateRecordParams();
        const std::string stored = manager.unit(0)->primaryFile().filePath;
        const std::filesystem::path record = hostPath(stored);
        // The folder is made for every row, including those whose files lie beside it. The check
        // that follows must still find nothing.
        std::filesystem::create_directories(record);
        std::string path;
        size_t index = 9;
        bool primary = false;
        EXPECT_FALSE(manager.findExistingFile(path, index, primary)) << row.file;

        std::string file = row.file;
        if (const size_t star = file.find('*'); star != std::string::npos)
            file.replace(star, 1, record.filename().string());
        std::ofstream(record.string() + file) << "old take";
        ASSERT_TRUE(manager.findExistingFile(path, index, primary)) << row.file;
        // The found path is converted before the comparison. What must be reported is the writer's
        // file, not the record path the search began with.
        EXPECT_EQ(hostPath(path), record.string() + file);
        EXPECT_EQ(index, 0u);
        EXPECT_TRUE(primary);
        // The file is removed by itself because in the last two rows it lies outside the folder.
        // Left there, it would be found by the first check of the next row.
        std::filesystem::remove(record.string() + file);
        std::filesystem::remove_all(record);
    }

    // Without a name the record path is the encoder's folder, which earlier takes made: the take
    // is named first and checked then.
    channel.project.nameTemplates(0)->setFileName(QString());
    manager.updateRecordParams();
    std::filesystem::create_directories(hostPath(manager.unit(0)->primaryFile().filePath));
    std::string path;
    size_t index = 9;
    bool primary = false;
    EXPECT_FALSE(manager.findExistingFile(path, index, primary)) << path;
}

TEST_F(CaptureManagerTest, AGangedChannelHandsItsRecordCallsToTheGangUnlessTheGangCalls)
{
    CountingGang gang;
    QSignalSpy inGang(&manager, &CaptureManager::inGangChanged);
    // Joining the same gang twice must announce the change once. The membership is also stored in
    // the preferences, which is read back below.
    manager.setGang(&gang);
    manager.setGang(&gang);
    EXPECT_EQ(inGang.count(), 1);
    EXPECT_TRUE(manager.inGang());
    EXPECT_EQ(readChannelPrefsInt(channel_prefs::inCaptureGang, 1, 0), 1);

    EXPECT_TRUE(manager.startRecord());
    manager.pauseRecord();
    manager.resumeRecord();
    manager.segmentBreak();
    manager.apply();
    manager.stopRecord();
    // A start gives two calls, prepareToRecord and then record, because the gang has to agree
    // first. Each other call is passed on once, in the order it was made.
    const std::vector<std::string> expected = {"prepareToRecord", "record",  "pauseRecord", "resumeRecord",
                                               "segmentBreak",    "apply",   "stopRecord"};
    EXPECT_EQ(gang.calls, expected);

    // The gang's own calls act on this channel only; without a take there is nothing to do.
    gang.calls.clear();
    // The argument true marks a call that comes from the gang. Handing it back would send it round
    // in a circle, so the list must stay empty.
    manager.pauseRecord(true);
    manager.stopRecord(true);
    EXPECT_TRUE(gang.calls.empty());
    // When the gang does not agree, startRecord returns false to its caller, although the channel
    // itself raised no objection.
    gang.agrees = false;
    EXPECT_FALSE(manager.startRecord());

    // The gang is a local of this test and ends before the fixture's manager does, so the manager
    // has to let go of it here. Leaving also clears the stored membership; the fallback of 1 shows
    // that the 0 was really written.
    manager.setGang(nullptr);
    EXPECT_EQ(readChannelPrefsInt(channel_prefs::inCaptureGang, 1, 1), 0);
    EXPECT_FALSE(manager.inGang());
}

TEST_F(CaptureManagerTest, AsTheDecksMasterTheChannelLetsTheDeckDriveItsTakes)
{
    TempFolder folder;
    // The edit list has one range on each line, with start, end and name. Its two lines are the 2
    // in the expected call "list 2".
    const std::string list = folder / "takes.csv";
    std::ofstream(list) << "01:00:00:00,01:00:10:00,a\r\n01:00:20:00,01:00:30:00,b\r\n";
    NotingRemote remote;
    channel.remoteControl = &remote;
    RemoteCtrlSettings& settings = *channel.channelSettings()->remoteCtrl();
    settings.setRs422Mode(RemoteCtrlSettings::Master);
    struct Case {
        const char* what;
        EncodeSettings::QmlRecordMode mode;
        bool autoStatus;
        RecordTrigger trigger;
        std::string editList;
        std::vector<std::string> calls;
    };
    // Insert record goes to the deck as an insert even without auto status. In normal record with
    // auto status the trigger decides: none sends a range, an edit list sends its entries. The
    // expected calls cover the start and the stop together.
    const Case cases[] = {
        {"insert", EncodeSettings::InsertRecord, false, RecordTriggerNo, {}, {"insert"}},
        {"a range", EncodeSettings::NormalRecord, true, RecordTriggerNo, {}, {"range"}},
        {"an edit list", EncodeSettings::NormalRecord, true, RecordTriggerEdl, list, {"list 2", "clear"}},
        // The press is taken, and the log says why nothing records.
        {"an unreadable list", EncodeSettings::NormalRecord, true, RecordTriggerEdl, folder / "none.csv", {"clear"}},
    };
    for (const Case& c : cases) {
        // Calls and log texts are both emptied for each row. After the loop the log therefore
        // holds just what the last row wrote, the one with the unreadable list.
        remote.calls.clear();
        channel.log.texts.clear();
        encoder(0).setRecordMode(c.mode);
        settings.setAutoStatus(c.autoStatus);
        automation().setTrigger(c.trigger);
        if (!c.editList.empty())
            automation().setEdlParams(EDLTriggerParams(c.editList, TimecodeSourceSdi));
        EXPECT_TRUE(manager.startRecord()) << c.what;
        manager.stopRecord();
        EXPECT_EQ(remote.calls, c.calls) << c.what;
    }
    EXPECT_EQ(channel.log.texts, QStringList{"failed to parse EDL"});
    settings.setRs422Mode(RemoteCtrlSettings::Off);
}

TEST_F(CaptureManagerTest, QmlReadsEveryPropertyOfTheCaptureObject)
{
    QQmlEngine engine;
    // The context property refers to the manager without taking ownership. The QML engine is a
    // local and is gone before the fixture destroys the manager.
    engine.rootContext()->setContextProperty("capture", &manager);
    const char* properties[] = {"isRecording",        "isRecPaused",        "isWaitingNextSegment",
                                "isInPreroll",        "isStoppingRecording", "isWaitingForRecord",
                                "dropTimecode",       "currentTimecode",    "currentTimecodeSource",
                                "startedTimecode",    "elapsedTimecode",    "nextPauseTimecode",
                                "endTimecode",        "recordStartTimecode", "recordStopTimecode",
                                "headphonesAudio",    "characterOverlayEnabled", "captionsEnabled",
                                "supportsSignalDetection", "inGang",        "userTakeNum",
                                "rollNum",            "numWrites",          "maxNumWrites",
                                "previewMode",        "tapeID"};
    WarningCatcher catcher;
    for (const char* property : properties) {
        QQmlExpression expression(engine.rootContext(), nullptr, QStringLiteral("capture.") + property);
        const QVariant value = expression.evaluate();
        EXPECT_FALSE(expression.hasError()) << property << " " << qPrintable(expression.error().toString());
        // Reading a name that the object does not have gives undefined in QML, not an error. The
        // hasError check alone would let a misspelt or removed property pass, and an invalid value
        // reveals it.
        EXPECT_TRUE(value.isValid()) << property;
    }
    // This goes one step further than the properties: the method must be callable from QML, and
    // the unit it returns must expose its name there.
    QQmlExpression unit(engine.rootContext(), nullptr, "capture.unit(1).name");
    EXPECT_FALSE(unit.evaluate().toString().isEmpty());
    EXPECT_TRUE(catcher.warnings().isEmpty()) << qPrintable(catcher.warnings().join('\n'));
}

TEST_F(CaptureManagerTest, ThePreviewModeIsAnnouncedOnlyWhenItChanges)
{
    // Three writes give one signal, which fits only a manager that starts in E-E: the first write
    // repeats the starting mode, the second changes it, and the third repeats it again.
    QSignalSpy spy(&manager, &CaptureManager::previewModeChanged);
    manager.setPreviewMode(CaptureManager::EEPreviewMode);
    manager.setPreviewMode(CaptureManager::PBPreviewMode);
    manager.setPreviewMode(CaptureManager::PBPreviewMode);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(CaptureManagerTest, ARemovedDriveIsLoggedAsAWarning)
{
    // The drive letter goes into the log in the case it was given, followed by a colon and a
    // backslash.
    manager.handleDiskRemoval(QChar('e'));
    ASSERT_EQ(channel.log.texts.size(), 1);
    EXPECT_EQ(channel.log.texts[0], "drive e:\\ was removed");
}

TEST_F(CaptureManagerTest, ARestripeReStampsTheInsertClipOnlyWhenItsTimecodeDiffers)
{
    TempFolder folder;
    const std::string movie = folder / "clip.mov";
    // The clip is a real three-frame movie that starts at 00:10:00:00. The test stops if it cannot
    // be made, because everything below reads or rewrites this file.
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -y -f lavfi -i testsrc2=size=160x120:rate=30000/1001,noise=alls=30:allf=t "
                         "-frames:v 3 -c:v mpeg4 -timecode 00:10:00:00 -f mov " +
                         shellQuote(movie)),
              0);
    // Runs ffprobe again on each call, so it shows the timecode that is in the file at that moment
    // and not an earlier answer.
    const auto probed = [&] {
        return runTool("ffprobe -v error -show_entries stream_tags=timecode -of default=nw=1:nk=1 " +
                       shellQuote(movie));
    };
    input().setActiveFrameRate(TsyRate::Fps29_97);
    encoder(0).setRecordMode(EncodeSettings::InsertRecord);
    encoder(0).setActiveWrapper(TsyWrapper::MOV);
    channel.insert.setFilePath(movie);
    channel.insert.setRestripeTC("01:00:00:00");
    // The channel reports a clip start equal to the wanted one, so the restripe has nothing to do.
    // The file really holds 00:10:00:00, and finding that value untouched proves that it was not
    // written.
    channel.clipStart = "01:00:00:00";
    manager.restripe();
    EXPECT_NE(probed().find("00:10:00:00"), std::string::npos);

    channel.clipStart = "00:10:00:00";
    // The mode is set before the spy is made, so this change is not counted. The two signals below
    // belong to the restripe alone.
    manager.setPreviewMode(CaptureManager::PBPreviewMode);
    QSignalSpy preview(&manager, &CaptureManager::previewModeChanged);
    manager.restripe();
    EXPECT_NE(probed().find("01:00:00:00"), std::string::npos);
    EXPECT_EQ(preview.count(), 2); // to E-E for the restripe, and back
    EXPECT_EQ(manager.previewMode(), CaptureManager::PBPreviewMode);
    EXPECT_TRUE(channel.log.texts.isEmpty());

    // The reported clip start still differs from the wanted one, so the restripe is tried on a
    // file that does not exist. The failure appears as one log entry.
    channel.insert.setFilePath(folder / "missing.mov");
    manager.restripe();
    ASSERT_EQ(channel.log.texts.size(), 1);
    EXPECT_EQ(channel.log.texts[0], "the timecode of the clip could not be restriped");
}

TEST_F(CaptureManagerTest, ARestripeStoresTheNewStartAsAFrameCountInTheInsertClipsTakeRow)
{
    ClipDatabaseRig rig;
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -y -f lavfi -i testsrc2=size=160x120:rate=30000/1001 -frames:v 3 "
                         "-c:v mpeg4 -timecode '00:10:00;00' -f mov " +
                         shellQuote(rig.folder / "clip.mov")),
              0);
    TYDbTakeInfo take;
    take.name = "clip.mov";
    take.path_id = rig.db.addPath("\\", rig.db.getDriveId('c'));
    // Ten minutes at 30 numbers a second are 18000. Two numbers are dropped in each of the nine
    // minutes that are not a multiple of ten, so 18000 - 18 = 17982.
    take.startTimecodeFrames = 17982; // 00:10:00;00
    ASSERT_TRUE(rig.db.saveTake(take, false));
    // The fixture's manager has no database, so this test builds one that does. It needs its own
    // unit, since the units of the other manager do not carry over.
    CaptureManager withDatabase{&source, &output, nullptr, &rig.db, 0, &channel, nullptr};
    withDatabase.addUnit(0, encoder(0).profile());
    input().setActiveFrameRate(TsyRate::Fps29_97);
    encoder(0).setRecordMode(EncodeSettings::InsertRecord);
    encoder(0).setActiveWrapper(TsyWrapper::MOV);
    // The clip is named by its drive path, while the movie itself lies in the rig's folder. The
    // take row has the same drive, folder and name, and those lead from the clip to its row.
    channel.insert.setFilePath("C:\\clip.mov");
    channel.insert.setRestripeTC("01:00:00;00");
    channel.clipStart = "00:10:00;00";
    withDatabase.restripe();
    EXPECT_NE(runTool("ffprobe -v error -show_entries stream_tags=timecode -of default=nw=1:nk=1 " +
                      shellQuote(rig.folder / "clip.mov"))
                  .find("01:00:00;00"),
              std::string::npos);
    // The query lists the whole table, so a single line also shows that the existing row was
    // changed and no second one was added.
    EXPECT_EQ(rig.sqlite("SELECT name, startTimecodeFrames FROM takes"), "clip.mov|107892\n")
        << "an hour of drop-frame timecode less its 108 dropped numbers";
}

} // namespace
