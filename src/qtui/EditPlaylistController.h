#pragma once
// The controller of the edit-playlist page (qml/Playlists/PlaylistEditorView.qml). The page
// edits the program's one playlist editor; going back from it to the clip manager ends the edit,
// so the clip manager's next "edit" starts from the playlist it names.

#include "qtui/TabController.h"

class UIManager;

struct QmlModule;

class EditPlaylistController : public TabController {
    Q_OBJECT

public:
    explicit EditPlaylistController(UIManager* manager);

    // Closed towards the clip manager: the editor drops its playlist.
    void onDeactivated(Controller* other, bool covered) override;

    static void registerQmlType(const QmlModule& module);

private:
    UIManager* m_manager;
};
