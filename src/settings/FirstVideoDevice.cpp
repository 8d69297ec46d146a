/*
 * Shares one card pointer between threads through an atomic; it reads as null until a card is
 * published.
 */
#include "settings/FirstVideoDevice.h"

#include <atomic>

namespace {
std::atomic<const CardCapabilities*> g_firstVideoDevice{nullptr};
}

void setFirstVideoDevice(const CardCapabilities* device)
{
    g_firstVideoDevice.store(device);
}

const CardCapabilities* firstVideoDevice()
{
    return g_firstVideoDevice.load();
}
