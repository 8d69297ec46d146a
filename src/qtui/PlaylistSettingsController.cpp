/*
 * Drops the editor's playlist when the settings page gives way to any page but the playlist
 * editor's.
 */
#include "qtui/PlaylistSettingsController.h"

#include "qtui/EditPlaylistController.h"
#include "qtui/UIManager.h"
#include "qtui/ui/QmlModule.h"
#include "qtui/ui/playlists/PlaylistEditor.h"

PlaylistSettingsController::PlaylistSettingsController(UIManager* manager)
    : Controller(manager)
    , m_manager(manager)
{
}

void PlaylistSettingsController::onDeactivated(Controller* other, bool)
{
    // The covered flag is ignored: being covered by another page ends the edit just as leaving
    // does.
    if (other == m_manager->editPlaylistView())
        return;
    if (PlaylistEditor* editor = m_manager->playlistEditor())
        editor->clearPlaylist();
}

void PlaylistSettingsController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<PlaylistSettingsController>("PlaylistSettingsController");
}
