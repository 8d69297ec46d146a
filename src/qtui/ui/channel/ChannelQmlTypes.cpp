#include "qtui/ui/channel/ChannelQmlTypes.h"

#include "qtui/ui/channel/AudioOverlayManager.h"
#include "qtui/ui/channel/AudioOverlayUnit.h"
#include "qtui/ui/channel/ChannelUIManager.h"

void registerChannelQmlTypes(const QmlModule& module)
{
    ChannelUIManager::registerQmlType(module);
    AudioOverlayUnit::registerQmlType(module);
    AudioOverlayManager::registerQmlType(module);
}
