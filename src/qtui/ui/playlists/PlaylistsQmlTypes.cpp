/*
 * Gathers the registration of the manager, its view and the editor, so that one call covers all
 * three.
 */
#include "qtui/ui/playlists/PlaylistsQmlTypes.h"

#include "qtui/ui/playlists/PlaylistEditor.h"
#include "qtui/ui/playlists/PlaylistManager.h"
#include "qtui/ui/playlists/PlaylistsView.h"

void registerPlaylistsQmlTypes(const QmlModule& module)
{
    PlaylistManager::registerQmlType(module);
    PlaylistsView::registerQmlType(module);
    PlaylistEditor::registerQmlType(module);
}
