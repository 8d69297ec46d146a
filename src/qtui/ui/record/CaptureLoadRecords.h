#pragma once
// What the capture engine of a channel is loaded with from the project's automation settings:
// the record trigger and the timecode settings.

#include "capture/CaptureParams.h"

class AutomationSettings;

// The trigger and the parameters it uses; the fields it does not use keep their defaults (the
// edit list "editlist.cdl" and the schedule "schedule.sch" on the input's timecode, a record run
// of 15 frames). An RS-422 trigger loads as no trigger: the deck's commands start takes.
RecordTriggerParams triggerRecordOf(const AutomationSettings& automation);

// The timecode source, the generator and the offsets. Channels of even index take the first
// external LTC input's offset, odd ones the second's; a channel that is an RS-422 slave records
// Avid timecode one frame later.
CaptureTimecodeParams timecodeRecordOf(const AutomationSettings& automation, int channelIndex, bool rs422Slave);
