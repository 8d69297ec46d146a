#pragma once
// The controllers of the pages that browse the current channel's clips. While the operator
// browses, a channel in playback gives its output up; closing the clip manager loads what was
// chosen. Every page opens on the channel's recording folder, read afresh from the clip database.

#include "qtui/Controller.h"
#include "qtui/TabController.h"

class UIManager;

struct QmlModule;

// The clip manager page: its tabs are the clips (0) and the playlists (1).
class ClipManagerController : public TabController {
    Q_OBJECT

public:
    explicit ClipManagerController(UIManager* manager);

    // Pushed or returned to: a channel in playback unloads it and hides its remote recorder.
    void onActivated(Controller* other, bool returning) override;
    // Closed: a channel in playback unloads its capture and loads the selection.
    void onDeactivated(Controller* other, bool covered) override;

    static void registerQmlType(const QmlModule& module);

private:
    UIManager* m_manager;
};

// The clip manager's clips alone, without tabs, as the pages that pick a take show them.
class AloneClipManagerViewController : public Controller {
    Q_OBJECT

public:
    explicit AloneClipManagerViewController(UIManager* manager);

    void onActivated(Controller* other, bool returning) override;

    static void registerQmlType(const QmlModule& module);

private:
    UIManager* m_manager;
};

// The playlist editor's add-asset page: the channel's clips, whose selection, folder or still
// sequence the editor takes as new assets. Its one tab is "add asset".
class AddAssetController : public TabController {
    Q_OBJECT

public:
    explicit AddAssetController(UIManager* manager);

    void onActivated(Controller* other, bool returning) override;

    static void registerQmlType(const QmlModule& module);

private:
    UIManager* m_manager;
};
