#pragma once
// The machine commands the system runs (power, drive tools): always a program with an argument
// list, never through a shell, and never at all while the prefs.ini switch "system_dry_run" is
// set, which tests and CI set so that nothing formats a disk or powers the machine off.

#include <QString>
#include <QStringList>

// True while the dry-run switch is set; read on every call.
bool isSystemDryRun();

// The command as one line for the log: the program and its arguments joined by blanks.
QString systemCommandText(const QString& program, const QStringList& arguments);

// Runs `program` with `arguments` to its end: true when it ended normally with exit code 0,
// false (logged) when it failed or could not start. In a dry run it logs "Dry run, not started:"
// with the command and returns true.
bool runSystemCommand(const QString& program, const QStringList& arguments);
