/*
 * Keeps each automation choice consistent with the list it is picked from, and turns every stored
 * change into signals. The init methods rebuild a list and then push the current value, or the
 * list's first entry, through the ordinary setter. Lists depend on one another: the generator type
 * decides the generator sources, and the trigger sources are a copy of the timecode sources, so
 * rebuilds must run in that order. A change of generator type travels through two private slots to
 * the trigger records. Values from a file pass a range or format check before they reach the
 * offset and preset setters.
 */
#include "settings/AutomationSettings.h"

#include "settings/LoadChecks.h"

#include "settings/SharedAutomationInfo.h"
#include "settings/StoreAndNotify.h"

#include <QtGlobal>

namespace {

// The list's first entry when it does not hold `value`.
template <class E>
E offeredOrFirst(const std::vector<E>& list, E value)
{
    // An empty list offers nothing to fall back on, so the value is kept. With the list {preset},
    // a value of local becomes preset.
    return list.empty() || listContains(list, value) ? value : list.front();
}

// A record whose timecode source is no longer offered takes the first offered one.
template <class Params>
Params withOfferedSource(Params params, const TimecodeSourceList& offered)
{
    // Only the source is replaced; the rest of the record, such as the path of an EDL file, is
    // carried over.
    params.source = offeredOrFirst(offered, params.source);
    return params;
}

} // namespace

AutomationSettings::AutomationSettings(SharedAutomationInfo* shared, bool ltcBoardAvailable,
                                       bool timecodeDevicePoolAvailable, QObject* parent)
    : QObject(parent), m_ltcBoardAvailable(ltcBoardAvailable), m_timecodeDevicePoolAvailable(timecodeDevicePoolAvailable)
{
    // The type comes before its sources, and the timecode sources before the trigger copy and the
    // check made against it.
    initGenTCTypes();
    initGenTCSources();
    initTriggers();
    initTCSources();
    initDeviceSources();
    updateTriggerTCSources();
    checkTriggerSources();

    // Connected after the first fill, so the setters above run without starting a rebuild or a
    // relay. These slots also precede the relays: Qt calls slots in connection order, so the
    // dependent lists are already rebuilt when the type change itself is relayed.
    connect(this, &AutomationSettings::genTCTypeChanged, this, &AutomationSettings::onGenTCTypeChanged);
    connect(this, &AutomationSettings::triggerTCSourcesChanged, this, &AutomationSettings::onTriggerTCSourcesChanged);
    if (shared)
        connect(shared, &SharedAutomationInfo::masterClockDeviceModeChanged, this,
                &AutomationSettings::onMasterClockDeviceModeChanged);
    connectRelays();
}

void AutomationSettings::connectRelays()
{
    // Connected before the second group, so for a signal in both groups inputNeedUpdate goes out
    // ahead of settingsChanged.
    for (auto changed : {&AutomationSettings::tcSourceChanged, &AutomationSettings::genTCTypeChanged,
                         &AutomationSettings::genTCSourceChanged, &AutomationSettings::genTCPresetChanged,
                         &AutomationSettings::proToolsChanged, &AutomationSettings::showIrigDateEnabledChanged})
        connect(this, changed, this, &AutomationSettings::inputNeedUpdate);
    // A signal left out of this list would not reach settingsChanged. The drop flag needs no entry
    // of its own, because it is announced through genTCTypeChanged.
    for (auto changed :
         {&AutomationSettings::triggerChanged,          &AutomationSettings::tcSourceChanged,
          &AutomationSettings::manualParamsChanged,     &AutomationSettings::deviceParamsChanged,
          &AutomationSettings::triggerTCSourcesChanged, &AutomationSettings::edlParamsChanged,
          &AutomationSettings::scheduleParamsChanged,   &AutomationSettings::recRunParamsChanged,
          &AutomationSettings::rs422ParamsChanged,      &AutomationSettings::genTCTypeChanged,
          &AutomationSettings::genTCSourcesChanged,     &AutomationSettings::genTCSourceChanged,
          &AutomationSettings::genTCPresetChanged,      &AutomationSettings::sdiOffsetChanged,
          &AutomationSettings::rs422OffsetChanged,      &AutomationSettings::saveRecRunTCChanged,
          &AutomationSettings::telecineOffsetChanged,   &AutomationSettings::avidOffsetChanged,
          &AutomationSettings::masterLtcOffsetChanged,  &AutomationSettings::irigOffsetChanged,
          &AutomationSettings::extLtc1OffsetChanged,    &AutomationSettings::extLtc2OffsetChanged,
          &AutomationSettings::proToolsChanged,         &AutomationSettings::forceRP188Changed,
          &AutomationSettings::showIrigDateEnabledChanged})
        connect(this, changed, this, &AutomationSettings::settingsChanged);
}

