/*
 * Moves the selected tab with a signal before and after the change, and opens the page on it.
 */
#include "qtui/TabController.h"

#include "qtui/ui/QmlModule.h"
#include "qtui/UIStack.h"

void TabController::setCurrentIndex(int index)
{
    if (index == m_currentIndex)
        return;
    // Sent while currentIndex() still returns the old tab.
    emit currentIndexAboutToBeChanged(m_currentIndex, index);
    m_currentIndex = index;
    emit currentIndexChanged();
}

bool TabController::open(int index)
{
    setCurrentIndex(index);
    return stack()->push(this);
}

void TabController::registerQmlType(const QmlModule& module) { module.uncreatable<TabController>("TabController"); }
