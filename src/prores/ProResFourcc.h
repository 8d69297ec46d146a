#pragma once
// Four-character codes of the ProRes codec (profiles and pixel formats): the first character
// sits in the most significant byte, so "apch" is 0x61706368. 8-bit ARGB is the plain number 32.

#include <cstdint>

constexpr uint32_t proResFourcc(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
           uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3]));
}

namespace ProResPixelFormat {
constexpr uint32_t k2vuy = proResFourcc("2vuy");
constexpr uint32_t kV210 = proResFourcc("v210");
constexpr uint32_t kV216 = proResFourcc("v216");
constexpr uint32_t kW216 = proResFourcc("w216"); // the decoder's row-buffer form for "v210"
constexpr uint32_t kY408 = proResFourcc("y408");
constexpr uint32_t kR408 = proResFourcc("r408");
constexpr uint32_t kV408 = proResFourcc("v408");
constexpr uint32_t kY416 = proResFourcc("y416");
constexpr uint32_t kR4fl = proResFourcc("r4fl");
constexpr uint32_t kArgb = 32;
constexpr uint32_t kBgra = proResFourcc("BGRA");
constexpr uint32_t kR10k = proResFourcc("R10k");
constexpr uint32_t kR210 = proResFourcc("r210");
constexpr uint32_t kB64a = proResFourcc("b64a");
constexpr uint32_t kN302 = proResFourcc("n302");
constexpr uint32_t kL302 = proResFourcc("l302");
} // namespace ProResPixelFormat
