#pragma once
// The edit-list editor behind the editor page: the list model, the selected row, an undo stack
// of model calls (no redo), the file the list came from or went to, and whether the list
// differs from that file. Every edit records its undo before it changes the model and makes
// the list dirty; a successful open or save makes it clean. The program has one, a child of the
// UI manager, kept with its list while the page is not shown. GUI thread only.
//
// Files: ".edl" files are read as CMX edit lists, every other name as a comma-separated list;
// the list is always saved comma-separated, under a name ending ".cdl" or ".csv" (".cdl" is
// appended to any other). A list that could not be read whole carries no file name, so that a
// save asks for one instead of replacing the file with what was read of it. File names that
// would not survive the comma-separated form (a comma, a line break) are refused.

#include "qtui/ui/edl/EDLModel.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class PopupNotifier;
struct QmlModule;

class EDLEditor : public QObject {
    Q_OBJECT
    Q_PROPERTY(EDLModel* model READ model CONSTANT)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged)
    // The last component of filepath; empty for a list of no file.
    Q_PROPERTY(QString filename READ filename NOTIFY filepathChanged)
    Q_PROPERTY(QString filepath READ filepath NOTIFY filepathChanged)
    Q_PROPERTY(bool dirtyState READ dirtyState NOTIFY dirtyStateChanged)

public:
    explicit EDLEditor(QObject* parent = nullptr);
    ~EDLEditor() override;

    EDLModel* model() const { return m_model; }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    bool canUndo() const { return !m_undo.empty(); }
    QString filename() const;
    QString filepath() const { return m_filepath; }
    bool dirtyState() const { return m_dirty; }

    // Where refusals and failed saves are shown; without one they are only logged. Not owned.
    void setPopupNotifier(PopupNotifier* notifier) { m_popups = notifier; }

    // The names the file chooser offers: for saving "*.cdl", "*.csv"; for loading those and "*.edl".
    static const QStringList& edlSaveFileFilters();
    static const QStringList& edlLoadFileFilters();
    // `filename` with ".cdl" appended unless its extension (after the last "." of its last
    // component, compared with case) is one of the save filters'.
    static QString applySaveSuffix(const QString& filename);

    static void registerQmlType(const QmlModule& module);

signals:
    void selectedIndexChanged();
    void canUndoChanged();
    void filepathChanged();
    void dirtyStateChanged();

public slots:
    int maxIndex() const;
    // Timecodes are "HH:MM:SS:FF" texts (";" before the frames for drop frame); any text of
    // another length reads as 00:00:00:00. The new entry has an empty file and proxy name.
    // Before the selected entry, which stays selected; nothing without a selection.
    void insertBefore(const QString& in, const QString& out);
    // After the selected entry, at the top without a selection (the new entry is then selected).
    void insertAfter(const QString& in, const QString& out);
    void append(const QString& in, const QString& out);
    void remove();
    // Index -1 does nothing. A file or proxy name with a comma or a line break is refused.
    void replace(const QString& in, const QString& out, int index);
    void replaceFilename(const QString& filename, int index);
    void replaceProxyname(const QString& proxyname, int index);
    void undo();
    // One blank entry, no file.
    void newFile();
    void openFile(const QString& filename);
    // Saves under the completed name (applySaveSuffix); a failure changes nothing here.
    void saveFile(const QString& filename);
    // Of the selected entry; false, "00:00:00:00", 0 or empty without a selection.
    bool getCurrentDrop() const;
    // The drop flag of every entry; its undo sets the opposite flag on every entry.
    void setCurrentDrop(bool drop);
    // Clamps every entry's frames to timebase-1 and counts durations at it; no undo, no dirt.
    void setTimebase(uint timebase);
    QString getCurrentInPoint() const;
    QString getCurrentOutPoint() const;
    // Frames from in to out, the out frame not counted; 0 when out is not after in.
    quint64 getCurrentDuration() const;
    QString getCurrentFilename() const;
    QString getCurrentProxyname() const;

private:
    using UndoAction = std::function<void()>;

    bool hasSelection() const { return m_selectedIndex >= 0 && m_selectedIndex <= maxIndex(); }
    void pushUndo(UndoAction action);
    void markDirty(bool dirty);
    void applySelectionRule();
    void insertEntry(int row, const QString& in, const QString& out);
    // Replaces the entry at `index` with `segment` made two-column, recording the undo.
    void replaceEntry(int index, TessarayEDLSegment segment);
    bool acceptName(const QString& name) const;
    void resetList(EDLEntryList entries, const QString& path);

    EDLModel* m_model;
    int m_selectedIndex = -1;
    std::vector<UndoAction> m_undo;
    QString m_filepath;
    bool m_dirty = false;
    PopupNotifier* m_popups = nullptr;
};
