#include "deckctrl/TessarayDeckCtrlTcpConnHandler.h"

#include "base/TessarayDbg.h"
#include "deckctrl/TcpSocket.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <poll.h>
#include <utility>

namespace {

constexpr const char* kProcessCmdData = "TessarayDeckCtrlTcpConnHandler::processCmdData";
constexpr const char* kExecCmd = "TessarayDeckCtrlTcpConnHandler::execCmd";
constexpr size_t kWordChars = 4;
constexpr size_t kLengthChars = 4;
// The length field is four decimal digits.
constexpr long kLengthLimit = 10000;
// The socket is read this many bytes at a time.
constexpr size_t kReceiveSize = 1024;
constexpr const char* kAccepted = "1001\n";
constexpr const char* kRefused = "2222\n";

// Two digits per byte, high digit first; false for an odd count or any other character.
bool decodeHex(const std::string& text, std::vector<uint8_t>& bytes)
{
    if (text.size() % 2 != 0)
        return false;
    bytes.reserve(text.size() / 2);
    for (const char* at = text.data(); at != text.data() + text.size(); at += 2) {
        uint8_t byte = 0;
        if (std::from_chars(at, at + 2, byte, 16).ptr != at + 2)
            return false;
        bytes.push_back(byte);
    }
    return true;
}

void appendHex(std::string& text, const std::vector<uint8_t>& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (const uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
}

} // namespace

TessarayDeckCtrlTcpConnHandler::TessarayDeckCtrlTcpConnHandler(int socket, std::vector<TessarayAmpDevice*> devices,
                                                               AmpCmdHandlerFactory makeHandler,
                                                               const PollWakeup* serverWake)
    : m_socket(socket), m_devices(std::move(devices)), m_makeHandler(std::move(makeHandler)), m_serverWake(serverWake)
{
}

TessarayDeckCtrlTcpConnHandler::~TessarayDeckCtrlTcpConnHandler()
{
    // The thread uses every member: it must have ended before any of them goes.
    requestStop();
    wait(TSY_INFINITE, nullptr);
}

int TessarayDeckCtrlTcpConnHandler::start(const char* threadName)
{
    // Running from now on, so that the server never takes a connection that is still starting
    // for one that has ended.
    m_running = true;
    const TessarayResult result = create(nullptr, threadName);
    if (tsyFailed(result)) {
        m_running = false;
        TSY_LOG("DeckCtrlTcpConnHandler[%d]: Failed to start thread (error=%d)", m_socket, result);
    }
    return result;
}

void TessarayDeckCtrlTcpConnHandler::wake()
{
    m_waitingForData = false;
    m_wakeEvent.set();
}

void TessarayDeckCtrlTcpConnHandler::requestStop()
{
    m_stopRequested = true;
    m_wakeEvent.set();
}

uint32_t TessarayDeckCtrlTcpConnHandler::run()
{
    beginFrame();
    while (waitForData() && readAvailable()) {
    }
    m_waitingForData = false;
    m_running = false;
    if (m_serverWake)
        m_serverWake->set();
    return 0;
}

bool TessarayDeckCtrlTcpConnHandler::waitForData()
{
    if (!m_wakeEvent.valid()) {
        TSY_LOG("DeckCtrlTcpConnHandler[%d]: event wait FAILURE, error = 0x%08X", m_socket,
                static_cast<uint32_t>(TSY_E_EVENT_NO_HANDLE));
        return false;
    }
    pollfd wait{m_wakeEvent.fd(), POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&wait, 1, -1);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) {
        TSY_LOG("DeckCtrlTcpConnHandler[%d]: event wait FAILURE, error = 0x%08X", m_socket,
                static_cast<uint32_t>(TSY_E_EVENT_WAIT_FAILED));
        return false;
    }
    m_wakeEvent.clear();
    return true;
}

