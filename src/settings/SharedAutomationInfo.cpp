/*
 * Keeps the master clock's offered modes, chosen modes and preset, and announces changes to them.
 * The constructor ties each list's change signal to a slot that checks the held mode against the
 * new list and passes the result to the ordinary mode setter. A replaced mode is therefore also
 * written to the preferences and announced like a user's choice.
 */
#include "settings/SharedAutomationInfo.h"

#include "settings/StoreAndNotify.h"
#include "utils/Prefs.h"
#include "utils/SystemTime.h"

namespace {

// These keys find the modes saved by earlier runs; under a changed key the read would fall back to
// 0.
constexpr const char* kDeviceModeKey = "master_clock_mode";
constexpr const char* kGenModeKey = "master_clock_gen_mode";

// The held mode when the list offers it, else the list's first mode, or 0 for an empty list.
template <class Mode>
Mode offeredMode(const std::vector<Mode>& modes, Mode current)
{
    // With modes 1 and 2 offered, a held 2 stays and a held 5 becomes 1.
    if (listContains(modes, current))
        return current;
    return modes.empty() ? Mode(0) : modes.front();
}

} // namespace

SharedAutomationInfo::SharedAutomationInfo(QObject* parent)
    : QObject(parent), m_deviceMode(MasterClockDeviceMode(readPrefsInt(kDeviceModeKey, 0))),
      m_genMode(MasterClockGenMode(readPrefsInt(kGenModeKey, 0)))
{
    // The lists start empty and storeAndNotify ignores an equal list, so installing an empty list
    // at startup triggers no check and the mode read from the preferences stays.
    connect(this, &SharedAutomationInfo::masterClockDeviceModesChanged, this,
            &SharedAutomationInfo::onAvailableDeviceModesChanged);
    connect(this, &SharedAutomationInfo::masterClockGenModesChanged, this,
            &SharedAutomationInfo::onAvailableGenModesChanged);
}

void SharedAutomationInfo::setMasterClockDeviceModes(const MasterClockDeviceModeList& modes)
{
    storeAndNotify(this, m_deviceModes, modes, &SharedAutomationInfo::masterClockDeviceModesChanged);
}

void SharedAutomationInfo::setMasterClockDeviceMode(MasterClockDeviceMode mode)
{
    if (mode == m_deviceMode)
        return;
    // Stored and written before the signal, so slots find the new mode in both places. The
    // equality test above also spares a write when a new list still offers the held mode.
    m_deviceMode = mode;
    writePrefsInt(kDeviceModeKey, mode);
    emit masterClockDeviceModeChanged();
}

void SharedAutomationInfo::setMasterClockGenModes(const MasterClockGenModeList& modes)
{
    storeAndNotify(this, m_genModes, modes, &SharedAutomationInfo::masterClockGenModesChanged);
}

void SharedAutomationInfo::setMasterClockGenMode(MasterClockGenMode mode)
{
    if (mode == m_genMode)
        return;
    m_genMode = mode;
    writePrefsInt(kGenModeKey, mode);
    emit masterClockGenModeChanged();
}

void SharedAutomationInfo::setMasterClockPresetEnabled(bool enabled)
{
    // Shares its signal with the preset text, so a listener has to read both again.
    storeAndNotify(this, m_presetEnabled, enabled, &SharedAutomationInfo::masterClockPresetChanged);
}

void SharedAutomationInfo::setMasterClockPresetText(const QString& text)
{
    if (m_preset.takeText(text))
        emit masterClockPresetChanged();
}

void SharedAutomationInfo::setMasterClockPresetFromTime(const SystemTime& time, bool drop, int fps, bool interlaced)
{
    TessarayTimecode value;
    value.fromSystemTime(time, drop, fps, interlaced);
    takePreset(value);
}

void SharedAutomationInfo::setMasterClockPresetFromUTC(bool drop, int fps, bool interlaced)
{
    // Differs from the local variant only in the clock it reads; both end in takePreset, which
    // emits only when the preset reports a change.
    setMasterClockPresetFromTime(systemTimeUtcNow(), drop, fps, interlaced);
}

void SharedAutomationInfo::setMasterClockPresetFromLocal(bool drop, int fps, bool interlaced)
{
    setMasterClockPresetFromTime(systemTimeLocalNow(), drop, fps, interlaced);
}

void SharedAutomationInfo::takePreset(const TessarayTimecode& value)
{
    if (m_preset.take(value))
        emit masterClockPresetChanged();
}

void SharedAutomationInfo::onAvailableDeviceModesChanged()
{
    setMasterClockDeviceMode(offeredMode(m_deviceModes, m_deviceMode));
}

void SharedAutomationInfo::onAvailableGenModesChanged()
{
    setMasterClockGenMode(offeredMode(m_genModes, m_genMode));
}
