/*
 * Offers stored preferences to QML as properties without caching them: getters read the store at
 * each call, and setters write before they signal. Six plain switches share store(), while live
 * mode, signal loss and the drive mappings have their own paths. The Windows drive mapping reaches
 * the drive manager through a signal; the old VJ mapping is handed to it by a direct call, and its
 * driveMappingChanged is relayed back as this class's own signal.
 */
#include "qtui/ui/preferences/PreferencesManager.h"

#include "qtui/ui/QmlModule.h"
#include "base/TessarayDbg.h"
#include "input/SignalLossBehavior.h"
#include "system/TessarayDriveMgr.h"
#include "utils/Prefs.h"

namespace {

// These strings are the keys of the stored values. Changing one makes the getter miss what the
// user has saved and return its default.
constexpr const char* kSafeMode = "safe_mode";
constexpr const char* kThreeGbps = "_3gbps";
constexpr const char* kOut444 = "_444out";
constexpr const char* kShortStopPress = "longShort";
constexpr const char* kRecStop = "recStop";
constexpr const char* kUseOnscreenKeyboard = "useOnscreenKeyboard";
constexpr const char* kOldVjDriveMapping = "oldVjDriveMapping";
constexpr const char* kUseWindowsDriveMapping = "use_windows_drive_mapping";
constexpr const char* kLiveMode = "live_mode";

// The two ends of the accepted range; the value between them is valid as well.
constexpr int kSignalLossStopRecord = 0;
constexpr int kSignalLossRepeatLastFrame = 2;

} // namespace

PreferencesManager::PreferencesManager(TessarayDriveMgr* driveMgr, QObject* parent)
    : QObject(parent), m_driveMgr(driveMgr)
{
    // Lets a single allSettingsChanged announce all six switches that go through store(). A
    // further switch of that kind needs an entry here, or QML would go on showing its old value
    // after a reset.
    for (void (PreferencesManager::*changed)() :
         {&PreferencesManager::safeModeChanged, &PreferencesManager::_3gbpsChanged, &PreferencesManager::_444outChanged,
          &PreferencesManager::shortStopPressChanged, &PreferencesManager::recStopChanged,
          &PreferencesManager::useOnscreenKeyboardChanged})
        connect(this, &PreferencesManager::allSettingsChanged, this, changed);
    if (m_driveMgr) {
        connect(m_driveMgr, &TessarayDriveMgr::driveMappingChanged, this,
                &PreferencesManager::oldVjDriveMappingChanged);
        connect(this, &PreferencesManager::useWindowsDriveMappingChanged, m_driveMgr,
                &TessarayDriveMgr::setUseWindowsDriveMapping);
    }
    // Writes back the value just read, for the sake of the signal: it hands the stored setting to
    // the drive manager at start. It therefore has to follow the connections above.
    setUseWindowsDriveMapping(useWindowsDriveMapping());
}

bool PreferencesManager::safeMode() const
{
    return readPrefsBool(kSafeMode, false);
}

void PreferencesManager::setSafeMode(bool on)
{
    store(kSafeMode, on, &PreferencesManager::safeModeChanged);
}

bool PreferencesManager::threeGbps() const
{
    return readPrefsBool(kThreeGbps, false);
}

void PreferencesManager::setThreeGbps(bool on)
{
    store(kThreeGbps, on, &PreferencesManager::_3gbpsChanged);
}

bool PreferencesManager::out444() const
{
    return readPrefsBool(kOut444, false);
}

void PreferencesManager::setOut444(bool on)
{
    // The output and input layers read the key once, at their first use: this reaches them at
    // the next start.
    store(kOut444, on, &PreferencesManager::_444outChanged);
}

bool PreferencesManager::shortStopPress() const
{
    return readPrefsBool(kShortStopPress, false);
}

void PreferencesManager::setShortStopPress(bool on)
{
    store(kShortStopPress, on, &PreferencesManager::shortStopPressChanged);
}

bool PreferencesManager::recStop() const
{
    return readPrefsBool(kRecStop, false);
}

void PreferencesManager::setRecStop(bool on)
{
    store(kRecStop, on, &PreferencesManager::recStopChanged);
}

bool PreferencesManager::useOnscreenKeyboard() const
{
    // On when the key is missing, unlike the other switches that go through store().
    return readPrefsBool(kUseOnscreenKeyboard, true);
}

void PreferencesManager::setUseOnscreenKeyboard(bool on)
{
    store(kUseOnscreenKeyboard, on, &PreferencesManager::useOnscreenKeyboardChanged);
}

bool PreferencesManager::useWindowsDriveMapping() const
{
    return readPrefsBool(kUseWindowsDriveMapping, false);
}

// Emits even when the value is unchanged. The constructor depends on that, so an early return here
// would leave the drive manager without its start value.
void PreferencesManager::setUseWindowsDriveMapping(bool on)
{
    writePrefsBool(kUseWindowsDriveMapping, on);
    emit useWindowsDriveMappingChanged(on);
}

bool PreferencesManager::liveMode() const
{
    // Stored as an integer: a missing key counts as 1, so live mode is on by default, and any
    // value other than 0 reads as on.
    return readPrefsInt(kLiveMode, 1) != 0;
}

void PreferencesManager::setLiveMode(bool on)
{
    writePrefsInt(kLiveMode, on ? 1 : 0);
    emit liveModeChanged();
}

// Reads the key directly although the drive manager writes it, so the getter also works without a
// manager.
bool PreferencesManager::oldVjDriveMapping() const
{
    return readPrefsBool(kOldVjDriveMapping, false);
}

void PreferencesManager::setOldVjDriveMapping(bool on)
{
    // The drive manager owns this switch: it writes the key, on the machines it applies to
    // only, re-sorts its drive positions and announces the change.
    if (m_driveMgr)
        m_driveMgr->setOldVjDriveMapping(on);
}

int PreferencesManager::signalLossBehavior() const
{
    return readSignalLossBehavior();
}

void PreferencesManager::setSignalLossBehavior(int behavior)
{
    // A value outside the range is refused, not clamped: 3 is logged and the stored behaviour
    // stays.
    if (behavior < kSignalLossStopRecord || behavior > kSignalLossRepeatLastFrame) {
        TSY_LOG("PreferencesManager::setSignalLossBehavior: %d is not a signal-loss behaviour, kept %d", behavior,
                readSignalLossBehavior());
        return;
    }
    if (behavior == readSignalLossBehavior())
        return;
    // Stored before either signal, so a handler that reads the behaviour back gets the new one.
    // Choosing the current behaviour again returned above and asks for no input update.
    storeSignalLossBehavior(behavior);
    emit signalLossBehaviorChanged();
    emit inputsNeedUpdate();
}

// The member pointer names the signal that belongs to the key. The write comes first because
// handlers read the property back from the store.
void PreferencesManager::store(const char* key, bool on, void (PreferencesManager::*changed)())
{
    writePrefsBool(key, on);
    emit (this->*changed)();
}

void PreferencesManager::resetAllToDefaults()
{
    // No defaults are written: with the keys gone, each getter returns the default it passes, so
    // safe mode reads off and the on-screen keyboard on.
    openPrefsIni()->clear();
    // Has to follow the clearing, when the getter returns false; passing that on gives the drive
    // manager the default too.
    setOldVjDriveMapping(oldVjDriveMapping());
    emit allSettingsChanged();
}

void PreferencesManager::registerQmlType(const QmlModule& module)
{
    module.uncreatable<PreferencesManager>("PreferencesManager");
}
