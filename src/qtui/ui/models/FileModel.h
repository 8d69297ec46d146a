#pragma once
// The file chooser's file list: the current folder's files under each of the chooser's name
// patterns (matched regardless of letter case, as the media's own tools name files either way),
// or all of them; names beginning with "." are not listed. One file is current, or, in
// multi-selection mode, any set of files is marked. A folder that cannot be listed has no rows.
// GUI thread only.

#include <QAbstractListModel>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class FileModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)

public:
    explicit FileModel(QObject* parent = nullptr);

    // The flags only take effect on the next request; the chooser sets them per use.
    void setShowExtension(bool show) { m_showExtension = show; }
    void setOnlyDirectories(bool onlyDirectories) { m_onlyDirectories = onlyDirectories; }
    void setMultiselect(bool multiselect) { m_multiselect = multiselect; }
    bool showExtension() const { return m_showExtension; }

    // No folder is chosen: no rows, none current.
    void showNoFolder();
    // The current file's name as the list shows it; empty when none is current.
    QString currentFileName() const;
    // The marked files, absolute and with native separators, in row order.
    QStringList selectedFilePaths() const;
    const QList<QFileInfo>& files() const { return m_files; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    int currentIndex() const { return m_currentIndex; }
    // Lists the files of the native folder `dir` under its name filters (a file matching two
    // patterns is listed twice); none current, none marked.
    void updateModel(QDir dir);
    // Ignored in a folder-only use. In multi-selection mode a row's mark flips; otherwise the
    // row (unchecked, -1 for none) becomes current.
    void handleClickByIndex(int index);
    // No file is current; the marks stay.
    void selectNone();

signals:
    void currentIndexChanged();

private:
    void click(int index);
    void reload(QList<QFileInfo> files);
    QString shownName(const QFileInfo& file) const;

    QList<QFileInfo> m_files;
    std::vector<bool> m_marks;
    int m_currentIndex = -1;
    bool m_showExtension = true;
    bool m_onlyDirectories = false;
    bool m_multiselect = false;
};
