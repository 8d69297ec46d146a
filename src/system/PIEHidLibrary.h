#pragma once
// The keypad maker's library, loaded at run time: its device record, its entry points as this
// program calls them, and the seam that loads it ("libPIEHid.so") and resolves names in it.

#include <cstdint>
#include <memory>

// One keypad as the enumeration fills it in.
struct PIDeviceInfo {
    uint32_t productId = 0;
    uint32_t reserved = 0;
    uint32_t usagePage = 0;
    uint32_t handle = 0;
};
static_assert(sizeof(PIDeviceInfo) == 16);

// Called by the library on its reading thread with each input report (of the device's read
// length) or an error code; returns 1.
using PIDataCallback = uint32_t (*)(uint8_t* report, uint32_t handle, uint32_t error);

// `count` holds the capacity of `devices` on the way in and the number filled in on the way out.
using PIEnumerate = uint32_t (*)(uint32_t vendorId, PIDeviceInfo* devices, uint32_t* count);
using PISetupInterfaceEx = uint32_t (*)(uint32_t handle, uint32_t flags);
using PICloseInterface = void (*)(uint32_t handle);
using PICleanupInterface = void (*)(uint32_t handle);
using PISetDataCallbackEx = uint32_t (*)(uint32_t handle, uint32_t enable, PIDataCallback callback, uint32_t flags);
using PIWriteData = uint32_t (*)(uint32_t handle, uint8_t* data);
using PIGetLength = uint32_t (*)(uint32_t handle);

class PIEHidLibrary {
public:
    virtual ~PIEHidLibrary() = default;
    // The entry point named `name`, or null.
    virtual void* resolve(const char* name) = 0;
};

// The library from the loader's search path, or null (logged) when it cannot be loaded.
std::unique_ptr<PIEHidLibrary> loadPIEHidLibrary();
