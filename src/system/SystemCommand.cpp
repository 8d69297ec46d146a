#include "system/SystemCommand.h"

#include "base/TessarayDbg.h"
#include "utils/Prefs.h"

#include <QProcess>

bool isSystemDryRun()
{
    return readPrefsBool("system_dry_run", false);
}

QString systemCommandText(const QString& program, const QStringList& arguments)
{
    return (QStringList{program} + arguments).join(' ');
}

bool runSystemCommand(const QString& program, const QStringList& arguments)
{
    const QString command = systemCommandText(program, arguments);
    if (isSystemDryRun()) {
        TSY_LOG("Dry run, not started: %s", qPrintable(command));
        return true;
    }
    TSY_LOG("Starting command: %s", qPrintable(command));
    // -2: it could not start; -1: it crashed.
    const int exitCode = QProcess::execute(program, arguments);
    if (exitCode == 0)
        return true;
    TSY_LOG("Command failed (%d): %s", exitCode, qPrintable(command));
    return false;
}
