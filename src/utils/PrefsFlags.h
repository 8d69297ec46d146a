#pragma once
// Switches of prefs.ini read once, at their first use, and kept for the rest of the run, so
// that per-frame code can test them cheaply. Editing prefs.ini during the run changes what
// the readers of Prefs.h return, not these flags.

#include <array>
#include <atomic>
#include <cstdint>

enum class PrefsFlag {
    Gps,              // "gps"
    ThreeGbps,        // "_3gbps"
    Out444,           // "_444out"
    PNotPsf,          // "pnotpsf"
    Winbond,          // "winbond_off"
    CrashRestart,     // "crash_res_off"
    PlayLog,          // "play_log"
    PlayLog2,         // "play_log2"
    DeckCtrlLog,      // "deckctrl_log"
    Output3d,         // "output_3d_off"
    Journal,          // "journal_off"
    AllocLog,         // "alloc_log"
    OutMgrOverlayLog, // "outmgr_overlay_log"
};
constexpr int kPrefsFlagCount = 13;

// One cell per flag. A switch is on when its value is 1; a switch whose key ends in "_off"
// is enabled when its value is 0, which includes a missing key. Any other value turns both
// kinds off. Any thread may ask; two first reads at once store the same value.
class PrefsFlagCache {
public:
    PrefsFlagCache();
    bool isEnabled(PrefsFlag flag);
    // Stores the value that enables or disables the switch, in the cell and in prefs.ini.
    void setEnabled(PrefsFlag flag, bool enabled);

private:
    std::array<std::atomic<int64_t>, kPrefsFlagCount> m_cells;
};

// The process's cells, shared by every place that tests a flag.
PrefsFlagCache& prefsFlags();

bool isGpsEnabled();
bool is3GbpsEnabled();
bool is444OutEnabled();
bool isPNotPsfEnabled();
bool isWinbondEnabled();
bool isCrashRestartEnabled();
bool isPlayLogEnabled();
bool isPlayLog2Enabled();
bool isDeckCtrlLogEnabled();
bool isOutput3dEnabled();
bool isJournalEnabled();
// Writes "journal_off" only when journaling changes.
void setJournalEnabled(bool enabled);
bool isAllocLogEnabled();
bool isOutMgrOverlayLogEnabled();
