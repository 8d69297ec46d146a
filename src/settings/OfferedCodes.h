#pragma once
// Whether a settings list of codes offers a code.

#include <algorithm>
#include <cstdint>
#include <vector>

inline bool offers(const std::vector<int32_t>& list, int32_t code)
{
    return std::find(list.begin(), list.end(), code) != list.end();
}
