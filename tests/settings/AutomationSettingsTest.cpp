/*
 * Pins down the automation settings as a Qt object: the properties and signals it offers, the
 * choices it accepts and the signals one change sets off. Setters refuse, clamp or complete what
 * they are given, and a change signal leads on to settingsChanged and, for some values, to
 * inputNeedUpdate. Choices depend on each other: the generator type decides the generator sources,
 * and the available timecode sources decide what the trigger records may keep. The tests therefore
 * count signals as well as compare values. Enum names and meta types are registered before the
 * first object is built.
 */
#include "settings/AutomationSettings.h"
#include "settings/SharedAutomationInfo.h"

#include "../support/QtApplication.h"
#include "../support/TempFolder.h"
#include "QtFaceCheck.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMetaMethod>

#include <memory>
#include <vector>

namespace {

class AutomationSettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureQtApplication();
        initEnumNameTables();
        registerAutomationMetaTypes();
    }

    // Gives the path for whichever folder is current at the call, so tests that switch folders
    // must call it after the switch.
    static std::string inWorkingFolder(const char* name) { return QDir::current().absoluteFilePath(name).toStdString(); }

    // Built anew for each test, before the test body runs. The default file paths it starts with
    // thus belong to the folder that was current at that moment.
    AutomationSettings automation{nullptr, false, false, nullptr};
};

// The names of the class's own properties or signals, in declaration order.
std::vector<std::string> ownProperties(const QObject& object)
{
    const QMetaObject* meta = object.metaObject();
    std::vector<std::string> names;
    // Starting at the offset skips inherited properties such as QObject's objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        names.push_back(meta->property(i).name());
    return names;
}

std::vector<std::string> ownSignals(const QObject& object)
{
    const QMetaObject* meta = object.metaObject();
    std::vector<std::string> names;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        // The method table also lists slots and invokable methods, which have to be filtered out.
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            names.push_back(meta->method(i).name().toStdString());
    }
    return names;
}

} // namespace

