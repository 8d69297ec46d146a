#pragma once
// The drives of the clip-database browser's first column: the recording drives by bay
// position, each with the id under which the clip database knows it (a drive it does not know
// is shown disabled), one of them current. A new listing changes only the rows that differ, so
// the view keeps its items; the current row follows its bay, else the channel's recording
// drive, else the first row. GUI thread only.

#include "qtui/ui/models/DriveColumn.h"
#include "utils/DrivePosition.h"
#include "utils/TYInt64.h"

#include <QAbstractListModel>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class DriveList;
class TessarayDriveDB;

class DriveModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentDriveChanged)

public:
    // The channel's recording drive, none when the channel has no drive assignment.
    using RecordingDrive = std::function<std::optional<DrivePosition>()>;

    struct DriveEntry {
        DrivePosition position;
        TYInt64 driveId = 0; // 0: the clip database does not know the drive
        friend bool operator==(const DriveEntry&, const DriveEntry&) = default;
    };

    DriveModel(const DriveList& drives, TessarayDriveDB& db, RecordingDrive recordingDrive, DriveBayImage bayImage,
               QObject* parent = nullptr);

    int currentIndex() const { return m_currentIndex; }
    // The first row of the drive, -1 for 0 or none.
    int indexOfDriveId(TYInt64 driveId) const;
    // Of the current row: 0 and empty texts when no row is current (or the current index
    // stored is no row any more).
    TYInt64 currentDriveId() const;
    QString currentDiskPath() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    void updateModel();
    void handleClickByIndex(int index);
    // The current drive's label: the rename dialog's starting text.
    QString currentText() const;

signals:
    void currentDriveChanged();

private:
    const DriveEntry* currentEntry() const;
    // Brings the rows to `entries` with row signals, keeping the rows that stay in place.
    void applyRows(const std::vector<DriveEntry>& entries);
    int rowOfPosition(int32_t positionCode) const;

    const DriveList& m_drives;
    TessarayDriveDB& m_db;
    RecordingDrive m_recordingDrive;
    DriveBayImage m_bayImage;
    std::vector<DriveEntry> m_entries;
    int m_currentIndex = -1;
};
