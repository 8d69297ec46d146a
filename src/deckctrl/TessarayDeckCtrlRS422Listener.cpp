/*
 * Feeds the bytes of a serial line to a command state machine and writes the replies back, all on
 * one reader thread. The thread's loop reads a chunk and passes it on byte by byte; the state
 * machine answers through the callback given to it in the constructor, which leads to
 * writeResponse and from there to writeBuffer. Reads and writes both watch one stop event, which
 * start clears before the thread exists and stop sets before it joins the thread and closes the
 * port. After a line error the thread stays parked on that event, so a new start needs a stop
 * first.
 */
#include "deckctrl/TessarayDeckCtrlRS422Listener.h"

#include "base/TessarayDbg.h"

#include <algorithm>

const SerialLineSettings TessarayDeckCtrlRS422Listener::kLineSettings = {38400, 8, SerialParity::Odd,
                                                                         SerialStopBits::One};
const SerialTimeouts TessarayDeckCtrlRS422Listener::kTimeouts = {10, 10, 20, 10, 20};

namespace {

// The reader's buffer, and what it asks for before it knows anything of the stream.
constexpr uint32_t kRs422ReadBufferSize = 256;

// The longest buffer one write takes: its length is 16 bits.
constexpr size_t kRs422MaxWrite = 0xFFFF;

} // namespace

// The state machine gets a reference to the handler, so m_handler has to stay declared before
// m_commands in the class: members are built in that order and destroyed in reverse. The callback
// captures this, which ties it to the object's address.
TessarayDeckCtrlRS422Listener::TessarayDeckCtrlRS422Listener(TessarayAmpDevice* device, std::string portName,
                                                             const AmpCmdHandlerFactory& makeHandler)
    : m_portName(std::move(portName)),
      m_handler(makeHandler(device)),
      m_commands(*m_handler, [this](const std::vector<uint8_t>& reply) { writeResponse(reply); })
{
}

TessarayDeckCtrlRS422Listener::~TessarayDeckCtrlRS422Listener()
{
    // The reader works on this object's members, so it must be joined before they are destroyed.
    if (m_thread.hasThread())
        stop(true);
}

int TessarayDeckCtrlRS422Listener::start()
{
    if (m_thread.hasThread()) {
        TSY_LOG("TessarayDeckCtrlRS422Listener: Failed to start thread, error = 0x%08X",
                unsigned(TSY_E_THREAD_RUNNING));
        return TSY_E_FAIL;
    }
    if (const int error = m_port.open(m_portName)) {
        TSY_LOG("TessarayDeckCtrlRS422Listener: Failed to open serial port, error = 0x%08X", unsigned(error));
        return TSY_E_FAIL;
    }
    TSY_LOG("TessarayDeckCtrlRS422Listener: Opened serial port %s", m_portName.c_str());
    if (!m_port.setUp(kLineSettings, kTimeouts, "TessarayDeckCtrlRS422Listener"))
        return TSY_E_FAIL;
    TSY_LOG("TessarayDeckCtrlRS422Listener: %s set to %d,%s,%s, byte size = %d", m_portName.c_str(),
            int(kLineSettings.baudRate), serialParityName(int(kLineSettings.parity)),
            serialStopBitsName(int(kLineSettings.stopBits)), kLineSettings.byteSize);

    // A stop of an earlier run has left the event set.
    m_stopEvent.clear();
    // Without a valid stop event nothing could wake the reader, and stop would wait for it
    // forever, so no thread is made.
    const TessarayResult started = m_stopEvent.valid()
                                       ? m_thread.createWithCallback(&readerThread, this, "RS422 Listener Thread")
                                       : TSY_E_FAIL;
    if (started != TSY_OK) {
        TSY_LOG("TessarayDeckCtrlRS422Listener: Failed to start thread, error = 0x%08X", unsigned(started));
        return TSY_E_FAIL;
    }
    TSY_LOG("TessarayDeckCtrlRS422Listener: Started listener thread");
    return TSY_OK;
}