// Compares the whole property list, then the constant properties, then those that notify. The 4
// constants and the 28 rows below add up to the 32 names, so a new property needs an entry in the
// list and in one of the two groups.
TEST_F(AutomationSettingsTest, EveryPropertyReadsWritesAndNotifiesOnChangeOnly)
{
    EXPECT_EQ(ownProperties(automation),
              (std::vector<std::string>{"triggers",        "trigger",        "autoRecOn",        "tcSources",
                                        "tcSource",        "manualParams",   "deviceSources",    "deviceParams",
                                        "triggerTCSources", "edlParams",     "edlMode",          "scheduleParams",
                                        "recRunParams",    "rs422Params",    "genTCTypes",       "genTCType",
                                        "genTCDropFlag",   "genTCSources",   "genTCSource",      "genTCPreset",
                                        "sdiOffset",       "rs422Offset",    "saveRecRunTC",     "telecineOffset",
                                        "avidOffset",      "masterLtcOffset", "irigOffset",      "extLtc1Offset",
                                        "extLtc2Offset",   "proTools",       "forceRP188",       "showIrigDateEnabled"}));
    // These lists are fixed for the life of the object: a binding reads them without ever being
    // told of a change, so they must not start to vary without gaining a signal.
    for (const char* constant : {"triggers", "tcSources", "deviceSources", "genTCTypes"}) {
        const QMetaProperty property = automation.metaObject()->property(automation.metaObject()->indexOfProperty(constant));
        EXPECT_TRUE(property.isConstant() && !property.isWritable() && !property.hasNotifySignal()) << constant;
    }
    // Rows with an empty value are derived properties, to which nothing can be assigned directly:
    // autoRecOn and edlMode follow the trigger, triggerTCSources and genTCSources follow the
    // available sources. The other rows carry a value that the setter accepts and that differs
    // from the initial one, as otherwise no change would be signalled.
    expectQtFace(automation,
                 {
                     {"trigger", "triggerChanged", QVariant::fromValue(RecordTriggerEdl)},
                     {"autoRecOn", "triggerChanged", {}},
                     {"tcSource", "tcSourceChanged", QVariant::fromValue(TimecodeSourceExtLtc)},
                     {"manualParams", "manualParamsChanged", QVariant::fromValue(ManualTriggerParams{TimecodeSourceGen})},
                     {"deviceParams", "deviceParamsChanged", QVariant::fromValue(DeviceTriggerParams{DeviceSourceRed})},
                     {"triggerTCSources", "triggerTCSourcesChanged", {}},
                     {"edlParams", "edlParamsChanged", QVariant::fromValue(EDLTriggerParams("/lists/a.cdl", TimecodeSourceGen))},
                     {"edlMode", "triggerChanged", {}},
                     {"scheduleParams", "scheduleParamsChanged",
                      QVariant::fromValue(ScheduleTriggerParams("/lists/a.sch", TimecodeSourceSdi))},
                     {"recRunParams", "recRunParamsChanged", QVariant::fromValue(InputRecRunTriggerParams(7))},
                     {"rs422Params", "rs422ParamsChanged", QVariant::fromValue(RS422TriggerParams{TimecodeSourceExtLtc})},
                     {"genTCType", "genTCTypeChanged", QVariant::fromValue(GenTimecodeTelecine)},
                     {"genTCDropFlag", "genTCTypeChanged", true},
                     {"genTCSources", "genTCSourcesChanged", {}},
                     {"genTCSource", "genTCSourceChanged", QVariant::fromValue(GenTimecodeSourceUtc)},
                     {"genTCPreset", "genTCPresetChanged", QStringLiteral("01:02:03:04")},
                     {"sdiOffset", "sdiOffsetChanged", 3},
                     {"rs422Offset", "rs422OffsetChanged", -2},
                     {"saveRecRunTC", "saveRecRunTCChanged", true},
                     {"telecineOffset", "telecineOffsetChanged", 9},
                     {"avidOffset", "avidOffsetChanged", 5},
                     {"masterLtcOffset", "masterLtcOffsetChanged", -10},
                     {"irigOffset", "irigOffsetChanged", 99999},
                     {"extLtc1Offset", "extLtc1OffsetChanged", 1},
                     {"extLtc2Offset", "extLtc2OffsetChanged", -1},
                     {"proTools", "proToolsChanged", true},
                     {"forceRP188", "forceRP188Changed", true},
                     {"showIrigDateEnabled", "showIrigDateEnabledChanged", true},
                 });
    // There are 25 property signals for 28 notifying properties, because autoRecOn and edlMode
    // share triggerChanged and genTCDropFlag shares genTCTypeChanged. The last two signals belong
    // to no property.
    EXPECT_EQ(ownSignals(automation),
              (std::vector<std::string>{
                  "triggerChanged",         "tcSourceChanged",          "manualParamsChanged",
                  "deviceParamsChanged",    "triggerTCSourcesChanged",  "edlParamsChanged",
                  "scheduleParamsChanged",  "recRunParamsChanged",      "rs422ParamsChanged",
                  "genTCTypeChanged",       "genTCSourcesChanged",      "genTCSourceChanged",
                  "genTCPresetChanged",     "sdiOffsetChanged",         "rs422OffsetChanged",
                  "saveRecRunTCChanged",    "telecineOffsetChanged",    "avidOffsetChanged",
                  "masterLtcOffsetChanged", "irigOffsetChanged",        "extLtc1OffsetChanged",
                  "extLtc2OffsetChanged",   "proToolsChanged",          "forceRP188Changed",
                  "showIrigDateEnabledChanged", "inputNeedUpdate",      "settingsChanged"}));
}

