/*
 * Serves one VDCP controller over TCP from a single reader thread. start reads the settings, sets
 * up the listening socket and then creates the thread; readLoop waits on the stop wake-up and on
 * either the listening or the client socket, and hands received bytes to runCmdProcSM, while
 * answers go out through writeBuffer. The client socket has no lock because the running reader
 * alone uses it, and stop closes the listening socket only after that thread has ended.
 */
#include "deckctrl/TessarayVdcpSlaveTcpPort.h"

#include "base/TessarayDbg.h"
#include "utils/Prefs.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr int kVdcpTcpBacklog = 10;
// Five tries have four pauses between them, so a port that stays taken holds the caller of start
// for about 4 s before it fails.
constexpr int kVdcpTcpBindTries = 5;
constexpr auto kVdcpTcpBindRetryPause = std::chrono::milliseconds(1000);
// The loop wakes at least this often, whatever its wake-up says.
constexpr int kVdcpTcpPassMs = 2000;
// One receive takes at most this much: the command port's receive ring.
constexpr size_t kVdcpTcpReceiveSize = 255;

} // namespace

uint16_t TessarayVdcpSlaveTcpPort::portOfChannel(int channelIndex)
{
    const int32_t base = readPrefsInt("vdcp_tcp_port_base", kDefaultPortBase);
    if (base == 0)
        return 0;
    // The sum is made in 64 bits so that a huge base cannot overflow and pass the test. Base 65535
    // fits index 0, but index 1 gives 65536, so that channel falls back to 3812 + 1 = 3813.
    if (base > 0 && channelIndex >= 0 && base + int64_t(channelIndex) <= 0xFFFF)
        return uint16_t(base + channelIndex);
    TSY_LOG("VDCP TCP port: vdcp_tcp_port_base %d leaves no port for channel index %d, %d taken", int(base),
            channelIndex, int(kDefaultPortBase));
    return uint16_t(kDefaultPortBase + channelIndex);
}

TessarayVdcpSlaveTcpPort::TessarayVdcpSlaveTcpPort(TessarayVdcpPortMgr* portMgr, TessarayDriveDB* driveDb,
                                                   uint16_t tcpPort)
    : TessarayVdcpSlaveCommPort(portMgr, driveDb), m_tcpPort(tcpPort)
{
}

TessarayVdcpSlaveTcpPort::~TessarayVdcpSlaveTcpPort()
{
    // The thread runs the command port's code: it must end before the port goes.
    stop(false);
}

bool TessarayVdcpSlaveTcpPort::start()
{
    if (m_thread.hasThread()) {
        TSY_LOG("VdcpSlaveTcpPort_%d: Failed to start thread, error = 0x%08X", int(m_tcpPort),
                unsigned(TSY_E_THREAD_RUNNING));
        return false;
    }
    // The settings come first because the bind needs their listen address, and the socket must be
    // listening before the thread starts, since the loop polls it from its first pass.
    if (!readAmpServerSettings(m_settings) || !openListenSocket())
        return false;
    // A stop of an earlier run has left the wake-up set.
    m_stopEvent.clear();
    const TessarayResult started = m_stopEvent.valid()
                                       ? m_thread.createWithCallback(&readerThread, this, "VDCP Slave TCP Thread")
                                       : TSY_E_FAIL;
    if (started != TSY_OK) {
        TSY_LOG("VdcpSlaveTcpPort_%d: Failed to start thread, error = 0x%08X", int(m_boundPort), unsigned(started));
        m_listenSocket.close();
        return false;
    }
    return true;
}

bool TessarayVdcpSlaveTcpPort::openListenSocket()
{
    const int number = m_tcpPort;
    TSY_LOG("VdcpSlaveTcpPort_%d: Opening TCP port %u", number, unsigned(m_tcpPort));
    int error = createTcpSocket(m_listenSocket);
    if (error != 0) {
        TSY_LOG("VdcpSlaveTcpPort_%d: socket call FAILED - EXITING!!, error = 0x%08X!", number, unsigned(error));
        return false;
    }
    const int fd = m_listenSocket.fd();
    // A connection can vanish between poll and accept; on a blocking socket the accept would then
    // hold the reader, out of reach of the stop wake-up.
    if ((error = setNonBlocking(fd)) != 0) {
        TSY_LOG("VdcpSlaveTcpPort_%d: ioctlsocket FIONBIO FAILED, error = 0x%08X!", number, unsigned(error));
        m_listenSocket.close();
        return false;
    }
    for (int tries = 1;; ++tries) {
        if ((error = bindTcp(fd, m_settings.listenAddress, m_tcpPort)) == 0) {
            TSY_LOG("VdcpSlaveTcpPort_%d: bind SUCCESS", number);
            break;
        }
        TSY_LOG("VdcpSlaveTcpPort_%d: bind FAILED, error = 0x%08X!", number, unsigned(error));
        if (tries == kVdcpTcpBindTries) {
            TSY_LOG("VdcpSlaveTcpPort_%d: bind failed after %d tries", number, kVdcpTcpBindTries);
            m_listenSocket.close();
            return false;
        }
        std::this_thread::sleep_for(kVdcpTcpBindRetryPause);
    }
    if ((error = listenTcp(fd, kVdcpTcpBacklog)) != 0) {
        TSY_LOG("VdcpSlaveTcpPort_%d: listen FAILED, error = 0x%08X!", number, unsigned(error));
        m_listenSocket.close();
        return false;
    }
    // With m_tcpPort 0 the system picks the port, so the number has to be read back from the bound
    // socket; the log lines before this one show the 0.
    m_boundPort = localPort(fd);
    const std::string address = addressText(m_settings.listenAddress);
    TSY_LOG("VdcpSlaveTcpPort_%d: listening on %s port %u, %s", int(m_boundPort), address.c_str(),
            unsigned(m_boundPort), m_settings.everyPeerAllowed ? "every peer allowed" : "only the allowed peers");
    return true;
}

