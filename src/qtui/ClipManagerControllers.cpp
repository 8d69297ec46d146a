#include "qtui/ClipManagerControllers.h"

#include "qtui/UIManager.h"
#include "qtui/ui/QmlModule.h"
#include "qtui/ui/playback/ChannelPlaybackSide.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/clips/ClipManager.h"
#include "qtui/ui/clips/ClipsView.h"

namespace {

// The current channel's clip manager shows its recording folder among the database's latest.
void showRecordingFolder(const UIManager& manager)
{
    const ChannelUIManager* channel = manager.currentChannel();
    ClipManager* clips = channel ? channel->clipManager() : nullptr;
    if (!clips)
        return;
    clips->selectRecordingFolder();
    if (ClipsView* view = clips->clipsView())
        view->update();
}

} // namespace

ClipManagerController::ClipManagerController(UIManager* manager)
    : TabController(manager)
    , m_manager(manager)
{
}

void ClipManagerController::onActivated(Controller*, bool)
{
    if (ChannelUIManager* channel = m_manager->currentChannel();
        channel && channel->state() == ChannelUIManager::PlaybackState) {
        channel->setShowRemoteRecorder(false);
        if (ChannelPlaybackSide* playback = channel->playbackSide())
            playback->unload();
    }
    showRecordingFolder(*m_manager);
}

void ClipManagerController::onDeactivated(Controller*, bool covered)
{
    ChannelUIManager* channel = m_manager->currentChannel();
    if (covered || !channel || channel->state() != ChannelUIManager::PlaybackState)
        return;
    if (ChannelCaptureSide* capture = channel->captureSide())
        capture->unload();
    if (ChannelPlaybackSide* playback = channel->playbackSide())
        playback->loadSelection(false);
}

void ClipManagerController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<ClipManagerController>("ClipManagerController");
}

AloneClipManagerViewController::AloneClipManagerViewController(UIManager* manager)
    : Controller(manager)
    , m_manager(manager)
{
}

void AloneClipManagerViewController::onActivated(Controller*, bool) { showRecordingFolder(*m_manager); }

void AloneClipManagerViewController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<AloneClipManagerViewController>("AloneClipManagerViewController");
}

AddAssetController::AddAssetController(UIManager* manager)
    : TabController(manager)
    , m_manager(manager)
{
}

void AddAssetController::onActivated(Controller*, bool) { showRecordingFolder(*m_manager); }

void AddAssetController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<AddAssetController>("AddAssetController");
}
