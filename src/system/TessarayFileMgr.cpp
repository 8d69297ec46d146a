/*
 * Turns stored drive-letter paths into native ones and runs the file system queries, walks,
 * deletions and moves on them. Paths reach the system calls through native() or getFullPath().
 * matchingEntries() supplies the sorted entries for both the pattern search and listDirectory(),
 * which in turn feeds eraseDrive(). Erasing a drive first has to pass erasableRoot(), whose empty
 * result stops it before anything is touched. No state is kept between calls, and failures come
 * back as result codes or false rather than as exceptions from the file system library.
 */
#include "system/TessarayFileMgr.h"

#include "base/TessarayDbg.h"
#include "utils/DriveMap.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace TessarayFileMgr {

namespace {

// The native form of a stored or native path.
std::string native(const std::string& path)
{
    return path.empty() ? std::string() : nativePath(path);
}

// Follows symbolic links, so a link is judged by its target and a dangling link counts as absent.
// Any other stat failure, such as a folder that may not be searched, gives false as well.
bool statOf(const std::string& path, struct stat& st)
{
    return !path.empty() && ::stat(native(path).c_str(), &st) == 0;
}

// The entries of `folder` whose names match `pattern`, sorted by name so that a walk is the same
// on every file system; "." and ".." are never listed.
std::vector<fs::directory_entry> matchingEntries(const std::string& folder, const std::string& pattern)
{
    // The entries are collected in full before any is handed on, so a caller may delete them while
    // it goes through the list. A folder that cannot be opened gives an empty list, not an error.
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (fnmatch(pattern.c_str(), it->path().filename().c_str(), 0) == 0)
            entries.push_back(*it);
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return entries;
}

// True when `folder` is the working folder or one of its parents.
bool holdsWorkingFolder(const fs::path& folder)
{
    std::error_code error;
    const fs::path working = fs::weakly_canonical(fs::current_path(error), error);
    // The comparison is by whole path, so `folder` must already be canonical. With the working
    // folder "/opt/app" the loop tests "/opt/app", "/opt" and "/"; the parent of "/" is "/"
    // itself, hence the break.
    for (fs::path p = working; !p.empty(); p = p.parent_path()) {
        if (p == folder)
            return true;
        if (p == p.parent_path())
            break;
    }
    return false;
}

// The native root folder of the drive `letter` when erasing it is allowed; empty (and logged)
// otherwise.
std::string erasableRoot(char letter)
{
    const char upper = char(std::toupper(static_cast<unsigned char>(letter)));
    const auto folder = driveFolder(letter);
    if (!folder || upper < 'D' || upper > 'Z') {
        TSY_LOG("ERASE ALL: refused: drive %c: is %s", upper, folder ? "the system drive" : "not mapped");
        return {};
    }
    std::error_code error;
    // Links are resolved before the checks below, so a binding that reaches "/" or a parent of the
    // working folder through a link is refused too.
    const fs::path root = fs::canonical(*folder, error);
    if (error || !fs::is_directory(root, error)) {
        TSY_LOG("ERASE ALL: refused: drive %c: is bound to '%s', which is not a folder", upper, folder->c_str());
        return {};
    }
    if (root == root.root_path() || holdsWorkingFolder(root)) {
        TSY_LOG("ERASE ALL: refused: drive %c: is bound to '%s', which holds the system", upper, root.c_str());
        return {};
    }
    return root.string();
}

} // namespace

// The path need not exist. "." and ".." are folded in the text alone, without looking at links,
// and a trailing "/" is kept; a path that cannot be made absolute gives "".
std::string getFullPath(const std::string& path)
{
    if (path.empty())
        return {};
    std::error_code error;
    const fs::path full = fs::absolute(native(path), error);
    return error ? std::string() : full.lexically_normal().string();
}

bool fileExists(const std::string& path)
{
    struct stat st {};
    return statOf(path, st) && !S_ISDIR(st.st_mode);
}

bool dirExists(const std::string& path)
{
    struct stat st {};
    return statOf(path, st) && S_ISDIR(st.st_mode);
}

bool pathExists(const std::string& path, bool& isFolder)
{
    struct stat st {};
    const bool exists = statOf(path, st);
    isFolder = exists && S_ISDIR(st.st_mode);
    return exists;
}

