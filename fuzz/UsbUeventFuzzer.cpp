// A datagram on the kernel's uevent socket, read for a USB device that arrived or was removed.
// The bytes are copied to a block of exactly their size, so that a read past the datagram is
// caught.

#include "FuzzSupport.h"

#include "system/TessarayUnplug.h"
#include "system/UsbUevent.h"

#include <memory>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto datagram = std::make_unique<char[]>(size);
    std::copy(data, data + size, datagram.get());
    if (const std::optional<UsbPlugEvent> event = parseUsbUevent(datagram.get(), size))
        FUZZ_CHECK(event->kind == kUnplugArrived || event->kind == kUnplugRemoved);
    return 0;
}
