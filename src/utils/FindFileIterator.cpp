/*
 * Splits the pattern into folder and wildcard once, then filters the folder's entries, one match
 * for each next(). The first next() opens the folder, and the accessors describe the match found
 * last.
 */
#include "utils/FindFileIterator.h"

#include <fnmatch.h>
#include <string_view>
#include <sys/stat.h>

FindFileIterator::FindFileIterator(std::string pattern) : m_pattern(std::move(pattern))
{
    const std::string_view whole(m_pattern);
    const size_t cut = whole.find_last_of("/\\");
    const std::string_view folder = cut == std::string_view::npos ? "." : cut == 0 ? "/" : whole.substr(0, cut);
    const std::string_view wildcard = cut == std::string_view::npos ? whole : whole.substr(cut + 1);
    m_folder = std::string(folder);
    m_wildcard = std::string(wildcard == "*.*" ? "*" : wildcard);
}

FindFileIterator::~FindFileIterator()
{
    if (m_dir)
        closedir(m_dir);
}

bool FindFileIterator::next()
{
    if (!m_started) {
        m_started = true;
        if (!m_wildcard.empty())
            m_dir = opendir(m_folder.c_str());
    }
    if (!m_dir)
        return false;
    while (const dirent* entry = readdir(m_dir)) {
        if (fnmatch(m_wildcard.c_str(), entry->d_name, FNM_CASEFOLD) != 0)
            continue;
        m_name = entry->d_name;
        // The entry type settles nothing for these two, so stat follows the path to its target; a
        // dangling link counts as no directory.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat info {};
            const std::string path = m_folder + "/" + m_name;
            m_isDirectory = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        } else {
            m_isDirectory = entry->d_type == DT_DIR;
        }
        return true;
    }
    return false;
}

bool FindFileIterator::isHidden() const
{
    return !m_name.empty() && m_name[0] == '.' && m_name != "." && m_name != "..";
}
