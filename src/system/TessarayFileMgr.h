#pragma once
// The file-system operations the rest of the system uses instead of calling the system itself:
// existence tests, deletion of files and folders, erasing a whole drive, walking a folder tree,
// creating folders, moving, and a private temporary folder.
//
// Every path may be given in the stored form ("E:\clips\take.mov", turned into a native path
// through the drive map) or as a native path; either separator is accepted. Paths the
// operations hand back are native and absolute, with "/" separators; a folder's ends in "/".
// None throws; the codes are those below, the others come from base/CreateDeepDir.h.

#include "base/CreateDeepDir.h"
#include "base/TessarayResult.h"

#include <functional>
#include <string>

constexpr TessarayResult TSY_S_FILE_NOT_FOUND = tsyCode(0x60008067);        // deleteFile: nothing to delete
constexpr TessarayResult TSY_E_FILE_EMPTY_PATH = tsyCode(0xE0008085);       // deleteFile, deleteFolder
constexpr TessarayResult TSY_E_FILE_DELETE_FAILED = tsyCode(0xE0008086);    // deleteFile, another reason
constexpr TessarayResult TSY_E_FILE_ACCESS_DENIED = tsyCode(0xE0008087);    // deleteFile
constexpr TessarayResult TSY_E_FILE_FOLDER_DELETE_FAILED = tsyCode(0xE0008089);
constexpr TessarayResult TSY_E_FILE_MOVE_FAILED = tsyCode(0xE000808D);

namespace TessarayFileMgr {

// The absolute native form of `path`; empty for an empty path.
std::string getFullPath(const std::string& path);

// The path exists and is not a folder.
bool fileExists(const std::string& path);
// The path exists and is a folder.
bool dirExists(const std::string& path);
// The path exists; `isFolder` tells whether it is a folder (false when it does not exist).
bool pathExists(const std::string& path, bool& isFolder);
// The path exists and nobody may write it (no write permission bit is set).
bool isReadOnly(const std::string& path);
// The first entry of the folder of `pattern` whose name matches its last component ("*.mov",
// "take?.mxf"): true and the name; false when nothing matches.
bool findFirstMatch(const std::string& pattern, std::string& name);

// 0; TSY_S_FILE_NOT_FOUND when there was no such file; TSY_E_FILE_ACCESS_DENIED;
// TSY_E_FILE_DELETE_FAILED otherwise; TSY_E_FILE_EMPTY_PATH for an empty path.
TessarayResult deleteFile(const std::string& path);
// Deletes the folder and everything in it (links are removed, never followed): 0;
// TSY_E_FILE_FOLDER_DELETE_FAILED; TSY_E_FILE_EMPTY_PATH for an empty path.
TessarayResult deleteFolderWithProgress(const std::string& path);

// Deletes every file and every folder of the drive `letter`; its root folder stays. Refused
// with TSY_E_FAIL, touching nothing, for a letter the drive map does not bind, for "C:" (the
// working folder, where the program keeps its own files), and for a drive whose folder is the
// file-system root or holds the working folder. Files and folders that cannot be removed are
// logged and the erase goes on; 0 then.
TessarayResult eraseDrive(char letter);

// Called with (native path, is folder); returns whether to go on.
using ListCallback = std::function<bool(const std::string& path, bool isFolder)>;
// Reports the entries of `folder` whose names match `pattern` ("*" for all), in name order.
// With `recurse` the walk then descends into each sub-folder that matches the pattern, whether
// folders are reported or not, the last one found first. A false answer ends the whole walk.
// Links to folders are reported as files and never followed. Returns 0.
TessarayResult listDirectory(const std::string& folder, bool reportFiles, bool reportFolders, bool recurse,
                             const ListCallback& callback, const std::string& pattern = "*",
                             bool skipDotNames = false);

// createDeepDir of base/CreateDeepDir.h, for stored paths too.
TessarayResult createDeepDir(const std::string& path);
// Creates the one folder `path`: 0 (also when it is a folder already), TSY_E_FILE_CREATE_DIR_FAILED,
// or TSY_E_FILE_BAD_PATH for an empty path.
TessarayResult createDir(const std::string& path);
// Moves or renames a file or folder on one volume, never replacing an existing target: 0,
// TSY_E_FILE_MOVE_FAILED, or TSY_E_FILE_BAD_PATH when either path is empty.
TessarayResult moveFile(const std::string& from, const std::string& to);
// A new, empty folder of this user only, named `prefix` and a unique ending, in the system's
// temporary folder: 0 and its path ending in "/"; TSY_E_FAIL (path cleared) when it cannot be made.
TessarayResult createTempFolder(std::string& path, const std::string& prefix);

} // namespace TessarayFileMgr
