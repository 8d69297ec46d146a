/*
 * Queues the receiver's state to the interface, capturing copies so the functor need not outlive
 * the call.
 */
#include "startup/GarminAvailableNotification.h"

#include "qtui/UIManager.h"

void GarminAvailableNotification::operator()(bool open) const
{
    UIManager* ui = m_ui;
    QMetaObject::invokeMethod(ui, [ui, open] { ui->setGarmin(open); }, Qt::QueuedConnection);
}
