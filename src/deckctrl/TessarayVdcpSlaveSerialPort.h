#pragma once
// The VDCP command port on a channel's serial line: it owns the line and one reader thread,
// which feeds every chunk the line gives (none at all when its read time-out ends quiet) to the
// command port and writes every answer from that same thread. A refused frame changes nothing
// on a serial line: the reader goes on.
//
// `start` and `stop` come from one thread (the interface thread). Every wait of the reader on
// the line also watches the stop event, so `stop` ends it however quiet the line is; a reader
// held in a select or unselect is released by the signal port when that port stops.

#include "base/TessarayThread.h"
#include "deckctrl/PollWakeup.h"
#include "deckctrl/SerialPort.h"
#include "deckctrl/TessarayVdcpSlaveCommPort.h"

#include <cstddef>
#include <cstdint>
#include <string>

class TessarayVdcpSlaveSerialPort : public TessarayVdcpSlaveCommPort {
public:
    // The line 38400 baud, 8 data bits, odd parity, 1 stop bit; the read and write time-outs
    // 10 ms per byte plus 20 ms, and 10 ms between two bytes of a read.
    static const SerialLineSettings kLineSettings;
    static const SerialTimeouts kTimeouts;

    // `portName` is the line's device path. Opens nothing.
    TessarayVdcpSlaveSerialPort(TessarayVdcpPortMgr* portMgr, TessarayDriveDB* driveDb, std::string portName);
    // Stops a port still running.
    ~TessarayVdcpSlaveSerialPort() override;

    // Opens and sets up the line, then starts the reader thread; false (logged) when either
    // fails, or when the port runs already. A line that could not be set up stays open until
    // `stop`.
    bool start() override;
    // Ends the reader thread and closes the line; logs the failure when no line was open.
    void stop(bool force) override;
    // Writes every byte within the line's time-out.
    bool writeBuffer(const uint8_t* bytes, size_t length) override;

private:
    static uint32_t readerThread(void* port, TessarayThread* thread);
    uint32_t readLoop();

    const std::string m_portName;
    SerialPort m_line;
    PollWakeup m_stopEvent;
    TessarayThread m_thread;
};
