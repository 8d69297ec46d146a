/*
 * Checks the small helpers behind the recording page by calling each with fixed inputs and
 * comparing the results with literal values. The first tests cover pure functions: texts, code
 * tables and the database record of a take. The prefs tests switch into a temporary working
 * folder, because the keys are kept in a prefs.ini found relative to it. The signal spies then
 * show that a setter reports a change and stays silent when the value is the same. The last two
 * tests fill a project's automation settings and check the flat records made from them for the
 * capture engine.
 */
#include "GuiTestSupport.h"

#include "qtui/ui/preferences/preview/AnalysisManager.h"
#include "qtui/ui/record/CaptureHelpers.h"
#include "qtui/ui/record/CaptureLoadRecords.h"
#include "qtui/ui/record/CaptureTakeRecord.h"
#include "qtui/ui/record/ChannelPrefsKeys.h"
#include "qtui/ui/record/EncoderParamsFromSettings.h"
#include "qtui/ui/record/FrameSizeCodes.h"
#include "qtui/ui/record/HeadphonesAudio.h"

#include "settings/AutomationSettings.h"
#include "settings/ProjectSettings.h"
#include "utils/Prefs.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <fstream>

TEST(CaptureHelpers, DurationTextShowsHoursWithMinutesOrMinutesAlone)
{
    // Seconds are cut off, not rounded: 59 gives 0min and 36059 (10 h 0 min 59 s) gives 10h.
    // Minutes get two digits once hours stand before them, and are left out when zero. The largest
    // uint32_t is 1193046 h, 28 min and 15 s, so the hours must not overflow or be limited to a
    // fixed width.
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "0min"},    {59, "0min"},   {60, "1min"},     {3599, "59min"}, {3600, "1h"},
        {3660, "1h01m"}, {5400, "1h30m"}, {36000, "10h"}, {36059, "10h"},  {360000 + 600, "100h10m"},
        {4294967295u, "1193046h28m"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(durationText(seconds), text) << seconds;
}

TEST(CaptureHelpers, DataRateTextIsInMegabytesPerSecondWithOneDecimal)
{
    // The divisor is 1048576, not a million: 25000000 / 1048576 = 23.84, shown as 23.8.
    EXPECT_EQ(dataRateText(1000000.0f * 25), "23.8 mb/sec");
    EXPECT_EQ(dataRateText(0.0f), "0.0 mb/sec");
    EXPECT_EQ(dataRateText(1048576.0f), "1.0 mb/sec");
}

TEST(CaptureHelpers, FrameSizeCodesFollowTheEncodersSizeClassAndChosenSize)
{
    struct Case {
        int scale, type;
        FrameSizeCodes codes;
    };
    // The size class picks the row and the type the entry within it. Class 1 ignores the type,
    // class 2 falls back to {3, 5} for a type other than 0, 1 or 2, and classes the table does not
    // know (0, 3, 8) give {0, -1} whatever the type.
    const Case cases[] = {
        {1, 0, {4, 5}},  {1, 7, {4, 5}},   {2, 0, {3, 6}},   {2, 1, {4, 5}},  {2, 2, {5, 5}},
        {2, 3, {3, 5}},  {2, -1, {3, 5}},  {4, 0, {0, 7}},   {4, 1, {1, 16}}, {4, 2, {2, 16}},
        {4, 3, {0, 16}}, {0, 0, {0, -1}},  {3, 1, {0, -1}},  {8, 2, {0, -1}},
    };
    for (const Case& c : cases) {
        const FrameSizeCodes codes = frameSizeCodes(c.scale, c.type);
        EXPECT_EQ(codes, c.codes) << c.scale << " " << c.type << ": " << codes.first << " " << codes.second;
    }
}