// The table holds all 25 property signals with the number of save and input requests each leads
// to. A new property signal needs a row here, since a missing one would go unnoticed.
TEST_F(AutomationSettingsTest, EveryChangeAsksForASaveAndTheInputPathFollowsItsOwnValues)
{
    // A change of the generator type rebuilds its sources and re-checks the trigger sources,
    // whose signals each ask for a save too.
    const struct {
        const char* signal;
        int saves;
        int inputUpdates;
    } cases[] = {
        {"triggerChanged", 1, 0},        {"tcSourceChanged", 1, 1},         {"manualParamsChanged", 1, 0},
        {"deviceParamsChanged", 1, 0},   {"triggerTCSourcesChanged", 4, 0}, {"edlParamsChanged", 1, 0},
        {"scheduleParamsChanged", 1, 0}, {"recRunParamsChanged", 1, 0},     {"rs422ParamsChanged", 1, 0},
        {"genTCTypeChanged", 7, 2},      {"genTCSourcesChanged", 1, 0},     {"genTCSourceChanged", 1, 1},
        {"genTCPresetChanged", 1, 1},    {"sdiOffsetChanged", 1, 0},        {"rs422OffsetChanged", 1, 0},
        {"saveRecRunTCChanged", 1, 0},   {"telecineOffsetChanged", 1, 0},   {"avidOffsetChanged", 1, 0},
        {"masterLtcOffsetChanged", 1, 0}, {"irigOffsetChanged", 1, 0},      {"extLtc1OffsetChanged", 1, 0},
        {"extLtc2OffsetChanged", 1, 0},  {"proToolsChanged", 1, 1},         {"forceRP188Changed", 1, 0},
        {"showIrigDateEnabledChanged", 1, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.signal);
        // New spies for each row start at zero, so counts do not add up over the table.
        QSignalSpy saves(&automation, &AutomationSettings::settingsChanged);
        QSignalSpy inputUpdates(&automation, &AutomationSettings::inputNeedUpdate);
        // Emits the signal by its name without changing a value, which isolates the connections
        // from the setters. Within one thread the connected code has run by the time this returns,
        // so the counts are final.
        ASSERT_TRUE(QMetaObject::invokeMethod(&automation, row.signal));
        // Counts include requests from signals set off further down the chain:
        // triggerTCSourcesChanged leads to 4 saves, not 1. Adding or removing a connection
        // anywhere along it shifts these numbers.
        EXPECT_EQ(saves.count(), row.saves);
        EXPECT_EQ(inputUpdates.count(), row.inputUpdates);
    }
}

TEST_F(AutomationSettingsTest, TheOfferedChoicesFollowTheMachine)
{
    // RecordTriggerSchedule and RecordTriggerRs422 exist as values but are not offered.
    EXPECT_EQ(automation.triggers(), (RecordTriggerList{RecordTriggerNo, RecordTriggerDevice, RecordTriggerEdl,
                                                        RecordTriggerInputRecRun}));
    EXPECT_EQ(automation.deviceSources(),
              (DeviceSourceList{DeviceSourcePanasonic, DeviceSourceRed, DeviceSourceArri, DeviceSourceCanon}));
    EXPECT_EQ(automation.genTCTypes(), (GenTimecodeTypeList{GenTimecodeFreeRun, GenTimecodeRecRun, GenTimecodePerTake,
                                                            GenTimecodeTelecine, GenTimecodeAvid}));
    EXPECT_EQ(automation.genTCSources(),
              (GenTimecodeSourceList{GenTimecodeSourceLocal, GenTimecodeSourceUtc, GenTimecodeSourcePreset}));
    EXPECT_EQ(automation.trigger(), RecordTriggerNo);
    EXPECT_EQ(automation.tcSource(), TimecodeSourceSdi);
    EXPECT_EQ(automation.genTCType(), GenTimecodeFreeRun);
    EXPECT_EQ(automation.genTCSource(), GenTimecodeSourceLocal);
    EXPECT_EQ(automation.edlParams().filepath, inWorkingFolder("editlist.cdl"));
    EXPECT_EQ(automation.scheduleParams().filepath, inWorkingFolder("schedule.sch"));
    EXPECT_EQ(automation.recRunParams().frames, 15u);
    EXPECT_EQ(automation.telecineOffset(), 6);
    EXPECT_EQ(automation.avidOffset(), 2);
    EXPECT_EQ(automation.genTCPreset(), "00:00:00:00");

    // The plain machine has six sources. The LTC board adds Adrienne after ExtLtc, and the
    // timecode devices add TriggerTimer behind that, making seven and eight. The order is compared
    // too.
    const struct {
        bool ltcBoard;
        bool timecodeDevices;
        TimecodeSourceList sources;
    } cases[] = {
        {false, false,
         {TimecodeSourceSdi, TimecodeSourceExtLtc, TimecodeSourceRs422, TimecodeSourceIrigSystime,
          TimecodeSourceIrigVanc, TimecodeSourceGen}},
        {true, false,
         {TimecodeSourceSdi, TimecodeSourceExtLtc, TimecodeSourceAdrienne, TimecodeSourceRs422,
          TimecodeSourceIrigSystime, TimecodeSourceIrigVanc, TimecodeSourceGen}},
        {true, true,
         {TimecodeSourceSdi, TimecodeSourceExtLtc, TimecodeSourceAdrienne, TimecodeSourceTriggerTimer,
          TimecodeSourceRs422, TimecodeSourceIrigSystime, TimecodeSourceIrigVanc, TimecodeSourceGen}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.ltcBoard << row.timecodeDevices);
        AutomationSettings machine(nullptr, row.ltcBoard, row.timecodeDevices, nullptr);
        EXPECT_EQ(machine.tcSources(), row.sources);
        // With nothing restricted, the triggers may use the same sources as the main timecode.
        EXPECT_EQ(machine.triggerTCSources(), row.sources);
    }
}

