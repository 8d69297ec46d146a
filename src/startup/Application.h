#pragma once
// The program's life on the GUI thread: it builds the whole system in one fixed order, runs the
// event loop and takes the system down again in the reverse order when the loop ends. The log
// exists before anything else; the window is built before the single-instance check, shown
// once the check has passed and before any engine object; the cards are found before the system object is built over them; the
// channels are made last, from the cards, once everything they use exists.

#include "startup/ErrorBox.h"
#include "startup/InstanceLock.h"

#include <chrono>
#include <functional>
#include <string>

class UIManager;

struct ApplicationOptions {
    // Where the single-instance lock file lies, and how long a start waits for it.
    std::string lockFolder = kInstanceLockFolder;
    std::chrono::milliseconds lockWait = kInstanceLockWait;
    // How long the box that refuses a second copy waits for its OK before it closes itself.
    std::chrono::milliseconds refusalTimeout = kErrorBoxTimeout;
    // Called once the interface has started, just before the event loop runs.
    std::function<void(UIManager& ui)> started;
};

// The exit code of a start refused because another copy holds the lock.
constexpr int kAnotherInstanceExitCode = 1;
// The exit code of a start whose system cannot be initialised (a clip database that cannot be
// opened).
constexpr int kInitializationFailureExitCode = 2;

// The whole run; returns the process's exit code: 0 on every path but the refused start and the
// failed initialisation.
int runApplication(int& argc, char** argv, const ApplicationOptions& options = {});
