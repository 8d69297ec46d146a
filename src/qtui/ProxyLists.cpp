/*
 * Spells out the rows that a new ProxyRecordTriggerList starts with.
 */
#include "qtui/ProxyLists.h"

RecordTriggerList everyRecordTrigger()
{
    return {RecordTriggerNo,       RecordTriggerDevice,      RecordTriggerEdl,
            RecordTriggerSchedule, RecordTriggerInputRecRun, RecordTriggerRs422};
}
