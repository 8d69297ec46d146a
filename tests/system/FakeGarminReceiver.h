#pragma once
// A Garmin receiver for the tests, behind the GPS transport. It answers the session start with
// "session started" and each position request with the next scripted group of packets; once the
// script runs out it behaves as unplugged until plug() gives it a new script. Short packets
// arrive through the asynchronous reads in chunks of 64 bytes; a bulk packet is announced there
// and read with the plain read. Every write is recorded.

#include "system/GarminPacket.h"
#include "system/GarminTransport.h"

#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

struct FakeGarminPacket {
    GarminPacket packet;
    bool bulk = false;
};

// The data of a position packet, laid out as the receiver sends it.
inline std::vector<uint8_t> garminPositionData(double latitude, double longitude, float altitude, int16_t fix)
{
    std::vector<uint8_t> data(kGarminPositionRecordSize, 0);
    std::memcpy(&data[0], &altitude, 4);
    std::memcpy(&data[16], &fix, 2);
    std::memcpy(&data[26], &latitude, 8);
    std::memcpy(&data[34], &longitude, 8);
    return data;
}

inline FakeGarminPacket garminApp(uint16_t id, std::vector<uint8_t> data, bool bulk = false)
{
    return {{kGarminApplicationLayer, id, std::move(data)}, bulk};
}

inline FakeGarminPacket garminSatellites()
{
    return garminApp(kGarminSatelliteData, std::vector<uint8_t>(kGarminSatelliteDataSize, 0x5A));
}

struct FakeGarminState {
    std::mutex lock;
    bool present = true;
    bool refuses = false; // attached but cannot be opened
    uint32_t packetSize = 64;
    std::deque<std::vector<FakeGarminPacket>> answers;
    std::deque<std::vector<uint8_t>> chunks; // what the asynchronous reads return next
    std::deque<std::vector<uint8_t>> bulk;
    std::vector<std::vector<uint8_t>> writes;
    int searches = 0;
    int opens = 0;
    int closes = 0;

    void plug(std::deque<std::vector<FakeGarminPacket>> script)
    {
        const std::lock_guard hold(lock);
        answers = std::move(script);
        present = true;
    }
    int requests()
    {
        const std::lock_guard hold(lock);
        int count = 0;
        for (const std::vector<uint8_t>& w : writes)
            count += w.size() > 12 && w[0] == kGarminApplicationLayer && w[12] == kGarminCommandStartPositionData;
        return count;
    }
};

class FakeGarminTransport final : public GarminTransport {
public:
    explicit FakeGarminTransport(std::shared_ptr<FakeGarminState> state) : m_state(std::move(state)) {}

    OpenResult open() override
    {
        const std::lock_guard hold(m_state->lock);
        ++m_state->searches;
        if (!m_state->present)
            return OpenResult::NotFound;
        if (m_state->refuses)
            return OpenResult::OpenFailed;
        ++m_state->opens;
        return OpenResult::Opened;
    }
    void close() override
    {
        const std::lock_guard hold(m_state->lock);
        ++m_state->closes;
        m_state->chunks.clear();
        m_state->bulk.clear();
    }
    uint32_t packetSize() override { return m_state->packetSize; }
    int asyncRead(uint8_t* buffer, size_t capacity) override
    {
        const std::lock_guard hold(m_state->lock);
        if (!m_state->present)
            return -1;
        if (m_state->chunks.empty())
            return 0;
        std::vector<uint8_t> chunk = std::move(m_state->chunks.front());
        m_state->chunks.pop_front();
        const size_t count = std::min(capacity, chunk.size());
        if (count != 0)
            std::memcpy(buffer, chunk.data(), count);
        return int(count);
    }
    int bulkRead(uint8_t* buffer, size_t capacity) override
    {
        const std::lock_guard hold(m_state->lock);
        if (!m_state->present || m_state->bulk.empty())
            return -1;
        const std::vector<uint8_t> bytes = std::move(m_state->bulk.front());
        m_state->bulk.pop_front();
        const size_t count = std::min(capacity, bytes.size());
        std::memcpy(buffer, bytes.data(), count);
        return int(count);
    }
    bool write(const uint8_t* bytes, size_t size) override
    {
        const std::lock_guard hold(m_state->lock);
        if (!m_state->present)
            return false;
        m_state->writes.emplace_back(bytes, bytes + size);
        if (size <= 12)
            return true;
        const uint16_t id = uint16_t(bytes[4] | bytes[5] << 8);
        if (bytes[0] == kGarminUsbLayer && id == kGarminStartSession)
            deliver({{kGarminUsbLayer, kGarminSessionStarted, {1, 0, 0, 0}}});
        if (bytes[0] == kGarminApplicationLayer && id == kGarminCommand && bytes[12] == kGarminCommandStartPositionData) {
            if (m_state->answers.empty()) {
                m_state->present = false; // the script is over: unplugged
                return true;
            }
            for (const FakeGarminPacket& packet : m_state->answers.front())
                deliver(packet);
            m_state->answers.pop_front();
        }
        return true;
    }

private:
    // Queues `packet` as the receiver sends it; the caller holds the lock.
    void deliver(const FakeGarminPacket& packet)
    {
        std::vector<uint8_t> bytes = encodeGarminPacket(packet.packet);
        bytes.pop_back(); // the receiver sends no padding byte
        if (packet.bulk) {
            std::vector<uint8_t> note = encodeGarminPacket({kGarminUsbLayer, kGarminDataAvailable, {}});
            note.pop_back();
            m_state->chunks.push_back(note);
            m_state->bulk.push_back(bytes);
            return;
        }
        for (std::vector<uint8_t>& chunk : garminReadChunks(bytes))
            m_state->chunks.push_back(std::move(chunk));
    }

    std::shared_ptr<FakeGarminState> m_state;
};
