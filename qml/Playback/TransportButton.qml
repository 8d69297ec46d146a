import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../Components"

// A touch-sized transport button; `checked` marks a mode or state that is on.
PageButton {
    Layout.fillWidth: true
    Layout.preferredHeight: Theme.touchRowHeight
    Layout.minimumWidth: Theme.buttonWidth
    font.pixelSize: Theme.pixelSize
}