void AutomationSettings::initTriggers()
{
    // Schedules and RS-422 triggering are never offered.
    m_triggers = {RecordTriggerNo, RecordTriggerDevice, RecordTriggerEdl, RecordTriggerInputRecRun};
    // The list must be filled first, since setTrigger compares against it.
    setTrigger(offeredOrFirst(m_triggers, m_trigger));
}

void AutomationSettings::initTCSources()
{
    // SDI stands first and is therefore the fallback. With no board and no device pool but RS-422
    // available, the list is SDI, external LTC, RS-422, the two IRIG sources and the generator.
    m_tcSources = {TimecodeSourceSdi, TimecodeSourceExtLtc};
    if (m_ltcBoardAvailable)
        m_tcSources.push_back(TimecodeSourceAdrienne);
    if (m_timecodeDevicePoolAvailable)
        m_tcSources.push_back(TimecodeSourceTriggerTimer);
    if (m_rs422TCSourceAvailable)
        m_tcSources.push_back(TimecodeSourceRs422);
    m_tcSources.insert(m_tcSources.end(), {TimecodeSourceIrigSystime, TimecodeSourceIrigVanc, TimecodeSourceGen});
    setTcSource(offeredOrFirst(m_tcSources, m_tcSource));
}

void AutomationSettings::initDeviceSources()
{
    // Sony cameras are covered by the Arri entry.
    m_deviceSources = {DeviceSourcePanasonic, DeviceSourceRed, DeviceSourceArri, DeviceSourceCanon};
    // The record is built anew from the source alone. One that held a Sony source moves to
    // Panasonic, the first entry.
    setDeviceParams({offeredOrFirst(m_deviceSources, m_deviceParams.source)});
}

void AutomationSettings::initGenTCTypes()
{
    m_genTCTypes = {GenTimecodeFreeRun, GenTimecodeRecRun, GenTimecodePerTake, GenTimecodeTelecine, GenTimecodeAvid};
    setGenTCType(offeredOrFirst(m_genTCTypes, m_genTCType));
}

void AutomationSettings::initGenTCSources()
{
    // The master clock is never a source of the generated timecode.
    if (m_genTCType == GenTimecodeFreeRun)
        m_genTCSources = {GenTimecodeSourceLocal, GenTimecodeSourceUtc, GenTimecodeSourcePreset};
    else
        m_genTCSources = {GenTimecodeSourcePreset};
    // Going from free run with UTC to rec run leaves preset as the only choice, so the source
    // becomes preset. Going back to free run keeps preset, which that list also holds; UTC does
    // not return by itself.
    setGenTCSource(offeredOrFirst(m_genTCSources, m_genTCSource));
}

void AutomationSettings::updateTriggerTCSources()
{
    // Must follow initTCSources, or the triggers would keep the old choices. Nothing is emitted
    // here; that is left to the caller.
    m_triggerTCSources = m_tcSources;
}

void AutomationSettings::checkTriggerSources()
{
    // Compares with the trigger copy, so updateTriggerTCSources has to run first.
    setEdlParams(withOfferedSource(m_edlParams, m_triggerTCSources));
    setScheduleParams(withOfferedSource(m_scheduleParams, m_triggerTCSources));
    setRs422Params(withOfferedSource(m_rs422Params, m_triggerTCSources));
}

void AutomationSettings::setRs422TCSourceAvailable(bool available)
{
    // Availability starts as true, so a first call with true does nothing. When RS-422 goes away,
    // a channel source or trigger record set to it falls back to SDI.
    if (available == m_rs422TCSourceAvailable)
        return;
    m_rs422TCSourceAvailable = available;
    initTCSources();
    initDeviceSources();
    updateTriggerTCSources();
    checkTriggerSources();
}

// Also runs when only the drop flag changes, as both share one signal; the rebuild then gives the
// same list.
void AutomationSettings::onGenTCTypeChanged()
{
    initGenTCSources();
    emit genTCSourcesChanged();
    emit genTCSourceChanged();
    updateTriggerTCSources();
    // Leads straight into onTriggerTCSourcesChanged, so the new list must be in place before this
    // is emitted.
    emit triggerTCSourcesChanged();
}