TEST(CaptureHelpers, HdrNeedsADeepPixelFormatAndMoreThanStandardDefinition)
{
    for (int32_t format : {2, 3, 7}) {
        // The resolution codes are not ordered by size: 8 is refused although 7 and 16 are
        // accepted, so a plain "greater than 2" test would be wrong.
        for (int32_t resolution : {0, 1, 2, 8})
            EXPECT_FALSE(hdrCapable(format, resolution)) << format << " " << resolution;
        for (int32_t resolution : {3, 4, 5, 7, 16})
            EXPECT_TRUE(hdrCapable(format, resolution)) << format << " " << resolution;
    }
    // Resolution 5 passes with the deep formats above, so here the pixel format alone is what
    // refuses.
    for (int32_t format : {0, 1, 4})
        EXPECT_FALSE(hdrCapable(format, 5)) << format;
}

TEST(CaptureHelpers, TheTakesTimecodeKindFollowsTheTimecodeDeviceOnlyForSourceThree)
{
    // With source 3 the device decides, 3 giving 7 and the other devices tried giving 2. With
    // another source the device is ignored: (1, 3) gives 0.
    EXPECT_EQ(timecodeSourceKind(3, 3), 7);
    EXPECT_EQ(timecodeSourceKind(3, 0), 2);
    EXPECT_EQ(timecodeSourceKind(3, 1), 2);
    EXPECT_EQ(timecodeSourceKind(1, 3), 0);
    EXPECT_EQ(timecodeSourceKind(0, 0), 0);
}

TEST(CaptureHelpers, TheTakeRecordCarriesTheFileTheTakeAndTheFormat)
{
    CaptureTakeFacts facts;
    // The blank after the last backslash and the trailing tab are deliberate: the record's name
    // must lose both the folder and the surrounding white space.
    facts.filePath = "E:\\News\\ take_004.mov\t";
    facts.tapeName = "News_Cam1";
    facts.projectId = 9;
    facts.channelIndex = 2;
    facts.takeNumber = 4;
    facts.primary = false;
    facts.master = true;
    TessarayEncoderParams params;
    params.resolution = 4; // 1080i
    params.codec = 3;
    params.audioRouting.resize(8);
    TYDbTakeInfo take = captureTakeRecord(facts, params);
    EXPECT_EQ(take.name, "take_004.mov");
    EXPECT_EQ(take.tapeId, "News_Cam1");
    EXPECT_EQ(take.proj_id, 9);
    // The record counts channels from 1, so index 2 becomes 3.
    EXPECT_EQ(take.channelNumber, 3);
    EXPECT_EQ(take.takeNumber, 4);
    // The two flags are independent, and opposite values are used so that mixing them up would
    // show.
    EXPECT_EQ(take.primaryRedundant, 0);
    EXPECT_EQ(take.masterProxy, 1);
    EXPECT_EQ(take.resolution, 4);
    EXPECT_EQ(take.interlaced, 1);
    // The channel count is the size of the routing list, which was resized to 8 above.
    EXPECT_EQ(take.audioChannels, 8);
    EXPECT_EQ(take.codec, 3);
    // A new record has no database id yet, and its in point is -1 because 0 would be a real frame.
    EXPECT_EQ(take.id, 0);
    EXPECT_EQ(take.inFrames, -1);

    // Once scaling is on, the scaled resolution replaces the input's both as the stored code and
    // as the basis of the interlaced flag, so 1080i input no longer counts as interlaced.
    params.scaleMode = 1; // converted to 1080p
    params.scaledResolution = 5;
    EXPECT_EQ(captureTakeRecord(facts, params).resolution, 5);
    EXPECT_EQ(captureTakeRecord(facts, params).interlaced, 0);
    params.scaledResolution = 20; // no picture geometry known
    EXPECT_EQ(captureTakeRecord(facts, params).interlaced, 0);
}

