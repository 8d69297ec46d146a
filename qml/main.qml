import QtQuick 2.15
import QtQuick.Controls 2.15
import Tessaray 1.0
import "Components"
import "Playlists" as Playlists
import "Edl" as Edl
import "Preferences" as Preferences
import "Playback" as Playback

// The interface's root: shows the page of the controller on top of ui's view stack, the
// file-name dialog, the on-screen keyboard, the operator's messages and the list of keys over
// it, and handles the keys of the main page. "debug" is set after the page has loaded, so only
// the keys read it.
Rectangle {
    id: root
    width: 1280
    height: 720
    color: Theme.windowBackground
    focus: true

    function pageFor(controller) {
        if (controller === ui.channelView()) {
            const channel = ui.currentChannel
            if (channel && (channel.showRemoteRecorder || channel.state === ChannelUIManager.RemotePrerollSelectState
                            || channel.state === ChannelUIManager.RemoteGoToTimecodeState
                            || channel.state === ChannelUIManager.RemoteInOutTimecodeState))
                return remoteDeckPage
            if (channel && channel.state === ChannelUIManager.CaptureState
                    && ui.channelView().view === ChannelController.Single)
                return capturePage
            return channel && channel.state === ChannelUIManager.PlaybackState ? playbackPage : channelsPage
        }
        if (controller === ui.noCardView())
            return noCardPage
        if (controller === ui.messageLogView())
            return messageLogPage
        if (controller === ui.preferencesView())
            return preferencesPage
        if (controller === ui.clipManagerView())
            return clipManagerPage
        if (controller === ui.clipManager())
            return aloneClipManagerPage
        if (controller === ui.projectManagerView())
            return projectManagerPage
        if (ui.fileManager && controller === ui.fileManager)
            return fileManagerPage
        if (controller === ui.editPlaylistView())
            return playlistEditorPage
        if (controller === ui.playlistSettingsView())
            return playlistSettingsPage
        if (controller === ui.addAssetView())
            return addAssetPage
        if (controller === ui.editAssetView())
            return editAssetPage
        if (controller === ui.edlEditorView())
            return edlEditorPage
        if (controller === ui.tapeCreationView())
            return tapeCreationPage
        if (controller === ui.videoRoutingView())
            return videoRoutingPage
        if (controller === ui.audioRoutingView())
            return audioRoutingPage
        if (controller === ui.rewrapView())
            return rewrapPage
        if (controller === ui.trimView())
            return trimPage
        const file = root.pageFiles.find(row => row[0] === controller)
        return file ? root.componentOf(file[1]) : null
    }

    // The setup pages, each a file that reads the current channel itself; one whose root
    // declares a `controller` is given the controller it is shown for.
    readonly property var pageFiles: [
        [ui.writeKMLSetupView(), "Setup/WriteKMLSetupView.qml"],
        [ui.editSourceTCOffsetsView(), "Setup/EditSourceTCOffsetsView.qml"],
        [ui.defineWildcardsView(), "Setup/DefineWildcardsView.qml"],
        [ui.defineAudioLabelsView(), "Setup/DefineAudioLabelsView.qml"],
        [ui.charoutSetupView(), "Setup/CharoutSetupView.qml"],
        [ui.overlaysSetupView(), "Setup/OverlaysSetupView.qml"],
        [ui.analysisSetupView(), "Setup/AnalysisSetupView.qml"],
        [ui.addToExistingPlaylistView(), "Playlists/AddToExistingPlaylistView.qml"],
        [ui.audioToneView(), "Setup/AudioToneSetup.qml"],
        [ui.inputAudioDelaysView(), "Setup/InputAudioDelaysView.qml"],
        [ui.dppMetadataView(), "Setup/DPPMetadataView.qml"],
        [ui.deckEmulationView(), "Setup/DeckEmulationView.qml"],
        [ui.restripeFileTCView(), "Setup/RestripeFileTCView.qml"],
        [ui.insertAudioRoutingView(), "Setup/InsertAudioRouting.qml"],
        [ui.textBurnView(), "Setup/TextBurnView.qml"],
        [ui.cueToTimecodeView(), "Setup/CueToKeyboardView.qml"],
        [ui.timecodeSelectorView(), "Setup/TimecodeSelectorView.qml"],
        [ui.segmentIncrementKeyboardView(), "Setup/SegmentIncrementKeyboardView.qml"],
        [ui.playbackAudioOutputRouting(), "Setup/PlaybackAudioOutputRouting.qml"],
        [ui.imageCaptureSetupView(), "Setup/ImageCaptureSetupView.qml"],
        [ui.interplaySetupView(), "Setup/InterplaySetupView.qml"],
        [ui.jogModeSetupView(), "Setup/JogModeSetupView.qml"]
    ]
    property var fileComponents: ({})
    function componentOf(file) {
        if (!fileComponents[file])
            fileComponents[file] = Qt.createComponent(Qt.resolvedUrl(file))
        return fileComponents[file]
    }

    function selectNextChannel(step) {
        if (!ui.currentChannel || ui.count === 0)
            return
        ui.setCurrentChannelByIndex((ui.currentChannel.number + step + ui.count) % ui.count)
    }

    // Every channel in order, e.g. to its play page.
    function forEveryChannel(action) {
        for (let i = 0; i < ui.count; ++i)
            action(ui.channel(i))
    }

    Loader {
        id: page
        anchors.fill: parent
        sourceComponent: root.pageFor(ui.top)
        onLoaded: {
            if (root.pageFiles.some(row => row[0] === ui.top) && "controller" in item)
                item.controller = ui.top
        }
    }

    // Over the pages, under the operator's messages; the main page's keys come back with the
    // focus once the last name is given.
    EnterFilenameDialog {
        objectName: "enterFilenameDialog"
        helper: ui.enterFilenameHelper()
        onVisibleChanged: {
            if (!visible)
                root.forceActiveFocus()
        }
    }

    // Over the pages and the file-name dialog, under the operator's messages; "hide" gives the
    // keys back to the main page.
    OnscreenKeyboard {
        objectName: "onscreenKeyboard"
        keysOwner: root
    }

    PopupDialog {
        objectName: "popupDialog"
        notifier: ui.popupNotifier
        dismissCaption: page.item && page.item.dismissCaption ? page.item.dismissCaption : qsTr("tap to dismiss")
    }

    KeyboardShortcuts {
        id: shortcuts
        objectName: "keyboardShortcuts"
        anchors.fill: parent
    }

    Component {
        id: channelsPage
        ChannelsView {}
    }

    Component {
        id: capturePage
        CaptureView {
            channel: ui.currentChannel
        }
    }

    // The channel strips have no transport: the current channel's playback page takes the
    // channels page's place while that channel plays.
    Component {
        id: playbackPage
        PlaybackView {
            channel: ui.currentChannel
        }
    }

    // The external deck of the current channel, while it shows its remote recorder or one of its
    // remote-deck views.
    Component {
        id: remoteDeckPage
        RemoteDeckView {
            channel: ui.currentChannel
        }
    }

    Component {
        id: noCardPage
        NoCardView {}
    }

    Component {
        id: trimPage
        Playback.TrimView {}
    }

    Component {
        id: messageLogPage
        MessageLogView {}
    }
    Component {
        id: preferencesPage
        PreferencesView {
            channel: ui.currentChannel
        }
    }

    Component {
        id: clipManagerPage
        ClipManagerView {
            controller: ui.clipManagerView()
            channel: ui.currentChannel
        }
    }

    Component {
        id: aloneClipManagerPage
        AloneClipManagerView {
            channel: ui.currentChannel
        }
    }

    Component {
        id: projectManagerPage
        ProjectManagerView {
            controller: ui.projectManagerView()
            channel: ui.currentChannel
        }
    }

    Component {
        id: fileManagerPage
        FileManagerView {
            manager: ui.fileManager
        }
    }

    Component {
        id: playlistEditorPage
        Playlists.PlaylistEditorView {
            controller: ui.editPlaylistView()
            editor: ui.playlistEditor
            channel: ui.currentChannel
            onBackClicked: ui.switchBack()
            onSaveAsClicked: ui.switchToSavePlaylistAsView()
            onExportClicked: ui.switchToExportPlaylistToCSV()
        }
    }

    Component {
        id: playlistSettingsPage
        Playlists.PlaylistSettingsView {
            editor: ui.playlistEditor
        }
    }

    Component {
        id: addAssetPage
        Playlists.AddAssetView {
            controller: ui.addAssetView()
            channel: ui.currentChannel
        }
    }

    Component {
        id: editAssetPage
        Playlists.EditAssetView {
            channel: ui.currentChannel
            editor: ui.playlistEditor
            onBackClicked: ui.switchBack()
        }
    }

    Component {
        id: edlEditorPage
        Edl.EDLEditorView {
            editor: ui.edlEditor
            channel: ui.currentChannel
            onBackClicked: ui.switchBackWithoutSaving()
            onOpenClicked: ui.switchToEDLEditorLoadFileView()
            onSaveAsClicked: ui.switchToEDLEditorSaveFileView()
            // Its fields and menu may hold the keys; they go back to the main page with it.
            Component.onDestruction: root.forceActiveFocus()
        }
    }

    Component {
        id: tapeCreationPage
        TapeCreationView {
            channel: ui.currentChannel
        }
    }

    Component {
        id: rewrapPage
        RewrapView {
            channel: ui.currentChannel
        }
    }

    Component {
        id: videoRoutingPage
        Preferences.VideoRoutingView {}
    }

    Component {
        id: audioRoutingPage
        Preferences.AudioRoutingView {
            controller: ui.audioRoutingView()
        }
    }

    Keys.onPressed: {
        if (event.key === Qt.Key_K && event.modifiers & Qt.ControlModifier) {
            shortcuts.visible = !shortcuts.visible
        } else if (event.key === Qt.Key_Escape && shortcuts.visible) {
            shortcuts.visible = false
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            if (event.modifiers & Qt.AltModifier)
                debug.windowMode = !debug.windowMode
            else if (event.modifiers & Qt.ControlModifier)
                debug.mouse = !debug.mouse
            else
                ui.switchBack()
        } else if (event.key === Qt.Key_K && event.modifiers & Qt.AltModifier && ui.preferences) {
            ui.preferences.useOnscreenKeyboard = !ui.preferences.useOnscreenKeyboard
        } else if (event.key === Qt.Key_Escape) {
            ui.switchBackWithoutSaving()
        } else if (event.key >= Qt.Key_1 && event.key <= Qt.Key_8 && event.modifiers === Qt.NoModifier) {
            ui.setCurrentChannelByIndex(event.key - Qt.Key_1)
        } else if (event.key === Qt.Key_Tab) {
            // Taken here: passed on, the focus chain would move the focus to a button of the
            // page, which keeps every later Tab to itself.
            selectNextChannel(event.modifiers & Qt.ControlModifier ? -1 : 1)
        } else if (event.key === Qt.Key_F1) {
            forEveryChannel(function (channel) { channel.switchToPlaybackView() })
        } else if (event.key === Qt.Key_F3) {
            forEveryChannel(function (channel) { channel.switchToCaptureView() })
        } else if (event.key === Qt.Key_F2) {
            ui.toggleAllGanged()
        } else if (event.key === Qt.Key_F4) {
            ui.stepGangMode()
        } else {
            event.accepted = false
            return
        }
        event.accepted = true
    }
}
