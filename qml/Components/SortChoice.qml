import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0

// The sorting of a list page's list: a button per key in `keys` (of "name", "start",
// "duration", "created", "modified", "codec", "wrapper", "quality", "resolution", "fps",
// "audio", "ppsf", "drop"; a list offers only those its rows hold), the key the list is sorted
// by checked, and one that turns the order round. `model` is the sort proxy the list shows (a
// clips view's takeModel, a playlists view's playlistModel, a folder list's proxy); a tap on a
// key sorts by it, a tap on the checked key keeps it. The keys stay on one line: where the page
// is narrower than they are, they are swiped along it, and the order's button stays in sight.
// Each key's button is named "sortBy_" followed by its key, the order's "sortOrderButton".
RowLayout {
    id: choice

    property QtObject model: null
    property var keys: ["name", "start", "duration", "created"]

    spacing: 4

    ProxySortingMode {
        id: sorting
        modelProxy: choice.model
    }

    // What each key shows, the sort proxy's property that says the list is sorted by it, and
    // the slot that sorts by it.
    readonly property var keyTable: ({
        name: {text: qsTr("name"), sorted: "byName", sort: "sortByName"},
        start: {text: qsTr("start"), sorted: "byStart", sort: "sortByStart"},
        duration: {text: qsTr("duration"), sorted: "byDuration", sort: "sortByDuration"},
        created: {text: qsTr("created"), sorted: "byDateCreated", sort: "sortByDateCreated"},
        modified: {text: qsTr("modified"), sorted: "byDateModified", sort: "sortByDateModified"},
        codec: {text: qsTr("codec"), sorted: "byCodec", sort: "sortByCodec"},
        wrapper: {text: qsTr("wrapper"), sorted: "byWrapper", sort: "sortByWrapper"},
        quality: {text: qsTr("quality"), sorted: "byQuality", sort: "sortByQuality"},
        resolution: {text: qsTr("resolution"), sorted: "byResolution", sort: "sortByResolution"},
        fps: {text: qsTr("frame rate"), sorted: "byFrameRate", sort: "sortByFrameRate"},
        audio: {text: qsTr("audio"), sorted: "byAudio", sort: "sortByAudio"},
        ppsf: {text: qsTr("PsF"), sorted: "byPPsF", sort: "sortByPPsF"},
        drop: {text: qsTr("drop frame"), sorted: "byDrop", sort: "sortByDrop"}
    })

    Label {
        text: qsTr("sort")
        color: Theme.secondaryText
        font.pixelSize: Theme.smallPixelSize
    }
    Flickable {
        Layout.fillWidth: true
        Layout.preferredWidth: keyRow.implicitWidth
        Layout.preferredHeight: Theme.rowHeight
        contentWidth: keyRow.implicitWidth
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: keyRow
            spacing: 4

            Repeater {
                model: choice.keys

                PageButton {
                    objectName: "sortBy_" + modelData
                    height: Theme.rowHeight
                    enabled: choice.model !== null
                    text: choice.keyTable[modelData].text
                    checked: sorting[choice.keyTable[modelData].sorted]
                    onClicked: sorting[choice.keyTable[modelData].sort]()
                }
            }
        }
    }
    PageButton {
        objectName: "sortOrderButton"
        Layout.preferredHeight: Theme.rowHeight
        enabled: choice.model !== null
        text: sorting.desc ? qsTr("descending") : qsTr("ascending")
        onClicked: sorting.changeOrder()
    }
}