// True when no write bit is set for owner, group or others; it does not tell whether this process
// may write. A missing path gives false, and folders are judged alike.
bool isReadOnly(const std::string& path)
{
    struct stat st {};
    return statOf(path, st) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Wildcards work in the last path component only. `name` receives the bare name, which may be a
// folder's, and stays untouched without a match. Names compare as text, so "a10.mov" comes before
// "a2.mov".
bool findFirstMatch(const std::string& pattern, std::string& name)
{
    const fs::path full = getFullPath(pattern);
    if (full.empty())
        return false;
    const auto entries = matchingEntries(full.parent_path().string(), full.filename().string());
    if (entries.empty())
        return false;
    name = entries.front().path().filename().string();
    return true;
}

// Unlinking a symbolic link removes the link and leaves its target. A file already gone has a code
// of its own, so callers can tell it from a refusal.
TessarayResult deleteFile(const std::string& path)
{
    if (path.empty())
        return TSY_E_FILE_EMPTY_PATH;
    if (::unlink(native(path).c_str()) == 0)
        return TSY_OK;
    switch (errno) {
    case ENOENT:
        return TSY_S_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
        return TSY_E_FILE_ACCESS_DENIED;
    default:
        return TSY_E_FILE_DELETE_FAILED;
    }
}

// A folder that does not exist gives TSY_OK, since remove_all finds nothing to remove. After a
// failure part of the content may already be gone.
TessarayResult deleteFolderWithProgress(const std::string& path)
{
    if (path.empty())
        return TSY_E_FILE_EMPTY_PATH;
    const std::string full = getFullPath(path);
    if (full.empty())
        return TSY_E_FILE_BAD_PATH;
    std::error_code error;
    fs::remove_all(full, error);
    return error ? TSY_E_FILE_FOLDER_DELETE_FAILED : TSY_OK;
}

// Empties the drive but keeps its root folder. Files go while the tree is walked, folders
// afterwards; an entry that cannot be deleted is logged and passed over, so TSY_OK does not prove
// the drive is empty.
TessarayResult eraseDrive(char letter)
{
    const std::string root = erasableRoot(letter);
    if (root.empty())
        return TSY_E_FAIL;
    std::vector<std::string> pending{root};
    std::vector<std::string> folders;
    while (!pending.empty()) {
        const std::string current = pending.back();
        pending.pop_back();
        if (current != root)
            folders.push_back(current);
        std::vector<std::string> files;
        // Listed one level at a time, with `pending` doing the descent. Links to folders are
        // reported as files, so the link is deleted and the tree behind it is not entered.
        listDirectory(current, true, true, false, [&](const std::string& found, bool isFolder) {
            (isFolder ? pending : files).push_back(found);
            return true;
        });
        for (const std::string& file : files) {
            if (tsyFailed(deleteFile(file)))
                TSY_LOG("ERASE ALL: Failed to delete: %s", file.c_str());
        }
    }
    // Children before their parents: a longer path is never a parent of a shorter one.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    // For example "/m/a/b/" (7 characters) is removed before "/m/a/" (5), as rmdir takes only
    // empty folders. The copy loses the "/" that listDirectory() puts after folder names.
    for (std::string folder : folders) {
        folder.pop_back();
        if (::rmdir(folder.c_str()) != 0)
            TSY_LOG("Could not remove directory: %s: %s.", std::strerror(errno), folder.c_str());
    }
    return TSY_OK;
}

// Reports full paths, folders with a trailing "/", until the callback returns false, which ends
// the whole walk. The pattern filters folders too, so recursion enters only those whose names
// match. A folder that is missing or unreadable simply reports nothing, and the result is still
// TSY_OK.
TessarayResult listDirectory(const std::string& folder, bool reportFiles, bool reportFolders, bool recurse,
                             const ListCallback& callback, const std::string& pattern, bool skipDotNames)
{
    std::string base = getFullPath(folder);
    if (base.empty())
        return TSY_OK;
    if (base.back() != '/')
        base += '/';
    std::vector<std::string> stack;
    bool goOn = true;
    while (goOn) {
        for (const fs::directory_entry& entry : matchingEntries(base, pattern)) {
            const std::string name = entry.path().filename().string();
            if (skipDotNames && name.front() == '.')
                continue;
            std::error_code error;
            // is_directory() follows links, so the second test is what keeps a link that points
            // back up the tree from making the walk endless.
            const bool isFolder = entry.is_directory(error) && !entry.is_symlink(error);
            const std::string path = base + name + (isFolder ? "/" : "");
            if (isFolder && recurse)
                stack.push_back(path);
            if (callback && (isFolder ? reportFolders : reportFiles))
                goOn = callback(path, isFolder);
            if (!goOn)
                break;
        }
        if (!goOn || stack.empty())
            break;
        // The last folder found is entered first: with "a" and "b" in one folder, both are
        // reported, then the content of "b", then that of "a".
        base = stack.back();
        stack.pop_back();
    }
    return TSY_OK;
}

TessarayResult createDeepDir(const std::string& path)
{
    // The leading "::" selects the global function; without it this function would call itself.
    return ::createDeepDir(native(path));
}

// Makes one level, so the parent must exist. A folder already there counts as success, while a
// file of that name makes mkdir fail.
TessarayResult createDir(const std::string& path)
{
    if (path.empty())
        return TSY_E_FILE_BAD_PATH;
    if (dirExists(path))
        return TSY_OK;
    return ::mkdir(getFullPath(path).c_str(), 0777) == 0 ? TSY_OK : TSY_E_FILE_CREATE_DIR_FAILED;
}

TessarayResult moveFile(const std::string& from, const std::string& to)
{
    if (from.empty() || to.empty())
        return TSY_E_FILE_BAD_PATH;
    // RENAME_NOREPLACE refuses an existing target in the same step as the move, and a rename
    // never crosses volumes.
    const int moved = ::renameat2(AT_FDCWD, getFullPath(from).c_str(), AT_FDCWD, getFullPath(to).c_str(),
                                  RENAME_NOREPLACE);
    return moved == 0 ? TSY_OK : TSY_E_FILE_MOVE_FAILED;
}

TessarayResult createTempFolder(std::string& path, const std::string& prefix)
{
    path.clear();
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    // A "/" in the prefix would place the folder somewhere other than directly in the temporary
    // folder.
    if (error || prefix.find('/') != std::string::npos) {
        TSY_LOG("GetTempPath failed");
        return TSY_E_FAIL;
    }
    std::string pattern = (temp / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the six X characters in place and creates the folder in the same step, so
    // `pattern` holds the real name afterwards. Removing the folder is left to the caller.
    if (!::mkdtemp(pattern.data())) {
        TSY_LOG("CreateDirectory failed for %s, error = %d", pattern.c_str(), errno);
        return TSY_E_FAIL;
    }
    path = pattern + "/";
    return TSY_OK;
}

} // namespace TessarayFileMgr
