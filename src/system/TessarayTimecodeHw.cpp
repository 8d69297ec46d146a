/*
 * Lends pooled timecode devices out by index: acquiring marks an entry as in use, and releasing
 * finds it again by its pointer. Entries are appended and not erased, so an index keeps meaning
 * the same device.
 */
#include "system/TessarayTimecodeHw.h"

std::shared_ptr<TessarayTimecodeDevice> TessarayTimecodeHw::acquireDevice(size_t index)
{
    if (index >= m_devices.size() || m_devices[index].inUse)
        return nullptr;
    m_devices[index].inUse = true;
    return m_devices[index].device;
}

void TessarayTimecodeHw::releaseDevice(const std::shared_ptr<TessarayTimecodeDevice>& device)
{
    for (Entry& entry : m_devices) {
        if (entry.device == device)
            entry.inUse = false;
    }
}

void TessarayTimecodeHw::addDevice(std::shared_ptr<TessarayTimecodeDevice> device)
{
    m_devices.push_back({std::move(device), false});
}

int32_t TessarayTimecodeHw::getCapabilities() const
{
    int32_t capabilities = 0;
    for (const Entry& entry : m_devices)
        capabilities |= entry.device->getCapabilities();
    return capabilities;
}