bool TessarayDeckCtrlTcpConnHandler::readAvailable()
{
    char recvBuffer[kReceiveSize];
    std::string replies;
    for (;;) {
        // Checked before every read, so that a peer that never stops sending cannot hold off a
        // stop of the server.
        if (m_stopRequested) {
            TSY_LOG("DeckCtrlTcpConnHandler[%d]: closing connection", m_socket);
            return false;
        }
        const ssize_t received = receiveSome(m_socket, recvBuffer, sizeof recvBuffer);
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            m_waitingForData = true;
            if (m_serverWake)
                m_serverWake->set();
            return true;
        }
        if (received < 0) {
            TSY_LOG("DeckCtrlTcpConnHandler[%d]: recv FAILURE, error = 0x%08X", m_socket, static_cast<uint32_t>(errno));
            return false;
        }
        if (received == 0) {
            TSY_LOG("DeckCtrlTcpConnHandler[%d]: recv returned 0, quitting...", m_socket);
            return false;
        }
        replies.clear();
        const TessarayResult result = receive(recvBuffer, static_cast<size_t>(received), replies);
        // A reply that cannot be sent is given up; the connection reads on.
        sendAll(m_socket, replies, m_wakeEvent);
        if (tsyFailed(result)) {
            TSY_LOG("DeckCtrlTcpConnHandler[%d]: runCommandSM returned error 0x%08X", m_socket,
                    static_cast<uint32_t>(result));
            return false;
        }
    }
}

TessarayResult TessarayDeckCtrlTcpConnHandler::receive(const char* chars, size_t count, std::string& replies)
{
    // Every state needs at least one character, so that each step consumes some.
    for (size_t at = 0; at < count;) {
        size_t consumed = 0;
        const TessarayResult result = runCommandSM(chars + at, count - at, consumed, replies);
        at += consumed;
        if (tsyFailed(result))
            return result;
    }
    return TSY_OK;
}

void TessarayDeckCtrlTcpConnHandler::beginFrame()
{
    m_word.clear();
    m_lengthText.clear();
    m_length = 0;
    m_dataText.clear();
    m_frameState = ReadWord;
    m_needed = kWordChars;
}

TessarayResult TessarayDeckCtrlTcpConnHandler::runCommandSM(const char* chars, size_t count, size_t& consumed,
                                                            std::string& replies)
{
    if (m_frameState == ReadEnd) {
        consumed = 1;
        if (chars[0] == '\r')
            return TSY_OK;
        const TessarayResult result = processCmdData(replies);
        beginFrame();
        return result;
    }
    const size_t take = std::min(count, m_needed);
    consumed = take;
    std::string& field = m_frameState == ReadWord ? m_word : m_frameState == ReadLength ? m_lengthText : m_dataText;
    field.append(chars, take);
    m_needed -= take;
    if (m_needed != 0)
        return TSY_OK;
    switch (m_frameState) {
    case ReadWord:
        m_frameState = ReadLength;
        m_needed = kLengthChars;
        break;
    case ReadLength: {
        // Read as C reads a number: leading blanks and a sign are taken, the first other
        // character ends it. A negative count fails the connection, with no reply.
        const long length = std::strtol(m_lengthText.c_str(), nullptr, 10);
        if (length < 0 || length >= kLengthLimit)
            return TSY_E_FAIL;
        m_length = static_cast<size_t>(length);
        m_frameState = m_length == 0 ? ReadEnd : ReadCmdData;
        m_needed = m_length == 0 ? 1 : m_length;
        break;
    }
    default:
        m_frameState = ReadEnd;
        m_needed = 1;
        break;
    }
    return TSY_OK;
}

TessarayResult TessarayDeckCtrlTcpConnHandler::refuse(std::string& replies)
{
    replies += kRefused;
    return TSY_E_FAIL;
}

TessarayResult TessarayDeckCtrlTcpConnHandler::processCmdData(std::string& replies)
{
    if (!m_bound) {
        if (m_word != "CRAT") {
            TSY_LOG("%s: Invalid AMP wrapper cmd '%s', expecting 'CRAT'", kProcessCmdData, m_word.c_str());
            return refuse(replies);
        }
        return bindChannel(replies);
    }
    if (m_word == "CMDS")
        return runCmds(replies);
    if (m_word == "STOP") {
        m_stopRequested = true;
        replies += kAccepted;
        m_handler.reset();
        return TSY_OK;
    }
    TSY_LOG("%s: bad AMP wrapper cmd '%s'", kProcessCmdData, m_word.c_str());
    return refuse(replies);
}