TEST(CaptureHelpers, PerChannelKeysCarryIndexPlusOneExceptThePlaybackGang)
{
    // The folder is declared before the scope that enters it, so it is destroyed after that scope
    // has ended.
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    using namespace channel_prefs;
    for (const char* key : {recCharOut, recCaptions, playCharOut, playCaptions, burntCharOut, inCaptureGang})
        EXPECT_EQ(channelPrefsNumber(key, 0), 1) << key;
    // The playback gang key uses the bare index, so the first channel gets number 0, which is
    // written without a suffix.
    EXPECT_EQ(channelPrefsNumber(inPlaybackGang, 0), 0);
    EXPECT_EQ(channelPrefsNumber(inPlaybackGang, 3), 3);
    EXPECT_EQ(channelPrefsNumber(inCaptureGang, 3), 4);

    // Tens mark the key and units the channel, so a value found under a wrong key tells where it
    // came from.
    for (int index : {0, 1}) {
        writeChannelPrefsInt(recCharOut, channelPrefsNumber(recCharOut, index), 10 + index);
        writeChannelPrefsInt(inCaptureGang, channelPrefsNumber(inCaptureGang, index), 20 + index);
        writeChannelPrefsInt(inPlaybackGang, channelPrefsNumber(inPlaybackGang, index), 30 + index);
    }
    EXPECT_EQ(readChannelPrefsInt(inPlaybackGang, 0, -1), 30);
    // Number 1 is the first channel's for this key, hence 10 and not 11.
    EXPECT_EQ(readChannelPrefsInt(recCharOut, 1, -1), 10);
    EXPECT_EQ(readChannelPrefsInt(recCaptions, 1, 0), 0);

    // A separate INI parser reads the file, so the check covers the key names on disk and not just
    // that reading mirrors writing. The temporary stream is closed at the end of the statement,
    // before the script runs.
    std::ofstream("check.py") << "import configparser\n"
                                 "c = configparser.ConfigParser(interpolation=None)\n"
                                 "c.read('prefs.ini', encoding='utf-8')\n"
                                 "print(sorted(c['prefs'].items()))\n";
    // Starts at a failing value, so that 0 can only come from a run that reported it.
    int status = -1;
    EXPECT_EQ(runTool("python3 check.py", &status),
              "[('in_capture_gang_1', '20'), ('in_capture_gang_2', '21'), ('in_playback_gang', '30'), "
              "('in_playback_gang_1', '31'), ('rec_char_out_1', '10'), ('rec_char_out_2', '11')]\n");
    EXPECT_EQ(status, 0);
}

TEST(CaptureHelpers, TakeIncLogIsOnOnlyAtOneAndAMissingOrTextKeyReadsZero)
{
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    EXPECT_FALSE(takeIncLogEnabled());
    // Both keys hold text instead of a number. The suffix 2 is the number passed to the reader
    // below, not a channel index.
    std::ofstream("prefs.ini") << "[prefs]\ntake_inc_log=yes\nrec_captions_2=on\n";
    EXPECT_FALSE(takeIncLogEnabled());
    EXPECT_EQ(readChannelPrefsInt(channel_prefs::recCaptions, 2, 0), 0);
    EXPECT_EQ(readChannelPrefsInt(channel_prefs::recCaptions, 3, 0), 0);
    // A number other than 0 is not enough: 2 still leaves the log off.
    writePrefsInt("take_inc_log", 2);
    EXPECT_FALSE(takeIncLogEnabled());
    writePrefsInt("take_inc_log", 1);
    EXPECT_TRUE(takeIncLogEnabled());
}

TEST(CaptureHelpers, FileExistsForFilesAndFolders)
{
    TempFolder folder;
    std::ofstream(folder / "take.mov") << "x";
    EXPECT_TRUE(fileExists(folder / "take.mov"));
    EXPECT_TRUE(fileExists(folder.path()));
    EXPECT_FALSE(fileExists(folder / "other.mov"));
    EXPECT_FALSE(fileExists(""));
}

