/*
 * Brings the current channel's clips up to date whenever one of three browsing pages becomes the
 * top. All three share showRecordingFolder() for this; the clip manager page adds the handover of
 * playback, unloading it before the clips are shown and loading the selection on closing. The
 * channel is looked up at each call, so opening and closing each act on the channel that is
 * current at that moment.
 */
#include "qtui/ClipManagerControllers.h"

#include "qtui/UIManager.h"
#include "qtui/ui/QmlModule.h"
#include "qtui/ui/playback/ChannelPlaybackSide.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/clips/ClipManager.h"
#include "qtui/ui/clips/ClipsView.h"

namespace {

// The current channel's clip manager shows the database's latest: on its recording folder when
// the page opens, on the folder the operator left when a page over it (the file chooser of an
// action on that folder) closes.
void showRecordingFolder(const UIManager& manager, bool returning)
{
    const ChannelUIManager* channel = manager.currentChannel();
    ClipManager* clips = channel ? channel->clipManager() : nullptr;
    if (!clips)
        return;
    // The folder is chosen before the view updates, so the update already works on the new folder.
    if (!returning)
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

void ClipManagerController::onActivated(Controller*, bool returning)
{
    // A channel in another state skips this block and just has its clips shown.
    if (ChannelUIManager* channel = m_manager->currentChannel();
        channel && channel->state() == ChannelUIManager::PlaybackState) {
        channel->setShowRemoteRecorder(false);
        if (ChannelPlaybackSide* playback = channel->playbackSide())
            playback->unload();
    }
    showRecordingFolder(*m_manager, returning);
}

void ClipManagerController::onDeactivated(Controller*, bool covered)
{
    ChannelUIManager* channel = m_manager->currentChannel();
    // A covered page will be returned to, so the selection is not loaded yet. The state is tested
    // afresh because nothing is remembered from onActivated(): a channel that has left
    // PlaybackState since then loads nothing.
    if (covered || !channel || channel->state() != ChannelUIManager::PlaybackState)
        return;
    // The capture is unloaded before the playback is asked to load.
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

void AloneClipManagerViewController::onActivated(Controller*, bool returning)
{
    // Unlike the clip manager page, this one does not touch the channel's playback.
    showRecordingFolder(*m_manager, returning);
}

void AloneClipManagerViewController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<AloneClipManagerViewController>("AloneClipManagerViewController");
}

AddAssetController::AddAssetController(UIManager* manager)
    : TabController(manager)
    , m_manager(manager)
{
}

void AddAssetController::onActivated(Controller*, bool returning)
{
    showRecordingFolder(*m_manager, returning);
}

void AddAssetController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<AddAssetController>("AddAssetController");
}
