#pragma once
// What every fuzz target shares. Each target defines LLVMFuzzerTestOneInput and feeds the bytes
// to one parser; the only check is that nothing crashes and no sanitizer reports anything,
// plus a few cheap facts about what a parser gives back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The bytes as text.
inline std::string_view fuzzText(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// Writes the input to the file `name` in this process's own temporary folder (made at start,
// removed at exit) and returns its path. For parsers that only read from files.
std::string writeFuzzInput(const std::string& name, const uint8_t* data, size_t size);

// This process's temporary folder.
const std::string& fuzzFolder();

// Stops the process when a fact about a parser's result does not hold: the fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fuzzCheckFailed(#condition, __FILE__, __LINE__);                                       \
    } while (false)
[[noreturn]] void fuzzCheckFailed(const char* condition, const char* file, int line);
