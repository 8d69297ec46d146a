#pragma once
// The CEA-608 part of the caption decoder: byte pairs of either field into data channels 1 and
// 2. Control pairs must have odd parity and select the channel; a control pair repeated (608
// sends them twice) is applied once. Preamble address codes are not followed: every character
// lands in row 0, and each change captures that row as the channel's text.

#include "decode/captions/CaptionChannel.h"

#include <array>
#include <cstdint>

class Cea608Decoder {
public:
    Cea608Decoder();

    void decodePair(uint8_t first, uint8_t second);

    const CaptionChannel& channel(int n) const { return m_channels[size_t(n)]; }
    // 0 or 1, -1 for none.
    int32_t currentChannel() const { return m_current; }

private:
    // Applies a pair without parity bits; true when the channel's row changed.
    static bool apply(CaptionChannel& channel, uint8_t first, uint8_t second);

    std::array<CaptionChannel, 2> m_channels;
    std::array<uint8_t, 2> m_lastFirst{};
    std::array<uint8_t, 2> m_lastSecond{};
    int32_t m_current = -1;
};
