/*
 * Moves the current channel between capture and preview as the editor opens, changes tabs and
 * closes. The loading and unloading of the preview is kept in onChangePlaylistTab(), which the
 * activation hooks also call directly, with -1 for the side that has no tab. Opening unloads the
 * capture before a preview can load, and closing goes the other way round, preview out and then
 * capture in.
 */
#include "qtui/EditPlaylistController.h"

#include "qtui/ClipManagerControllers.h"
#include "qtui/EditAssetController.h"
#include "qtui/UIManager.h"
#include "qtui/ui/QmlModule.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/playback/PlaybackManager.h"
#include "qtui/ui/playlists/PlaylistEditor.h"
#include "qtui/ui/record/ChannelCaptureSide.h"

namespace {

// A null channel gives false, so callers may use the pointer after a true answer.
bool inCapture(const ChannelUIManager* channel)
{
    return channel && channel->state() == ChannelUIManager::CaptureState;
}

} // namespace

EditPlaylistController::EditPlaylistController(UIManager* manager)
    : TabController(manager)
    , m_manager(manager)
{
    connect(this, &TabController::currentIndexAboutToBeChanged, this, &EditPlaylistController::onChangePlaylistTab);
}

void EditPlaylistController::onChangePlaylistTab(int oldIndex, int newIndex)
{
    const ChannelUIManager* channel = m_manager->currentChannel();
    PlaybackManager* playback = channel ? channel->playback() : nullptr;
    if (!playback)
        return;
    // The two tests are independent: 0 to 1 just loads, 1 to 0 just unloads, and -1 matches
    // neither.
    if (oldIndex == kPreviewTab)
        playback->unload();
    if (newIndex == kPreviewTab) {
        const PlaylistEditor* editor = m_manager->playlistEditor();
        playback->loadPlaylist(editor ? editor->getPlaylist() : nullptr, 0, false, false, 0);
    }
}

// The asset editor opens over the playlist editor and edits one of its assets; passing between
// the two keeps the channel's capture as it is.
void EditPlaylistController::onActivated(Controller* other, bool returning)
{
    // Being covered released nothing, so a return has nothing to load again.
    if (returning)
        return;
    const ChannelUIManager* channel = m_manager->currentChannel();
    if (inCapture(channel) && other != m_manager->editAssetView())
        if (ChannelCaptureSide* capture = channel->captureSide())
            capture->unload();
    // The index does not move when the page opens, so no tab signal would come; if the preview is
    // already current, this call, -1 to 1, loads it.
    onChangePlaylistTab(-1, currentIndex());
}

void EditPlaylistController::onDeactivated(Controller* other, bool covered)
{
    if (covered)
        return;
    const ChannelUIManager* channel = m_manager->currentChannel();
    if (currentIndex() == kPreviewTab)
        onChangePlaylistTab(kPreviewTab, -1);
    // This mirrors the test in onActivated(), with `other` now being the page that comes next.
    if (inCapture(channel) && other != m_manager->editAssetView())
        if (ChannelCaptureSide* capture = channel->captureSide())
            capture->load(QString(), QString());
    if (other == m_manager->clipManagerView())
        if (PlaylistEditor* editor = m_manager->playlistEditor())
            editor->clearPlaylist();
}

void EditPlaylistController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<EditPlaylistController>("EditPlaylistController");
}
