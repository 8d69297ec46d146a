#pragma once
// A thread that listens to the kernel's announcements of USB devices plugged in or pulled out
// and passes each one to the notifications' USB listeners. Only the kernel's own datagrams
// count: any process may send on the kernel's uevent socket family.

#include <cstdint>
#include <memory>

class FdWatchThread;
class TessarayUnplug;

class UsbEventWatcher {
public:
    // Listens to the kernel's uevent broadcasts; nothing is heard when the socket cannot be
    // opened (a container without netlink), which is logged.
    explicit UsbEventWatcher(TessarayUnplug& unplug);
    // Listens on `socketFd`, a bound uevent netlink socket that it takes over, to the datagrams
    // of the netlink port `senderPort` alone; the kernel's port is 0. Nothing is heard when the
    // socket is negative (logged).
    UsbEventWatcher(TessarayUnplug& unplug, int socketFd, uint32_t senderPort);
    // Stops the thread and waits for it.
    ~UsbEventWatcher();
    UsbEventWatcher(const UsbEventWatcher&) = delete;
    UsbEventWatcher& operator=(const UsbEventWatcher&) = delete;

private:
    void receive(int socketFd);

    TessarayUnplug& m_unplug;
    uint32_t m_senderPort = 0;
    std::unique_ptr<FdWatchThread> m_watch;
};
