/*
 * Turns a speed byte and a fraction byte into a play speed through a table that is built once, on
 * first use.
 */
#include "utils/ShuttleSpeed.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kLastEntry = 128;

// Entry 0 is a stop; the others are rounded to three decimals.
const std::array<double, kLastEntry + 1>& speedTable()
{
    static const auto table = [] {
        std::array<double, kLastEntry + 1> speeds{};
        for (int i = 1; i <= kLastEntry; ++i)
            speeds[i] = std::round(std::pow(10.0, i / 32.0 - 2.0) * 1000.0) / 1000.0;
        return speeds;
    }();
    return table;
}

} // namespace

float shuttleSpeedFromData(uint8_t speed, uint8_t fraction)
{
    const auto& table = speedTable();
    if (fraction == 0)
        return static_cast<float>(table[std::min<int>(speed, kLastEntry)]);
    // Stopping at 127 keeps index + 1 inside the table. Speed 64 with fraction 128 lies halfway
    // between 1.0 and 1.075: 1.0375.
    const int index = std::min<int>(speed, kLastEntry - 1);
    return static_cast<float>(table[index] + (table[index + 1] - table[index]) * fraction / 256.0);
}
