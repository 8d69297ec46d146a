#pragma once
// Walks the entries of one folder whose names match a wildcard pattern
// ("/media/clips/*.mov"). Both separators are accepted; "*.*" matches every name, as the
// stored patterns expect, and names are matched without regard to case.

#include <dirent.h>
#include <string>

class FindFileIterator {
public:
    explicit FindFileIterator(std::string pattern);
    ~FindFileIterator();
    FindFileIterator(const FindFileIterator&) = delete;
    FindFileIterator& operator=(const FindFileIterator&) = delete;

    // Moves to the first match on the first call, to the following one later; false when
    // there is none or the folder cannot be read.
    bool next();

    std::string name() const { return m_name; }
    bool isDirectory() const { return m_isDirectory; }
    bool isSystem() const { return false; } // no such attribute on POSIX file systems
    bool isHidden() const;

private:
    std::string m_pattern;
    std::string m_folder;
    std::string m_wildcard;
    bool m_started = false;
    DIR* m_dir = nullptr;
    std::string m_name;
    bool m_isDirectory = false;
};
