/*
 * The atomic starts at an unread marker, which the first reader replaces with the preference or
 * its default; a store replaces the cached value before it writes the preference.
 */
#include "input/SignalLossBehavior.h"

#include "utils/Prefs.h"

#include <atomic>

namespace {

constexpr const char* kKey = "signal_loss_behavior";
constexpr int32_t kDefault = 2;
constexpr int32_t kUnread = -1;

std::atomic<int32_t> g_cached{kUnread};

} // namespace

int32_t readSignalLossBehavior()
{
    int32_t value = g_cached.load();
    if (value == kUnread) {
        value = readPrefsInt(kKey, kDefault);
        g_cached.store(value);
    }
    return value;
}

void storeSignalLossBehavior(int32_t behavior)
{
    g_cached.store(behavior);
    writePrefsInt(kKey, behavior);
}
