/*
 * Holds the rows of a folder column and their current index, and works out which sub-folders a
 * column may offer. A subclass's updateModel gathers folders through subFolders and hands them to
 * reload, which swaps the rows inside a model reset and then announces the current index. Clicks
 * change only the index, and data compares it with the row to answer the selected role.
 * isDriveRoot and creationTime are free functions shared with other models.
 */
#include "qtui/ui/models/DirModel.h"

#include "qtui/ui/models/ListRoles.h"
#include "system/TessarayFileMgr.h"
#include "utils/DriveMap.h"

#include <string>

bool isDriveRoot(const QString& nativeFolder)
{
    const QString absolute = QDir::cleanPath(QFileInfo(nativeFolder).absoluteFilePath());
    if (QDir(absolute).isRoot())
        return true;
    // A mapped drive's own folder has exactly three characters in stored form: "E:\" passes,
    // "E:\clips" does not.
    const std::string stored = storedPath(absolute.toStdString());
    return stored.size() == 3 && stored[1] == ':' && stored[2] == '\\';
}

QDateTime creationTime(const QFileInfo& info)
{
    const QDateTime born = info.birthTime();
    return born.isValid() ? born : info.metadataChangeTime();
}

DirModel::DirModel(const AppFolderTable& folders, QObject* parent) : QAbstractListModel(parent), m_table(folders)
{
}

void DirModel::setCurrentIndex(int index)
{
    m_currentIndex = index;
    emit currentIndexChanged();
}

void DirModel::showNoFolder()
{
    reload({}, -1);
}

void DirModel::reload(QList<QFileInfo> folders, int current)
{
    beginResetModel();
    m_folders = std::move(folders);
    endResetModel();
    // Announced only after the reset has ended, so that listeners who ask for currentText meet the
    // new rows.
    setCurrentIndex(current);
}

QList<QFileInfo> DirModel::subFolders(const QString& folder) const
{
    // The program's folder table is asked first; an empty answer leads to the listing on disk.
    QList<QFileInfo> found = appFolderChildren(m_table, folder);
    if (!found.isEmpty())
        return found;
    TessarayFileMgr::listDirectory(
            folder.toStdString(), false, true, false,
            [&found](const std::string& path, bool) {
                // Folders arrive with a trailing separator.
                const QString native = QString::fromStdString(path.substr(0, path.size() - 1));
                // With the separator left on, the last section of "/mnt/e/clips/" would be empty
                // and no system folder would be recognised by name.
                const QString name = native.section(QLatin1Char('/'), -1);
                if (name.compare(QLatin1String("$RECYCLE.BIN"), Qt::CaseInsensitive) != 0
                    && name.compare(QLatin1String("System Volume Information"), Qt::CaseInsensitive) != 0)
                    found.append(QFileInfo(native));
                return true;
            },
            "*", true);
    return found;
}

int DirModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_folders.size());
}

QVariant DirModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QFileInfo& folder = m_folders[index.row()];
    switch (role) {
    case ListRole::Name:
        return folder.fileName();
    case ListRole::DateCreated:
        return creationTime(folder);
    case ListRole::DateModified:
        return folder.lastModified();
    case ListRole::Selected:
        return index.row() == m_currentIndex;
    default:
        return {};
    }
}

QHash<int, QByteArray> DirModel::roleNames() const
{
    // The two date roles get no name here, though data answers them by role number.
    static const QHash<int, QByteArray> names{{ListRole::Name, "name"}, {ListRole::Selected, "selected"}};
    return names;
}

void DirModel::handleClickByIndex(int index)
{
    // The announcement comes after the layout change: what follows it (the chooser lists other
    // columns, or this one, anew) must not run inside a layout change of this model.
    emit layoutAboutToBeChanged();
    m_currentIndex = index;
    emit layoutChanged();
    emit currentIndexChanged();
}

QString DirModel::currentText() const
{
    return m_currentIndex >= 0 && m_currentIndex < m_folders.size() ? m_folders[m_currentIndex].fileName() : QString();
}
