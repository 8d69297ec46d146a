#include "qtui/PageControllers.h"

#include "qtui/ui/QmlModule.h"

void PreferencesController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<PreferencesController>("PreferencesController");
}

void EDLController::registerQmlType(const QmlModule& module) { module.uncreatable<EDLController>("EDLController"); }
