/*
 * Gives the page hooks permissive defaults, so a page overrides just those it needs; switching
 * channels is the exception and is refused by default. Whether a page is active is worked out from
 * the top of the stack and not stored. No method here emits isActiveChanged().
 */
#include "qtui/Controller.h"

#include "qtui/UIStack.h"
#include "qtui/ui/QmlModule.h"

Controller::Controller(UIStack* stack)
    : QObject(stack)
    , m_stack(stack)
{
}

bool Controller::isActive() const { return m_stack->top() == this; }

void Controller::onActivated(Controller*, bool) {}

bool Controller::canActivate(Controller*, bool) { return true; }

void Controller::onDeactivated(Controller*, bool) {}

bool Controller::canDeactivate(Controller*, bool) { return true; }

bool Controller::canSwitchChannels() { return false; }

bool Controller::open() { return m_stack->push(this); }

void Controller::registerQmlType(const QmlModule& module) { module.uncreatable<Controller>("Controller"); }
