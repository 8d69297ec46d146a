pragma Singleton
import QtQuick 2.15

// The colours, fonts and shared sizes of the interface: every page and component takes them
// from here, so that none writes a colour of its own.
QtObject {
    // The window and the channel strips.
    readonly property color windowBackground: "#202020"
    readonly property color stripBackground: "#303030"
    readonly property color currentStripBackground: "#304060"
    readonly property color stripBorder: "#606060"
    readonly property color recordingBorder: "#d03030"
    readonly property color recordingText: "#ff6060"
    readonly property color text: "#e8e8e8"
    readonly property color secondaryText: "#c0c0c0"
    readonly property color disabledText: "#707070"

    // The browsing pages: lists, the take grid and the selection in them.
    readonly property color listBackground: "#181818"
    readonly property color selectedBackground: "#0b3a57"
    readonly property color thumbnailBackground: "black"

    // Flat buttons, message boxes and dialogs.
    readonly property color accent: "#009ad8"
    readonly property color buttonFace: "#202020"
    readonly property color buttonPressed: "#3a3a3a"
    readonly property color buttonChecked: "#0b3a57"
    readonly property color buttonText: "white"
    readonly property color boxBackground: "black"
    readonly property color boxPanel: "#010e1e"
    readonly property color boxText: "#ffffff"
    readonly property color overlayBackground: "#e0000000"
    readonly property color confirmText: "#ffd900"
    readonly property color noticeText: "#ef3f01"
    readonly property color error: "#db0000"
    readonly property color none: "transparent"

    // The message types of the operator logs, and the text over each.
    readonly property color logError: "red"
    readonly property color logWarning: "yellow"
    readonly property color logInfo: "green"
    readonly property color textOnLogError: "white"
    readonly property color textOnLogWarning: "black"
    readonly property color textOnLogButton: "black"

    // Fonts: pixel sizes of the channel strips and page titles, point sizes of the rest.
    readonly property string monospace: "monospace"
    readonly property int largePixelSize: 24
    readonly property int pixelSize: 20
    readonly property int smallPixelSize: 15
    readonly property int largePointSize: 20
    readonly property int headingPointSize: 14
    readonly property int pointSize: 12
    readonly property int listPointSize: 10
    readonly property int stripPointSize: 9

    // Shared sizes.
    readonly property int buttonWidth: 120
    readonly property int buttonHeight: 50
    readonly property int rowHeight: 40
    readonly property int dialogWidth: 600
    readonly property int shortcutKeyWidth: 200
    readonly property int logTimeWidth: 140
    // The browsing pages, for a finger: the drive and folder column, a row of its lists, a
    // take's thumbnail in the grid and the cell around it.
    readonly property int navigatorWidth: 340
    readonly property int touchRowHeight: 56
    readonly property int thumbnailWidth: 160
    readonly property int thumbnailHeight: 90
    readonly property int takeCellWidth: 176
    readonly property int takeCellHeight: 184
    // A channel strip's row: it holds the take's file name beside the times and buttons in a
    // window 1024 pixels wide; its buttons narrow down to the least width where the row holds
    // one more (the deck's).
    readonly property int stripSpacing: 6
    readonly property int stripButtonWidth: 64
    readonly property int stripButtonMinimumWidth: 52
    readonly property int stripLogButtonWidth: 88
    // The audio routing page: one input channel's column (its source button, and its meter
    // beside its fader), narrow enough for the 16 pairs in a window 1024 pixels wide, and the
    // faders' height.
    readonly property int routingChannelWidth: 28
    readonly property int routingFaderHeight: 300

    // The setup pages: a text field for a name or an address, and one for a number or a
    // timecode; a choice button, the space between a setting's name and its control and
    // between columns of settings.
    readonly property int fieldWidth: 240
    readonly property int wideFieldWidth: 480
    readonly property int shortFieldWidth: 130
    readonly property int choiceWidth: 90
    readonly property int settingSpacing: 8
    readonly property int settingColumnSpacing: 16
}
