#pragma once
// The entries of the edited list in display order, for QML's list views through the one role
// "item" (the row's EDLEntry), with the operations the editor performs and binds into its undo
// actions. The editor is the model's only writer. The timebase (30 until set) is the frame
// rate base of the editor's durations. GUI thread only.

#include "qtui/ui/edl/EDLEntry.h"

#include <QAbstractListModel>

#include <cstdint>
#include <memory>
#include <vector>

struct QmlModule;

using EDLEntryList = std::vector<std::shared_ptr<EDLEntry>>;

class EDLModel : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int ItemRole = Qt::UserRole + 1;

    explicit EDLModel(QObject* parent = nullptr);
    ~EDLModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A new entry holding a copy of `segment` at `row` (0 to the row count).
    void insertSegment(int row, const TessarayEDLSegment& segment);
    // `row` lies in the list.
    void removeSegment(int row);
    // The entry at `row` stays the same object and takes a copy of `segment`.
    void replaceSegment(int row, const TessarayEDLSegment& segment);
    // Every entry's drop flags; every row is announced as changed, changed or not.
    void setDrop(bool drop);
    // Frame numbers of every entry clamped to base-1, then the base is kept.
    void setTimebase(uint32_t base);
    uint32_t timebase() const { return m_timebase; }
    // `row` lies in the list.
    TessarayEDLSegment segmentAt(int row) const;
    // The entries in row order, shared with the model.
    EDLEntryList segments() const { return m_entries; }
    void resetSegments(EDLEntryList entries);

    static void registerQmlType(const QmlModule& module);

private:
    void announceAllRows();

    EDLEntryList m_entries;
    uint32_t m_timebase = 30;
};
