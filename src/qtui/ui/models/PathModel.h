#pragma once
// One folder column of the clip-database browser: folders as rows, at most one of them current
// (kept by path id, so the rows may be listed anew). PathModelPrimary and PathModelSecondary
// fill it as the first and second column. GUI thread only.

#include "qtui/ui/models/PathEntry.h"

#include <QAbstractListModel>
#include <QString>

#include <functional>
#include <vector>

class PathBrowser;

class PathModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit PathModel(QObject* parent = nullptr);

    // Lists the column anew from the browser's current folder.
    virtual void updateModel(const PathBrowser& browser) = 0;

    int rowOfId(TYInt64 id) const;
    TYInt64 idAt(int row) const;
    // The current folder, or the drive root ("\" with the browser's path id) when no row is
    // current and the browser stands at the root; TSY_E_FAIL, `out` untouched, otherwise.
    int32_t currentPathInfo(const PathBrowser& browser, PathEntry& out) const;
    // Appends the folder unless a row has its id.
    void addPath(const PathEntry& entry);
    void renamePath(TYInt64 id, const std::string& name);
    // A current folder that goes leaves no row current.
    void removePath(TYInt64 id);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    // The row becomes current (none for a row outside the list); announced even when it was.
    void handleClickByIndex(int index);
    QString currentText() const;
    int currentIndex() const { return rowOfId(m_currentPathId); }

signals:
    void currentIndexChanged();

protected:
    // Replaces the rows inside a model reset by what `fill` lists, then makes the row of the
    // browser's current folder current (none when no row has it) and announces it.
    void reload(const PathBrowser& browser, const std::function<void(std::vector<PathEntry>&)>& fill);

private slots:
    void onCurrentIndexChanged();

private:
    std::vector<PathEntry> m_entries;
    TYInt64 m_currentPathId = 0;
};
