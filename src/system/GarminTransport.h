#pragma once
// The way to a Garmin USB receiver: finding and opening it, its USB packet size, the
// asynchronous reads that deliver short packets in chunks of up to 64 bytes, the plain reads
// that deliver bulk packets, and writes. The program's own transport and the tests' fake
// receiver stand behind it.

#include <cstddef>
#include <cstdint>

class GarminTransport {
public:
    enum class OpenResult {
        Opened,
        NotFound,   // no receiver is attached
        OpenFailed, // one is attached but cannot be opened
    };

    virtual ~GarminTransport() = default;

    virtual OpenResult open() = 0;
    // Lets the receiver go; nothing else is called until the next open().
    virtual void close() = 0;
    virtual uint32_t packetSize() = 0;
    // The bytes read into `buffer` (at most `capacity`), or -1 when the receiver no longer
    // answers (unplugged). Each returns within a bounded time.
    virtual int asyncRead(uint8_t* buffer, size_t capacity) = 0;
    virtual int bulkRead(uint8_t* buffer, size_t capacity) = 0;
    virtual bool write(const uint8_t* bytes, size_t size) = 0;
};
