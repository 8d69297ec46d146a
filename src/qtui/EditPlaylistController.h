#pragma once
// The controller of the edit-playlist page (qml/Playlists/PlaylistEditorView.qml), whose tabs
// assemble the playlist (0) and preview it on the current channel (1). The preview tab holds the
// edited playlist in the channel's playback while it is shown; a recording channel gives its
// capture up while the editor is open, except across the asset editor, which edits on the
// editor's behalf. Going back from the editor to the clip manager ends the edit, so the clip
// manager's next "edit" starts from the playlist it names.

#include "qtui/TabController.h"

class UIManager;

struct QmlModule;

class EditPlaylistController : public TabController {
    Q_OBJECT

public:
    static constexpr int kPreviewTab = 1;

    explicit EditPlaylistController(UIManager* manager);

    // Pushed: the capture is unloaded (unless coming from the asset editor), then the current tab
    // is entered as if newly chosen.
    void onActivated(Controller* other, bool returning) override;
    // Closed: the preview is unloaded, the capture loaded again (unless going to the asset
    // editor), and towards the clip manager the editor drops its playlist.
    void onDeactivated(Controller* other, bool covered) override;

    static void registerQmlType(const QmlModule& module);

private slots:
    // Runs before the tab changes: leaving the preview unloads the channel's playback, entering
    // it loads the edited playlist from its first clip.
    void onChangePlaylistTab(int oldIndex, int newIndex);

private:
    UIManager* m_manager;
};
