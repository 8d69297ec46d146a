import QtQuick 2.15
import Tessaray 1.0
import "."

// What the message log page of a channel shows: the entries of the chosen types, oldest
// first, with the switches and clear operations of the log.
Item {
    id: page

    // The channel's log (ui.currentChannel.loggerModel()).
    property LogEntryModel logModel: null
    // The channel project's logger settings: showErrors, showWarnings, showInfoMessages,
    // osdErrors and osdWarnings.
    property QtObject settings: null
    // The time column: as wide as the widest time shown so far, and never narrower than the
    // theme's column, so that no time of the locale's format is cut and the messages align.
    property real timeWidth: Theme.logTimeWidth

    function entryColor(type) {
        switch (type) {
        case LogEntry.Error:
            return Theme.logError
        case LogEntry.Warning:
            return Theme.logWarning
        }
        return Theme.logInfo
    }

    LogEntryFilterModel {
        id: filter
        objectName: "logFilter"
        sourceModel: page.logModel
        showErrors: page.settings ? page.settings.showErrors : true
        showWarnings: page.settings ? page.settings.showWarnings : true
        showInfoMessages: page.settings ? page.settings.showInfoMessages : true
    }

    ListView {
        id: list
        objectName: "logList"
        anchors.left: parent.left
        anchors.right: buttons.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 4
        clip: true
        model: filter
        delegate: Row {
            spacing: 8
            width: ListView.view.width

            Text {
                objectName: "logTime"
                width: page.timeWidth
                text: model.item.timeString
                color: Theme.accent
                font.pointSize: Theme.listPointSize
                horizontalAlignment: Text.AlignRight
                Component.onCompleted: page.timeWidth = Math.max(page.timeWidth, implicitWidth)
            }
            Text {
                width: parent.width - page.timeWidth - parent.spacing
                text: model.item.message
                color: page.entryColor(model.item.type)
                font.pointSize: Theme.listPointSize
                wrapMode: Text.WordWrap
            }
        }
    }

    Column {
        id: buttons
        width: 150
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 4
        spacing: 4

        Repeater {
            // A switch of the logger settings: its caption and its name.
            model: [
                [qsTr("errors"), "showErrors"],
                [qsTr("warnings"), "showWarnings"],
                [qsTr("info"), "showInfoMessages"],
                [qsTr("OSD errors"), "osdErrors"],
                [qsTr("OSD warnings"), "osdWarnings"]
            ]
            CaptionButton {
                width: buttons.width
                height: Theme.rowHeight
                pointSize: Theme.pointSize
                caption: modelData[0]
                checked: page.settings !== null && page.settings[modelData[1]] === true
                onClicked: if (page.settings) page.settings[modelData[1]] = !page.settings[modelData[1]]
            }
        }
        Repeater {
            // A clear operation of the log: its caption and the model's method.
            model: [
                [qsTr("clear all"), "clearAll"],
                [qsTr("clear errors"), "clearErrors"],
                [qsTr("clear warnings"), "clearWarnings"],
                [qsTr("clear info"), "clearInfoMessages"]
            ]
            CaptionButton {
                width: buttons.width
                height: Theme.rowHeight
                pointSize: Theme.pointSize
                caption: modelData[0]
                onClicked: if (page.logModel) page.logModel[modelData[1]]()
            }
        }
    }
}
