#include "qtui/EditPlaylistController.h"

#include "qtui/ClipManagerControllers.h"
#include "qtui/UIManager.h"
#include "qtui/ui/QmlModule.h"
#include "qtui/ui/playlists/PlaylistEditor.h"

EditPlaylistController::EditPlaylistController(UIManager* manager)
    : TabController(manager)
    , m_manager(manager)
{
}

void EditPlaylistController::onDeactivated(Controller* other, bool covered)
{
    if (covered || other != m_manager->clipManagerView())
        return;
    if (PlaylistEditor* editor = m_manager->playlistEditor())
        editor->clearPlaylist();
}

void EditPlaylistController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<EditPlaylistController>("EditPlaylistController");
}
