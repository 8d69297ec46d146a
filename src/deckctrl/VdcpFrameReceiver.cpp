/*
 * Turns a byte stream, cut into chunks at arbitrary places, into whole VDCP frames. receive moves
 * a chunk through the ring in pieces, and drainRing takes the bytes through the states from
 * WaitStx to WaitChecksum, ending in m_dispatch or m_refuse. Both callbacks run inside receive on
 * the feeding thread, before the frame is cleared.
 */
#include "deckctrl/VdcpFrameReceiver.h"

#include "base/TessarayDbg.h"

#include <algorithm>

VdcpFrameReceiver::VdcpFrameReceiver(Dispatch dispatch, Refuse refuse, Clock clock)
    : m_dispatch(std::move(dispatch)), m_refuse(std::move(refuse)), m_clock(std::move(clock))
{
}

bool VdcpFrameReceiver::firstOfBurst()
{
    const bool first = !m_burstLogged;
    m_burstLogged = true;
    return first;
}

// Leaves the ring alone, since it may already hold bytes of the next frame.
void VdcpFrameReceiver::clearFrame()
{
    std::fill(std::begin(m_body), std::end(m_body), uint8_t{0});
    m_byteCount = 0;
    m_remaining = 0;
    m_sum = 0;
    m_rxState = WaitStx;
}

bool VdcpFrameReceiver::receive(const uint8_t* bytes, size_t length)
{
    // The ring is empty between passes, so a pass appends no more than it holds and no
    // received byte is overwritten, however long the chunk.
    bool result = true;
    if (length == 0)
        return result;
    const auto now = m_clock();
    if (now - m_lastByte > kInterByteTimeout) {
        // The line was quiet: what came before ends its burst.
        if (m_rxState != WaitStx) {
            TSY_LOG("VDCPCommPort: runCmdProcSM: the line went quiet in the middle of a frame of %d bytes, dropped it",
                    m_byteCount);
            clearFrame();
        }
        m_burstLogged = false;
    }
    m_lastByte = now;
    size_t taken = 0;
    do {
        const size_t count = std::min(length - taken, kRingSize);
        m_rxRing.insert(m_rxRing.end(), bytes + taken, bytes + taken + count);
        taken += count;
        drainRing(result);
    } while (taken < length);
    return result;
}

void VdcpFrameReceiver::drainRing(bool& result)
{
    while (!m_rxRing.empty()) {
        const uint8_t head = m_rxRing.front();
        switch (m_rxState) {
        case WaitStx:
            m_rxRing.pop_front();
            if (head == 0x02)
                m_rxState = WaitCount;
            break;
        case WaitCount:
            if (head < 2) {
                m_rxState = WaitStx;
                break;
            }
            m_rxRing.pop_front();
            m_byteCount = head;
            m_remaining = head;
            m_rxState = ReadBody;
            break;
        case ReadBody:
            m_rxRing.pop_front();
            // The index runs from 0 to m_byteCount - 1, at most 254, and so stays inside m_body.
            // The largest sum, 255 * 255 = 65025, still fits the 16 bits of m_sum.
            m_body[m_byteCount - m_remaining] = head;
            m_sum = uint16_t(m_sum + head);
            if (--m_remaining == 0)
                m_rxState = WaitChecksum;
            break;
        case WaitChecksum: {
            const uint8_t expected = uint8_t((256 - (m_sum & 0xFF)) & 0xFF);
            if (head == expected) {
                m_rxRing.pop_front();
                // A later frame in the same chunk overwrites this result, while a failed checksum
                // leaves it as it was.
                result = m_dispatch(m_body, unsigned(m_byteCount));
            } else {
                if (firstOfBurst())
                    TSY_LOG("VDCPCommPort: runCmdProcSM: Invalid checksum 0x%02X, should be 0x%02X", head, expected);
                // Sent for every bad frame; only the log is held to one line a burst. The
                // unmatched byte stays in the ring behind the body, as it may itself be an STX.
                // The broken frame's own STX and count are not put back, so each refusal shortens
                // the input and the search comes to an end.
                m_refuse(kChecksumError);
                // Pushed to the front newest first, they come out again in arrival order; a
                // full ring drops what arrived last.
                for (int i = m_byteCount - 1; i >= 0; --i)
                    m_rxRing.push_front(m_body[i]);
            }
            // Has to follow the replay, which still needs m_body and m_byteCount.
            clearFrame();
            break;
        }
        }
    }
}
