/*
 * Checks the table of working folders, its creation on disk and the lookup of a folder's children.
 * The table is built from a base path alone, and the lookup answers from the table, so most tests
 * here use paths that need not exist. Open folders are the exception: the lookup gives nothing for
 * them, even if the table has entries below.
 */
#include "utils/AppFolders.h"

#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Cuts off the base by its length, without comparing it. The base has to be in its clean form
// without a closing slash, or the names lose characters.
QStringList relative(const QList<QFileInfo>& entries, const QString& base)
{
    QStringList names;
    for (const QFileInfo& entry : entries)
        names << entry.absoluteFilePath().mid(base.size());
    return names;
}

} // namespace

TEST(AppFolders, TheProcessTableFollowsTheStartDirectory)
{
    const AppFolderTable& table = appFolderTable();
    // This must hold before first() is called, which needs a list that is not empty.
    ASSERT_EQ(table.folders.size(), 25);
    EXPECT_EQ(table.folders.first().absoluteFilePath(), QDir::currentPath() + "/channels");
    EXPECT_EQ(table.openFolders, (QStringList{QDir::currentPath() + "/projects", QDir::currentPath() + "/assets/siggen"}));
}

TEST(AppFolders, CreatesTheTreeParentsFirstAndOnlyWhatIsMissing)
{
    TempFolder dir;
    const QString base = QString::fromStdString(dir.path());
    const AppFolderTable table = makeAppFolderTable(base + "/");
    createAppFolders(table);
    for (const QFileInfo& entry : table.folders)
        EXPECT_TRUE(QFileInfo(entry.absoluteFilePath()).isDir()) << entry.absoluteFilePath().toStdString();

    // A second run finds everything present and leaves a marker file alone.
    const QString marker = base + "/EDL/keep";
    // The temporary QFile closes at the end of the statement, leaving an empty file behind.
    QFile(marker).open(QIODevice::WriteOnly);
    createAppFolders(table);
    EXPECT_TRUE(QFileInfo::exists(marker));
    // Without a base the table is empty, so nothing would be created in the current directory by
    // mistake.
    EXPECT_TRUE(makeAppFolderTable(QString()).folders.isEmpty());
}

TEST(AppFolders, ChildrenOfAFolderComeFromTheTableUnlessItIsAnOpenFolder)
{
    const QString base = "/work/tsy";
    const AppFolderTable table = makeAppFolderTable(base);
    // Only direct children are given: /assets/siggen is in the table but missing here.
    EXPECT_EQ(relative(appFolderChildren(table, base), base),
              (QStringList{"/channels", "/projects", "/LUT", "/EDL", "/stills", "/assets"}));
    EXPECT_EQ(relative(appFolderChildren(table, base + "/assets"), base), QStringList{"/assets/siggen"});
    EXPECT_TRUE(appFolderChildren(table, base + "/projects").isEmpty()); // listed from disk
    EXPECT_TRUE(appFolderChildren(table, base + "/stills").isEmpty());   // no table children
}

TEST(AppFolders, FoldersAreComparedInTheirCleanForm)
{
    struct Case {
        const char* workDir;
        const char* browsed;
        QStringList children; // below the clean working folder
        const char* clean;
    };
    const QStringList topLevel{"/channels", "/projects", "/LUT", "/EDL", "/stills", "/assets"};
    // The rows try a closing slash, a dot, a double slash and the root. For the root the clean
    // prefix is empty, so the first folder is /channels and not //channels. The row without
    // children browses an open folder.
    for (const Case& row : {Case{"/work/tsy", "/work/tsy/assets/", {"/assets/siggen"}, "/work/tsy"},
                            Case{"/work/./tsy/", "/work/tsy/projects", {}, "/work/tsy"},
                            Case{"/work//tsy", "/work/tsy", topLevel, "/work/tsy"},
                            Case{"/", "/", topLevel, ""}}) {
        const AppFolderTable table = makeAppFolderTable(row.workDir);
        EXPECT_EQ(relative(appFolderChildren(table, row.browsed), row.clean), row.children)
            << row.workDir << " " << row.browsed;
        EXPECT_EQ(table.openFolders.first(), QString(row.clean) + "/projects") << row.workDir;
    }
}
