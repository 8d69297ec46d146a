import QtQuick 2.15
import Tessaray 1.0

// The clip manager's tab: the clips of the channel's clip manager.
ClipsBrowser {
    objectName: "ClipManager"

    property ChannelUIManager channel: null

    clipManager: channel ? channel.clipManager : null
    clipsView: clipManager ? clipManager.clipsView : null
}
