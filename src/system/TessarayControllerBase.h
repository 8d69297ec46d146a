#pragma once
// A hardware controller with keys (a keypad): it finds and opens its devices and hands their
// input reports to registered listeners and, as posted events, to one target object.

#include "base/TessarayResult.h"

#include <cstddef>
#include <cstdint>

class QObject;

// Receives every report of the devices it listens to, on the controller's reading thread.
using ControllerListener = void (*)(const uint8_t* report, size_t length, uint32_t deviceHandle, void* context);

// As a device filter: every device. As a device handle: the first device.
constexpr uint32_t kEveryControllerDevice = 0xFFFFFFFF;

class TessarayControllerBase {
public:
    virtual TessarayResult init() = 0;
    virtual void shutdown() = 0;
    virtual uint32_t getDeviceCount() = 0;
    // kEveryControllerDevice when `index` is out of range.
    virtual uint32_t getDeviceHandle(uint32_t index) = 0;
    // `filter`: a device handle, or kEveryControllerDevice. Listeners run with the controller's
    // lock held and must not call back into it.
    virtual void addListener(ControllerListener listener, void* context, uint32_t filter) = 0;
    // Removes the first listener added with both equal.
    virtual void removeListener(ControllerListener listener, void* context) = 0;
    // The object the key events are posted to (null: none). It must outlive the controller or be
    // replaced first.
    virtual void setWindow(QObject* window) = 0;

protected:
    ~TessarayControllerBase() = default;
};
