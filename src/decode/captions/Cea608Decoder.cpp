#include "decode/captions/Cea608Decoder.h"

#include <algorithm>
#include <bit>

namespace {

bool oddParity(uint8_t byte)
{
    return std::popcount(byte) % 2 == 1;
}

void stepBack(CaptionChannel& channel)
{
    channel.column = std::max(channel.column - 1, 0);
}

} // namespace

Cea608Decoder::Cea608Decoder()
{
    for (CaptionChannel& channel : m_channels) {
        channel.defined = true;
        channel.visible = true;
    }
}

void Cea608Decoder::decodePair(uint8_t first, uint8_t second)
{
    const auto f = uint8_t(first & 0x7F), s = uint8_t(second & 0x7F);
    if (!f && !s)
        return;
    const bool control = f < 0x20;
    if (f >= 0x10 && f <= 0x1F) {
        if (!oddParity(first) || !oddParity(second)) {
            m_current = -1;
            return;
        }
        m_current = (f >> 3) & 1;
    }
    if (m_current < 0)
        return;
    const auto n = size_t(m_current);
    const bool repeated = control && m_lastFirst[n] == f && m_lastSecond[n] == s;
    m_lastFirst[n] = f;
    m_lastSecond[n] = s;
    if (!repeated && apply(m_channels[n], f, s))
        m_channels[n].captureRow();
}

bool Cea608Decoder::apply(CaptionChannel& channel, uint8_t first, uint8_t second)
{
    const uint8_t f = first >= 0x18 && first <= 0x1F ? uint8_t(first - 8) : first;
    const uint8_t s = second;
    const bool low = s >= 0x20 && s <= 0x2F, high = s >= 0x30 && s <= 0x3F;
    if (f == 0x11 && low) {
        channel.column = std::min(channel.column + 1, CaptionChannel::kColumns);
    } else if (f == 0x11 && high) {
        channel.writeChar(uint8_t(s + 0x50)); // special characters 0x80-0x8F
    } else if ((f == 0x12 || f == 0x13) && (low || high)) {
        // An extended character replaces the standard one sent before it.
        stepBack(channel);
        channel.writeChar(uint8_t(s + (f == 0x12 ? 0x70 : 0x90)));
    } else if ((f == 0x14 || f == 0x15) && low) {
        channel.clear();
    } else if (f == 0x17) {
        if (s >= 0x21 && s <= 0x23)
            channel.column = std::min(channel.column + (s - 0x20), CaptionChannel::kColumns);
        else if (s == 0x2E || s == 0x2F)
            channel.column = std::min(channel.column + 1, CaptionChannel::kColumns);
        return false;
    } else if (f >= 0x20) {
        channel.writeChar(f);
        if (s >= 0x20)
            channel.writeChar(s);
    }
    return true;
}
