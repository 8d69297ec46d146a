/*
 * Translates the project's automation settings into the two plain records the capture engine is
 * loaded with. Both functions only read the settings and return a record by value, so a later
 * change in the settings reaches the engine only through another load. The trigger record starts
 * from defaults and has just the active trigger's fields overwritten, while the timecode record is
 * filled field by field.
 */
#include "qtui/ui/record/CaptureLoadRecords.h"

#include "settings/AutomationSettings.h"

namespace {

constexpr int32_t kFirstParameter = 1;
constexpr int32_t kSecondParameter = 2;

RecordTriggerParams defaultTriggerRecord()
{
    RecordTriggerParams record;
    record.noTriggerSource = kFirstParameter;
    record.deviceSource = kSecondParameter;
    record.editListPath = "editlist.cdl";
    record.editListSource = TimecodeSourceSdi;
    record.schedulePath = "schedule.sch";
    record.scheduleSource = TimecodeSourceSdi;
    record.autorecWaitFrames = 15;
    return record;
}

} // namespace

RecordTriggerParams triggerRecordOf(const AutomationSettings& automation)
{
    // Starting from the defaults gives the fields of inactive triggers fixed values, whatever the
    // project stores for them.
    RecordTriggerParams record = defaultTriggerRecord();
    switch (automation.trigger()) {
    case RecordTriggerNo:
        record.trigger = TsyRecordTrigger::No;
        record.noTriggerSource = automation.manualParams().source;
        break;
    case RecordTriggerDevice:
        record.trigger = TsyRecordTrigger::Device;
        record.deviceSource = automation.deviceParams().source;
        break;
    case RecordTriggerEdl:
        record.trigger = TsyRecordTrigger::Edl;
        record.editListPath = automation.edlParams().filepath;
        record.editListSource = automation.edlParams().source;
        break;
    case RecordTriggerSchedule:
        record.trigger = TsyRecordTrigger::Schedule;
        record.schedulePath = automation.scheduleParams().filepath;
        record.scheduleSource = automation.scheduleParams().source;
        break;
    case RecordTriggerInputRecRun:
        record.trigger = TsyRecordTrigger::InputRecRun;
        // Replaces the default of 15 frames only for this trigger; under the others the project's
        // own number is not read.
        record.autorecWaitFrames = int32_t(automation.recRunParams().frames);
        break;
    // Triggers without a case of their own end here and load as no trigger, with the default
    // source rather than the one from manualParams().
    default:
        record.trigger = TsyRecordTrigger::No;
        break;
    }
    return record;
}

CaptureTimecodeParams timecodeRecordOf(const AutomationSettings& automation, int channelIndex, bool rs422Slave)
{
    CaptureTimecodeParams record;
    record.recordSource = automation.tcSource();
    record.genType = automation.genTCType();
    record.genSource = automation.genTCSource();
    record.genDropFrame = automation.genTCDropFlag();
    record.genPreset = automation.genTCPresetValue().value();
    record.sdiOffset = automation.sdiOffset();
    record.rs422Offset = automation.rs422Offset();
    // Channel indexes count from 0, so 0 and 2 take the first input's offset, 1 and 3 the
    // second's.
    record.extLtcOffset = channelIndex % 2 == 0 ? automation.extLtc1Offset() : automation.extLtc2Offset();
    record.masterLtcOffset = automation.masterLtcOffset();
    record.irigOffset = automation.irigOffset();
    record.telecineOffset = automation.telecineOffset();
    // An offset of 2 becomes 3 on a slave channel and stays 2 on others.
    record.avidOffset = automation.avidOffset() + (rs422Slave ? 1 : 0);
    return record;
}