// The order matters: the event wakes the reader, the wait lets it finish, and only then is the
// port closed under nobody's feet. The argument is ignored, so even stop(false) blocks until the
// thread has ended.
void TessarayDeckCtrlRS422Listener::stop(bool /*wait*/)
{
    m_stopEvent.set();
    m_thread.wait(TSY_INFINITE, nullptr);
    TSY_LOG("TessarayDeckCtrlRS422Listener: Closing serial port %s", m_portName.c_str());
    if (const int error = m_port.close())
        TSY_LOG("TessarayDeckCtrlRS422Listener: Failed to close serial port, error = 0x%08X", unsigned(error));
}

uint32_t TessarayDeckCtrlRS422Listener::readerThread(void* listener, TessarayThread* /*thread*/)
{
    return static_cast<TessarayDeckCtrlRS422Listener*>(listener)->readLoop();
}

uint32_t TessarayDeckCtrlRS422Listener::readLoop()
{
    uint8_t buffer[kRs422ReadBufferSize];
    uint32_t nextReadSize = kRs422ReadBufferSize;
    for (;;) {
        // The state machine is given nextReadSize with each byte and can fit the next read to the
        // command it is in; the minimum keeps that size within the buffer.
        const SerialIoResult read = m_port.read(buffer, std::min(nextReadSize, kRs422ReadBufferSize), m_stopEvent);
        // Bytes that arrived together with a stop or an error are still handled before either is
        // looked at.
        for (size_t i = 0; i < read.bytes; ++i)
            m_commands.runCmdProcSM(buffer[i], nextReadSize);
        // A read that times out with nothing: the line is quiet.
        if (read.bytes == 0 && !read.stopped && read.error == 0)
            m_commands.lineIdle();
        if (read.stopped)
            return 0;
        if (read.error != 0) {
            // A line that fails (a hung-up line fails every read at once) is not read again:
            // the thread waits for its stop.
            TSY_LOG("TessarayDeckCtrlRS422Listener: ReadFile error!");
            m_stopEvent.wait();
            return 0;
        }
    }
}

bool TessarayDeckCtrlRS422Listener::writeResponse(const std::vector<uint8_t>& reply)
{
    // The checksum adds one byte and the length must fit 16 bits: 65534 bytes become 65535 and
    // pass, while 65535 would become 65536 and wrap to 0 in the cast below. The result is then
    // that of the NAK, so true does not mean the reply itself was sent.
    if (reply.size() >= kRs422MaxWrite) {
        TSY_LOG("TessarayDeckCtrlRS422Listener::writeResponse: reply of %zu bytes is too long for the line, "
                "sending NAK",
                reply.size());
        std::vector<uint8_t> nak;
        TessarayAmpCmdHandler::appendNak(nak);
        return writeResponse(nak);
    }
    std::vector<uint8_t> buffer(reply);
    buffer.push_back(sony9pin::checksum(reply.data(), reply.size()));
    const bool written = writeBuffer(buffer.data(), uint16_t(buffer.size()));
    if (!written)
        TSY_LOG("TessarayDeckCtrlRS422Listener::writeResponse: write failed");
    return written;
}

bool TessarayDeckCtrlRS422Listener::writeBuffer(const uint8_t* bytes, uint16_t length)
{
    const SerialIoResult written = m_port.write(bytes, length, m_stopEvent);
    // A write cut short by the stop event is not logged as a line failure; the result still
    // follows the error code.
    if (written.stopped || written.error == 0)
        return written.error == 0;
    // A write the line took at once failed at its start; one that had to wait failed later.
    if (written.waited)
        TSY_LOG("TessarayDeckCtrlRS422Listener::writeBuffer: GetOverlappedResult() returned error 0x%08X",
                unsigned(written.error));
    else
        TSY_LOG("TessarayDeckCtrlRS422Listener::writeBuffer: WriteFile() returned error 0x%08X",
                unsigned(written.error));
    return false;
}
