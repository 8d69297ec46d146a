/*
 * Plays a file of packets as a receiver's asynchronous reads. open() loads and checks the whole
 * file before queueing anything, so a damaged file delivers no packets; asyncRead then takes one
 * chunk from the queue at a time.
 */
#include "system/GarminReplayTransport.h"

#include "base/TessarayDbg.h"
#include "system/GarminPacket.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

std::optional<std::vector<std::vector<uint8_t>>> splitGarminPackets(const std::vector<uint8_t>& bytes)
{
    std::vector<std::vector<uint8_t>> packets;
    size_t at = 0;
    while (at < bytes.size()) {
        // at never passes the end, so these subtractions cannot wrap, whatever size a header
        // claims.
        if (bytes.size() - at < kGarminHeaderSize)
            return std::nullopt;
        uint32_t dataSize = 0;
        std::memcpy(&dataSize, bytes.data() + at + 8, sizeof dataSize);
        if (dataSize > bytes.size() - at - kGarminHeaderSize)
            return std::nullopt;
        const size_t end = at + kGarminHeaderSize + dataSize;
        packets.emplace_back(bytes.begin() + at, bytes.begin() + end);
        at = end;
    }
    return packets;
}

GarminTransport::OpenResult GarminReplayTransport::open()
{
    std::ifstream file(m_path, std::ios::binary);
    if (!file)
        return OpenResult::NotFound;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::optional<std::vector<std::vector<uint8_t>>> packets = splitGarminPackets(bytes);
    if (!packets) {
        TSY_LOG("garmin: %s is not a list of receiver packets", m_path.c_str());
        return OpenResult::OpenFailed;
    }
    // Chunks left from an earlier opening are dropped; each opening plays from the start.
    m_chunks.clear();
    for (const std::vector<uint8_t>& packet : *packets)
        for (std::vector<uint8_t>& chunk : garminReadChunks(packet))
            m_chunks.push_back(std::move(chunk));
    return OpenResult::Opened;
}

int GarminReplayTransport::asyncRead(uint8_t* buffer, size_t capacity)
{
    // 0 means silence, where a negative count would make GarminReceiver drop the receiver.
    if (m_chunks.empty())
        return 0;
    const std::vector<uint8_t> chunk = std::move(m_chunks.front());
    m_chunks.pop_front();
    // Bytes beyond capacity are lost, so callers should offer at least 64.
    const size_t count = std::min(capacity, chunk.size());
    std::copy_n(chunk.begin(), count, buffer);
    return int(count);
}
