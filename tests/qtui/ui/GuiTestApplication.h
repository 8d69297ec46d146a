#pragma once
// The one Qt GUI application of this test program, on the offscreen platform unless the caller
// chose another, and an event loop that runs until a condition holds.

#include "../../support/Waiting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <functional>

inline QGuiApplication& guiTestApplication()
{
    static int argc = 1;
    static char name[] = "tsy_qtui_ui_tests";
    static char* argv[] = {name, nullptr};
    if (auto* existing = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return *existing;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the whole run and never destroyed: the offscreen platform frees its screens
    // only in part when the application goes, which the leak checker would report.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

// Runs the GUI thread's events until `ready` holds; false when it did not in kMustSucceedMs.
inline bool processEventsUntil(const std::function<bool()>& ready)
{
    guiTestApplication();
    QElapsedTimer elapsed;
    elapsed.start();
    while (!ready()) {
        if (elapsed.hasExpired(kMustSucceedMs))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs the deferred deletions that are due, as the event loop does when control returns to it.
inline void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
