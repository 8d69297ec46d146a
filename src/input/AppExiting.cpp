/*
 * Holds one process-wide atomic flag that, once set, never goes back.
 */
#include "input/AppExiting.h"

#include <atomic>

namespace {

std::atomic<bool> g_exiting{false};

} // namespace

void setAppExiting()
{
    g_exiting.store(true);
}

bool appExiting()
{
    return g_exiting.load();
}
