/*
 * Hands the QML module each channel-side class in turn: most register themselves through a static
 * registerQmlType, and the last two are entered here directly.
 */
#include "qtui/ui/channel/ChannelQmlTypes.h"

#include "qtui/ui/QmlModule.h"

#include "qtui/ui/channel/AudioOverlayManager.h"
#include "qtui/ui/channel/AudioOverlayUnit.h"
#include "qtui/ui/channel/CaptureGang.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/channel/EditPointsSynchronizer.h"
#include "qtui/ui/channel/InsertRecordController.h"
#include "qtui/ui/channel/PlaybackGang.h"
#include "qtui/ui/channel/PreferenceTabs.h"

void registerChannelQmlTypes(const QmlModule& module)
{
    ChannelUIManager::registerQmlType(module);
    AudioOverlayUnit::registerQmlType(module);
    AudioOverlayManager::registerQmlType(module);
    CaptureGang::registerQmlType(module);
    PlaybackGang::registerQmlType(module);
    EncodeTab::registerQmlType(module);
    // Uncreatable means that QML can name these two types but not construct them; it works with
    // instances that C++ made.
    module.uncreatable<InsertRecordController>("InsertRecordController");
    module.uncreatable<EditPointsSynchronizer>("EditPointsSynchronizer");
}
