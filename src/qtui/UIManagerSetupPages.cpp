// The UI manager's setup pages: the preference tabs of a channel, the playlist editor's and the
// overlay pages' tabs, the character-output page and the pages that are only pushed.

#include "qtui/UIManager.h"

#include "base/TessarayDbg.h"
#include "qtui/CharOutController.h"
#include "qtui/ClipManagerControllers.h"
#include "qtui/EditPlaylistController.h"
#include "qtui/PageControllers.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/playlists/PlaylistManager.h"
#include "qtui/ui/playlists/PlaylistsView.h"
#include "settings/ProjectSettings.h"

namespace {

// The tabs before the first encoder's: overview and input.
constexpr int kFirstEncoderTab = 2;

int encoderCountOf(const ChannelUIManager* channel)
{
    const ProjectSettings* project = channel ? channel->projectSettingsObject() : nullptr;
    return project ? int(project->numEncoders()) : 0;
}

// The overview, input and encode tabs come first on a channel that records; a channel that only
// plays starts with the timecode tab.
int timecodeTabOf(const ChannelUIManager* channel)
{
    return channel && channel->readOnly() ? 0 : encoderCountOf(channel) + kFirstEncoderTab;
}

} // namespace

void UIManager::switchToPreferencesView(size_t channelIndex, int tabIndex)
{
    setCurrentChannelByIndex(channelIndex);
    m_preferencesView->setCurrentIndex(tabIndex);
    if (top() != m_preferencesView)
        push(m_preferencesView);
}

void UIManager::switchToPreferencesView(size_t channelIndex) { switchToPreferencesView(channelIndex, 0); }

void UIManager::switchToOverviewTab(size_t channelIndex) { switchToPreferencesView(channelIndex, 0); }

void UIManager::switchToInputTab(size_t channelIndex) { switchToPreferencesView(channelIndex, 1); }

void UIManager::switchToEncoderTab(size_t channelIndex, int encoderIndex)
{
    switchToPreferencesView(channelIndex, encoderIndex + kFirstEncoderTab);
}

// The encoders are counted in the project of the channel being opened, which need not be the
// current one when the selection is refused.
void UIManager::switchToTimecodeTab(size_t channelIndex)
{
    switchToPreferencesView(channelIndex, timecodeTabOf(channel(channelIndex)));
}

// The machines with the card conversions' tab, vlc and vlb, have it after the timecode tab.
void UIManager::switchToPrefsTab(size_t channelIndex)
{
    const int afterTimecode = vlc() || vlb() ? 2 : 1;
    switchToPreferencesView(channelIndex, timecodeTabOf(channel(channelIndex)) + afterTimecode);
}

void UIManager::switchToSignalGeneratorTab(int channelIndex)
{
    const auto index = size_t(channelIndex);
    const int afterTimecode = vlc() || vlb() ? 3 : 2;
    switchToPreferencesView(index, timecodeTabOf(channel(index)) + afterTimecode);
}

void UIManager::switchToAddToExistingPlaylistView()
{
    const ChannelUIManager* channel = currentChannel();
    if (PlaylistsView* view = channel && channel->playlistManager() ? channel->playlistManager()->playlistsView() : nullptr) {
        view->setMultiSelect(false);
        view->update();
    }
    push(m_addToExistingPlaylistView);
}

void UIManager::switchToAssemblePlaylistView() { m_editPlaylistView->open(0); }

void UIManager::switchToPlaylistPreviewView() { m_editPlaylistView->open(1); }

void UIManager::switchToAddAudioView() { m_addAssetView->open(1); }

void UIManager::switchToAspectOverlaySetupView() { m_overlaysSetupView->open(0); }

void UIManager::switchToSafeOverlaySetupView() { m_overlaysSetupView->open(1); }

void UIManager::switchToGridOverlaySetupView() { m_overlaysSetupView->open(2); }

void UIManager::switchToTextBurnView() { m_textBurnView->open(0); }

void UIManager::switchToCharoutConfig(int channelIndex, uint)
{
    ChannelUIManager* shown = channelIndex < 0 ? nullptr : channel(size_t(channelIndex));
    if (!shown) {
        TSY_LOG("Switching to charout config: channel %d is not registered\n", channelIndex);
        return;
    }
    if (shown->state() == ChannelUIManager::InvalidState)
        TSY_LOG("Switching to charout config: channel %d has invalid state\n", channelIndex);
    setCurrentChannelByIndex(size_t(channelIndex));
    m_charoutIndex = channelIndex;
    push(m_charoutSetupView);
}

void UIManager::switchToAudioToneView() { push(m_audioToneView); }
void UIManager::switchToInputAudioDelaysView() { push(m_inputAudioDelaysView); }
void UIManager::switchToRestripeFileTCView() { push(m_restripeFileTCView); }
void UIManager::switchToDPPMetadataView() { push(m_dppMetadataView); }
void UIManager::switchToInsertAudioRoutingView() { push(m_insertAudioRoutingView); }
void UIManager::switchToCueToTimecodeView() { push(m_cueToTimecodeView); }
void UIManager::switchToTimecodeSelectorView() { push(m_timecodeSelectorView); }
void UIManager::switchToSegmentIncrementKeyboardView() { push(m_segmentIncrementKeyboardView); }
void UIManager::switchToPlaybackAudioOutputRouting() { push(m_playbackAudioOutputRouting); }
void UIManager::switchToImageCaptureSetupView() { push(m_imageCaptureSetupView); }
void UIManager::switchToInterplaySetupView() { push(m_interplaySetupView); }
void UIManager::switchToJogModeSetupView() { push(m_jogModeSetupView); }
