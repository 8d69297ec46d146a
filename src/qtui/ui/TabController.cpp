/*
 * Keeps the current tab index, and opens its page on the view stack with a given tab already
 * chosen.
 */
#include "qtui/ui/TabController.h"

#include "qtui/ui/UIStack.h"

void TabController::setCurrentIndex(int index)
{
    if (index == m_currentIndex)
        return;
    // Sent before the change, so receivers called directly still read the old index.
    emit currentIndexAboutToBeChanged(m_currentIndex, index);
    m_currentIndex = index;
    emit currentIndexChanged();
}

bool TabController::open(int index)
{
    setCurrentIndex(index);
    return stack()->push(this);
}
