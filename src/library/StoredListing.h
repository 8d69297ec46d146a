#pragma once
// Folder walks of the media tasks in the stored form of the clip database: the file manager
// walks native paths, while the tasks match, replace and look up the "E:\Project\Day1\take.mov"
// form. Every entry comes back as the stored folder given, followed by its path below it with
// "\" separators; a folder's path ends with "\".

#include <functional>
#include <string>

// Called with (stored path, is folder); returns whether to go on.
using StoredListCallback = std::function<bool(const std::string& path, bool isFolder)>;

// As TessarayFileMgr::listDirectory, below the stored folder `folder` (with or without its
// trailing separator); names beginning with a dot are always skipped.
void listStoredDirectory(const std::string& folder, bool reportFiles, bool reportFolders, bool recurse,
                         const StoredListCallback& callback, const std::string& pattern = "*");

// The backslash-separated section `index` of a stored path ("E:\A\b.mov" has E:, A and b.mov).
std::string storedSection(const std::string& path, int index);

// Copies of a path trimmed of blanks and tabs at both ends, and without separators at its end.
std::string trimmedPath(std::string path);
std::string withoutTrailingSeparators(std::string path);
