/*
 * Creates a Qt application object on first request and never deletes it; later calls find it
 * through a static pointer or Qt's own instance pointer.
 */
#include "TestApplication.h"

#include "../support/QtApplication.h"

#include <QApplication>

// Fontconfig, which text rendering in a message box loads, keeps caches it never frees.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

namespace {

// Qt keeps referring to argc and argv, so they must outlive the application object.
int g_argc = 1;
char g_name[] = "tsy_startup_tests";
char* g_argv[] = {g_name, nullptr};

} // namespace

QApplication& widgetApplication()
{
    useOffscreenPlatform();
    static QApplication* application = new QApplication(g_argc, g_argv);
    return *application;
}

QGuiApplication* guiOnlyApplication()
{
    useOffscreenPlatform();
    if (!QCoreApplication::instance())
        new QGuiApplication(g_argc, g_argv);
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // QApplication derives from QGuiApplication, so the cast above accepts both and this one tells
    // them apart.
    return qobject_cast<QApplication*>(application) ? nullptr : application;
}
