#pragma once
// The VDCP command port on a TCP port of a channel: one controller at a time. One reader thread
// watches the listening socket while no controller is connected and only the controller's
// socket while one is, so a second controller waits in the listen backlog until the first has
// gone. Every chunk received goes to the command port, every answer is written from the same
// thread; a refused frame, a failed write or a broken connection drops the controller and the
// port listens again. What the command port holds (open and selected ports, a partial frame)
// carries over to the next controller.
//
// The listen address and the peers allowed are those of the AMP server (AmpServerSettings.h),
// read at each start; every peer is logged when it connects and one not allowed is closed at
// once. The port of channel i is "vdcp_tcp_port_base" + i (prefs.ini, 3812 when missing; 0
// gives every channel a free port, which boundPort tells).
//
// `start` and `stop` come from one thread (the interface thread). The reader's waits also
// watch the stop wake-up, so `stop` ends it at once, a controller connected or not; a reader
// held in a select or unselect is released by the signal port when that port stops.

#include "base/TessarayThread.h"
#include "deckctrl/AmpServerSettings.h"
#include "deckctrl/PollWakeup.h"
#include "deckctrl/TcpSocket.h"
#include "deckctrl/TessarayVdcpSlaveCommPort.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class TessarayVdcpSlaveTcpPort : public TessarayVdcpSlaveCommPort {
public:
    static constexpr uint16_t kDefaultPortBase = 3812;

    // The TCP port of the channel with index `channelIndex` (0 for the first); a base that
    // leaves no port for it is logged and the default base taken.
    static uint16_t portOfChannel(int channelIndex);

    // Port 0 takes a free port. Opens nothing.
    TessarayVdcpSlaveTcpPort(TessarayVdcpPortMgr* portMgr, TessarayDriveDB* driveDb, uint16_t tcpPort);
    // Stops a port still running.
    ~TessarayVdcpSlaveTcpPort() override;

    // Sets up the listening socket and starts the reader thread; false (logged) when either
    // fails, or when the port runs already. A port that is taken is tried 5 times, 1 s apart.
    bool start() override;
    // Ends the reader thread (closing a connected controller) and the listening socket.
    void stop(bool force) override;
    // Sends every byte to the connected controller; false when there is none or the send fails.
    bool writeBuffer(const uint8_t* bytes, size_t length) override;

    // The port listened on, once started.
    uint16_t boundPort() const { return m_boundPort; }

private:
    bool openListenSocket();
    static uint32_t readerThread(void* port, TessarayThread* thread);
    uint32_t readLoop();
    // False when the listening socket fails and the reader must end.
    bool acceptClient();
    // False when the connection is to be dropped.
    bool receiveFromClient();
    void endClient();

    const uint16_t m_tcpPort;
    std::atomic<uint16_t> m_boundPort{0};
    AmpServerSettings m_settings;
    TcpSocket m_listenSocket;
    TcpSocket m_clientSocket;
    PollWakeup m_stopEvent;
    TessarayThread m_thread;
};
