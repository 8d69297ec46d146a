import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0

// The sorting of a list page's list: a button per key in `keys` (of "name", "start",
// "duration", "created", "modified"), the key the list is sorted by checked, and one that turns
// the order round. `model` is the sort proxy the list shows (a clips view's takeModel, a
// playlists view's playlistModel, a folder list's proxy); a tap on a key sorts by it, a tap on
// the checked key keeps it. Each button is named "sortBy_" followed by its key, the order's
// "sortOrderButton".
RowLayout {
    id: choice

    property QtObject model: null
    property var keys: ["name", "start", "duration", "created"]

    spacing: 4

    ProxySortingMode {
        id: sorting
        modelProxy: choice.model
    }

    // What each key shows, whether the list is sorted by it, and the sort it asks for.
    readonly property var keyTexts: ({name: qsTr("name"), start: qsTr("start"), duration: qsTr("duration"),
                                      created: qsTr("created"), modified: qsTr("modified")})
    function sortedBy(key) {
        switch (key) {
        case "name": return sorting.byName
        case "start": return sorting.byStart
        case "duration": return sorting.byDuration
        case "created": return sorting.byDateCreated
        case "modified": return sorting.byDateModified
        }
        return false
    }
    function sortBy(key) {
        switch (key) {
        case "name": return sorting.sortByName()
        case "start": return sorting.sortByStart()
        case "duration": return sorting.sortByDuration()
        case "created": return sorting.sortByDateCreated()
        case "modified": return sorting.sortByDateModified()
        }
    }

    Label {
        text: qsTr("sort")
        color: Theme.secondaryText
        font.pixelSize: Theme.smallPixelSize
    }
    Repeater {
        model: choice.keys

        PageButton {
            objectName: "sortBy_" + modelData
            Layout.preferredHeight: Theme.rowHeight
            enabled: choice.model !== null
            text: choice.keyTexts[modelData]
            checked: choice.sortedBy(modelData)
            onClicked: choice.sortBy(modelData)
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
