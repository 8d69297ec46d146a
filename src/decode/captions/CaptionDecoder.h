#pragma once
// Turns the caption data of caption distribution packets into text. CEA-708 service data
// (every service alike) drives eight windows and a default window that takes text while no
// window is current; CEA-608 pairs of both fields drive two data channels. The decoder keeps
// no timing and renders nothing: owners read the current window's captured row once a frame
// and attach it to the frame. Malformed data is dropped where it is found, silently.

#include "decode/captions/CaptionChannel.h"
#include "decode/captions/Cea608Decoder.h"

#include <array>
#include <cstdint>

class CaptionDecoder {
public:
    static constexpr int32_t kWindows = 8;

    CaptionDecoder();

    // Clears and undefines the windows, clears the default window and drops the DTVCC packet
    // being collected. The 608 channels keep their state.
    void reset();
    // Decodes one packet of `size` bytes; `size` is 0 on return. A DTVCC packet is decoded when
    // the next one starts, so its text appears one packet later.
    void decodeCaptionPacket(const uint8_t* data, int& size);

    // The current window, or the default window when none is current: the one owners show.
    const CaptionChannel& shownWindow() const;
    const CaptionChannel& window(int32_t n) const { return m_windows[size_t(n)]; }
    int32_t currentWindow() const { return m_current; }
    const Cea608Decoder& line21() const { return m_line21; }

private:
    void decodeServicePacket(const uint8_t* bytes, int32_t count);
    void decodeServiceBlock(const uint8_t* bytes, int32_t length);
    // Runs the window command of `size` bytes at `command`.
    void executeWindowCommand(const uint8_t* command);
    CaptionChannel& target() { return m_current < 0 ? m_defaultWindow : m_windows[size_t(m_current)]; }

    std::array<CaptionChannel, kWindows> m_windows;
    CaptionChannel m_defaultWindow;
    int32_t m_current = -1;
    bool m_packetStarted = false;
    std::array<uint8_t, 256> m_packet{};
    int32_t m_packetLength = 0;
    Cea608Decoder m_line21;
};
