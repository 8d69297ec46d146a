#pragma once
// Cuts the bytes a VDCP controller sends into frames. The bytes pass through a ring of 255;
// bytes before an STX are dropped silently, and so is an STX whose count is below 2 (the count
// byte is then searched for an STX again). A frame whose checksum holds goes to the dispatcher;
// one whose checksum fails is refused with the checksum-error bit, and its body bytes go back to
// the ring's front so the search for the next STX restarts at its CMD1: a frame that starts
// inside a broken one is still found. A frame still incomplete when the line has been quiet for
// the inter-byte time-out is dropped, so a frame cut short (or one announcing more bytes than
// come) never swallows the frames sent after it.
//
// Malformed input is logged once per burst: after the first complaint the receiver stays quiet
// until the line has been quiet for the time-out.
//
// The state (ring, partial frame) lives as long as the object and carries a frame cut across
// several reads; one thread feeds it. Nothing is allocated per byte.

#include <boost/circular_buffer.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

class VdcpFrameReceiver {
public:
    static constexpr size_t kRingSize = 255;
    enum RxState { WaitStx, WaitCount, ReadBody, WaitChecksum };
    // Handles one whole frame: CMD1, CMD2 and the data, `byteCount` bytes (2 to 255).
    using Dispatch = std::function<bool(const uint8_t* body, unsigned byteCount)>;
    // Answers malformed input with a NAK carrying `error`.
    using Refuse = std::function<void(uint8_t error)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr uint8_t kChecksumError = 0x04;
    // Longer than any pause between the bytes of one frame.
    static constexpr std::chrono::milliseconds kInterByteTimeout{100};

    // `clock` tells when bytes arrive; the steady clock unless a test drives it.
    VdcpFrameReceiver(Dispatch dispatch, Refuse refuse, Clock clock = std::chrono::steady_clock::now);

    // Feeds a chunk (of any length, 0 included); the result of the last dispatch of the chunk,
    // true when no frame ended in it.
    bool receive(const uint8_t* bytes, size_t length);

    RxState rxState() const { return m_rxState; }

private:
    // Runs the state machine until the ring is empty; a dispatch sets `result`.
    void drainRing(bool& result);
    void clearFrame();
    // True for the first complaint of a burst, which is then logged.
    bool firstOfBurst();

    Dispatch m_dispatch;
    Refuse m_refuse;
    Clock m_clock;
    std::chrono::steady_clock::time_point m_lastByte{};
    bool m_burstLogged = false;
    boost::circular_buffer<uint8_t> m_rxRing{kRingSize};
    RxState m_rxState = WaitStx;
    int m_byteCount = 0;
    int m_remaining = 0;
    uint16_t m_sum = 0;
    uint8_t m_body[kRingSize] = {};
};
