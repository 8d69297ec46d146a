#pragma once
// Where the program finds the files it reads at run time. The build makes or copies them beside
// the program (the colour bars of the test signal below "assets", the media toolkit's
// descriptions in "XML"); a file of the same name in the working folder is the user's own and
// is preferred.

#include <string>

// The folder of the running program; empty when it cannot be found.
std::string programFolder();

// `relative` when the working folder holds that file (or the name is empty); else the same file
// beside the program in `besideFolder` when it is there; else `relative` unchanged.
std::string runTimeFile(const std::string& relative, const std::string& besideFolder = programFolder());
