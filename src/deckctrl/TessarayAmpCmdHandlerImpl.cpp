#include "deckctrl/TessarayAmpCmdHandlerImpl.h"

#include "base/TessarayDbg.h"
#include "deckctrl/TessarayAmpDevice.h"
#include "utils/Prefs.h"
#include "utils/PrefsFlags.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kGetThumbnailKey = 0xA209;
constexpr size_t kResponseLogLength = 100;
// The logger keeps 1023 characters of a line: more data bytes than this would only be cut off.
constexpr size_t kLoggedDataBytes = 512;

void appendHex(std::string& text, const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
    }
}

// A thumbnail reply is large and polled often: the per-command switch leaves it out.
bool isControlCommandLogged(int key)
{
    return isDeckCtrlLogEnabled() || (key != kGetThumbnailKey && readPrefsInt("deckctrl_log2", 0) == 1);
}

} // namespace

uint32_t TessarayAmpCmdHandlerImpl::processMilliseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

TessarayAmpCmdHandlerImpl::TessarayAmpCmdHandlerImpl(TessarayAmpDevice& device, MillisecondClock clock)
    : m_device(device), m_clock(std::move(clock))
{
}

bool TessarayAmpCmdHandlerImpl::handleCommand(int key, uint64_t byteCount, const uint8_t* data,
                                              std::vector<uint8_t>& reply)
{
    m_device.commandReceived(key, byteCount, data);
    reply.clear();
    bool logged;
    if (isSenseCommand(key)) {
        processSenseCommand(key, byteCount, data, reply);
        logged = isDeckCtrlLogEnabled();
    } else {
        processControlCommand(key, byteCount, data, reply);
        logged = isControlCommandLogged(key);
    }
    if (logged)
        logCommandAndResponse(key, byteCount, data, reply);
    return true;
}

void TessarayAmpCmdHandlerImpl::logCommandAndResponse(int key, uint64_t byteCount, const uint8_t* data,
                                                      const std::vector<uint8_t>& reply)
{
    const std::string channel = "DECKCTRL[" + std::to_string(m_device.channelIndex()) + "]: ";
    char keyText[8];
    std::snprintf(keyText, sizeof keyText, "%02x.%02x", (key >> 8) & 0xFF, key & 0xFF);
    std::string command = channel;
    command += "CMD=";
    command += keyText;
    command += " [";
    command += cmdName(key);
    command += "] ";
    if (byteCount != 0) {
        command += " DATA=0x";
        appendHex(command, data, size_t(std::min<uint64_t>(byteCount, kLoggedDataBytes)));
    }
    TSY_LOG("%s", command.c_str());

    std::string response = channel;
    response += "RESP=0x";
    // Only what the line keeps is formatted: a thumbnail reply is tens of kilobytes.
    const size_t room = (kResponseLogLength - std::min(response.size(), kResponseLogLength) + 1) / 2;
    appendHex(response, reply.data(), std::min(reply.size(), room));
    response.resize(std::min(response.size(), kResponseLogLength));
    TSY_LOG("%s", response.c_str());
}

std::unique_ptr<TessarayAmpCmdHandler> makeAmpCmdHandler(TessarayAmpDevice& device)
{
    return std::make_unique<TessarayAmpCmdHandlerImpl>(device);
}

AmpCmdHandlerFactory ampCmdHandlerFactory()
{
    return [](TessarayAmpDevice* device) { return makeAmpCmdHandler(*device); };
}
