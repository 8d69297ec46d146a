#pragma once
// A first-in, first-out queue of audio blocks between a producer that delivers audio in pieces
// of any size (a card's audio callback) and a consumer that reads a given number of bytes at a
// time (the capture thread). It is bounded: it holds at most four blocks, counting the one
// being read, and a slow reader loses the oldest audio, never the newest.
//
// push and read may run at once on two threads (one producer, one consumer). The queue and the
// reading flag are guarded by the lock; the block being read belongs to the reader alone.

#include "buffers/TessarayMediaAllocator.h"
#include "base/TessarayCritSec.h"

#include <cstdint>
#include <list>

class AudioBufferChain {
public:
    // `id` (the input's index) appears in the log line.
    explicit AudioBufferChain(uint32_t id);
    ~AudioBufferChain();
    AudioBufferChain(const AudioBufferChain&) = delete;
    AudioBufferChain& operator=(const AudioBufferChain&) = delete;

    // Queues a copy of `size` bytes: `size`, or 0 (and a log line) when no block could be had.
    uint32_t push(const void* data, uint32_t size);
    // Copies up to `size` queued bytes into `destination` and returns how many; never waits.
    uint32_t read(void* destination, uint32_t size);

private:
    struct Block {
        uint8_t* data;
        uint32_t size;
    };

    uint32_t m_id;
    TessarayMediaAllocator m_allocator;
    std::list<Block> m_blocks; // oldest first
    TessarayCritSec m_lock;
    bool m_reading = false;
    // The reader's own.
    Block m_current{nullptr, 0};
    uint32_t m_readOffset = 0;
};
