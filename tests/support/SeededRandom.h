#pragma once
// The random generator of the tests: a fixed seed, shown with every failure in its scope so that
// a failing case can be made again.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <source_location>
#include <string>

class SeededRandom : public std::mt19937 {
public:
    explicit SeededRandom(uint32_t seed, std::source_location where = std::source_location::current())
        : std::mt19937(seed), m_trace(where.file_name(), int(where.line()), "random seed " + std::to_string(seed))
    {
    }

private:
    testing::ScopedTrace m_trace;
};
