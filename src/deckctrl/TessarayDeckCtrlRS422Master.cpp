/*
 * Carries out one command and answer at a time on a serial line, on the thread of the caller.
 * sendCmd adds the checksum and writes the frame, then collects the answer, checks its key, length
 * and checksum, and hands it back without the checksum. The port has to be opened first, and open
 * also stores the validator without which every answer is refused. No stop event ends a wait here,
 * so the time-outs alone bound how long an exchange can block.
 */
#include "deckctrl/TessarayDeckCtrlRS422Master.h"

#include "base/TessarayDbg.h"
#include "base/TessarayResult.h"
#include "deckctrl/TessarayDeckCtrlCmdParserUtils.h"
#include "utils/PrefsFlags.h"

#include <cerrno>

const SerialLineSettings TessarayDeckCtrlRS422Master::kLineSettings = {38400, 8, SerialParity::Odd,
                                                                       SerialStopBits::One};

namespace {

// One exchange reads into this much; it bounds one answer frame.
constexpr size_t kReceiveBufferSize = 1024;

// A read takes what the line holds at once and waits only for the first byte; the write bound
// is 10 ms per byte plus 20 ms.
SerialTimeouts masterTimeouts(uint32_t readTimeoutMs)
{
    SerialTimeouts timeouts;
    timeouts.readIntervalMs = 1;
    timeouts.readTotalConstantMs = readTimeoutMs;
    // A command without data is three bytes with its checksum, so its write may take 3 * 10 + 20 =
    // 50 ms.
    timeouts.writeTotalPerByteMs = 10;
    timeouts.writeTotalConstantMs = 20;
    return timeouts;
}

} // namespace

TessarayDeckCtrlRS422Master::TessarayDeckCtrlRS422Master(std::string portName) : m_portName(std::move(portName)) {}

TessarayDeckCtrlRS422Master::~TessarayDeckCtrlRS422Master() = default;

int32_t TessarayDeckCtrlRS422Master::open(const TessarayDeckCtrlCmdParserUtils* validator)
{
    // Only the pointer is kept, so the validator must outlive every exchange made after this.
    m_validator = validator;
    if (const int error = m_port.open(m_portName)) {
        TSY_LOG("TessarayDeckCtrlRS422Master: Failed to open serial port, error = 0x%08X", unsigned(error));
        return TSY_E_FAIL;
    }
    TSY_LOG("TessarayDeckCtrlRS422Master: Opened serial port %s", m_portName.c_str());
    // A terminal has no event mask to set: what it waits for is the poll of each read.
    if (!m_port.setUp(kLineSettings, masterTimeouts(m_readTimeoutMs), "TessarayDeckCtrlRS422Master"))
        return TSY_E_FAIL;
    TSY_LOG("TessarayDeckCtrlRS422Master: %s set to %d,%s,%s, byte size = %d", m_portName.c_str(),
            int(kLineSettings.baudRate), serialParityName(int(kLineSettings.parity)),
            serialStopBitsName(int(kLineSettings.stopBits)), kLineSettings.byteSize);
    return TSY_OK;
}

void TessarayDeckCtrlRS422Master::close()
{
    TSY_LOG("TessarayDeckCtrlRS422Master: Closing serial port %s", m_portName.c_str());
    if (const int error = m_port.close())
        TSY_LOG("TessarayDeckCtrlRS422Master: Failed to close serial port, error = 0x%08X", unsigned(error));
}

void TessarayDeckCtrlRS422Master::setReadTimeoutMs(uint32_t ms)
{
    // Kept for the next open as well as applied to the port now, so it can be called before or
    // after opening.
    m_readTimeoutMs = ms;
    m_port.setTimeouts(masterTimeouts(ms));
}

// Returns true only for a complete, checked answer. When the write fails the response is left as
// it was; when the read fails it is empty. Failures are logged only while deck control logging is
// on.
bool TessarayDeckCtrlRS422Master::sendCmd(const std::vector<uint8_t>& command, std::vector<uint8_t>& response)
{
    if (!writeCmdBytes(command)) {
        if (isDeckCtrlLogEnabled())
            TSY_LOG("%s: write cmd failed", "TessarayDeckCtrlRS422Master::sendCmd");
        return false;
    }
    if (!readRespBytes(response)) {
        if (isDeckCtrlLogEnabled())
            TSY_LOG("%s: read resp failed", "TessarayDeckCtrlRS422Master::sendCmd");
        return false;
    }
    return true;
}

bool TessarayDeckCtrlRS422Master::writeCmdBytes(const std::vector<uint8_t>& command)
{
    std::vector<uint8_t> frame(command);
    frame.push_back(sony9pin::checksum(command.data(), command.size()));
    const bool written = writeResponse(frame.data(), frame.size());
    if (!written && isDeckCtrlLogEnabled())
        TSY_LOG("%s: write failed", "TessarayDeckCtrlRS422Master::writeCmdBytes");
    return written;
}

