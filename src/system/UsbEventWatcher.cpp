/*
 * Turns the kernel's uevent datagrams into USB notifications. The public constructor opens and
 * binds a netlink socket and delegates to the second one, which gives it to a watch thread. That
 * thread runs receive(), which filters by sender, parses the datagram and reports to m_unplug.
 * Listeners are therefore called on the watch thread, and m_unplug must outlive this object.
 */
#include "system/UsbEventWatcher.h"

#include "base/TessarayDbg.h"
#include "system/FdWatchThread.h"
#include "system/TessarayUnplug.h"
#include "system/UsbUevent.h"

#include <linux/netlink.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The kernel's multicast group of device events.
constexpr uint32_t kKernelEventGroup = 1;

int openKernelEventSocket()
{
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
    if (fd < 0)
        return -1;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = kKernelEventGroup;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0) {
        // close() may overwrite errno, which the constructor later logs as the reason for the
        // failure.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

UsbEventWatcher::UsbEventWatcher(TessarayUnplug& unplug)
    : UsbEventWatcher(unplug, openKernelEventSocket(), 0)
{
}

UsbEventWatcher::UsbEventWatcher(TessarayUnplug& unplug, int socketFd, uint32_t senderPort)
    : m_unplug(unplug), m_senderPort(senderPort)
{
    if (socketFd < 0) {
        TSY_LOG("UsbEventWatcher: no USB plug events: %s", std::strerror(errno));
        return;
    }
    // Started last, when m_unplug and m_senderPort are already set, because the thread may call
    // receive() at once.
    m_watch = std::make_unique<FdWatchThread>("UsbEventWatcher", socketFd, POLLIN, [this](int fd) { receive(fd); });
}

UsbEventWatcher::~UsbEventWatcher() = default;

void UsbEventWatcher::receive(int socketFd)
{
    // The kernel's events are at most a few KiB; a longer datagram is cut short and refused.
    char buffer[8192];
    sockaddr_nl sender{};
    iovec part{buffer, sizeof buffer};
    msghdr message{};
    message.msg_name = &sender;
    // Goes in as the room available and comes back as the length of the address received, which
    // the sender test below compares.
    message.msg_namelen = sizeof sender;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    const ssize_t size = ::recvmsg(socketFd, &message, MSG_DONTWAIT);
    if (size < 0) {
        // ENOBUFS says that events were lost while the queue was full; the next ones still come.
        if (errno != EAGAIN && errno != EINTR)
            TSY_LOG("UsbEventWatcher: cannot read an event: %s", std::strerror(errno));
        return;
    }
    const bool fromSender = message.msg_namelen == sizeof sender && sender.nl_family == AF_NETLINK &&
                            sender.nl_pid == m_senderPort;
    if (!fromSender || (message.msg_flags & MSG_TRUNC))
        return;
    if (const std::optional<UsbPlugEvent> event = parseUsbUevent(buffer, size_t(size)))
        m_unplug.onUSBChanged(event->vendorId, event->productId, event->kind);
}
