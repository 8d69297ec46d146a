// The UI manager's pages that add assets to the edited playlist and mark an asset's points.

#include "qtui/UIManager.h"

#include "qtui/ClipManagerControllers.h"
#include "qtui/EditAssetController.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/playback/PlaybackManager.h"
#include "qtui/ui/playlists/PlaylistEditor.h"
#include "settings/ChannelSpecificSettings.h"
#include "base/TessarayDbg.h"

void UIManager::switchToAddAssetView() { m_addAssetView->open(0); }

// The channel plays the editor's own playlist object, so the marks the page sets are the
// asset's. A playlist the channel cannot play opens no page: there would be nothing to mark.
void UIManager::onEditAsset(uint handle)
{
    ChannelUIManager* channel = currentChannel();
    PlaybackManager* playback = channel ? channel->playback() : nullptr;
    const TessarayPlaylist::TPlaylist playlist = m_playlistEditor ? m_playlistEditor->getPlaylist() : nullptr;
    if (!playback || !playlist)
        return;
    const ChannelSpecificSettings* settings = channel->channelSettings();
    if (!playback->loadPlaylist(playlist, handle, true, false, settings ? int(settings->output444()) : 0)) {
        TSY_LOG("[Ch%d] %s: cannot load the playlist %s for editing asset %u", int(channel->number()),
                "UIManager::onEditAsset", playlist->name.c_str(), handle);
        return;
    }
    m_editAssetView->open();
}
