#pragma once
// The ring between the audio engine's thread, which appends blocks of analog samples, and a
// card's frame path, which takes one frame's worth at a time. It has its own lock.

#include <cstdint>
#include <mutex>
#include <vector>

class AnalogAudioRing {
public:
    static constexpr uint32_t kCapacity = 32768;

    AnalogAudioRing() : m_bytes(kCapacity) {}

    // Appends a block, moving the unread bytes to the front when it does not fit behind them;
    // the oldest unread bytes are dropped when even that leaves too little room, and of a block
    // larger than the ring only its newest bytes are kept.
    void append(const uint8_t* data, uint32_t bytes);
    // Copies exactly `bytes` unread bytes out; false (nothing taken) when fewer are there.
    bool take(uint8_t* destination, uint32_t bytes);
    void clear();
    uint32_t unread();

private:
    std::mutex m_mutex;
    std::vector<uint8_t> m_bytes;
    uint32_t m_fill = 0;
    uint32_t m_read = 0;
};
