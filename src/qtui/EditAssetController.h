#pragma once
// The controller of the edit-asset page (qml/Playlists/EditAssetView.qml). The page marks the
// in and out points of one asset of the edited playlist on the current channel's playback,
// which holds that very playlist object, cued at the asset, while the page is shown. Closing the
// page unloads the channel's playback and has the playlist editor show the asset's new points.

#include "qtui/Controller.h"

class UIManager;

struct QmlModule;

class EditAssetController : public Controller {
    Q_OBJECT

public:
    explicit EditAssetController(UIManager* manager);

    void onDeactivated(Controller* other, bool covered) override;

    static void registerQmlType(const QmlModule& module);

private:
    UIManager* m_manager;
};
