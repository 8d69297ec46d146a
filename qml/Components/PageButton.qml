import QtQuick 2.15
import QtQuick.Controls 2.15

// A button of the pages. A tap presses it, but it never takes the keyboard focus: the keys
// belong to the main page, and a focused button would keep Tab (and Space) to itself.
Button {
    focusPolicy: Qt.NoFocus
}
