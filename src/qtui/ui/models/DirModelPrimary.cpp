#include "qtui/ui/models/DirModelPrimary.h"

void DirModelPrimary::updateModel(QDir dir)
{
    const QString folder = QDir::cleanPath(dir.absolutePath());
    // At a drive root the root's own folders (the program's at "C:", the working folder).
    if (isDriveRoot(folder)) {
        reload(subFolders(folder), -1);
        return;
    }
    const QFileInfo target(folder);
    QList<QFileInfo> siblings = subFolders(target.absolutePath());
    const int current = int(siblings.indexOf(target));
    reload(std::move(siblings), current);
}
