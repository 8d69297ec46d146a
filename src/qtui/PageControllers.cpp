/*
 * Registers each page controller under its own class name as uncreatable, so QML can name the type
 * and use its properties but cannot make an instance; the objects a page works with have to come
 * from C++.
 */
#include "qtui/PageControllers.h"

#include "qtui/ui/QmlModule.h"

void PreferencesController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<PreferencesController>("PreferencesController");
}

void EDLController::registerQmlType(const QmlModule& module) { module.uncreatable<EDLController>("EDLController"); }

void DPPMetadataController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<DPPMetadataController>("DPPMetadataController");
}

void AudioToneController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<AudioToneController>("AudioToneController");
}

void InputAudioDelaysController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<InputAudioDelaysController>("InputAudioDelaysController");
}
