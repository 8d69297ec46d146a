#pragma once
// Posts a message to the operator on a notifier: a plain message, or, with an accept slot, a
// yes/no question whose yes calls the slot. Without a notifier the message is only logged.

#include "base/TessarayDbg.h"
#include "qtui/ui/PopupBox.h"
#include "qtui/ui/PopupNotifier.h"

#include <QObject>
#include <QString>

template <class Receiver>
void postPopup(PopupNotifier* notifier, PopupBox::NotificationType type, const QString& message, Receiver* receiver,
               void (Receiver::*onAccept)() = nullptr)
{
    if (!notifier) {
        TSY_LOG("%s\n", qPrintable(message));
        return;
    }
    auto* box = onAccept ? new PopupBox(type, message, PopupBox::BTN_YES, PopupBox::BTN_NO)
                         : new PopupBox(type, message, PopupBox::BTN_NONE, PopupBox::BTN_NONE);
    if (onAccept)
        QObject::connect(box, &PopupBox::accepted, receiver, onAccept);
    notifier->addPopup(box);
}
