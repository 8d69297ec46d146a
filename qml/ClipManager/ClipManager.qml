import QtQuick 2.15
import Tessaray 1.0

// The clip manager's tab: the clips of the channel's clip manager. "play" sends the selection to
// the channel's playback and goes back to the channels, where the channel's playback page shows:
// a channel in playback loads the selection as the clip manager closes, one in capture as it
// enters playback.
ClipsBrowser {
    objectName: "ClipManager"

    property ChannelUIManager channel: null

    clipManager: channel ? channel.clipManager : null
    clipsView: clipManager ? clipManager.clipsView : null
    canPlay: channel !== null && channel.playback !== null
    onPlayClicked: {
        // This page goes with the switch back.
        const playing = channel
        if (!clipManager.playSelectedTakes())
            return
        ui.switchBack()
        playing.switchToPlaybackView()
    }
}
