#pragma once
// UTF-8 and big-endian UTF-16 (the MXF string form), converted without any locale.
// Invalid input (bad UTF-8 sequences, overlong forms, surrogates in UTF-8, unpaired surrogates
// in UTF-16, an odd byte count) is refused.

#include <cstdint>
#include <string>
#include <vector>

namespace mxf {

bool utf8ToUtf16Be(const std::string& text, std::vector<uint8_t>* bytes);
// Stops at the first 0 code unit (strings may be written with a terminator).
bool utf16BeToUtf8(const uint8_t* bytes, size_t count, std::string* text);

} // namespace mxf
