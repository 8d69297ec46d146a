/*
 * Finishes an asset edit when the page closes, with two steps that are each skipped on their own
 * if the playback or the editor is absent.
 */
#include "qtui/EditAssetController.h"

#include "qtui/UIManager.h"
#include "qtui/ui/QmlModule.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/playback/PlaybackManager.h"
#include "qtui/ui/playlists/PlaylistEditor.h"

EditAssetController::EditAssetController(UIManager* manager)
    : Controller(manager)
    , m_manager(manager)
{
}

// The marks changed the clips of the editor's playlist in place, behind its models.
void EditAssetController::onDeactivated(Controller*, bool covered)
{
    // While covered, the page is still open and its edit goes on, so the asset stays loaded.
    if (covered)
        return;
    const ChannelUIManager* channel = m_manager->currentChannel();
    // The playback is told to unload the shared playlist before the editor refreshes from it.
    if (PlaybackManager* playback = channel ? channel->playback() : nullptr)
        playback->unload();
    if (PlaylistEditor* editor = m_manager->playlistEditor())
        editor->refreshAssets();
}

void EditAssetController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<EditAssetController>("EditAssetController");
}
