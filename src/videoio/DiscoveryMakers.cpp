/*
 * Holds the registered scanner and card library behind one mutex and hands out copies, so a scan
 * runs unlocked and the returned shared_ptr keeps the library alive even if another registration
 * replaces it.
 */
#include "videoio/DiscoveryMakers.h"

#include <mutex>

namespace {

std::mutex g_discoveryMutex;
AjaScanner g_ajaScanner;
std::shared_ptr<BluefishCardLibrary> g_bluefish;

} // namespace

void setAjaScanner(AjaScanner scanner)
{
    std::lock_guard lock(g_discoveryMutex);
    g_ajaScanner = std::move(scanner);
}

void setBluefishCardLibrary(std::shared_ptr<BluefishCardLibrary> library)
{
    std::lock_guard lock(g_discoveryMutex);
    g_bluefish = std::move(library);
}

AjaScanner ajaScanner()
{
    std::lock_guard lock(g_discoveryMutex);
    return g_ajaScanner;
}

std::shared_ptr<BluefishCardLibrary> bluefishCardLibrary()
{
    std::lock_guard lock(g_discoveryMutex);
    return g_bluefish;
}