TEST(HeadphonesAudio, UpdateAnnouncesOnlyAChange)
{
    HeadphonesAudio audio;
    QSignalSpy changes(&audio, &HeadphonesAudio::audioChanged);
    EXPECT_EQ(audio.source(), HeadphonesAudio::FirstEncoder);
    EXPECT_EQ(audio.index(), 0u);
    audio.update(HeadphonesAudio::FirstEncoder, 0);
    EXPECT_EQ(changes.count(), 0);
    // Each call changes source or index, never neither, so three calls make three signals. The
    // earlier update repeated the initial values and made none.
    audio.update(HeadphonesAudio::Source(2), 0);
    audio.update(HeadphonesAudio::Source(2), 3);
    audio.update(HeadphonesAudio::Input, 3);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(audio.source(), HeadphonesAudio::Input);
    EXPECT_EQ(audio.index(), 3u);
    EXPECT_EQ(HeadphonesAudio(HeadphonesAudio::File).source(), HeadphonesAudio::File);
}

TEST(AnalysisManager, OverlayShowsOnlyForToolsThatDrawOverThePicture)
{
    AnalysisManager analysis;
    QSignalSpy changes(&analysis, &AnalysisManager::dataChanged);
    EXPECT_EQ(analysis.tool(), AnalysisManager::None);
    EXPECT_EQ(analysis.component(), AnalysisManager::Luma);
    EXPECT_EQ(analysis.wavescale(), AnalysisManager::_100);
    EXPECT_EQ(analysis.clippingCutoff(), 90);

    analysis.setTool(AnalysisManager::Edge);
    analysis.setOverlay(true);
    // The overlay wish is stored but masked by the tool. The loop below never sets it again, yet
    // it reads true as soon as a fitting tool is chosen.
    EXPECT_FALSE(analysis.overlay());
    for (const auto tool : {AnalysisManager::Histogram, AnalysisManager::Scope, AnalysisManager::Waveform}) {
        analysis.setTool(tool);
        EXPECT_TRUE(analysis.overlay()) << tool;
    }
    analysis.setTool(AnalysisManager::Clipping);
    EXPECT_FALSE(analysis.overlay());
    // Five tool changes and one overlay change. The masked overlay change counts too, since the
    // stored wish changed.
    EXPECT_EQ(changes.count(), 6);

    // Each of these repeats the present value, the overlay included: it is still stored as true
    // although the clipping tool hides it.
    analysis.setClippingCutoff(90);
    analysis.setComponent(AnalysisManager::Luma);
    analysis.setWavescale(AnalysisManager::_100);
    analysis.setOverlay(true);
    analysis.setTool(AnalysisManager::Clipping);
    EXPECT_EQ(changes.count(), 6);
    analysis.setClippingCutoff(70);
    analysis.setComponent(AnalysisManager::Blue);
    analysis.setWavescale(AnalysisManager::_ire);
    EXPECT_EQ(changes.count(), 9);
}

