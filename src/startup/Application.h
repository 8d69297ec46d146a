#pragma once
// The program's life on the GUI thread: it builds the whole system in one fixed order, runs the
// event loop and takes the system down again in the reverse order when the loop ends. The log
// exists before anything else; the window is shown before the single-instance check and before
// any engine object; the cards are found before the system object is built over them; the
// channels are made last, from the cards, once everything they use exists.

#include "startup/InstanceLock.h"

#include <chrono>
#include <functional>
#include <string>

class UIManager;

struct ApplicationOptions {
    // Where the single-instance lock file lies, and how long a start waits for it.
    std::string lockFolder = kInstanceLockFolder;
    std::chrono::milliseconds lockWait = kInstanceLockWait;
    // Called once the interface has started, just before the event loop runs.
    std::function<void(UIManager& ui)> started;
};

// The whole run; returns the process's exit code, 0 on every path.
int runApplication(int& argc, char** argv, const ApplicationOptions& options = {});
