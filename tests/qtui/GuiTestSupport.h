#pragma once
// What the interface tests share: one GUI application on the offscreen platform, the QML
// types registered once, a catcher of Qt's warnings, and waiting on the GUI thread.

#include "../support/QtApplication.h"
#include "../support/Waiting.h"

#include "QmlResources.h"
#include "qtui/QmlTypes.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStringList>

#include <cstdio>
#include <functional>

inline QGuiApplication& guiApp()
{
    static int argc = 1;
    static char name[] = "tessaray_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        useOffscreenPlatform();
        // The offscreen platform has no OpenGL.
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        auto* made = new QGuiApplication(argc, argv);
        initQmlResources();
        registerQmlTypes("Tessaray", 1, 0);
        return made;
    }();
    return *app;
}

// Collects every Qt warning, critical and fatal message while it lives.
class WarningCatcher {
public:
    WarningCatcher() : m_previous(qInstallMessageHandler(&WarningCatcher::handle)) { current() = this; }
    ~WarningCatcher()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    const QStringList& warnings() const { return m_warnings; }

private:
    static WarningCatcher*& current()
    {
        static WarningCatcher* catcher = nullptr;
        return catcher;
    }
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type != QtDebugMsg && type != QtInfoMsg && current())
            current()->m_warnings << text;
        fprintf(stderr, "%s\n", qPrintable(text));
    }

    QtMessageHandler m_previous;
    QStringList m_warnings;
};

// Runs the GUI thread's events until `ready` holds, a single event; false when it did not come.
inline bool processUntil(const std::function<bool()>& ready)
{
    return spinUntil([&] {
        QCoreApplication::processEvents();
        return ready();
    });
}

// Runs the GUI thread's events until `ready` holds; false when what `progress` returns (the
// frames of a take, say) stopped moving.
template <class Progress>
bool processWhileProgressing(const std::function<bool()>& ready, const Progress& progress)
{
    return waitWhileProgressing(
            [&] {
                QCoreApplication::processEvents();
                return ready();
            },
            progress);
}
