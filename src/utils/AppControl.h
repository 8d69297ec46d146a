#pragma once
// The two ways of leaving the main event loop: quit, or quit and start a fresh copy of the
// program. The start-up sequence takes the system down once the loop has returned; the fresh
// copy waits for the single-instance lock until this process has let it go.

#include <QStringList>

// Asks the application to leave its event loop and logs the normal-exit banner.
void quitApplication();
// Quits, logs the restart banner and starts a detached copy with no arguments.
void restartApplication();
// Starts the program's own executable, detached, with `arguments`, in the current directory.
// A failed start is logged and reported as false.
bool startNewInstance(const QStringList& arguments);
