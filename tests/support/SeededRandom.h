#pragma once
// The random generator of the tests: a fixed seed, shown with every failure in its scope so that
// a failing case can be made again.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

class SeededRandom : public std::mt19937 {
public:
    // The place of the caller comes from the built-ins that g++ and clang both have (the clang
    // of the test build has no std::source_location).
    explicit SeededRandom(uint32_t seed, const char* file = __builtin_FILE(), int line = __builtin_LINE())
        : std::mt19937(seed), m_trace(file, line, traceText(seed))
    {
    }

private:
    // Appended rather than added to the literal: g++ 12 at -O3 takes that for an overrun.
    static std::string traceText(uint32_t seed)
    {
        std::string text = "random seed ";
        text += std::to_string(seed);
        return text;
    }

    testing::ScopedTrace m_trace;
};
