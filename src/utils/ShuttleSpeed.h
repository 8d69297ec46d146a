#pragma once
// Play speed of the emulated deck's variable-speed commands.

#include <cstdint>

// Speeds follow a logarithmic table (entry i = 10^(i/32 - 2): 0.1 at 32, 1.0 at 64, 100 at 128);
// a non-zero fraction byte interpolates towards the next entry in 256ths.
float shuttleSpeedFromData(uint8_t speed, uint8_t fraction);
