#pragma once
// A Garmin receiver played from a file: the packets it sends (each a 12-byte header and its data,
// one after another), delivered in order as the receiver delivers them, in chunks of 64 bytes.
// For machines without a receiver, where a recorded or written journey stands in for one; once
// the file is played out the receiver stays open and silent, so the last fix holds.

#include "system/GarminTransport.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

// The packets in `bytes`, whole, in order; none when a header or the data it announces runs
// past the end.
std::optional<std::vector<std::vector<uint8_t>>> splitGarminPackets(const std::vector<uint8_t>& bytes);

class GarminReplayTransport final : public GarminTransport {
public:
    explicit GarminReplayTransport(std::string path) : m_path(std::move(path)) {}

    // NotFound when the file cannot be read; OpenFailed, logged, when it is damaged.
    OpenResult open() override;
    void close() override { m_chunks.clear(); }
    uint32_t packetSize() override { return 64; }
    int asyncRead(uint8_t* buffer, size_t capacity) override;
    // The packets of the file arrive through the asynchronous reads only.
    int bulkRead(uint8_t*, size_t) override { return -1; }
    bool write(const uint8_t*, size_t) override { return true; }

private:
    std::string m_path;
    std::deque<std::vector<uint8_t>> m_chunks;
};
