#pragma once
// Folder creation for the base layer: the log and dump folders, and every folder the file
// manager is asked to create once it has mapped a stored drive path to a native one.

#include "base/TessarayResult.h"

#include <string>

constexpr TessarayResult TSY_E_FILE_BAD_PATH = tsyCode(0xE0008088);          // empty or malformed path; parent missing
constexpr TessarayResult TSY_E_FILE_CREATE_DIR_FAILED = tsyCode(0xE000808B); // cannot create, or a level is a file
constexpr TessarayResult TSY_E_FILE_ALREADY_EXISTS = tsyCode(0xE000808C);    // a level appeared meanwhile

// Creates the folder `path` with every missing parent, one level at a time, under one
// process-wide lock. Native paths only, absolute or relative to the working folder; either
// separator. Drive ("E:\...") and network ("\\server\...") forms are refused with
// TSY_E_FILE_BAD_PATH: they must be mapped to native paths first.
// 0 when the whole path exists as folders afterwards.
TessarayResult createDeepDir(const std::string& path);

// True when `path` exists and is a folder.
bool isExistingFolder(const std::string& path);
