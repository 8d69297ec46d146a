/*
 * Unpacks captions in layers: a distribution packet yields triplets, whose byte pairs go either
 * straight to the 608 decoder or into `m_packet`; a completed service packet splits into blocks,
 * and blocks into characters and window commands. Collection spans calls, so packets must arrive
 * in order on the same decoder. Text goes to the current window or, without one, to the default
 * window. Malformed data ends the layer that meets it, while what was decoded before stays in
 * effect.
 */
#include "decode/captions/CaptionDecoder.h"

#include "decode/captions/CaptionPacket.h"

#include <algorithm>

namespace {

constexpr int32_t kTimeCodeBytes = 5;
constexpr int32_t kMostPacketBytes = 253; // a DTVCC packet is at most 128 bytes; the buffer holds 256

// Bytes of the window command that starts with `code` (0x80-0x9F), the code included.
int32_t windowCommandSize(uint8_t code)
{
    static constexpr uint8_t kSizes[32] = {
        1, 1, 1, 1, 1, 1, 1, 1, // CW0-CW7
        2, 2, 2, 2, 2, 2, 1, 1, // CLW DSW HDW TGW DLW DLY DLC RST
        3, 4, 3, 1, 1, 1, 1, 5, // SPA SPC SPL, reserved, SWA
        7, 7, 7, 7, 7, 7, 7, 7, // DF0-DF7
    };
    return kSizes[code - 0x80];
}

// Bytes of an extended code: the 0x10 byte and what follows it, chosen by the code after it.
int32_t extendedCodeSize(uint8_t code)
{
    // Codes 0x00-0x07 take 2 bytes, 0x08-0x0F 3, 0x10-0x17 4 and 0x18-0x1F 5, the 0x10 byte
    // included.
    if (code < 0x20)
        return code / 8 + 2;
    if (code < 0x80)
        return 2;
    if (code < 0x88)
        return 6;
    if (code < 0x90)
        return 7;
    if (code < 0xA0)
        return 1;
    return 2;
}

// Bytes of a code below 0x20 other than the extended code.
int32_t controlCodeSize(uint8_t code)
{
    if (code < 0x10)
        return 1;
    return code < 0x18 ? 2 : 3;
}

} // namespace

CaptionDecoder::CaptionDecoder()
{
    reset();
    // `reset` leaves these two flags alone, so setting them once keeps the default window open to
    // characters.
    m_defaultWindow.defined = true;
    m_defaultWindow.visible = true;
}

void CaptionDecoder::reset()
{
    for (CaptionChannel& window : m_windows) {
        window.clear();
        window.visible = window.defined = false;
        window.homePen();
    }
    m_defaultWindow.clear();
    m_defaultWindow.homePen();
    m_current = -1;
    m_packetStarted = false;
}

const CaptionChannel& CaptionDecoder::shownWindow() const
{
    return m_current < 0 ? m_defaultWindow : m_windows[size_t(m_current)];
}

void CaptionDecoder::decodeCaptionPacket(const uint8_t* data, int& size)
{
    const uint8_t* at = data;
    int remaining = size;
    // Cleared up front so that the early returns below leave it at 0 too.
    size = 0;
    CaptionPacketHeader header;
    if (!data || !readCaptionPacketHeader(at, remaining, header) || !header.ccDataPresent)
        return;
    if (header.timeCodePresent) {
        // A packet that ends inside the time code makes `remaining` negative, which the next test
        // rejects.
        at += kTimeCodeBytes;
        remaining -= kTimeCodeBytes;
    }
    if (remaining < 2 || at[0] != 0x72 || (at[1] & 0xE0) != 0xE0)
        return;
    const int triplets = at[1] & 0x1F;
    at += 2;
    remaining -= 2;
    if (3 * triplets > remaining)
        return;
    for (int i = 0; i < triplets; ++i, at += 3) {
        const uint8_t flags = at[0];
        if ((flags & 0xF8) != 0xF8)
            return;
        const bool valid = flags & 0x04;
        const int type = flags & 0x03;
        if (type == 3) {
            // A start triplet closes the previous packet. The flag is set after decoding because a
            // reset command in that packet clears it, and the new packet's pairs would then be
            // ignored.
            decodeServicePacket(m_packet.data(), m_packetLength);
            m_packetStarted = true;
            m_packetLength = 0;
        }
        // The length is even, so the last pair that fits goes in at 252 and 253, within the 256
        // bytes.
        if (type >= 2 && valid && m_packetStarted && m_packetLength < kMostPacketBytes) {
            m_packet[size_t(m_packetLength++)] = at[1];
            m_packet[size_t(m_packetLength++)] = at[2];
        } else if (type < 2 && valid) {
            m_line21.decodePair(at[1], at[2]);
        }
    }
}