TessarayResult TessarayDeckCtrlTcpConnHandler::bindChannel(std::string& replies)
{
    TSY_LOG("%s: Received cmd '%s%s'", kProcessCmdData, m_word.c_str(), m_dataText.c_str());
    // Any data but the '2' form, none included, chooses the first channel.
    unsigned channel = 1;
    if (!m_dataText.empty() && m_dataText[0] == '2') {
        if (m_dataText.size() < 7) {
            TSY_LOG("%s: Invalid CRAT cmd '%s%s', missing channel number", kProcessCmdData, m_word.c_str(),
                    m_dataText.c_str());
            return refuse(replies);
        }
        channel = static_cast<uint8_t>(m_dataText[6] - '0');
    }
    if (channel == 0 || channel > m_devices.size()) {
        TSY_LOG("%s: Invalid CRAT cmd '%s%s', invalid channel number %d", kProcessCmdData, m_word.c_str(),
                m_dataText.c_str(), static_cast<int>(channel));
        return refuse(replies);
    }
    if (m_makeHandler)
        m_handler = m_makeHandler(m_devices[channel - 1]);
    if (!m_handler) {
        TSY_LOG("%s: chan %d, cannot allocate command handler", kProcessCmdData, static_cast<int>(channel));
        return refuse(replies);
    }
    m_bound = true;
    replies += kAccepted;
    return TSY_OK;
}

TessarayResult TessarayDeckCtrlTcpConnHandler::runCmds(std::string& replies)
{
    // After STOP there is no handler any more: the connection is closing.
    if (!m_handler) {
        TSY_LOG("%s: AMP cmd '%s' after STOP refused", kProcessCmdData, m_dataText.c_str());
        return refuse(replies);
    }
    std::vector<uint8_t> message;
    if (!decodeHex(m_dataText, message)) {
        TSY_LOG("%s: Invalid AMP cmd string '%s'", kProcessCmdData, m_dataText.c_str());
        return refuse(replies);
    }
    std::vector<uint8_t> response;
    // A command the handler cannot carry out is answered with its reply, often a NAK; the
    // connection goes on either way.
    execCmd(message, response);
    appendHex(replies, response);
    return TSY_OK;
}

bool TessarayDeckCtrlTcpConnHandler::execCmd(const std::vector<uint8_t>& message, std::vector<uint8_t>& response)
{
    response.clear();
    if (message.size() < 2) {
        TSY_LOG("%s: Invalid command length %d, cmdLengthString=%s, cmdString=%s", kExecCmd,
                static_cast<int>(message.size()), m_lengthText.c_str(), m_dataText.c_str());
        TessarayAmpCmdHandler::appendNak(response);
        return false;
    }
    const int key = sony9pin::keyOf(message[0], message[1]);
    size_t dataStart = 2;
    size_t byteCount = message[0] & 0x0F;
    if (m_handler->hasExtendedByteCount(key)) {
        if (message.size() < 4) {
            TSY_LOG("%s: Extended byte count missing for command [%02X.%02X],cmdLengthString=%s, cmdString=%s",
                    kExecCmd, message[0], message[1], m_lengthText.c_str(), m_dataText.c_str());
            TessarayAmpCmdHandler::appendNak(response);
            return false;
        }
        byteCount = static_cast<size_t>(message[2] << 8 | message[3]);
        dataStart = 4;
    }
    // The count is the peer's: the handler reads that many bytes, so they must all be here.
    // Bytes beyond it (a controller may add the checksum) are left out.
    if (byteCount > message.size() - dataStart) {
        TSY_LOG("%s: Byte count %zu of command [%02X.%02X] exceeds the %zu data bytes, cmdLengthString=%s, "
                "cmdString=%s",
                kExecCmd, byteCount, message[0], message[1], message.size() - dataStart, m_lengthText.c_str(),
                m_dataText.c_str());
        TessarayAmpCmdHandler::appendNak(response);
        return false;
    }
    return m_handler->handleCommand(key, byteCount, message.data() + dataStart, response);
}
