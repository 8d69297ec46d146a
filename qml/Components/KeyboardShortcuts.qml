import QtQuick 2.15
import "."

// The keys of the main page, listed over the pages while the operator asks for them. The page
// that owns the keys shows and hides it; it takes no touch and no key itself.
Rectangle {
    id: overlay

    visible: false
    color: Theme.overlayBackground

    Column {
        anchors.centerIn: parent
        spacing: 6

        Text {
            text: qsTr("keyboard shortcuts")
            color: Theme.text
            font.pointSize: Theme.headingPointSize
            font.bold: true
        }
        Repeater {
            objectName: "shortcutRows"
            // A key and what it does.
            model: [
                [qsTr("1 … 8"), qsTr("choose channel 1 to 8")],
                [qsTr("Tab / Ctrl+Tab"), qsTr("next / previous channel")],
                [qsTr("F1"), qsTr("every channel to its play page")],
                [qsTr("F3"), qsTr("every channel to its record page")],
                [qsTr("Return"), qsTr("close the page")],
                [qsTr("Escape"), qsTr("close the page without saving")],
                [qsTr("Alt+Return"), qsTr("window or full screen")],
                [qsTr("Ctrl+Return"), qsTr("show or hide the mouse cursor")],
                [qsTr("Alt+K"), qsTr("on-screen keyboard on or off")],
                [qsTr("Ctrl+K"), qsTr("show or hide this list")]
            ]
            Row {
                spacing: 16

                Text {
                    width: Theme.shortcutKeyWidth
                    text: modelData[0]
                    color: Theme.accent
                    font.pointSize: Theme.pointSize
                    horizontalAlignment: Text.AlignRight
                }
                Text {
                    text: modelData[1]
                    color: Theme.text
                    font.pointSize: Theme.pointSize
                }
            }
        }
    }
}
