#pragma once
// How the keypad maker's library is called: its device record, its entry names and the shapes
// of the entries, shared by the keypad controller and the library that stands in for the maker's.

#include <array>
#include <cstdint>

// One keypad interface as the enumeration fills it in.
struct PIDeviceInfo {
    uint32_t productId = 0;
    uint32_t reserved = 0;
    uint32_t usagePage = 0;
    uint32_t handle = 0;
};
static_assert(sizeof(PIDeviceInfo) == 16);

namespace piehid {

// Every exported entry name.
inline constexpr std::array<const char*, 17> kEntryNames = {
    "EnumeratePIE", "GetXKeyVersion", "SetupInterface", "SetupInterfaceEx", "CloseInterface",
    "CleanupInterface", "ReadData", "BlockingReadData", "WriteData", "FastWrite", "ReadLast",
    "ClearBuffer", "GetReadLength", "GetWriteLength", "SetDataCallback", "SetDataCallbackEx",
    "SetErrorCallback"};

// Result codes the stand-in gives (0 is success).
inline constexpr uint32_t kOtherEnumerationError = 103;
inline constexpr uint32_t kBadSetupHandle = 201;
inline constexpr uint32_t kCannotCreateReadThread = 204;
inline constexpr uint32_t kCannotOpenReadHandle = 205;
inline constexpr uint32_t kBadReadHandle = 301;
inline constexpr uint32_t kInsufficientData = 304;
inline constexpr uint32_t kReadUnplugged = 307;
inline constexpr uint32_t kBadWriteHandle = 401;
inline constexpr uint32_t kWriteFailed = 403;
inline constexpr uint32_t kWriteUnplugged = 407;
inline constexpr uint32_t kBadCallbackHandle = 601;

} // namespace piehid

// Called by the library on its reading thread with each input report (of the device's read
// length, report ID first) or an error code (307: the keypad was unplugged); returns 1.
using PIDataCallback = uint32_t (*)(uint8_t* report, uint32_t handle, uint32_t error);
// Called by the library on its reading thread when a keypad fails.
using PIErrorCallback = uint32_t (*)(uint32_t handle, uint32_t error);

// `count` holds the capacity of `devices` on the way in and the number filled in on the way out.
using PIEnumerate = uint32_t (*)(uint32_t vendorId, PIDeviceInfo* devices, uint32_t* count);
using PISetupInterfaceEx = uint32_t (*)(uint32_t handle, uint32_t flags);
using PICloseInterface = void (*)(uint32_t handle);
using PICleanupInterface = void (*)(uint32_t handle);
using PISetDataCallbackEx = uint32_t (*)(uint32_t handle, uint32_t enable, PIDataCallback callback, uint32_t flags);
using PIWriteData = uint32_t (*)(uint32_t handle, uint8_t* data);
using PIGetLength = uint32_t (*)(uint32_t handle);
