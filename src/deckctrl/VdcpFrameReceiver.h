#pragma once
// Cuts the bytes a VDCP controller sends into frames. The bytes pass through a ring of 255;
// bytes before an STX are dropped silently, and so is an STX whose count is below 2 (the count
// byte is then searched for an STX again). A frame whose checksum holds goes to the dispatcher;
// one whose checksum fails is logged, never answered, and its body bytes go back to the ring's
// front so the search for the next STX restarts at its CMD1: a frame that starts inside a
// broken one is still found.
//
// The state (ring, partial frame) lives as long as the object and carries a frame cut across
// several reads; one thread feeds it. Nothing is allocated per byte.

#include <boost/circular_buffer.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>

class VdcpFrameReceiver {
public:
    static constexpr size_t kRingSize = 255;
    enum RxState { WaitStx, WaitCount, ReadBody, WaitChecksum };
    // Handles one whole frame: CMD1, CMD2 and the data, `byteCount` bytes (2 to 255).
    using Dispatch = std::function<bool(const uint8_t* body, unsigned byteCount)>;

    explicit VdcpFrameReceiver(Dispatch dispatch);

    // Feeds a chunk (of any length, 0 included); the result of the last dispatch of the chunk,
    // true when no frame ended in it.
    bool receive(const uint8_t* bytes, size_t length);

    RxState rxState() const { return m_rxState; }

private:
    // Runs the state machine until the ring is empty; a dispatch sets `result`.
    void drainRing(bool& result);
    void clearFrame();

    Dispatch m_dispatch;
    boost::circular_buffer<uint8_t> m_rxRing{kRingSize};
    RxState m_rxState = WaitStx;
    int m_byteCount = 0;
    int m_remaining = 0;
    uint16_t m_sum = 0;
    uint8_t m_body[kRingSize] = {};
};
