#pragma once
// The media files a composition names: an AAF (in KLV form) or MXF file whose file packages
// carry network locators. Each locator gives one file, looked for beside the composition.

#include <string>
#include <vector>

// For every network locator of the composition's file packages, in package order, the
// composition's folder joined with the file name at the end of the locator's URL. A name that
// is not a plain file name ("", ".", "..") is left out. Empty when the file cannot be read.
std::vector<std::string> listCompositionMediaFiles(const std::string& path);
