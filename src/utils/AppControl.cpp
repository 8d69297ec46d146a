/*
 * Ends the Qt event loop, and for a restart also launches a detached copy of the running
 * executable.
 */
#include "utils/AppControl.h"

#include "base/TessarayDbg.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

void quitApplication()
{
    // quit() only asks the loop to end and then returns, so the statements after it still run.
    QCoreApplication::quit();
    TSY_LOG("--------------------- NORMAL EXIT -------------------------");
}

void restartApplication()
{
    QCoreApplication::quit();
    TSY_LOG("--------------------- RESTARTING -------------------------");
    startNewInstance({});
}

bool startNewInstance(const QStringList& arguments)
{
    if (QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments, QDir::currentPath()))
        return true;
    TSY_LOG("Cannot start new instance of the program");
    return false;
}
