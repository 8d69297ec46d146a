/*
 * Fills the column with the folder's sub-folders, or empties it at a drive root.
 */
#include "qtui/ui/models/DirModelSecondary.h"

void DirModelSecondary::updateModel(QDir dir)
{
    const QString folder = QDir::cleanPath(dir.absolutePath());
    reload(isDriveRoot(folder) ? QList<QFileInfo>() : subFolders(folder), -1);
}
