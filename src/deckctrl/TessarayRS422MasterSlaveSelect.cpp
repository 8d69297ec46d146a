#include "deckctrl/TessarayRS422MasterSlaveSelect.h"

#include "base/TessarayDbg.h"
#include "base/TessarayResult.h"
#include "deckctrl/RS422SwitchBoxReplies.h"

#include <cstdint>

const SerialLineSettings TessarayRS422MasterSlaveSelect::kLineSettings = {9600, 8, SerialParity::None,
                                                                          SerialStopBits::One};
const SerialTimeouts TessarayRS422MasterSlaveSelect::kTimeouts = {10, 10, 20, 10, 20};

namespace {

// What one read asks for.
constexpr size_t kReadSize = 255;
// The identification answer is collected until its ";" or until it is this long.
constexpr size_t kVersionAnswerLimit = 256;
// A pinout echo is collected until its ";" or until it is longer than this.
constexpr size_t kEchoAnswerLimit = 9;

bool ended(const std::string& answer)
{
    return answer.find(';') != std::string::npos;
}

} // namespace

TessarayRS422MasterSlaveSelect::TessarayRS422MasterSlaveSelect(std::string portName)
    : m_portName(std::move(portName))
{
}

int TessarayRS422MasterSlaveSelect::open()
{
    if (const int error = m_port.open(m_portName)) {
        TSY_LOG("RS422Select: Failed to open serial port %s, error = 0x%08X", m_portName.c_str(), unsigned(error));
        return TSY_E_FAIL;
    }
    TSY_LOG("RS422Select: Opened serial port %s with 9600,n,8,1", m_portName.c_str());
    if (!m_port.setUp(kLineSettings, kTimeouts, "RS422Select"))
        return TSY_E_FAIL;
    m_isOpen = true;

    writeText(rs422switch::kVersionQuery);
    std::string answer;
    if (!readMore(answer)) {
        TSY_LOG("RS422Select: RS422 switcher not found, closing port");
        close();
        return TSY_E_FAIL;
    }
    while (!ended(answer) && answer.size() < kVersionAnswerLimit && readMore(answer)) {
    }
    const std::optional<std::string> version = rs422switch::versionOf(answer);
    if (!version) {
        TSY_LOG("RS422Select: bad response %s to VER?; command", answer.c_str());
        return TSY_E_FAIL;
    }
    TSY_LOG("RS422Select: RS422 switcher found, version string = %s", version->c_str());
    return TSY_OK;
}

bool TessarayRS422MasterSlaveSelect::setPinout(unsigned port, bool slave)
{
    if (!m_isOpen)
        return false;
    if (port < 1 || port > 4) {
        TSY_LOG("RS422Select: invalid port %u specified to set pinout", port);
        return false;
    }
    const std::string command = rs422switch::pinoutCommand(port, slave);
    writeText(command);
    std::string answer;
    do {
        if (!readMore(answer)) {
            TSY_LOG("RS422Select: read failed");
            return false;
        }
    } while (!ended(answer) && answer.size() <= kEchoAnswerLimit);
    const std::optional<std::string> echo = rs422switch::echoOf(answer);
    if (!echo) {
        TSY_LOG("RS422Select: bad response %s", answer.c_str());
        return false;
    }
    if (*echo != command) {
        TSY_LOG("RS422Select: response %s doesn't match command %s", echo->c_str(), command.c_str());
        return false;
    }
    return true;
}

void TessarayRS422MasterSlaveSelect::close()
{
    if (!m_isOpen)
        return;
    TSY_LOG("RS422Select: Closing serial port %s", m_portName.c_str());
    if (const int error = m_port.close())
        TSY_LOG("RS422Select: Failed to close serial port, error = 0x%08X", unsigned(error));
    m_isOpen = false;
}

bool TessarayRS422MasterSlaveSelect::readMore(std::string& answer)
{
    char buffer[kReadSize];
    const SerialIoResult read = m_port.read(reinterpret_cast<uint8_t*>(buffer), sizeof buffer, m_noStop);
    answer.append(buffer, read.bytes);
    return read.bytes > 0;
}

void TessarayRS422MasterSlaveSelect::writeText(const std::string& text)
{
    const SerialIoResult written =
        m_port.write(reinterpret_cast<const uint8_t*>(text.data()), text.size(), m_noStop);
    if (written.error != 0)
        TSY_LOG("RS422Select: WriteFile failed, error = 0x%08X", unsigned(written.error));
}
