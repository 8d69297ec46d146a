/*
 * Checks the way of a USB plug event from the raw datagram to the listeners. One test feeds
 * hand-built messages to the parser; the others run the watcher on a netlink socket, or on none.
 * With a socket, a datagram goes from the sender to the watcher's port, is parsed, passes through
 * the notifier and ends in Heard, while the test polls for it.
 */
#include "system/UsbEventWatcher.h"

#include "../support/LogCapture.h"
#include "../support/Waiting.h"
#include "system/TessarayUnplug.h"
#include "system/UsbUevent.h"

#include <gtest/gtest.h>

#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Failures name the event's fields.
void PrintTo(const UsbPlugEvent& event, std::ostream* out)
{
    *out << std::hex << "{VID 0x" << event.vendorId << ", PID 0x" << event.productId << ", kind " << event.kind << "}";
}

namespace {

// The fields, each followed by its NUL, as the kernel sends them.
std::string datagram(std::initializer_list<std::string> fields)
{
    std::string bytes;
    // Adding the character '\0' appends one real NUL byte; the literal "\0" would append nothing.
    // The last field gets its NUL too.
    for (const std::string& field : fields)
        bytes += field + '\0';
    return bytes;
}

// The action stands in the header and in the ACTION field, and this helper keeps the two equal.
std::string usbDevice(const std::string& action, const std::string& product)
{
    return datagram({action + "@/devices/pci0000:00/0000:00:14.0/usb1/1-2", "ACTION=" + action,
                     "DEVPATH=/devices/pci0000:00/0000:00:14.0/usb1/1-2", "SUBSYSTEM=usb", "MAJOR=189",
                     "DEVTYPE=usb_device", "PRODUCT=" + product, "TYPE=0/0/0", "BUSNUM=001", "SEQNUM=4242"});
}

// Parses a copy of exactly the datagram's bytes, so that a read past its end is caught.
std::optional<UsbPlugEvent> parse(const std::string& bytes)
{
    // A std::string keeps a NUL just behind its data, which would hide a read one byte too far.
    // This array ends with the last byte of the datagram.
    const auto copy = std::make_unique<char[]>(bytes.size());
    bytes.copy(copy.get(), bytes.size());
    return parseUsbUevent(copy.get(), bytes.size());
}

TEST(UsbUeventTest, OnlyTheArrivalAndRemovalOfAWholeUsbDeviceAreEvents)
{
    const std::string add = usbDevice("add", "781/5567/100");
    // The first three rows give an event, and the rest are turned down. The vendor 10781 is 67457
    // in decimal; cut to 16 bits it would become 0x0781 and pass for the device in the other rows,
    // so the range has to be checked before narrowing.
    const struct {
        const char* what;
        std::string bytes;
        std::optional<UsbPlugEvent> event;
    } cases[] = {
        {"arrival", add, UsbPlugEvent{0x0781, 0x5567, kUnplugArrived}},
        {"removal, upper-case and zero-led hex", usbDevice("remove", "046D/C52b/0001"),
         UsbPlugEvent{0x046d, 0xc52b, kUnplugRemoved}},
        {"the fields in another order",
         datagram({"add@/devices/usb1/1-3", "PRODUCT=1d6b/2/515", "DEVTYPE=usb_device", "SUBSYSTEM=usb", "ACTION=add"}),
         UsbPlugEvent{0x1d6b, 0x0002, kUnplugArrived}},
        {"an interface of the device",
         datagram({"add@/devices/usb1/1-2/1-2:1.0", "ACTION=add", "SUBSYSTEM=usb", "DEVTYPE=usb_interface",
                   "PRODUCT=781/5567/100"}),
         std::nullopt},
        {"another subsystem",
         datagram({"add@/devices/usb1/1-2/block/sdb", "ACTION=add", "SUBSYSTEM=block", "DEVTYPE=usb_device",
                   "PRODUCT=781/5567/100"}),
         std::nullopt},
        {"another action", usbDevice("bind", "781/5567/100"), std::nullopt},
        {"no product",
         datagram({"add@/devices/usb1/1-2", "ACTION=add", "SUBSYSTEM=usb", "DEVTYPE=usb_device"}), std::nullopt},
        {"a product that is no hex", usbDevice("add", "78g1/5567/100"), std::nullopt},
        {"a vendor beyond 16 bits", usbDevice("add", "10781/5567/100"), std::nullopt},
        {"an empty vendor", usbDevice("add", "/5567/100"), std::nullopt},
        {"no release", usbDevice("add", "781/5567"), std::nullopt},
        {"a header action that the fields deny",
         datagram({"remove@/devices/usb1/1-2", "ACTION=add", "SUBSYSTEM=usb", "DEVTYPE=usb_device",
                   "PRODUCT=781/5567/100"}),
         std::nullopt},
        {"no header", datagram({"ACTION=add", "SUBSYSTEM=usb", "DEVTYPE=usb_device", "PRODUCT=781/5567/100"}),
         std::nullopt},
        {"cut short in its last field", add.substr(0, add.size() - 1), std::nullopt},
        {"the header alone, without its NUL", "add@/devices/usb1/1-2", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(c.bytes), c.event) << c.what;
}

// What the USB listeners heard, in order.
struct Heard {
    // Guards events, which the listener extends while the test is polling count().
    std::mutex lock;
    std::vector<UsbPlugEvent> events;

    static void listener(uint16_t vendorId, uint16_t productId, int32_t kind, void* context)
    {
        // The context given at registration must point to a Heard that outlives the watcher's
        // calls.
        auto& heard = *static_cast<Heard*>(context);
        std::lock_guard guard(heard.lock);
        heard.events.push_back({vendorId, productId, kind});
    }
    size_t count()
    {
        std::lock_guard guard(lock);
        return events.size();
    }
};

// A uevent netlink socket on a port of its own; fd is -1, with errno set, when the machine refuses
// one.
struct NetlinkSocket {
    NetlinkSocket()
    {
        fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
        sockaddr_nl address{};
        address.nl_family = AF_NETLINK;
        socklen_t length = sizeof address;
        // The port is left at 0, so bind lets the kernel choose a free one and getsockname reads
        // it back. No multicast group is joined, so the machine's own uevents do not reach these
        // sockets.
        if (fd >= 0 && (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 ||
                        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) < 0)) {
            // close may overwrite errno, which the test prints as its reason for skipping.
            const int error = errno;
            ::close(fd);
            fd = -1;
            errno = error;
        }
        port = address.nl_pid;
    }
    ~NetlinkSocket()
    {
        // After release() fd is -1, so a descriptor that was handed over is not closed here.
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would close the same descriptor a second time.
    NetlinkSocket(const NetlinkSocket&) = delete;
    NetlinkSocket& operator=(const NetlinkSocket&) = delete;
    // Hands the descriptor over to a new owner.
    int release() { return std::exchange(fd, -1); }

    bool sendTo(uint32_t to, const std::string& bytes) const
    {
        sockaddr_nl address{};
        address.nl_family = AF_NETLINK;
        address.nl_pid = to;
        // A short count and the -1 of a failed call both come out as false.
        return ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address),
                        sizeof address) == ssize_t(bytes.size());
    }

