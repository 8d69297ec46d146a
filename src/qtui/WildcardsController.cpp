/*
 * Holds a private WildcardSettings object, created as a child of the controller, that is refilled
 * in place.
 */
#include "qtui/WildcardsController.h"

#include "qtui/ui/QmlModule.h"
#include "settings/WildcardSettings.h"

WildcardsController::WildcardsController(UIStack* stack)
    : Controller(stack)
    , m_settings(new WildcardSettings(this))
{
}

void WildcardsController::setSettings(WildcardSettings* other)
{
    // The entries are copied into the existing object, so pointers handed out by settings() stay
    // valid.
    m_settings->setWildcardData(other ? other->wildcardData() : WildcardData{});
}

void WildcardsController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<WildcardsController>("WildcardsController");
}
