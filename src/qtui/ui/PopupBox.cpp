/*
 * Reports the operator's answer by signals alone; the box neither keeps the answer nor deletes
 * itself, which is left to the notifier listening to closed().
 */
#include "qtui/ui/PopupBox.h"

#include "base/TessarayDbg.h"
#include "qtui/ui/QmlModule.h"

PopupBox::PopupBox(NotificationType type, const QString& message, NotificationButton acceptButton,
                   NotificationButton rejectButton, QObject* parent)
    : QObject(parent), m_type(type), m_message(message), m_acceptButton(acceptButton), m_rejectButton(rejectButton)
{
}

void PopupBox::accept()
{
    TSY_LOG("Popup message accepted");
    emit accepted();
    // Comes last because closed() makes PopupNotifier drop the box and schedule its deletion.
    emit closed();
}

void PopupBox::reject()
{
    TSY_LOG("Popup message rejected");
    emit rejected();
    emit closed();
}

void PopupBox::close()
{
    emit closed();
}

void PopupBox::registerQmlType(const QmlModule& module) { module.uncreatable<PopupBox>("PopupBox"); }