TEST(CaptureLoadRecords, TheTriggerRecordCarriesOnlyWhatItsTriggerUses)
{
    guiApp();
    ProjectSettings project;
    AutomationSettings& automation = *project.automation();
    // All triggers get their parameters before the loop, so a record that picked up those of a
    // trigger not in use would show in the comparison.
    automation.setManualParams({TimecodeSourceGen});
    automation.setDeviceParams({DeviceSourceRed});
    automation.setEdlParams(EDLTriggerParams("/lists/day1.cdl", TimecodeSourceExtLtc));
    automation.setScheduleParams(ScheduleTriggerParams("/lists/day1.sch", TimecodeSourceIrigSystime));
    automation.setRecRunParams(InputRecRunTriggerParams(6));
    const struct {
        RecordTrigger trigger;
        int32_t kind, first, second;
        const char* editList;
        int32_t autorecFrames;
    } cases[] = {
        {RecordTriggerNo, TsyRecordTrigger::No, TimecodeSourceGen, 2, "editlist.cdl", 15},
        {RecordTriggerDevice, TsyRecordTrigger::Device, 1, DeviceSourceRed, "editlist.cdl", 15},
        {RecordTriggerEdl, TsyRecordTrigger::Edl, 1, 2, "/lists/day1.cdl", 15},
        {RecordTriggerSchedule, TsyRecordTrigger::Schedule, 1, 2, "editlist.cdl", 15},
        {RecordTriggerInputRecRun, TsyRecordTrigger::InputRecRun, 1, 2, "editlist.cdl", 6},
        {RecordTriggerRs422, TsyRecordTrigger::No, 1, 2, "editlist.cdl", 15}, // the deck starts takes
    };
    int offered = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.trigger);
        automation.setTrigger(row.trigger);
        // The settings may refuse a trigger, and the only sign is that the getter still returns
        // another one.
        if (automation.trigger() != row.trigger)
            continue; // not offered on this machine
        ++offered;
        const RecordTriggerParams record = triggerRecordOf(automation);
        EXPECT_EQ(record.trigger, row.kind);
        EXPECT_EQ(record.noTriggerSource, row.first);
        EXPECT_EQ(record.deviceSource, row.second);
        EXPECT_EQ(record.editListPath, row.editList);
        EXPECT_EQ(record.autorecWaitFrames, row.autorecFrames);
        const bool schedule = row.trigger == RecordTriggerSchedule;
        // The schedule's path and source are carried for the schedule trigger alone; the other
        // rows must show the defaults.
        EXPECT_EQ(record.schedulePath, schedule ? "/lists/day1.sch" : "schedule.sch");
        EXPECT_EQ(record.scheduleSource, schedule ? TimecodeSourceIrigSystime : TimecodeSourceSdi);
    }
    EXPECT_GE(offered, 4); // every machine offers the manual, list and record-run triggers
}

TEST(CaptureLoadRecords, TheTimecodeRecordTakesTheChannelsLtcInputAndTheSlavesAvidFrame)
{
    guiApp();
    ProjectSettings project;
    AutomationSettings& automation = *project.automation();
    automation.setTcSource(TimecodeSourceGen);
    automation.setGenTCType(GenTimecodeRecRun);
    automation.setGenTCSource(GenTimecodeSourcePreset);
    automation.setGenTCDropFlag(true);
    automation.setGenTCPreset("01:00:00;02");
    // Every offset has its own value, so that two swapped fields cannot pass.
    automation.setSdiOffset(1);
    automation.setRs422Offset(-2);
    automation.setExtLtc1Offset(3);
    automation.setExtLtc2Offset(-3);
    automation.setMasterLtcOffset(4);
    automation.setIrigOffset(-1500);
    automation.setTelecineOffset(7);
    automation.setAvidOffset(5);

    // An even channel index takes the first external LTC offset and an odd one the second: index 2
    // gets 3, index 3 below gets -3.
    const CaptureTimecodeParams even = timecodeRecordOf(automation, 2, false);
    EXPECT_EQ(even.recordSource, TimecodeSourceGen);
    EXPECT_EQ(even.genType, TsyGenTimecode::RecRun);
    EXPECT_EQ(even.genSource, GenTimecodeSourcePreset);
    EXPECT_TRUE(even.genDropFrame);
    EXPECT_EQ(even.genPreset.hours, 1);
    EXPECT_EQ(even.genPreset.frames, 2);
    EXPECT_EQ(even.sdiOffset, 1);
    EXPECT_EQ(even.rs422Offset, -2);
    EXPECT_EQ(even.extLtcOffset, 3);
    EXPECT_EQ(even.masterLtcOffset, 4);
    EXPECT_EQ(even.irigOffset, -1500);
    EXPECT_EQ(even.telecineOffset, 7);
    EXPECT_EQ(even.avidOffset, 5);

    // A slave's Avid offset is one frame more than the setting, 5 + 1 = 6.
    const CaptureTimecodeParams oddSlave = timecodeRecordOf(automation, 3, true);
    EXPECT_EQ(oddSlave.extLtcOffset, -3);
    EXPECT_EQ(oddSlave.avidOffset, 6);
}
