#pragma once
// A command handler for the transports' tests: it records every command it is given and
// answers each with the reply the test chose (ACK unless told otherwise). Any thread may call.

#include "deckctrl/TessarayAmpCmdHandler.h"

#include <cstdint>
#include <mutex>
#include <vector>

class RecordingCmdHandler : public TessarayAmpCmdHandler {
public:
    struct Call {
        int key;
        uint64_t count;
        std::vector<uint8_t> data;
        bool operator==(const Call&) const = default;
    };

    explicit RecordingCmdHandler(std::vector<uint8_t> reply = {0x10, 0x01}) : m_reply(std::move(reply)) {}

    bool handleCommand(int key, uint64_t byteCount, const uint8_t* data, std::vector<uint8_t>& reply) override
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_calls.push_back({key, byteCount, std::vector<uint8_t>(data, data + byteCount)});
        reply = m_reply;
        return true;
    }

    std::vector<Call> calls() const
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_calls;
    }

private:
    mutable std::mutex m_lock;
    std::vector<uint8_t> m_reply;
    std::vector<Call> m_calls;
};