// A trigger outside the offered list is refused without an error or a signal, so a caller has to
// read the value back to learn whether it was taken.
TEST_F(AutomationSettingsTest, OnlyOfferedTriggersAreTakenAndTheModesFollowThem)
{
    QSignalSpy changes(&automation, &AutomationSettings::triggerChanged);
    automation.setTrigger(RecordTriggerSchedule);
    automation.setTrigger(RecordTriggerRs422);
    // 42 is not in the offered list either, so the list check also stops numbers that are no known
    // trigger.
    automation.setTrigger(RecordTrigger(42));
    EXPECT_EQ(automation.trigger(), RecordTriggerNo);
    EXPECT_FALSE(automation.autoRecOn());
    EXPECT_EQ(changes.count(), 0);
    automation.setTrigger(RecordTriggerEdl);
    // autoRecOn holds for both triggers tried here, EDL and device, while edlMode holds for EDL
    // alone.
    EXPECT_TRUE(automation.edlMode() && automation.autoRecOn());
    EXPECT_EQ(changes.count(), 1);
    automation.setTrigger(RecordTriggerDevice);
    EXPECT_FALSE(automation.edlMode());
    EXPECT_TRUE(automation.autoRecOn());
}

// Taking away a timecode source has to move the settings that still use it, because a selected
// value must remain among the offered ones. The source of a record is replaced while its file path
// stays.
TEST_F(AutomationSettingsTest, LeavingRs422MasterModeMovesTheTimecodeSourcesBackToSdi)
{
    automation.setTcSource(TimecodeSourceRs422);
    automation.setEdlParams(EDLTriggerParams("/lists/day1.cdl", TimecodeSourceRs422));
    automation.setRs422Params({TimecodeSourceRs422});
    // The manual record is the exception: it is not among those moved when the source goes away.
    automation.setManualParams({TimecodeSourceRs422});
    QSignalSpy listChanges(&automation, &AutomationSettings::triggerTCSourcesChanged);
    QSignalSpy edlChanges(&automation, &AutomationSettings::edlParamsChanged);
    automation.setRs422TCSourceAvailable(false);
    // The repeated call finds nothing left to move, which is why the EDL record is announced once
    // and not twice.
    automation.setRs422TCSourceAvailable(false);
    EXPECT_FALSE(listContains(automation.tcSources(), TimecodeSourceRs422));
    EXPECT_EQ(automation.triggerTCSources(), automation.tcSources());
    EXPECT_EQ(automation.tcSource(), TimecodeSourceSdi);
    EXPECT_EQ(automation.edlParams(), EDLTriggerParams("/lists/day1.cdl", TimecodeSourceSdi));
    EXPECT_EQ(automation.rs422Params().source, TimecodeSourceSdi);
    EXPECT_EQ(automation.manualParams().source, TimecodeSourceRs422); // not re-checked
    EXPECT_EQ(edlChanges.count(), 1);
    EXPECT_EQ(listChanges.count(), 0);

    automation.setRs422TCSourceAvailable(true);
    EXPECT_TRUE(listContains(automation.tcSources(), TimecodeSourceRs422));
    // Earlier choices are not remembered: once moved to Sdi, the source stays there even when
    // Rs422 is offered again.
    EXPECT_EQ(automation.tcSource(), TimecodeSourceSdi);
}

