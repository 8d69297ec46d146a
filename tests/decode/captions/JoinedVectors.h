#pragma once
// `a + b`: the elements of a followed by those of b, to build test lines and packets from parts.

#include <vector>

template <typename T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
