/*
 * Turns a page's calls into PopupBox objects and passes their signals back to the page. The show
 * methods all end in post(), which checks the numbers, builds the box, connects it and only then
 * hands it to the notifier. The box is not remembered here, so with several open boxes the signals
 * do not tell which one was answered.
 */
#include "qtui/ui/QmlPopupNotifier.h"

#include "qtui/ui/QmlModule.h"
#include "qtui/ui/PopupNotifier.h"

#include "base/TessarayDbg.h"

QmlPopupNotifier::QmlPopupNotifier(QObject* parent) : QObject(parent) {}

void QmlPopupNotifier::setPopupNotifier(PopupNotifier* notifier)
{
    if (m_popupNotifier == notifier)
        return;
    m_popupNotifier = notifier;
    emit popupNotifierChanged();
}

void QmlPopupNotifier::setLevel(int level)
{
    if (m_level == level)
        return;
    m_level = level;
    emit levelChanged();
}

void QmlPopupNotifier::showMessage(const QString& message, int type, int leftButton, int rightButton, bool reverse)
{
    post(type, message, leftButton, rightButton, true, reverse);
}

void QmlPopupNotifier::showErrorMessage(const QString& message)
{
    post(PopupBox::TYPE_ERROR, message, PopupBox::BTN_NONE, PopupBox::BTN_NONE, false, false);
}

void QmlPopupNotifier::showInfoMessage(const QString& message)
{
    post(PopupBox::TYPE_CONFIRM, message, PopupBox::BTN_NONE, PopupBox::BTN_NONE, false, false);
}

void QmlPopupNotifier::showConfirmMessage(const QString& message, bool reverse)
{
    // With reverse set, "no" takes the box's accept place on the left. Pressing it makes the box
    // emit accepted(), which post() relays as rejected(), so "yes" still means accepted() to the
    // page.
    post(PopupBox::TYPE_CONFIRM, message, reverse ? PopupBox::BTN_NO : PopupBox::BTN_YES,
         reverse ? PopupBox::BTN_YES : PopupBox::BTN_NO, true, reverse);
}

void QmlPopupNotifier::post(int type, const QString& message, int acceptButton, int rejectButton, bool relayAnswer,
                            bool reverse)
{
    // Without a notifier the message is dropped and the page receives no signal, closed()
    // included.
    if (!m_popupNotifier)
        return;
    // QML passes plain integers, so they are checked before the casts below turn them into
    // enumerators.
    if (!PopupBox::isValidType(type) || !PopupBox::isValidButton(acceptButton) || !PopupBox::isValidButton(rejectButton)) {
        TSY_LOG("QmlPopupNotifier: message \"%s\" not shown: type %d or buttons %d, %d unknown",
                message.toLocal8Bit().constData(), type, acceptButton, rejectButton);
        return;
    }
    auto* box = new PopupBox(static_cast<PopupBox::NotificationType>(type), message,
                             static_cast<PopupBox::NotificationButton>(acceptButton),
                             static_cast<PopupBox::NotificationButton>(rejectButton));
    if (relayAnswer) {
        connect(box, &PopupBox::accepted, this, reverse ? &QmlPopupNotifier::rejected : &QmlPopupNotifier::accepted);
        connect(box, &PopupBox::rejected, this, reverse ? &QmlPopupNotifier::accepted : &QmlPopupNotifier::rejected);
    }
    // Connected before addPopup() connects the notifier's own receiver, so in direct calls the
    // page hears closed() while the box is still in the notifier's list.
    connect(box, &PopupBox::closed, this, &QmlPopupNotifier::closed);
    m_popupNotifier->addPopup(box);
}

void QmlPopupNotifier::registerQmlType(const QmlModule& module)
{
    module.creatable<QmlPopupNotifier>("QmlPopupNotifier");
}
