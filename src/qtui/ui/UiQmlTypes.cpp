/*
 * Lets each class register itself in the given module, so whether a page may create it is decided
 * in that class's registerQmlType.
 */
#include "qtui/ui/UiQmlTypes.h"

#include "qtui/ui/CompositePreviewHandler.h"
#include "qtui/ui/JogSpeedometer.h"
#include "qtui/ui/PopupBox.h"
#include "qtui/ui/PopupNotifier.h"
#include "qtui/ui/QmlPopupNotifier.h"

void registerUiQmlTypes(const QmlModule& module)
{
    CompositePreviewHandler::registerQmlType(module);
    JogSpeedometer::registerQmlType(module);
    PopupBox::registerQmlType(module);
    PopupNotifier::registerQmlType(module);
    QmlPopupNotifier::registerQmlType(module);
}
