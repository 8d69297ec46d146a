#pragma once
// The disks of the file chooser's first column: the drive roots in stored form ("E:/"), either
// every letter the drive map binds (the program's view of the machine's drives) or the drives
// in the drive manager's bays, one of them current. Labels, free space and bay pictures come
// from the drive manager on every request. A listing always resets. GUI thread only.

#include "qtui/ui/models/DriveColumn.h"

#include <QAbstractListModel>
#include <QDir>
#include <QStringList>

class TessarayDriveMgr;

class DiskModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentDriveChanged)

public:
    DiskModel(TessarayDriveMgr& drives, DriveBayImage bayImage, QObject* parent = nullptr);

    // The source of the next listing: the drive manager's bays instead of the drive map.
    void setShowDrivesFromDB(bool fromDB) { m_showDrivesFromDB = fromDB; }
    int currentIndex() const { return m_currentIndex; }
    // Stores the index (unchecked, as QML gives it) and announces it.
    void setCurrentIndex(int index);
    // The current drive root ("E:/"); empty when no row is current (or the stored index is no
    // row any more).
    QString currentDisk() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    // Lists the disks anew; the disk holding the native folder `dir` becomes current.
    void updateModel(QDir dir);
    // Announced even when the row is current already.
    void handleClickByIndex(int index);

signals:
    void currentDriveChanged();

private:
    QStringList listDisks() const;

    TessarayDriveMgr& m_drives;
    DriveBayImage m_bayImage;
    QStringList m_disks;
    int m_currentIndex = -1;
    bool m_showDrivesFromDB = false;
};
