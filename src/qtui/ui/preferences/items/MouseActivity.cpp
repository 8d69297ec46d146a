/*
 * Signals activity() along two paths: the child filter sees events bound for items inside this
 * one, and the event handlers see those that land on the item itself. Both normally let the event
 * travel on.
 */
#include "qtui/ui/preferences/items/MouseActivity.h"

#include "qtui/ui/QmlModule.h"

#include <QMouseEvent>

namespace {

constexpr double kAsleepOpacity = 0.1;

}

MouseActivity::MouseActivity(QQuickItem* parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setFiltersChildMouseEvents(true);
}

bool MouseActivity::childMouseEventFilter(QQuickItem*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        emit activity();
        // True stops the event here. At opacity 0.05 moves and releases are held back like
        // presses; at exactly 0.1 they reach the child.
        return opacity() < kAsleepOpacity;
    default:
        return false;
    }
}

void MouseActivity::mousePressEvent(QMouseEvent* event) { passOn(event); }
void MouseActivity::mouseMoveEvent(QMouseEvent* event) { passOn(event); }
void MouseActivity::mouseReleaseEvent(QMouseEvent* event) { passOn(event); }
void MouseActivity::mouseDoubleClickEvent(QMouseEvent* event) { passOn(event); }

void MouseActivity::passOn(QMouseEvent* event)
{
    emit activity();
    // Mouse events arrive accepted, so without this the item would keep the press from those
    // below.
    event->ignore();
}

void MouseActivity::registerQmlType(const QmlModule& module) { module.creatable<MouseActivity>("MouseActivity"); }
