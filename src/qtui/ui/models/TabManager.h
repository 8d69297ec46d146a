#pragma once
// The row of tabs of one page as a list model: one role, "tab", that hands QML the tab
// object. Tabs are added only while their owner is being built, before any view uses the
// model, so adding one sends no row notifications.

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

    static void registerQmlType(const QmlModule& module);

public slots:
    // An index past the end gives the last tab; a negative index, or no tabs, gives null.
    QObject* tab(int index) const;
    int count() const { return int(m_tabs.size()); }

private:
    std::vector<Tab*> m_tabs;
};
