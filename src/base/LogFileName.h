#pragma once
// The log file's name: a printf-style format filled with the local date and time.

#include <ctime>
#include <string>

// The name made from `nameFormat` and the year, month, day, hour, minute and second of
// `localTime`, at most 259 characters, with backslashes turned into "/" so that the
// main program's "logs\..." names a file in the folder logs.
std::string formatLogFileName(const char* nameFormat, const std::tm& localTime);

// The name for the current local time. Its folder is created (relative to the working
// folder when the name is relative) when missing; a failure there is ignored, and the
// logger then cannot open the file.
std::string getLogFileName(const char* nameFormat);
