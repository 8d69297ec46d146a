#pragma once
// Small file-system helpers on UTF-8 path strings.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The path made absolute against the current directory, with forward slashes.
std::string absoluteFilePath(const std::string& path);

// Appends (without clearing `names`) the full path of every entry of `directory` that
// matches the wildcard `pattern` and is not a folder, in the order the file system gives.
// A folder that does not exist adds nothing.
void listFilesInDir(const std::string& directory, const std::string& pattern, std::vector<std::string>& names);

// The 32-bit value at `address` with its four bytes in reverse order.
inline uint32_t byteSwap32(const void* address)
{
    uint32_t value;
    std::memcpy(&value, address, sizeof value);
    return __builtin_bswap32(value);
}
