import QtQuick 2.15
import Tessaray 1.0

// The clip manager's tab: the clips of the channel's clip manager. "play" sends the selection
// ("play all in folder" every take of the folder) to the channel's playback and goes back to the
// channels, where the channel's playback page shows: a channel in playback loads the selection
// as the clip manager closes, one in capture as it enters playback.
ClipsBrowser {
    objectName: "ClipManager"

    property ChannelUIManager channel: null

    clipManager: channel ? channel.clipManager : null
    clipsView: clipManager ? clipManager.clipsView : null
    canPlay: channel !== null && channel.playback !== null
    onPlayClicked: play(function () { return clipManager.playSelectedTakes() })
    onPlayAllClicked: play(function () { return clipManager.playAllTakesInFolder() })

    // Sends the takes with `send` and, when they went, leaves for the channel's playback page.
    function play(send) {
        // This page goes with the switch back.
        const playing = channel
        if (!send())
            return
        ui.switchBack()
        playing.switchToPlaybackView()
    }
}