// The flag makes no difference here, but the order does: wake the reader, wait for its end, then
// close the listening socket. Closing earlier would leave the loop polling a descriptor that may
// already belong to something else.
void TessarayVdcpSlaveTcpPort::stop(bool)
{
    if (m_thread.hasThread()) {
        m_stopEvent.set();
        m_thread.wait(TSY_INFINITE, nullptr);
    }
    if (m_listenSocket.valid()) {
        TSY_LOG("VdcpSlaveTcpPort_%d: Closing TCP port %u", int(m_boundPort), unsigned(m_boundPort));
        m_listenSocket.close();
    }
}

uint32_t TessarayVdcpSlaveTcpPort::readerThread(void* port, TessarayThread*)
{
    return static_cast<TessarayVdcpSlaveTcpPort*>(port)->readLoop();
}

uint32_t TessarayVdcpSlaveTcpPort::readLoop()
{
    const int number = m_boundPort;
    TSY_LOG("VdcpSlaveTcpPort_%d: thread started", number);
    for (;;) {
        const int watched = m_clientSocket.valid() ? m_clientSocket.fd() : m_listenSocket.fd();
        pollfd watch[2] = {{m_stopEvent.fd(), POLLIN, 0}, {watched, POLLIN, 0}};
        if (::poll(watch, 2, kVdcpTcpPassMs) < 0) {
            if (errno == EINTR)
                continue;
            TSY_LOG("VdcpSlaveTcpPort_%d: select FAILED, error = 0x%08X!", number, unsigned(errno));
            break;
        }
        // Tested ahead of the socket, so a stop wins over data that is waiting. A time-out leaves
        // both revents at 0 and ends in the next pass.
        if (watch[0].revents != 0)
            break;
        if (watch[1].revents == 0)
            continue;
        // Any event counts, not just POLLIN: poll also reports hang-ups and errors unasked, and
        // the receive or accept then finds out what happened.
        if (m_clientSocket.valid()) {
            if (!receiveFromClient())
                endClient();
        } else if (!acceptClient()) {
            break;
        }
    }
    if (m_clientSocket.valid())
        endClient();
    TSY_LOG("VdcpSlaveTcpPort_%d: thread stopped", number);
    return 0;
}

bool TessarayVdcpSlaveTcpPort::acceptClient()
{
    const int number = m_boundPort;
    sockaddr_in peer{};
    int error = 0;
    TcpSocket client = acceptTcp(m_listenSocket.fd(), peer, error);
    if (!client.valid()) {
        if (isTransientAcceptError(error))
            return true;
        TSY_LOG("VdcpSlaveTcpPort_%d: accept FAILURE, error = %d, exiting...", number, error);
        return false;
    }
    const std::string from = addressText(peer.sin_addr);
    TSY_LOG("VdcpSlaveTcpPort_%d: new connection [%u] started from %s:%d", number, unsigned(client.fd()),
            from.c_str(), int(ntohs(peer.sin_port)));
    // A refused peer still returns true: client was not moved from, so it closes as it leaves
    // scope and the loop goes on listening.
    if (!m_settings.allows(peer.sin_addr)) {
        TSY_LOG("VdcpSlaveTcpPort_%d: peer %s is not allowed, connection [%u] closed", number, from.c_str(),
                unsigned(client.fd()));
        return true;
    }
    m_clientSocket = std::move(client);
    return true;
}

bool TessarayVdcpSlaveTcpPort::receiveFromClient()
{
    const int number = m_boundPort;
    const unsigned client = unsigned(m_clientSocket.fd());
    char buffer[kVdcpTcpReceiveSize];
    // One receive per wake-up is enough: bytes beyond 255 stay in the socket and make the next
    // poll return at once, with the stop wake-up looked at in between.
    const ssize_t received = receiveSome(m_clientSocket.fd(), buffer, sizeof buffer);
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return true;
    if (received < 0) {
        TSY_LOG("VdcpSlaveTcpPort_%d: recv FAILURE, error = 0x%08X, closing connection %u", number,
                unsigned(errno), client);
        return false;
    }
    if (received == 0) {
        TSY_LOG("VdcpSlaveTcpPort_%d: recv returned 0", number);
        return false;
    }
    if (!runCmdProcSM(reinterpret_cast<const uint8_t*>(buffer), size_t(received))) {
        TSY_LOG("VdcpSlaveTcpPort_%d: runCmdProcSM write FAILURE, closing connection %u", number, client);
        return false;
    }
    return true;
}

void TessarayVdcpSlaveTcpPort::endClient()
{
    TSY_LOG("VdcpSlaveTcpPort_%d: connection [%u] ended", int(m_boundPort), unsigned(m_clientSocket.fd()));
    // Closed before endController, so a writeBuffer call made from there would find no client and
    // return false.
    m_clientSocket.close();
    endController();
}

bool TessarayVdcpSlaveTcpPort::writeBuffer(const uint8_t* bytes, size_t length)
{
    if (!m_clientSocket.valid())
        return false;
    // The stop wake-up goes along so that a controller that has ceased reading cannot hold the
    // reader thread, and with it stop, in the send.
    return sendAll(m_clientSocket.fd(), std::string_view(reinterpret_cast<const char*>(bytes), length), m_stopEvent);
}
