#include "qtui/ui/PopupNotifier.h"

#include "base/TessarayDbg.h"
#include "qtui/ui/QmlModule.h"

PopupNotifier::PopupNotifier(QObject* parent) : QObject(parent) {}

PopupBox* PopupNotifier::popup() const
{
    return m_boxes.isEmpty() ? nullptr : m_boxes.first();
}

void PopupNotifier::addPopup(PopupBox* box)
{
    if (!box)
        return;
    connect(box, &PopupBox::closed, this, &PopupNotifier::removePopup, Qt::UniqueConnection);
    if (m_boxes.contains(box))
        return;
    box->setParent(this);
    m_boxes.prepend(box);
    TSY_LOG("Popup message: %s", box->message().toLocal8Bit().constData());
    emit popupChanged();
}

void PopupNotifier::showErrorMessage(const QString& message)
{
    addPopup(new PopupBox(PopupBox::TYPE_ERROR, message, PopupBox::BTN_NONE, PopupBox::BTN_NONE));
}

void PopupNotifier::showInfoMessage(const QString& message)
{
    addPopup(new PopupBox(PopupBox::TYPE_CONFIRM, message, PopupBox::BTN_NONE, PopupBox::BTN_NONE));
}

void PopupNotifier::showNoticeMessage(const QString& message)
{
    addPopup(new PopupBox(PopupBox::TYPE_NOTICE, message, PopupBox::BTN_NONE, PopupBox::BTN_NONE));
}

void PopupNotifier::removePopup()
{
    auto* box = qobject_cast<PopupBox*>(sender());
    if (!box || !m_boxes.removeOne(box))
        return;
    // The box emits closed() from inside its own accept() or reject(): deleting it here would
    // free the object whose slot is still running, and the receivers connected after this one
    // would never hear that it closed.
    box->deleteLater();
    emit popupChanged();
}

void PopupNotifier::registerQmlType(const QmlModule& module) { module.uncreatable<PopupNotifier>("PopupNotifier"); }
