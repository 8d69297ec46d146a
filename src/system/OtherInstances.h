#pragma once
// Ending stale copies of the program: every other process whose program file is named
// "tessaray" or like this process's own (compared without regard to case) is killed. Processes
// this user may not look at or signal are left alone.

#include <string>
#include <vector>

// Kills every process under `procRoot` other than this one whose program file name is one of
// `names` (without regard to case); the number of processes killed.
int terminateProcessesNamed(const std::vector<std::string>& names, const std::string& procRoot = "/proc");
// terminateProcessesNamed of "tessaray" and this process's own program name.
int terminateOtherInstances();
