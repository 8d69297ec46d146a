#include "deckctrl/TessarayVdcpSlaveSerialPort.h"

#include "base/TessarayDbg.h"

#include <utility>

const SerialLineSettings TessarayVdcpSlaveSerialPort::kLineSettings = {38400, 8, SerialParity::Odd,
                                                                       SerialStopBits::One};
const SerialTimeouts TessarayVdcpSlaveSerialPort::kTimeouts = {10, 10, 20, 10, 20};

namespace {

// One read asks for at most this much: the command port's receive ring.
constexpr size_t kVdcpSerialReadSize = 255;

} // namespace

TessarayVdcpSlaveSerialPort::TessarayVdcpSlaveSerialPort(TessarayVdcpPortMgr* portMgr, TessarayDriveDB* driveDb,
                                                         std::string portName)
    : TessarayVdcpSlaveCommPort(portMgr, driveDb), m_portName(std::move(portName))
{
}

TessarayVdcpSlaveSerialPort::~TessarayVdcpSlaveSerialPort()
{
    // The thread runs the command port's code: it must end before the port goes.
    if (m_thread.hasThread())
        stop(false);
}

bool TessarayVdcpSlaveSerialPort::start()
{
    const char* name = m_portName.c_str();
    if (m_thread.hasThread()) {
        TSY_LOG("VDCPSerialPort[%s]: Failed to start thread, error = 0x%08X", name, unsigned(TSY_E_THREAD_RUNNING));
        return false;
    }
    if (const int error = m_line.open(m_portName)) {
        TSY_LOG("VDCPSerialPort[%s]: Failed to open serial port, error = 0x%08X", name, unsigned(error));
        return false;
    }
    TSY_LOG("VDCPSerialPort[%s]: Opened serial port %s", name, name);
    if (!m_line.setUp(kLineSettings, kTimeouts, ("VDCPSerialPort[" + m_portName + "]").c_str()))
        return false;
    TSY_LOG("VDCPSerialPort[%s]: %s set to %d,%s,%s, byte size = %d", name, name, int(kLineSettings.baudRate),
            serialParityName(int(kLineSettings.parity)), serialStopBitsName(int(kLineSettings.stopBits)),
            kLineSettings.byteSize);

    // A stop of an earlier run has left the event set.
    m_stopEvent.clear();
    const TessarayResult started = m_stopEvent.valid()
                                       ? m_thread.createWithCallback(&readerThread, this, "VDCP Slave Serial Thread")
                                       : TSY_E_FAIL;
    if (started != TSY_OK) {
        TSY_LOG("VDCPSerialPort[%s]: Failed to start thread, error = 0x%08X", name, unsigned(started));
        return false;
    }
    TSY_LOG("VDCPSerialPort[%s]: Started VDCP slave serial thread", name);
    return true;
}

void TessarayVdcpSlaveSerialPort::stop(bool)
{
    m_stopEvent.set();
    m_thread.wait(TSY_INFINITE, nullptr);
    const char* name = m_portName.c_str();
    TSY_LOG("VDCPSerialPort[%s]: Closing serial port %s", name, name);
    if (const int error = m_line.close())
        TSY_LOG("VDCPSerialPort[%s]: Failed to close serial port, error = 0x%08X", name, unsigned(error));
}

uint32_t TessarayVdcpSlaveSerialPort::readerThread(void* port, TessarayThread*)
{
    return static_cast<TessarayVdcpSlaveSerialPort*>(port)->readLoop();
}

uint32_t TessarayVdcpSlaveSerialPort::readLoop()
{
    uint8_t buffer[kVdcpSerialReadSize];
    for (;;) {
        const SerialIoResult read = m_line.read(buffer, sizeof buffer, m_stopEvent);
        runCmdProcSM(buffer, read.bytes);
        if (read.stopped)
            return 0;
        if (read.error != 0) {
            // A line that fails (a hung-up line fails every read at once) is not read again:
            // the thread waits for its stop.
            TSY_LOG("VDCPSerialPort[%s]: ReadFile error!", m_portName.c_str());
            m_stopEvent.wait();
            return 0;
        }
    }
}

bool TessarayVdcpSlaveSerialPort::writeBuffer(const uint8_t* bytes, size_t length)
{
    const SerialIoResult written = m_line.write(bytes, length, m_stopEvent);
    if (written.stopped || written.error == 0)
        return written.error == 0;
    // A write the line took at once failed at its start; one that had to wait failed later.
    if (written.waited)
        TSY_LOG("VDCPSerialPort[%s]: writeBuffer: GetOverlappedResult() returned error 0x%08X", m_portName.c_str(),
                unsigned(written.error));
    else
        TSY_LOG("VDCPSerialPort[%s]: writeBuffer: WriteFile() returned error 0x%08X", m_portName.c_str(),
                unsigned(written.error));
    return false;
}
