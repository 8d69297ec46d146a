// HID devices through hidapi. The library keeps one error text per device that every call
// replaces, so calls on one device never overlap: each holds the device's lock. A read waits in
// short slices and lets go of the lock between them, so that a write from another thread waits
// one slice at most.

#include "system/HidDevice.h"

#include <hidapi/hidapi.h>

#include <chrono>
#include <mutex>

namespace {

constexpr int kReadSliceMs = 10;
// Descriptor strings are read into this many wide characters.
constexpr size_t kStringChars = 255;

// hidapi's process-wide state lives while some device is open: another controller may hold one.
std::mutex g_libraryLock;
int g_openDevices = 0;

bool acquireLibrary()
{
    std::lock_guard lock(g_libraryLock);
    if (g_openDevices == 0 && hid_init() != 0)
        return false;
    ++g_openDevices;
    return true;
}

void releaseLibrary()
{
    std::lock_guard lock(g_libraryLock);
    if (--g_openDevices == 0)
        hid_exit();
}

class HidapiDevice final : public HidDevice {
public:
    explicit HidapiDevice(hid_device* device) : m_device(device) {}
    ~HidapiDevice() override
    {
        hid_close(m_device);
        releaseLibrary();
    }

    int read(unsigned char* buffer, size_t size, int timeoutMs) override
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            {
                std::lock_guard lock(m_lock);
                if (const int got = hid_read_timeout(m_device, buffer, size, kReadSliceMs); got != 0)
                    return got < 0 ? -1 : got;
            }
            if (std::chrono::steady_clock::now() >= end)
                return 0;
        }
    }
    int write(const unsigned char* data, size_t size) override
    {
        std::lock_guard lock(m_lock);
        const int written = hid_write(m_device, data, size);
        return written < 0 ? -1 : written;
    }
    std::optional<std::wstring> manufacturer() override { return text(hid_get_manufacturer_string); }
    std::optional<std::wstring> product() override { return text(hid_get_product_string); }
    std::optional<std::wstring> serialNumber() override { return text(hid_get_serial_number_string); }

private:
    std::optional<std::wstring> text(int (*get)(hid_device*, wchar_t*, size_t))
    {
        wchar_t buffer[kStringChars + 1] = {};
        std::lock_guard lock(m_lock);
        if (get(m_device, buffer, kStringChars) != 0)
            return std::nullopt;
        return std::wstring(buffer);
    }

    hid_device* m_device;
    std::mutex m_lock;
};

} // namespace

std::unique_ptr<HidDevice> openHidapiDevice(unsigned short vendorId, unsigned short productId)
{
    if (!acquireLibrary())
        return nullptr;
    hid_device* device = nullptr;
    if (hid_device_info* found = hid_enumerate(vendorId, productId)) {
        device = hid_open_path(found->path);
        hid_free_enumeration(found);
    }
    if (!device) {
        releaseLibrary();
        return nullptr;
    }
    return std::make_unique<HidapiDevice>(device);
}
