/*
 * Copies through a partial file and settles a conflict with an existing destination by comparing
 * contents. copyMediaFile() writes the partial, then moves it into place; sameBytes() decides the
 * result whenever the destination is found already there.
 */
#include "library/MediaFileCopy.h"

#include "system/TessarayFileMgr.h"
#include "utils/DriveMap.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool sameBytes(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    if (fs::equivalent(a, b, error))
        return true;
    const auto sizeA = fs::file_size(a, error);
    if (error)
        return false;
    const auto sizeB = fs::file_size(b, error);
    if (error || sizeA != sizeB)
        return false;
    std::ifstream inA(a, std::ios::binary);
    std::ifstream inB(b, std::ios::binary);
    std::vector<char> blockA(1 << 16);
    std::vector<char> blockB(1 << 16);
    // Sizes are known to be equal here. A file of 70000 bytes is compared as 65536 and then 4464,
    // and the short read sets eof on both. A read error stops the loop without eof, so it counts
    // as different.
    while (inA && inB) {
        inA.read(blockA.data(), std::streamsize(blockA.size()));
        inB.read(blockB.data(), std::streamsize(blockB.size()));
        if (inA.gcount() != inB.gcount() || !std::equal(blockA.begin(), blockA.begin() + inA.gcount(), blockB.begin()))
            return false;
    }
    return inA.eof() && inB.eof();
}

} // namespace

bool copyMediaFile(const std::string& source, const std::string& destination)
{
    const fs::path from = nativePath(source);
    const fs::path to = nativePath(destination);
    std::error_code error;
    if (fs::exists(to, error))
        return sameBytes(from, to);
    std::string partialName = ".";
    partialName += to.filename().string();
    partialName += ".copying";
    const fs::path partial = to.parent_path() / partialName;
    // Overwriting takes care of a partial left by an earlier attempt.
    const bool copied = fs::copy_file(from, partial, fs::copy_options::overwrite_existing, error) &&
                        TessarayFileMgr::moveFile(partial.string(), to.string()) == 0;
    if (!copied) {
        fs::remove(partial, error);
        // Another copier may have put the same file there meanwhile.
        return fs::exists(to, error) && sameBytes(from, to);
    }
    return true;
}