SerialIoResult TessarayDeckCtrlRS422Master::writeOnce(const uint8_t* bytes, size_t count)
{
    // A writer that has been set takes the bytes in place of the port; reads go to the port either
    // way.
    return m_writer ? m_writer(bytes, count) : m_port.write(bytes, count, m_neverStop);
}

// Repeats until the whole frame is out, since one write may take only part of it: if 3 of 5 bytes
// go, the next write starts at byte 3. A line that takes nothing without reporting an error would
// loop forever, so kMaxEmptyWrites empty writes in a row end it.
bool TessarayDeckCtrlRS422Master::writeResponse(const uint8_t* bytes, size_t count)
{
    size_t done = 0;
    int emptyWrites = 0;
    while (done < count) {
        const SerialIoResult written = writeOnce(bytes + done, count - done);
        if (written.error != 0) {
            if (isDeckCtrlLogEnabled())
                TSY_LOG("TessarayDeckCtrlRS422Master::writeResponse: WriteFile failed, error = 0x%08X",
                        unsigned(written.error));
            return false;
        }
        // Capped at what was asked for, because a larger count would push done past count and make
        // the unsigned count - done wrap.
        done += std::min(written.bytes, count - done);
        if (written.bytes != 0) {
            // Any progress starts the count again, so a slow line is not given up while it still
            // moves.
            emptyWrites = 0;
        } else if (++emptyWrites >= kMaxEmptyWrites) {
            if (isDeckCtrlLogEnabled())
                TSY_LOG("TessarayDeckCtrlRS422Master::writeResponse: the line took no byte %d times, %zu of %zu "
                        "bytes written",
                        emptyWrites, done, count);
            return false;
        }
    }
    return true;
}

// A time-out is no error to the port but gives no bytes, so it returns false here too, without a
// log line.
bool TessarayDeckCtrlRS422Master::readBuffer(uint8_t* bytes, size_t capacity, size_t& count)
{
    count = 0;
    const SerialIoResult read = m_port.read(bytes, capacity, m_neverStop);
    if (read.error != 0) {
        if (isDeckCtrlLogEnabled())
            TSY_LOG("%s: ReadFile error 0x%08X", "TessarayDeckCtrlRS422Master::readBuffer", unsigned(read.error));
        return false;
    }
    count = read.bytes;
    return count > 0;
}

bool TessarayDeckCtrlRS422Master::readRespBytes(std::vector<uint8_t>& response)
{
    response.clear();
    uint8_t buffer[kReceiveBufferSize];
    size_t received = 0;
    const auto readMore = [&] {
        size_t count = 0;
        if (!readBuffer(buffer + received, kReceiveBufferSize - received, count))
            return false;
        received += count;
        return true;
    };
    // The key takes two bytes, and a read may bring just one of them.
    while (received < 2) {
        if (!readMore())
            return false;
    }
    const uint8_t cmd1 = buffer[0];
    const uint8_t cmd2 = buffer[1];
    if (!m_validator || !m_validator->isValidResponse(sony9pin::keyOf(cmd1, cmd2))) {
        if (isDeckCtrlLogEnabled())
            TSY_LOG("%s: Invalid response %02X.%02X", "TessarayDeckCtrlRS422Master::readRespBytes", cmd1, cmd2);
        return false;
    }
    // The low nibble counts the data bytes, and the two command bytes and the checksum add three.
    // An acknowledgement, 10.01, is 3 bytes and a 74.31 answer 7; the largest is 15 + 3 = 18, well
    // inside the buffer.
    const size_t length = size_t(cmd1 & 0x0F) + 3;
    // Two acknowledgements in one read make 6 bytes, which never equals 3, so the loop goes on
    // reading until the line is quiet and then fails. That also keeps the surplus from being taken
    // for the next command's answer.
    while (received != length) {
        // A frame with more behind it in the same reads is read to the end of what came and
        // refused: one exchange takes exactly one frame.
        if (received == kReceiveBufferSize || !readMore())
            return false;
    }
    // Computed over everything but the last byte, which is the checksum the deck sent.
    const uint8_t sum = sony9pin::checksum(buffer, length - 1);
    if (sum != buffer[length - 1]) {
        if (isDeckCtrlLogEnabled())
            TSY_LOG("%s: Response %02X.%02X, invalid checksum 0x%02X, should be 0x%02X",
                    "TessarayDeckCtrlRS422Master::readRespBytes", cmd1, cmd2, buffer[length - 1], sum);
        return false;
    }
    // The response is filled only here, after every check, so a caller never sees part of a
    // refused frame.
    response.assign(buffer, buffer + length - 1);
    return true;
}
