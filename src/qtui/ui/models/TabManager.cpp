/*
 * Keeps the tabs in a vector whose index is the model row, so a view reads a tab through data(),
 * which passes the row on to tab(), the same lookup QML can call directly.
 */
#include "qtui/ui/models/TabManager.h"

#include "qtui/ui/QmlModule.h"
#include "qtui/ui/models/Tab.h"

#include <QDebug>

#include <algorithm>

TabManager::TabManager(QObject* parent)
    : QAbstractListModel(parent)
{
}

int TabManager::rowCount(const QModelIndex&) const { return count(); }

QVariant TabManager::data(const QModelIndex& index, int role) const
{
    if (role != TabRole) {
        qWarning() << "Wrong role";
        return {};
    }
    return QVariant::fromValue(tab(index.row()));
}

QHash<int, QByteArray> TabManager::roleNames() const { return {{TabRole, "tab"}}; }

void TabManager::addTab(Tab* tab)
{
    tab->setParent(this);
    m_tabs.push_back(tab);
}

void TabManager::insertTab(int position, Tab* tab)
{
    beginInsertRows(QModelIndex(), position, position);
    tab->setParent(this);
    m_tabs.insert(m_tabs.begin() + position, tab);
    endInsertRows();
}

void TabManager::removeTab(int position)
{
    beginRemoveRows(QModelIndex(), position, position);
    // The pointer is kept aside because the erase loses it, and the tab is deleted only after
    // endRemoveRows, once views have been told the row is gone.
    Tab* tab = m_tabs[size_t(position)];
    m_tabs.erase(m_tabs.begin() + position);
    endRemoveRows();
    delete tab;
}

QObject* TabManager::tab(int index) const
{
    // With 3 tabs, index 7 becomes 2; with none, count() - 1 is -1 and the result is null.
    index = std::min(index, count() - 1);
    return index < 0 ? nullptr : m_tabs[size_t(index)];
}

void TabManager::registerQmlType(const QmlModule& module) { module.creatable<TabManager>("TabManager"); }
