#pragma once
// A folder for a benchmark program's own files, made when the program first needs it and removed
// with everything in it when the program ends, so that a run leaves nothing in tmpfs or in the
// temporary folder.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class ScratchFolder {
public:
    // A new folder under `base`, named `prefix` and six random characters.
    ScratchFolder(const std::filesystem::path& base, const std::string& prefix)
    {
        std::string pattern = (base / (prefix + "XXXXXX")).string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // False when the folder could not be made.
    bool made() const { return !m_path.empty(); }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};
