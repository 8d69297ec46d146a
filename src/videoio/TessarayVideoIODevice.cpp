/*
 * Stores the device index and leaves teardown to the members' destructors.
 */
#include "videoio/TessarayVideoIODevice.h"

TessarayVideoIODevice::TessarayVideoIODevice(uint64_t deviceIndex) : m_deviceIndex(deviceIndex) {}

TessarayVideoIODevice::~TessarayVideoIODevice() = default;