void CaptionDecoder::decodeServicePacket(const uint8_t* bytes, int32_t count)
{
    if (count == 0)
        return;
    const int32_t sizeCode = bytes[0] & 0x3F;
    // Size code 3 means 6 bytes, header included, and 0 means 128; a packet with lost or extra
    // pairs is dropped whole.
    if (count != (sizeCode ? sizeCode * 2 : 128))
        return;
    for (int32_t at = 1; at < count;) {
        const uint8_t blockHeader = bytes[at++];
        int32_t service = blockHeader >> 5;
        if (service == 7) {
            if (at >= count)
                return;
            service = bytes[at++] & 0x3F;
        }
        const int32_t length = std::min<int32_t>(blockHeader & 0x1F, count - at);
        // A zero byte is an empty block for service 0 and is stepped over as padding; service 0
        // with data ends the packet.
        if (service)
            decodeServiceBlock(bytes + at, length);
        else if (length)
            return;
        at += length;
    }
}

void CaptionDecoder::decodeServiceBlock(const uint8_t* bytes, int32_t length)
{
    for (int32_t at = 0; at < length;) {
        const uint8_t code = bytes[at];
        int32_t size = 1;
        if (code == 0x10) {
            if (at + 1 >= length)
                return;
            size = extendedCodeSize(bytes[at + 1]);
        } else if (code == 0x0D) {
            target().captureRow();
        } else if (code < 0x20) {
            size = controlCodeSize(code);
        } else if (code < 0x80) {
            if (target().defined)
                target().writeChar(code);
        } else if (code < 0xA0) {
            size = windowCommandSize(code);
            // Window commands read their arguments, so they must be whole. Skipped codes need no
            // such test: stepping past `length` ends the loop.
            if (length - at < size)
                return;
            executeWindowCommand(bytes + at);
        }
        at += size;
    }
}

void CaptionDecoder::executeWindowCommand(const uint8_t* command)
{
    const uint8_t code = command[0];
    const auto eachOf = [this](uint8_t bitmap, auto&& action) {
        for (int32_t n = 0; n < kWindows; ++n) {
            if (bitmap & (1 << n))
                action(n, m_windows[size_t(n)]);
        }
    };
    if (code <= 0x87) {
        if (m_windows[code & 7].defined)
            m_current = code & 7;
    } else if (code >= 0x98) {
        m_current = code & 7;
        CaptionChannel& window = m_windows[size_t(m_current)];
        window.define();
        // The command holds sizes less one: 2 and 31 give 3 rows of 32 columns. This also homes
        // the pen and clears the grid, so redefining a window drops its characters, though not its
        // captured row.
        window.setSize((command[4] & 0x0F) + 1, (command[5] & 0x3F) + 1);
        window.visible = command[1] & 0x20;
    } else if (code == 0x88) {
        eachOf(command[1], [](int32_t, CaptionChannel& window) { window.clear(); });
        m_defaultWindow.clear();
    } else if (code >= 0x89 && code <= 0x8B) {
        eachOf(command[1], [code](int32_t, CaptionChannel& window) {
            // 0x89 shows, 0x8A hides and 0x8B toggles.
            window.visible = code == 0x89 || (code == 0x8B && !window.visible);
        });
    } else if (code == 0x8C) {
        eachOf(command[1], [this](int32_t n, CaptionChannel& window) {
            if (m_current == n)
                m_current = -1;
            window.clear();
            window.visible = window.defined = false;
            window.homePen();
        });
        m_defaultWindow.clear();
        m_defaultWindow.homePen();
    } else if (code == 0x8F) {
        reset();
    } else if (code == 0x92) {
        // A column past the grid's last (up to 63) leaves the pen at its edge, where nothing is
        // written.
        CaptionChannel& pen = target();
        const int32_t column = command[2] & 0x3F;
        pen.column = std::min(column, CaptionChannel::kColumns);
        // Row values 0 and 1 both give row 0 and 15 gives 14, so the row stays in the grid.
        pen.row = std::max((command[1] & 0x0F) - 1, 0);
        if (column == 0)
            pen.clear();
    }
}
