/*
 * Looks for a file first under the working folder and then beside the executable, and treats a
 * file-system error as "not there".
 */
#include "utils/RunTimeFiles.h"

#include <filesystem>

std::string programFolder()
{
    std::error_code error;
    // On Linux this link names the running executable, whatever the working folder is.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

std::string runTimeFile(const std::string& relative, const std::string& besideFolder)
{
    std::error_code error;
    if (relative.empty() || besideFolder.empty() || std::filesystem::exists(relative, error))
        return relative;
    const std::filesystem::path beside = std::filesystem::path(besideFolder) / relative;
    return std::filesystem::exists(beside, error) ? beside.string() : relative;
}
