#pragma once
// One folder column of the file chooser: folders of the file system as rows, at most one of
// them current. DirModelPrimary fills it as the first column (the current folder among its
// siblings) and DirModelSecondary as the second (the current folder's sub-folders).
//
// Below the program's working folder only the program's own folders are offered (its folder
// table), except in the folders that table leaves open; elsewhere a folder's sub-folders are
// those on disk, without names beginning with "." and without the system folders
// "$RECYCLE.BIN" and "System Volume Information". A folder that cannot be listed has no rows.
// GUI thread only.

#include "utils/AppFolders.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>

// The native folder is a drive's own folder in the drive map ("E:\" in stored form), or the
// file-system root: the browser never goes above it.
bool isDriveRoot(const QString& nativeFolder);
// When the file or folder was made: its birth time where the file system keeps one, else the
// last change of its metadata.
QDateTime creationTime(const QFileInfo& info);

class DirModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)

public:
    // `folders` (the program's folder table) outlives the model.
    explicit DirModel(const AppFolderTable& folders = appFolderTable(), QObject* parent = nullptr);

    // Stores the index, unchecked, and announces it, without layout signals.
    void setCurrentIndex(int index);
    // No folder is chosen: no rows, none current, announced.
    void showNoFolder();
    // The rows, top to bottom.
    const QList<QFileInfo>& folders() const { return m_folders; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    // Lists the column anew for the native folder `dir`.
    virtual void updateModel(QDir dir) = 0;
    // The row becomes current, unchecked; announced even when it was current.
    void handleClickByIndex(int index);
    // The current folder's name; empty when none is current.
    QString currentText() const;
    int currentIndex() const { return m_currentIndex; }

signals:
    void currentIndexChanged();

protected:
    // The sub-folders of the native folder, as the column offers them.
    QList<QFileInfo> subFolders(const QString& folder) const;
    // Replaces the rows inside a model reset, makes `current` current and announces it.
    void reload(QList<QFileInfo> folders, int current);

private:
    const AppFolderTable& m_table;
    QList<QFileInfo> m_folders;
    int m_currentIndex = -1;
};
