import QtQuick 2.15
import QtQuick.Window 2.15
import Tessaray 1.0
import "."

// A channel's gang button. It shows whether the channel is in its gang (the record gang while
// the channel shows its input, the play gang otherwise) and whether the record gang staggers
// its starts. Its menu takes the channel, or every channel, out of its gang or into it, plainly
// or staggered, and sets the seconds between two staggered starts.
Item {
    id: gangButton

    property ChannelUIManager channel: null
    readonly property bool recordSide: channel !== null && channel.state === ChannelUIManager.CaptureState
    readonly property bool inGang: recordSide ? channel.captureManager !== null && channel.captureManager.inGang
                                              : inPlayGang
    readonly property bool staggered: inGang && recordSide && ui.captureGang.staggered
    // The page lifts the button's strip over its neighbours while the menu is open.
    readonly property alias menuOpen: menu.visible

    // The play gang only says that its members changed.
    property bool inPlayGang: false
    function readPlayGang() {
        inPlayGang = channel !== null && ui.playbackGang.containsChannel(channel)
    }
    onChannelChanged: readPlayGang()
    Component.onCompleted: readPlayGang()
    Connections {
        target: ui.playbackGang
        function onMembersChanged() {
            gangButton.readPlayGang()
        }
    }

    // Below the button; where the window ends first, beside it to the left, as low as it fits.
    function openMenu() {
        const window = gangButton.Window.window
        const top = window ? gangButton.mapToItem(null, 0, 0).y : 0
        if (!window || top + height + menu.height <= window.height) {
            menu.x = width - menu.width
            menu.y = height
        } else {
            menu.x = -menu.width
            menu.y = Math.max(-top, Math.min(0, window.height - top - menu.height))
        }
        menu.visible = true
    }

    function choose(entry) {
        menu.visible = false
        if (entry.setup)
            askDuration()
        else if (entry.all)
            ui.chooseGangForAll(entry.ganged, entry.staggered)
        else
            ui.chooseGang(channel, entry.ganged, entry.staggered)
    }

    function askDuration() {
        durationDialog.ask(qsTr("seconds between two staggered starts (1 to 99)"),
                           String(ui.captureGang.staggerDuration), function (text) {
            const seconds = Number(text)
            if (Number.isInteger(seconds) && seconds >= 1 && seconds <= 99)
                ui.captureGang.staggerDuration = seconds
            else
                ui.popupNotifier.showErrorMessage(qsTr("A stagger lasts 1 to 99 seconds, not \"%1\".").arg(text))
        })
    }

    implicitWidth: Theme.stripButtonWidth
    implicitHeight: Theme.buttonHeight

    CaptionButton {
        objectName: "gangButtonFace"
        anchors.fill: parent
        pointSize: Theme.stripPointSize
        caption: gangButton.staggered ? qsTr("stagger") : gangButton.inGang ? qsTr("gang") : qsTr("no gang")
        checked: gangButton.inGang
        onClicked: {
            if (menu.visible)
                menu.visible = false
            else
                gangButton.openMenu()
        }
    }

    Column {
        id: menu
        objectName: "gangMenu"
        visible: false
        z: 1

        Repeater {
            model: [
                {name: "gangOff", caption: qsTr("off"), ganged: false, staggered: false, all: false},
                {name: "gangAllOff", caption: qsTr("all off"), ganged: false, staggered: false, all: true},
                {name: "gangNormal", caption: qsTr("normal"), ganged: true, staggered: false, all: false},
                {name: "gangAllNormal", caption: qsTr("all normal"), ganged: true, staggered: false, all: true},
                {name: "gangStaggered", caption: qsTr("staggered"), ganged: true, staggered: true, all: false},
                {name: "gangAllStaggered", caption: qsTr("all staggered"), ganged: true, staggered: true, all: true},
                {name: "gangSetup", caption: qsTr("setup: %1 s").arg(ui.captureGang.staggerDuration), setup: true}
            ]
            CaptionButton {
                objectName: modelData.name
                width: 200
                height: Theme.touchRowHeight
                pointSize: Theme.pointSize
                caption: modelData.caption
                // The channel's own choice shows lit.
                checked: !modelData.all && !modelData.setup && gangButton.inGang === modelData.ganged
                         && gangButton.staggered === modelData.staggered
                onClicked: gangButton.choose(modelData)
            }
        }
    }

    // Over the whole window, not only over the strip.
    EnterTextDialog {
        id: durationDialog
        objectName: "staggerDurationDialog"
        parent: gangButton.Window.window ? gangButton.Window.window.contentItem : gangButton
    }
}