// A source that the new type does not offer is replaced; one that it does offer is kept, even if
// it was forced by an earlier type.
TEST_F(AutomationSettingsTest, TheGeneratorTypeDecidesItsSourcesAndRechecksTheTriggers)
{
    automation.setGenTCType(GenTimecodeRecRun);
    EXPECT_EQ(automation.genTCSources(), GenTimecodeSourceList{GenTimecodeSourcePreset});
    // Local was selected until now, but RecRun offers Preset alone.
    EXPECT_EQ(automation.genTCSource(), GenTimecodeSourcePreset);
    automation.setGenTCType(GenTimecodeFreeRun);
    EXPECT_EQ(automation.genTCSources().size(), 3u);
    // Free run offers Preset as well, so the selection does not return to Local.
    EXPECT_EQ(automation.genTCSource(), GenTimecodeSourcePreset);

    // The drop flag notifies with the type's signal, so it re-announces the trigger records.
    QSignalSpy edl(&automation, &AutomationSettings::edlParamsChanged);
    QSignalSpy schedule(&automation, &AutomationSettings::scheduleParamsChanged);
    QSignalSpy rs422(&automation, &AutomationSettings::rs422ParamsChanged);
    QSignalSpy sources(&automation, &AutomationSettings::genTCSourcesChanged);
    automation.setGenTCDropFlag(true);
    // No record was altered, yet each is announced once. These signals mean that a record should
    // be read again, not that its content has changed.
    EXPECT_EQ(edl.count(), 1);
    EXPECT_EQ(schedule.count(), 1);
    EXPECT_EQ(rs422.count(), 1);
    EXPECT_EQ(sources.count(), 1);
}

// Paths are completed when they are set, not when they are read, so a later change of folder does
// not move them. No files are created: a path need not point to an existing one.
TEST_F(AutomationSettingsTest, TriggerFilesAreAbsoluteAndDefaultWhenEmpty)
{
    TempFolder folder;
    // Declared after the folder object and so destroyed before it, which ends the use of the
    // folder before the folder itself goes.
    WorkingFolderScope inFolder(folder.path());
    automation.setEdlParams(EDLTriggerParams("/x.cdl", TimecodeSourceExtLtc));
    automation.setEdlFile("");
    // The settings object was built in another folder, so a match shows that the default was
    // resolved during this call. The source set one step earlier is untouched.
    EXPECT_EQ(automation.edlParams(), EDLTriggerParams(inWorkingFolder("editlist.cdl"), TimecodeSourceExtLtc));
    automation.setEdlFile("lists/a.cdl");
    EXPECT_EQ(automation.edlParams().filepath, inWorkingFolder("lists/a.cdl"));
    automation.setScheduleFile("");
    EXPECT_EQ(automation.scheduleParams().filepath, inWorkingFolder("schedule.sch"));
    // A path that is already absolute is stored as given.
    automation.setScheduleFile("/shows/day.sch");
    EXPECT_EQ(automation.scheduleParams().filepath, "/shows/day.sch");

    // The constructor clamps to 4 through 15: 0 and 2 become 4, 99 becomes 15, and both limits as
    // well as 7 pass unchanged. The first pair spells out its type, and the shorter ones after it
    // take it over.
    for (const auto& [given, held] : {std::pair{0u, 4u}, {2u, 4u}, {4u, 4u}, {7u, 7u}, {15u, 15u}, {99u, 15u}})
        EXPECT_EQ(InputRecRunTriggerParams(given).frames, held) << given;
}

