// The texts sysfs gives for a disk's port table entry: the device path that names its ATA port,
// and its serial as the disk list holds it (possibly as hexadecimal pairs).

#include "FuzzSupport.h"

#include "system/DiskIdentity.h"
#include "system/DiskPortInfo.h"

#include <algorithm>
#include <cctype>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int32_t port = ataPortOfDevicePath(text);
    FUZZ_CHECK(port >= -1 && port < 0xFFFF);
    const std::string serial = diskListSerial(text);
    FUZZ_CHECK(serial.size() <= text.size());
    FUZZ_CHECK(std::none_of(serial.begin(), serial.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }));
    return 0;
}
