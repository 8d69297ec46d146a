/*
 * Looks a record trigger up in one table that gives both its caption and its preference page.
 * title() and preferencesComponent() each search it anew through rowOf() with the stored trigger,
 * and each has its own fallback when no row matches.
 */
#include "qtui/ProxyRecordTrigger.h"

#include "qtui/ProxyValue.h"
#include "qtui/ui/QmlModule.h"

namespace {

struct TriggerRow {
    RecordTrigger trigger;
    const char* title;
    const char* page;
};

// The order of the rows does not matter, as rowOf() compares values. A new trigger needs a row
// here and an entry in everyRecordTrigger() to appear in the default list with a caption and a
// page.
constexpr TriggerRow kTriggers[] = {
    {RecordTriggerNo, QT_TRANSLATE_NOOP("ProxyRecordTrigger", "manual"),
     "qrc:/qml/Preferences/ManualTriggerPreferences.qml"},
    {RecordTriggerDevice, QT_TRANSLATE_NOOP("ProxyRecordTrigger", "external device via SDI"),
     "qrc:/qml/Preferences/DeviceTriggerPreferences.qml"},
    {RecordTriggerEdl, QT_TRANSLATE_NOOP("ProxyRecordTrigger", "EDL"), "qrc:/qml/Preferences/EDLTriggerPreferences.qml"},
    {RecordTriggerSchedule, QT_TRANSLATE_NOOP("ProxyRecordTrigger", "Schedule"),
     "qrc:/qml/Preferences/ScheduleTriggerPreferences.qml"},
    {RecordTriggerInputRecRun, QT_TRANSLATE_NOOP("ProxyRecordTrigger", "input\nrec-run TC"),
     "qrc:/qml/Preferences/InputRecRunTriggerPreferences.qml"},
    {RecordTriggerRs422, QT_TRANSLATE_NOOP("ProxyRecordTrigger", "not used"),
     "qrc:/qml/Preferences/RS422TriggerPreferences.qml"},
};

// Callers must test for null, the answer for an unlisted value. A row pointer stays valid, since
// the table has static storage.
const TriggerRow* rowOf(RecordTrigger trigger)
{
    for (const TriggerRow& row : kTriggers) {
        if (row.trigger == trigger)
            return &row;
    }
    return nullptr;
}

} // namespace

ProxyRecordTrigger::ProxyRecordTrigger(QObject* parent) : QObject(parent) {}

void ProxyRecordTrigger::setTrigger(RecordTrigger trigger)
{
    if (storeChanged(m_trigger, trigger))
        emit triggerChanged();
}

QString ProxyRecordTrigger::title() const
{
    const TriggerRow* row = rowOf(m_trigger);
    return row ? tr(row->title) : tr("no name");
}

QUrl ProxyRecordTrigger::preferencesComponent() const
{
    const TriggerRow* row = rowOf(m_trigger);
    return row ? QUrl(QString::fromLatin1(row->page)) : QUrl();
}

void ProxyRecordTrigger::registerQmlType(const QmlModule& module)
{
    module.creatable<ProxyRecordTrigger>("ProxyRecordTrigger");
}