    int fd = -1;
    uint32_t port = 0;
};

// A sender of the test's own stands in for the kernel: its events reach the listeners in order,
// and another process's datagram, however well formed, is dropped.
TEST(UsbEventWatcherTest, EventsOfTheTrustedSenderAloneReachTheListeners)
{
    NetlinkSocket watcherSocket, sender, stranger;
    if (watcherSocket.fd < 0 || sender.fd < 0 || stranger.fd < 0)
        GTEST_SKIP() << "no uevent netlink socket here: " << std::strerror(errno);

    TessarayUnplug unplug;
    Heard heard;
    unplug.addUsbListener(Heard::listener, &heard);
    {
        const uint32_t watcherPort = watcherSocket.port;
        // The watcher is given the descriptor itself, and the port of the one sender whose
        // datagrams it accepts.
        UsbEventWatcher watcher(unplug, watcherSocket.release(), sender.port);
        // The stranger sends first. Were its datagram let through, it would stand ahead of the two
        // real events and the comparison at the end would fail.
        if (!stranger.sendTo(watcherPort, usbDevice("add", "dead/beef/1")))
            GTEST_SKIP() << "this process may not send uevent datagrams: " << std::strerror(errno);
        ASSERT_TRUE(sender.sendTo(watcherPort, usbDevice("add", "781/5567/100")));
        // This message comes from the accepted sender but is about no USB device. It must add no
        // event and must not keep the watcher from reading the removal behind it.
        ASSERT_TRUE(sender.sendTo(watcherPort, datagram({"change@/devices/virtual/mem/null", "ACTION=change"})));
        ASSERT_TRUE(sender.sendTo(watcherPort, usbDevice("remove", "781/5567/100")));
        EXPECT_TRUE(spinUntil([&] { return heard.count() >= 2; }));
    }
    const std::vector<UsbPlugEvent> expected{{0x0781, 0x5567, kUnplugArrived}, {0x0781, 0x5567, kUnplugRemoved}};
    // The list is read without its lock, which relies on the watcher having ended with the block
    // above.
    EXPECT_EQ(heard.events, expected);
}

// Without a socket the program goes on, told once that no USB events come.
TEST(UsbEventWatcherTest, WithoutASocketOneLineIsLoggedAndTheWatcherStops)
{
    TessarayUnplug unplug;
    LogCapture log;
    {
        UsbEventWatcher watcher(unplug, -1, 0);
    }
    // The log is read after the watcher is gone, so that lines from its shutdown count as well.
    const std::string text = log.text();
    EXPECT_NE(text.find("UsbEventWatcher: no USB plug events"), std::string::npos);
    // The first and the last line break are the same one, so there is no second line.
    EXPECT_EQ(text.find('\n'), text.rfind('\n'));
}

} // namespace
