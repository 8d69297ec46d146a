/*
 * Drives the plug and unplug notifier by calling its event methods directly, and checks who is
 * called with what and what is logged. The listeners append to one shared string, so the order of
 * calls can be compared as text; it has to be cleared before events are fired. The last test
 * builds a small sysfs tree in a temporary folder and lists the USB devices in it.
 */
#include "system/TessarayUnplug.h"

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// What the listeners heard, one "name:letter:kind" a call.
std::string heard;

void first(int32_t letter, int32_t kind, void* context)
{
    // The context must be a NUL-terminated string, as it is printed as the listener's name.
    heard += std::string(static_cast<const char*>(context)) + ":" + char(letter) + ":" + std::to_string(kind) + " ";
}

void second(int32_t letter, int32_t kind, void*)
{
    heard += std::string("second:") + char(letter) + ":" + std::to_string(kind) + " ";
}

void usb(uint16_t vendorId, uint16_t productId, int32_t kind, void*)
{
    heard += "usb:" + std::to_string(vendorId) + ":" + std::to_string(productId) + ":" + std::to_string(kind) + " ";
}

TEST(TessarayUnplugTest, ListenersAreRegisteredOncePerCallbackAndContext)
{
    TessarayUnplug unplug;
    char a[] = "a", b[] = "b";
    EXPECT_EQ(unplug.addVolumeListener(first, a), TSY_OK);
    EXPECT_EQ(unplug.addVolumeListener(first, a), TSY_E_FAIL);
    EXPECT_EQ(unplug.addVolumeListener(first, b), TSY_OK);
    // The context is known but the function was not added with it, so nothing is removed.
    EXPECT_EQ(unplug.removeVolumeListener(second, a), TSY_E_FAIL);
    EXPECT_EQ(unplug.removeVolumeListener(first, a), TSY_OK);
    EXPECT_EQ(unplug.removeVolumeListener(first, a), TSY_E_FAIL);
    EXPECT_EQ(unplug.addUsbListener(usb, nullptr), TSY_OK);
    EXPECT_EQ(unplug.addUsbListener(usb, nullptr), TSY_E_FAIL);
    EXPECT_EQ(unplug.removeUsbListener(usb, nullptr), TSY_OK);
    EXPECT_EQ(unplug.removeUsbListener(usb, nullptr), TSY_E_FAIL);
}

TEST(TessarayUnplugTest, EventsAreLoggedAndReachEveryListenerInOrder)
{
    TessarayUnplug unplug;
    char a[] = "a";
    unplug.addVolumeListener(second, nullptr);
    unplug.addVolumeListener(first, a);
    unplug.addUsbListener(usb, nullptr);
    heard.clear();
    LogCapture log;
    unplug.onVolumeChanged('D', kUnplugArrived);
    unplug.onVolumeChanged('E', kUnplugRemoved);
    unplug.onUSBChanged(0x0781, 0x5567, kUnplugArrived);
    // The ids are heard in decimal, 0x0781 being 1921 and 0x5567 being 21863, while the log has
    // them in hex.
    EXPECT_EQ(heard, "second:D:0 a:D:0 second:E:1 a:E:1 usb:1921:21863:0 ");
    const std::string text = log.text();
    EXPECT_NE(text.find("onVolumeChanged: Arrived - D"), std::string::npos);
    EXPECT_NE(text.find("onVolumeChanged: Removed - E"), std::string::npos);
    EXPECT_NE(text.find("onUSBChanged: Arrived - VID:0x0781 PID:0x5567"), std::string::npos);
}

TEST(UsbDeviceListTest, DevicesWithIdsAreListedAndInterfacesSkipped)
{
    TempFolder folder;
    // A null vendor or product leaves that file out, as for the interface entry 1-2:1.0.
    const auto device = [&folder](const std::string& name, const char* vendor, const char* product) {
        const std::string path = folder / ("bus/usb/devices/" + name);
        std::filesystem::create_directories(path);
        if (vendor)
            std::ofstream(path + "/idVendor") << vendor << "\n";
        if (product)
            std::ofstream(path + "/idProduct") << product << "\n";
    };
    device("usb1", "1d6b", "0002");
    device("1-2", "0781", "5567");
    device("1-2:1.0", nullptr, nullptr);
    device("1-3", "07zz", "0001");
    // The stale entry shows that the list is replaced, not added to.
    std::vector<UsbDeviceInfo> devices{{1, 2, "stale"}};
    ASSERT_EQ(enumerateUsbDevices(folder.path(), devices), TSY_OK);
    // Only two of the four entries count: 07zz is not hex throughout. 1-2 comes before usb1,
    // though usb1 was created first.
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].vendorId, 0x0781);
    EXPECT_EQ(devices[0].productId, 0x5567);
    EXPECT_EQ(devices[0].path, folder / "bus/usb/devices/1-2");
    EXPECT_EQ(devices[1].vendorId, 0x1d6b);

    LogCapture log;
    EXPECT_EQ(enumerateUsbDevices(folder / "missing", devices), TSY_E_FAIL);
    // A failed call also drops the two devices left from the call before.
    EXPECT_TRUE(devices.empty());
    EXPECT_NE(log.text().find("Error enumerating USB devices"), std::string::npos);
}

} // namespace
