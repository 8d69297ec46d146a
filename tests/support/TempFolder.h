#pragma once
// File helpers of the tests: a fresh folder under the system's temporary folder (or the memory
// file system), removed with everything in it at the end of the test; whole-file reads and writes for the fixtures put
// there; and a guard that makes a folder the working folder for its scope.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

class TempFolder {
public:
    TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}
    // In `base`, such as memoryFileSystem().
    explicit TempFolder(const std::filesystem::path& base)
    {
        std::string pattern = (base / "tsy-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    // A path inside the folder: folder / "clip.wav", folder / "logs/shared.txt".
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The memory file system where there is one, else the system's temporary folder: for a test whose
// files take many syncs that only a disk makes slow.
inline std::filesystem::path memoryFileSystem()
{
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0
               ? std::filesystem::path("/dev/shm")
               : std::filesystem::temp_directory_path();
}

// The whole file; empty when it cannot be read. Read by the stream straight into room made for
// it, a block at a time: a copy made here is compiled with the suite, unoptimised under the
// sanitizers, where taking a decoded picture sequence a byte at a time costs seconds.
template <typename Bytes>
Bytes fileContents(const std::string& path)
{
    constexpr size_t kBlock = 1 << 20;
    Bytes bytes;
    std::error_code sizeUnknown;
    const auto size = std::filesystem::file_size(path, sizeUnknown);
    if (!sizeUnknown)
        bytes.reserve(size_t(size));
    std::ifstream in(path, std::ios::binary);
    for (size_t have = 0; in; bytes.resize(have)) {
        bytes.resize(have + kBlock);
        in.read(reinterpret_cast<char*>(bytes.data() + have), std::streamsize(kBlock));
        have += size_t(in.gcount());
    }
    return bytes;
}

inline std::vector<uint8_t> readFileBytes(const std::string& path)
{
    return fileContents<std::vector<uint8_t>>(path);
}

inline std::string readFileText(const std::string& path)
{
    return fileContents<std::string>(path);
}

inline void writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class WorkingFolderScope {
public:
    explicit WorkingFolderScope(const std::string& folder) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolderScope()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }
    WorkingFolderScope(const WorkingFolderScope&) = delete;
    WorkingFolderScope& operator=(const WorkingFolderScope&) = delete;

private:
    std::filesystem::path m_previous;
};
