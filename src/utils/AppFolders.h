#pragma once
// The fixed tree of working folders below the program's working directory (channels,
// projects per hardware mode, LUT, EDL, stills, assets), and the two folders that the file
// browser always lists from disk. The process-wide lists are built from the working
// directory at start-up, before any code can change it.

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

struct AppFolderTable {
    QList<QFileInfo> folders; // parents before their children
    QStringList openFolders;  // always enumerated from disk
};

// The tables below the absolute folder `workDir`, in clean paths; empty when `workDir` is empty.
AppFolderTable makeAppFolderTable(const QString& workDir);
// The process-wide tables, built from the working directory at start-up; empty when the
// working directory could not be read then.
const AppFolderTable& appFolderTable();

// Creates every missing folder of the table, one level at a time, in table order; a folder
// that cannot be created is skipped.
void createAppFolders(const AppFolderTable& table);

// The table entries that are children of `folder`. Empty when the folder is one of the open
// folders or has no child in the table: the browser then lists it from disk.
QList<QFileInfo> appFolderChildren(const AppFolderTable& table, const QString& folder);
