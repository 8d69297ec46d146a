/*
 * Runs each page change in a fixed order: both controllers are asked, the change is announced,
 * their hooks run, the vector changes and the closing signals follow. The flag passed to a
 * controller is true when it stays on the stack throughout.
 */
#include "qtui/UIStack.h"

#include "qtui/Controller.h"

UIStack::UIStack(QObject* parent)
    : QObject(parent)
{
    m_entries.reserve(8);
    m_entries.push_back(nullptr);
    m_entries.push_back(new UnclosableController(this));
}

UIStack::~UIStack() = default;

bool UIStack::push(Controller* next)
{
    Controller* prev = top();
    if (!prev->canDeactivate(next, true) || !next->canActivate(prev, false))
        return false;
    emit topAboutToBeChanged(prev, next);
    prev->onDeactivated(next, true);
    next->onActivated(prev, false);
    // Until this line top() still returns prev, even inside the hooks; slots of the signals below
    // already see next.
    m_entries.push_back(next);
    emit prev->isActiveChanged();
    emit next->isActiveChanged();
    emit topChanged(prev, next);
    return true;
}

bool UIStack::pop()
{
    Controller* prev = top();
    Controller* next = m_entries[m_entries.size() - 2];
    // Only the unclosable controller lies above the empty bottom entry, and it refuses first.
    if (!prev->canDeactivate(next, false) || !next->canActivate(prev, true))
        return false;
    emit topAboutToBeChanged(prev, next);
    prev->onDeactivated(next, false);
    next->onActivated(prev, true);
    m_entries.pop_back();
    emit prev->isActiveChanged();
    emit next->isActiveChanged();
    emit topChanged(prev, next);
    return true;
}
