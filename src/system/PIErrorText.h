#pragma once
// The keypad library's error codes as text.

#include <cstdint>

// "Unknown error." for a code the library does not define.
const char* piErrorText(uint32_t code);
