#pragma once
// Trimming and taking paths apart and putting them together, on the stored path strings of
// the system ("E:\media\clip.mov") as well as native ones: both "/" and "\" separate, and the
// drive part is everything up to and including the first ":". None of these fails.
//
// The functions that take a `std::string&` change the caller's string as well as returning
// the result; callers rely on that.

#include <cstddef>
#include <string>
#include <vector>

// Removes blanks and tabs from both ends; a text of nothing but blanks and tabs is left as it is.
void trimString(std::string& text);

struct NormalizePathOptions {
    bool stripDrive = false;
    bool stripTrailingSeparators = false;
};
// With `stripTrailingSeparators`, first removes every separator at the end of `path` itself.
// Returns the text after the first ":" with `stripDrive` (the whole path when there is none),
// else the whole path.
std::string normalizePath(std::string& path, NormalizePathOptions options);

// The first character when the first ":" is at index 1, else an empty string.
std::string getDriveLetter(const std::string& path);

// The path without its drive part and trailing separators, behind `letter` and ":"; `path`
// holds the same result.
std::string changeDriveLetter(std::string& path, const std::string& letter);

// The text after the last separator (empty when the path ends with one); with
// `withoutExtension`, without everything from its last ".".
std::string getFileName(const std::string& path, bool withoutExtension = false);

// Removes everything from the last "." when that "." comes after the last separator.
std::string removeFileExtension(std::string& path);

// The one to three characters after the last "." of the whole path (separators included:
// "C:\x.y\f" gives "y\f"); empty otherwise ("clip.jpeg" gives "").
std::string getFileExtension(const std::string& path);

// Replaces the file name (a path without separator gets "\" and the name appended) and keeps
// the old extension when the new name brings none: "clip.mov" with "take" is "clip.mov\take.mov".
std::string replaceFileName(std::string& path, const std::string& newName);

// Appends "." and `extension`.
std::string addFileExtension(std::string& path, const std::string& extension);

// Removes everything from the last "." of the whole path, then appends "." and `extension`
// unless it is empty.
std::string replaceFileExtension(std::string& path, const std::string& extension);

// The path up to its last separator (with it, unless `withoutTrailingSeparator`); empty when
// there is no separator. With `stripDrive`, the text after the first ":".
std::string getDirectory(const std::string& path, bool stripDrive = false, bool withoutTrailingSeparator = false);

// Inserts `suffix` before the extension of the file name, or appends it when the name has none.
std::string insertBeforeExtension(std::string& path, const std::string& suffix);

// Replaces every `needle` from left to right; the search goes on after each inserted
// replacement, which is never searched again. An empty needle changes nothing.
std::string replaceAll(std::string& text, const std::string& needle, const std::string& replacement);

// The folder names of the path, without drive part and file name: "C:\a\b\file.mov" and
// "\a\b\" give a and b; a path without separator gives none.
void splitPath(const std::string& path, std::vector<std::string>& parts);

// True when `name` can stand as one component of a path: not empty, no "/" or "\" and no "..".
// Names that come from a peer or a file (projects, records, takes) are checked before use.
bool isSafeNameComponent(const std::string& name);

// The longest clip ID a controller may give a take.
constexpr size_t kMaxClipIdLength = 64;
// True when a clip ID from a controller can name a take's files: a safe name component of at
// most kMaxClipIdLength characters, without ":" or control characters.
bool isUsableClipId(const std::string& id);