// The new text is compared by its four numbers, and a difference is what lets it replace the old
// one. Text of the wrong length counts as all zeros.
TEST_F(AutomationSettingsTest, ThePresetIsTakenWhenItsNumbersDiffer)
{
    const struct {
        const char* text;
        const char* held;
        bool announced;
    } cases[] = {
        {"01:00:00:00", "01:00:00:00", true},
        {"01:00:00;00", "01:00:00:00", false}, // the drop marker alone is not taken
        {"02:00:00;05", "02:00:00;05", true},
        {"02:00:00;05*", "02:00:00;05", false}, // a twelfth character is ignored
        {"1:00:00:00", "00:00:00:00", true},    // wrong length
        {"", "00:00:00:00", false},
    };
    // The rows share one object and depend on their order, each starting from the value held by
    // the row above. "01:00:00;00" follows "01:00:00:00" and is dropped because the numbers match;
    // "02:00:00;05" brings new numbers, so its marker is taken too. The empty text changes
    // nothing, since the row before has already left zeros.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        QSignalSpy changes(&automation, &AutomationSettings::genTCPresetChanged);
        automation.setGenTCPreset(row.text);
        EXPECT_EQ(automation.genTCPreset(), row.held);
        EXPECT_EQ(changes.count(), row.announced ? 1 : 0);
    }
}

TEST_F(AutomationSettingsTest, AMasterClockModeChangeRebuildsTheGeneratorSources)
{
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    SharedAutomationInfo shared;
    // The settings hold a pointer to the shared object, which is declared first and therefore
    // outlives them.
    AutomationSettings project(&shared, false, false, nullptr);
    QSignalSpy lists(&project, &AutomationSettings::genTCSourcesChanged);
    QSignalSpy sources(&project, &AutomationSettings::genTCSourceChanged);
    // The project is not touched directly: the change reaches it through the shared object's
    // notification.
    shared.setMasterClockDeviceMode(MasterClockLtcGenerator);
    EXPECT_EQ(lists.count(), 1);
    // The list was rebuilt, but the selected source is still among its entries, so it is not
    // replaced or announced.
    EXPECT_EQ(sources.count(), 0);
}

// The pages step each offset within what a project file may hold; the names are the
// properties' own.
TEST_F(AutomationSettingsTest, EachOffsetOffersTheRangeAFileMayHold)
{
    // Three ranges are in use: 10 either way, 99999 either way for irigOffset, and 0 to 99 for the
    // two offsets that cannot be negative. proTools stands for a name that is no offset.
    const struct {
        const char* setting;
        int from;
        int to;
    } cases[] = {
        {"sdiOffset", -10, 10},      {"rs422Offset", -10, 10},   {"masterLtcOffset", -10, 10},
        {"extLtc1Offset", -10, 10},  {"extLtc2Offset", -10, 10}, {"irigOffset", -99999, 99999},
        {"telecineOffset", 0, 99},   {"avidOffset", 0, 99},      {"proTools", 0, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.setting);
        const QVariantMap range = automation.offsetRange(QString::fromLatin1(row.setting));
        // A key missing from the map also reads as 0, so the proTools row accepts an empty map as
        // well as a zero range.
        EXPECT_EQ(range.value("from").toInt(), row.from);
        EXPECT_EQ(range.value("to").toInt(), row.to);
        // An upper end of 0 marks the row that is no offset. For the others the name must belong
        // to a declared property, because the range is looked up by plain text and a renamed
        // property would otherwise go unnoticed.
        if (row.to != 0) {
            EXPECT_GE(automation.metaObject()->indexOfProperty(row.setting), 0);
        }
    }
}
