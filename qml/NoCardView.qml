import QtQuick 2.15
import Tessaray 1.0

// Shown when the machine has no channel: a blank screen whose only message says so, and
// closing that message ends the program.
Item {
    // The main page's message dialog shows this in place of its usual dismiss caption.
    readonly property string dismissCaption: qsTr("tap to exit")

    QmlPopupNotifier {
        id: asker
        popupNotifier: ui.popupNotifier
        onClosed: ui.quit()
    }

    Component.onCompleted: asker.showInfoMessage(qsTr("no card found"))
}