void AutomationSettings::onTriggerTCSourcesChanged()
{
    checkTriggerSources();
    // Announced even when no source moved, because the choices behind the records were rebuilt.
    emit edlParamsChanged();
    emit scheduleParamsChanged();
    emit rs422ParamsChanged();
}

void AutomationSettings::onMasterClockDeviceModeChanged()
{
    // The rebuild's setter announces the generated timecode's source only when it moved.
    initGenTCSources();
    emit genTCSourcesChanged();
}

// The same signal serves autoRecOn and edlMode, which are computed from the trigger.
void AutomationSettings::setTrigger(RecordTrigger trigger)
{
    if (listContains(m_triggers, trigger))
        storeAndNotify(this, m_trigger, trigger, &AutomationSettings::triggerChanged);
}

// Does not consult m_tcSources; an unoffered source is replaced at the next initTCSources.
void AutomationSettings::setTcSource(TimecodeSource source)
{
    storeAndNotify(this, m_tcSource, source, &AutomationSettings::tcSourceChanged);
}

void AutomationSettings::setManualParams(const ManualTriggerParams& params)
{
    storeAndNotify(this, m_manualParams, params, &AutomationSettings::manualParamsChanged);
}

void AutomationSettings::setDeviceParams(const DeviceTriggerParams& params)
{
    storeAndNotify(this, m_deviceParams, params, &AutomationSettings::deviceParamsChanged);
}

void AutomationSettings::setEdlParams(const EDLTriggerParams& params)
{
    storeAndNotify(this, m_edlParams, params, &AutomationSettings::edlParamsChanged);
}

void AutomationSettings::setScheduleParams(const ScheduleTriggerParams& params)
{
    storeAndNotify(this, m_scheduleParams, params, &AutomationSettings::scheduleParamsChanged);
}

void AutomationSettings::setRecRunParams(const InputRecRunTriggerParams& params)
{
    storeAndNotify(this, m_recRunParams, params, &AutomationSettings::recRunParamsChanged);
}

void AutomationSettings::setRs422Params(const RS422TriggerParams& params)
{
    storeAndNotify(this, m_rs422Params, params, &AutomationSettings::rs422ParamsChanged);
}

void AutomationSettings::setGenTCType(GenTimecodeType type)
{
    storeAndNotify(this, m_genTCType, type, &AutomationSettings::genTCTypeChanged);
}

// Emits the type's signal, so the generator sources are rebuilt and the input is told to update.
void AutomationSettings::setGenTCDropFlag(bool drop)
{
    storeAndNotify(this, m_genTCDropFlag, drop, &AutomationSettings::genTCTypeChanged);
}

void AutomationSettings::setGenTCSource(GenTimecodeSource source)
{
    storeAndNotify(this, m_genTCSource, source, &AutomationSettings::genTCSourceChanged);
}

void AutomationSettings::setGenTCPreset(const QString& text)
{
    if (m_genTCPreset.takeText(text))
        emit genTCPresetChanged();
}

// One row drives the JSON key, the accessors, the load check and the range shown to the interface.
// The count 8 stands here and in the header: raising it without adding a row would leave an entry
// with null accessors.
const std::array<AutomationSettings::Offset, 8> AutomationSettings::kOffsets = {{
    {"sdiOffset", "sdi_offset", &AutomationSettings::sdiOffset, &AutomationSettings::setSdiOffset, -10, 10},
    {"rs422Offset", "rs422_offset", &AutomationSettings::rs422Offset, &AutomationSettings::setRs422Offset, -10, 10},
    {"telecineOffset", "telecine_offset", &AutomationSettings::telecineOffset, &AutomationSettings::setTelecineOffset,
     0, 99},
    {"avidOffset", "avid_offset", &AutomationSettings::avidOffset, &AutomationSettings::setAvidOffset, 0, 99},
    {"masterLtcOffset", "master_ltc_offset", &AutomationSettings::masterLtcOffset,
     &AutomationSettings::setMasterLtcOffset, -10, 10},
    {"irigOffset", "irig_offset", &AutomationSettings::irigOffset, &AutomationSettings::setIrigOffset, -99999, 99999},
    {"extLtc1Offset", "ext_ltc1_offset", &AutomationSettings::extLtc1Offset, &AutomationSettings::setExtLtc1Offset,
     -10, 10},
    {"extLtc2Offset", "ext_ltc2_offset", &AutomationSettings::extLtc2Offset, &AutomationSettings::setExtLtc2Offset,
     -10, 10},
}};

