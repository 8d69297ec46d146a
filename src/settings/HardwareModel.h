#pragma once
// The list of candidate drives of one drive choice, for QML: one row per offered position with
// the bay picture, the volume label, the root path, the free space ("%1 GB"), whether the
// drive may not be chosen (absent, or formatted FAT32), whether it is the current choice and
// the bay's stored name ("sata6g_a", "local_disk_c"), by which a page names the row.
// It keeps no rows: every call reads the settings' list and asks the drive list afresh.

#include "settings/PriorityController.h"

#include <QAbstractListModel>

#include <memory>
#include <string>

class DriveAssignmentSettings;
class DriveList;

class HardwareModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        IconRole = 276,
        DisabledRole = 277,
        LabelRole = 278,
        DiskPathRole = 279,
        SpaceRole = 280,
        CurrentRole = 281,
        BayRole = 282,
    };

    // The primary choice's list, or the secondary one's when `secondary` is set; a child of
    // `settings`. `drives` may be none: then no drive is ever found.
    HardwareModel(DriveAssignmentSettings* settings, const DriveList* drives, bool secondary);
    ~HardwareModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A row outside the list is ignored; a row whose drive has gone is still passed on.
    Q_INVOKABLE void handleClickByIndex(int index);

public slots:
    void update();
    void onDataUpdated();

private:
    const DriveList* m_drives;
    std::unique_ptr<PriorityController> m_controller;
};

// The free space text: whole units of 2^30 bytes, right-aligned in three places ("  7 GB").
QString freeSpaceText(uint64_t freeBytes);
// Linux reports a FAT32 volume as "vfat" (or "msdos"); recording drives must not be FAT32.
bool isFat32(const std::string& fileSystem);
