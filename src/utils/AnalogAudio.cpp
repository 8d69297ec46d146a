/*
 * Holds one process-wide engine behind a mutex; the getter returns its own shared_ptr, so a
 * replaced engine lives on while a caller still holds it.
 */
#include "utils/AnalogAudio.h"

#include <mutex>

namespace {

std::mutex g_mutex;
std::shared_ptr<AnalogAudioEngine> g_engine;

} // namespace

void setAnalogAudioEngine(std::shared_ptr<AnalogAudioEngine> engine)
{
    std::lock_guard lock(g_mutex);
    g_engine = std::move(engine);
}

std::shared_ptr<AnalogAudioEngine> analogAudioEngine()
{
    std::lock_guard lock(g_mutex);
    return g_engine;
}
