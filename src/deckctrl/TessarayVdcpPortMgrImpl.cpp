#include "deckctrl/TessarayVdcpPortMgrImpl.h"

#include "base/TessarayDbg.h"
#include "deckctrl/TessarayVdcpSlaveCommPort.h"
#include "deckctrl/TessarayVdcpSlaveSignalPort.h"

#include <utility>
#include <vector>

void TessarayVdcpPortMgrImpl::addCommPort(std::shared_ptr<TessarayVdcpSlaveCommPort> commPort)
{
    m_commPorts.push_back(std::move(commPort));
}

void TessarayVdcpPortMgrImpl::addSignalPort(int port, std::shared_ptr<TessarayVdcpSlaveSignalPort> signalPort)
{
    m_signalPorts[port] = std::move(signalPort);
}

void TessarayVdcpPortMgrImpl::startAll()
{
    for (const auto& commPort : m_commPorts)
        commPort->start();
}

// A reader held in a select or unselect waits for a tick of the thread that stops it; the
// signal ports let it go first, and take ticks again once no reader is left.
void TessarayVdcpPortMgrImpl::stopAll()
{
    for (const auto& [number, signalPort] : m_signalPorts)
        signalPort->stop();
    for (const auto& commPort : m_commPorts)
        commPort->stop(false);
    for (const auto& [number, signalPort] : m_signalPorts)
        signalPort->start();
}

std::shared_ptr<TessarayVdcpSlaveSignalPort> TessarayVdcpPortMgrImpl::openPort(int port, bool locked, int& handle)
{
    handle = -1;
    const std::lock_guard<std::mutex> hold(m_openLock);
    if (m_lockedPorts.count(port) || m_unlockedPorts.count(port))
        return nullptr;
    const auto found = m_signalPorts.find(port);
    if (found == m_signalPorts.end()) {
        TSY_LOG("%s: Invalid signal port %d", "TessarayVdcpPortMgr::openPort", port);
        return nullptr;
    }
    handle = found->second->openHandle();
    (locked ? m_lockedPorts : m_unlockedPorts)[port] = found->second;
    return found->second;
}

void TessarayVdcpPortMgrImpl::closePort(int port, int handle)
{
    const std::lock_guard<std::mutex> hold(m_openLock);
    for (PortMap* open : {&m_lockedPorts, &m_unlockedPorts}) {
        const auto found = open->find(port);
        if (found != open->end()) {
            found->second->closeHandle(handle);
            open->erase(found);
            return;
        }
    }
    TSY_LOG("%s: Trying to close unopened signal port %d", "TessarayVdcpPortMgr::closePort", port);
}

void TessarayVdcpPortMgrImpl::pollPorts()
{
    std::vector<std::shared_ptr<TessarayVdcpSlaveSignalPort>> open;
    {
        const std::lock_guard<std::mutex> hold(m_openLock);
        for (const PortMap* ports : {&m_lockedPorts, &m_unlockedPorts})
            for (const auto& [number, signalPort] : *ports)
                open.push_back(signalPort);
    }
    for (const auto& signalPort : open)
        signalPort->poll();
}
