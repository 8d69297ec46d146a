#pragma once
// The Qt application object of a suite that needs one (database driver plugins, timers, event
// delivery, a focus window): made once, on first use, unless the process already has one. It
// stays alive until the process ends.

#include <QCoreApplication>

template <class Application = QCoreApplication>
void ensureQtApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "tsy-tests";
    static char* argv[] = {name, nullptr};
    static Application* application = new Application(argc, argv);
    (void)application;
}
