import QtQuick 2.15
import Tessaray 1.0
import "."

// The on-screen strip of a channel: its newest unread error or warning, while the logger
// settings ask for it. Information messages never show here.
Rectangle {
    id: strip

    // The channel's log (loggerModel() of the channel).
    property LogEntryModel logModel: null
    // The channel project's logger settings (osdErrors, osdWarnings).
    property QtObject settings: null

    readonly property LogEntry unread: logModel ? logModel.unread : null
    readonly property bool isError: unread !== null && unread.type === LogEntry.Error
    readonly property bool isWarning: unread !== null && unread.type === LogEntry.Warning
    // What the strip says, on one line: a message's own line break (before a file name)
    // becomes a blank.
    readonly property string text: unread ? unread.timeStringShort + " " + unread.message.replace(/\n/g, " ") : ""

    visible: settings !== null && ((isError && settings.osdErrors === true) || (isWarning && settings.osdWarnings === true))
    implicitHeight: 20
    color: isError ? Theme.logError : Theme.logWarning

    Text {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        text: strip.text
        color: strip.isError ? Theme.textOnLogError : Theme.textOnLogWarning
        font.pointSize: Theme.stripPointSize
        elide: Text.ElideMiddle
        verticalAlignment: Text.AlignVCenter
    }
}
