#pragma once
// A command handler that stands in for the real one in the transports' tests and fuzz targets:
// it records each command it is given, with the deck it was made for, and answers every command
// with one reply chosen by the test. Any thread may call it. Decks are only compared, never used.

#include "deckctrl/TessarayAmpCmdHandler.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

struct FakeAmpCommand {
    int key;
    uint64_t byteCount;
    std::vector<uint8_t> data;
    TessarayAmpDevice* device = nullptr; // the deck the handler was made for

    bool operator==(const FakeAmpCommand&) const = default;
};

// What every handler made by one factory shares; any connection thread may write it.
class FakeAmpCommandLog {
public:
    explicit FakeAmpCommandLog(std::vector<uint8_t> reply = {0x10, 0x01}) : m_reply(std::move(reply)) {}

    void add(FakeAmpCommand command)
    {
        const std::lock_guard hold(m_lock);
        m_commands.push_back(std::move(command));
    }
    std::vector<FakeAmpCommand> commands() const
    {
        const std::lock_guard hold(m_lock);
        return m_commands;
    }
    std::vector<TessarayAmpDevice*> handlersMadeFor() const
    {
        const std::lock_guard hold(m_lock);
        return m_madeFor;
    }
    const std::vector<uint8_t>& reply() const { return m_reply; }

    AmpCmdHandlerFactory factory();

private:
    const std::vector<uint8_t> m_reply;
    mutable std::mutex m_lock;
    std::vector<FakeAmpCommand> m_commands;
    std::vector<TessarayAmpDevice*> m_madeFor;
};

class FakeAmpCmdHandler : public TessarayAmpCmdHandler {
public:
    FakeAmpCmdHandler(FakeAmpCommandLog& log, TessarayAmpDevice* device) : m_log(log), m_device(device) {}

    bool handleCommand(int key, uint64_t byteCount, const uint8_t* data, std::vector<uint8_t>& reply) override
    {
        m_log.add({key, byteCount, std::vector<uint8_t>(data, data + byteCount), m_device});
        reply = m_log.reply();
        return true;
    }

private:
    FakeAmpCommandLog& m_log;
    TessarayAmpDevice* m_device;
};

inline AmpCmdHandlerFactory FakeAmpCommandLog::factory()
{
    return [this](TessarayAmpDevice* device) -> std::unique_ptr<TessarayAmpCmdHandler> {
        {
            const std::lock_guard hold(m_lock);
            m_madeFor.push_back(device);
        }
        return std::make_unique<FakeAmpCmdHandler>(*this, device);
    };
}

// Distinct deck addresses for a device list: `count` of them, inside `storage`, never used.
inline std::vector<TessarayAmpDevice*> fakeDecks(std::vector<char>& storage, size_t count)
{
    storage.resize(count);
    std::vector<TessarayAmpDevice*> decks;
    for (char& place : storage)
        decks.push_back(reinterpret_cast<TessarayAmpDevice*>(&place));
    return decks;
}
