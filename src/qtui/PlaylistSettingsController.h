#pragma once
// The controller of the playlist settings page (qml/Playlists/PlaylistSettingsView.qml), which
// edits the format and timing of the playlist editor's playlist. The page is reached from the
// editor and from a channel's play page; the edit is over once the page stops being top towards
// any page but the editor, so the editor's playlist is dropped then.

#include "qtui/Controller.h"

class UIManager;

struct QmlModule;

class PlaylistSettingsController : public Controller {
    Q_OBJECT

public:
    explicit PlaylistSettingsController(UIManager* manager);

    void onDeactivated(Controller* other, bool covered) override;

    static void registerQmlType(const QmlModule& module);

private:
    UIManager* m_manager;
};
