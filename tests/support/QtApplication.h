#pragma once
// The Qt application object of a suite that needs one (database driver plugins, timers, event
// delivery, a focus window): made once, on first use, unless the process already has one. It
// stays alive until the process ends.

#include <QCoreApplication>

// Every suite that makes a GUI application runs it on the offscreen platform, unless the run
// names another: a test run directly in a build folder has no display to connect to.
inline void useOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

template <class Application = QCoreApplication>
void ensureQtApplication()
{
    if (QCoreApplication::instance())
        return;
    useOffscreenPlatform();
    static int argc = 1;
    static char name[] = "tsy-tests";
    static char* argv[] = {name, nullptr};
    static Application* application = new Application(argc, argv);
    (void)application;
}
