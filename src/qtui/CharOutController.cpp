/*
 * Keeps one settings object for the controller's whole life and overwrites its contents at each
 * backup, so the pointer from settings() stays the same.
 */
#include "qtui/CharOutController.h"

#include "qtui/ui/QmlModule.h"
#include "settings/CharacterOutputSettings.h"

CharOutController::CharOutController(UIStack* stack)
    : Controller(stack)
    , m_settings(new CharacterOutputSettings(this))
{
}

void CharOutController::backupSettings(CharacterOutputSettings* settings)
{
    if (settings)
        m_settings->copyFrom(*settings);
}

void CharOutController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<CharOutController>("CharOutController");
}
