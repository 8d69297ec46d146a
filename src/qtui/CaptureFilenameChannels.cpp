#include "qtui/CaptureFilenameChannels.h"

#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/record/CaptureChannelReload.h"
#include "qtui/ui/record/CaptureManager.h"

#include <string>

void CaptureFilenameChannels::clearManualFileNames(CaptureManager& manager) { manager.clearManualFileNames(); }

void CaptureFilenameChannels::reload(CaptureManager& manager)
{
    // A channel's capture manager has the channel as its parent; its audio levels are cleared too.
    auto* channel = qobject_cast<ChannelUIManager*>(manager.parent());
    reloadCaptureChannel(manager.inputSource(), *manager.engine(), channel ? channel->audioStats() : nullptr,
                         [&manager] { manager.load(std::string(), std::string()); });
}

void CaptureFilenameChannels::startRecord(CaptureManager& manager) { manager.startRecord(false); }
