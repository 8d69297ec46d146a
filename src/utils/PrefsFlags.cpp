#include "utils/PrefsFlags.h"

#include "utils/Prefs.h"

#include <limits>

namespace {

// Outside every value prefs.ini can give, so that a stored -1 is kept like any other value.
constexpr int64_t kUnread = std::numeric_limits<int64_t>::min();

struct FlagKey {
    const char* name;
    int32_t enabledValue;
};

constexpr FlagKey kFlagKeys[kPrefsFlagCount] = {
    {"gps", 1},          {"_3gbps", 1},        {"_444out", 1},       {"pnotpsf", 1},
    {"winbond_off", 0},  {"crash_res_off", 0}, {"play_log", 1},      {"play_log2", 1},
    {"deckctrl_log", 1}, {"output_3d_off", 0}, {"journal_off", 0},   {"alloc_log", 1},
    {"outmgr_overlay_log", 1},
};

} // namespace

PrefsFlagCache::PrefsFlagCache()
{
    for (auto& cell : m_cells)
        cell.store(kUnread, std::memory_order_relaxed);
}

bool PrefsFlagCache::isEnabled(PrefsFlag flag)
{
    const auto index = static_cast<size_t>(flag);
    const FlagKey& key = kFlagKeys[index];
    int64_t value = m_cells[index].load(std::memory_order_relaxed);
    if (value == kUnread) {
        value = readPrefsInt(key.name, 0);
        m_cells[index].store(value, std::memory_order_relaxed);
    }
    return value == key.enabledValue;
}

void PrefsFlagCache::setEnabled(PrefsFlag flag, bool enabled)
{
    const auto index = static_cast<size_t>(flag);
    const FlagKey& key = kFlagKeys[index];
    // A switch has two values: the one that enables it and its opposite (0 or 1).
    const int32_t value = enabled ? key.enabledValue : 1 - key.enabledValue;
    m_cells[index].store(value, std::memory_order_relaxed);
    writePrefsInt(key.name, value);
}

PrefsFlagCache& prefsFlags()
{
    static PrefsFlagCache cache;
    return cache;
}

bool isGpsEnabled() { return prefsFlags().isEnabled(PrefsFlag::Gps); }
bool is3GbpsEnabled() { return prefsFlags().isEnabled(PrefsFlag::ThreeGbps); }
bool is444OutEnabled() { return prefsFlags().isEnabled(PrefsFlag::Out444); }
bool isPNotPsfEnabled() { return prefsFlags().isEnabled(PrefsFlag::PNotPsf); }
bool isWinbondEnabled() { return prefsFlags().isEnabled(PrefsFlag::Winbond); }
bool isCrashRestartEnabled() { return prefsFlags().isEnabled(PrefsFlag::CrashRestart); }
bool isPlayLogEnabled() { return prefsFlags().isEnabled(PrefsFlag::PlayLog); }
bool isPlayLog2Enabled() { return prefsFlags().isEnabled(PrefsFlag::PlayLog2); }
bool isDeckCtrlLogEnabled() { return prefsFlags().isEnabled(PrefsFlag::DeckCtrlLog); }
bool isOutput3dEnabled() { return prefsFlags().isEnabled(PrefsFlag::Output3d); }
bool isJournalEnabled() { return prefsFlags().isEnabled(PrefsFlag::Journal); }
void setJournalEnabled(bool enabled)
{
    if (isJournalEnabled() != enabled)
        prefsFlags().setEnabled(PrefsFlag::Journal, enabled);
}
bool isAllocLogEnabled() { return prefsFlags().isEnabled(PrefsFlag::AllocLog); }
bool isOutMgrOverlayLogEnabled() { return prefsFlags().isEnabled(PrefsFlag::OutMgrOverlayLog); }
