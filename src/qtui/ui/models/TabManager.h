#pragma once
// The row of tabs of one page as a list model: one role, "tab", that hands QML the tab
// object. Most rows are fixed: their tabs are added while their owner is being built, before any
// view uses the model, so adding one sends no row notifications. A row that follows its owner's
// data (one tab per encoder of a channel's project) inserts and removes tabs with notifications.

#include <QAbstractListModel>

#include <vector>

class Tab;

struct QmlModule;

class TabManager : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int TabRole = 291;

    explicit TabManager(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Another role logs "Wrong role" as a warning and gives an invalid value.
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Takes the tab as a Qt child and appends it.
    void addTab(Tab* tab);
    // Takes the tab as a Qt child and shows it at `position` (0 to count).
    void insertTab(int position, Tab* tab);
    // Drops the tab at `position` from the row and deletes it.
    void removeTab(int position);

    static void registerQmlType(const QmlModule& module);

public slots:
    // An index past the end gives the last tab; a negative index, or no tabs, gives null.
    QObject* tab(int index) const;
    int count() const { return int(m_tabs.size()); }

private:
    std::vector<Tab*> m_tabs;
};
