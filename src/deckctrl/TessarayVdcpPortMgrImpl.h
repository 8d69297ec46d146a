#pragma once
// The port manager of one channel and one transport: the command ports that serve the channel
// over that transport, the signal ports (record and play) they may open, and which of those are
// open and how. The deck-control system fills both lists before it starts the command ports and
// only reads them afterwards, so they need no lock. The open ports change on a command port's
// reader thread while the main thread's tick polls them; one lock guards those two maps, and
// the tick polls a copy taken under it, so that no signal port runs its queue with the lock
// held.
//
// A port has at most one opener at a time: a second open, locked or not, fails until the first
// closes it. This system gives each manager one command port, which never opens a port twice;
// a second opener would share one map entry with the first, and the first close would take
// the port out of the tick while the other still used it.

#include "deckctrl/TessarayVdcpPortMgr.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>

class TessarayVdcpSlaveCommPort;

class TessarayVdcpPortMgrImpl : public TessarayVdcpPortMgr {
public:
    // Before startAll.
    void addCommPort(std::shared_ptr<TessarayVdcpSlaveCommPort> commPort);
    // Under its number: -(channel index + 1) for a record port, channel index + 1 for a play port.
    void addSignalPort(int port, std::shared_ptr<TessarayVdcpSlaveSignalPort> signalPort);

    // Start, or stop, every command port in the order they were added. Stopping waits for each
    // command port's reader, which no select or unselect holds up.
    void startAll();
    void stopAll();

    std::shared_ptr<TessarayVdcpSlaveSignalPort> openPort(int port, bool locked, int& handle) override;
    void closePort(int port, int handle) override;

    // The main thread's tick: polls the ports opened locked, then those opened unlocked, each in
    // ascending port order.
    void pollPorts();

private:
    using PortMap = std::map<int, std::shared_ptr<TessarayVdcpSlaveSignalPort>>;

    std::deque<std::shared_ptr<TessarayVdcpSlaveCommPort>> m_commPorts;
    PortMap m_signalPorts;
    std::mutex m_openLock;
    PortMap m_lockedPorts;
    PortMap m_unlockedPorts;
};