// Matches the JSON key, not the legacy element name: "avidOffset" gives 0 to 99, while
// "avid_offset" gives 0 to 0.
QVariantMap AutomationSettings::offsetRange(const QString& setting) const
{
    for (const Offset& offset : kOffsets) {
        if (setting == QLatin1String(offset.key))
            return {{QStringLiteral("from"), offset.low}, {QStringLiteral("to"), offset.high}};
    }
    return {{QStringLiteral("from"), 0}, {QStringLiteral("to"), 0}};
}

void AutomationSettings::loadOffset(const char* key, const Offset& offset, int value)
{
    // A telecine offset of 150 lies outside 0 to 99, so the setter is not called and the current
    // value stays.
    if (acceptLoadedValue(key, value, offset.low, offset.high))
        (this->*offset.set)(value);
}

void AutomationSettings::loadGenTCPreset(const char* key, const QString& text)
{
    // Empty text skips the format check because the setter turns it into 00:00:00:00. An absent
    // JSON key arrives here as empty text too, and so resets the preset.
    if (text.isEmpty() || acceptLoadedTimecode(key, text))
        setGenTCPreset(text);
}

// Like the other offset setters, this stores the number as given; the limits in kOffsets are
// applied in loadOffset.
void AutomationSettings::setSdiOffset(int frames)
{
    storeAndNotify(this, m_sdiOffset, frames, &AutomationSettings::sdiOffsetChanged);
}

void AutomationSettings::setRs422Offset(int frames)
{
    storeAndNotify(this, m_rs422Offset, frames, &AutomationSettings::rs422OffsetChanged);
}

void AutomationSettings::setSaveRecRunTC(bool save)
{
    storeAndNotify(this, m_saveRecRunTC, save, &AutomationSettings::saveRecRunTCChanged);
}

void AutomationSettings::setTelecineOffset(int frames)
{
    storeAndNotify(this, m_telecineOffset, frames, &AutomationSettings::telecineOffsetChanged);
}

void AutomationSettings::setAvidOffset(int frames)
{
    storeAndNotify(this, m_avidOffset, frames, &AutomationSettings::avidOffsetChanged);
}

void AutomationSettings::setMasterLtcOffset(int frames)
{
    storeAndNotify(this, m_masterLtcOffset, frames, &AutomationSettings::masterLtcOffsetChanged);
}

// Counts milliseconds where the other offsets count frames; the load limit of 99999 is just under
// 100 seconds.
void AutomationSettings::setIrigOffset(int milliseconds)
{
    storeAndNotify(this, m_irigOffset, milliseconds, &AutomationSettings::irigOffsetChanged);
}

void AutomationSettings::setExtLtc1Offset(int frames)
{
    storeAndNotify(this, m_extLtc1Offset, frames, &AutomationSettings::extLtc1OffsetChanged);
}

void AutomationSettings::setExtLtc2Offset(int frames)
{
    storeAndNotify(this, m_extLtc2Offset, frames, &AutomationSettings::extLtc2OffsetChanged);
}

void AutomationSettings::setProTools(bool on)
{
    storeAndNotify(this, m_proTools, on, &AutomationSettings::proToolsChanged);
}

// Relayed to settingsChanged only, whereas the Pro Tools and IRIG date switches also ask the input
// to update.
void AutomationSettings::setForceRP188(bool on)
{
    storeAndNotify(this, m_forceRP188, on, &AutomationSettings::forceRP188Changed);
}

void AutomationSettings::setShowIrigDateEnabled(bool on)
{
    storeAndNotify(this, m_showIrigDateEnabled, on, &AutomationSettings::showIrigDateEnabledChanged);
}

void AutomationSettings::setEdlFile(const QString& path)
{
    // The record is replaced whole, so the current source is passed along; otherwise picking a
    // file would lose it.
    setEdlParams(EDLTriggerParams(path.toStdString(), m_edlParams.source));
}

void AutomationSettings::setScheduleFile(const QString& path)
{
    // Works whatever the trigger is: the schedule record is kept and saved although schedules are
    // not offered.
    setScheduleParams(ScheduleTriggerParams(path.toStdString(), m_scheduleParams.source));
}
