/*
 * Registers the record side's classes with the given QML module, most through their own
 * registerQmlType, and EncoderAudioModel as a type QML can name but not create.
 */
#include "qtui/ui/record/RecordQmlTypes.h"

#include "qtui/ui/QmlModule.h"

#include "qtui/ui/record/CaptureManager.h"
#include "qtui/ui/record/CaptureUnit.h"
#include "qtui/ui/record/EncoderAudioModel.h"
#include "qtui/ui/record/EnterFilenameHelper.h"
#include "qtui/ui/record/HeadphonesAudio.h"

void registerRecordQmlTypes(const QmlModule& module)
{
    CaptureManager::registerQmlType(module);
    CaptureUnit::registerQmlType(module);
    module.uncreatable<EncoderAudioModel>("EncoderAudioModel");
    HeadphonesAudio::registerQmlType(module);
    EnterFilenameHelper::registerQmlType(module);
}
