#include "settings/FirstVideoDevice.h"

#include <atomic>

namespace {
std::atomic<const TessarayVideoIODevice*> g_firstVideoDevice{nullptr};
}

void setFirstVideoDevice(const TessarayVideoIODevice* device)
{
    g_firstVideoDevice.store(device);
}

const TessarayVideoIODevice* firstVideoDevice()
{
    return g_firstVideoDevice.load();
}
