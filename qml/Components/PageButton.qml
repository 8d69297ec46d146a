import QtQuick 2.15
import QtQuick.Controls 2.15

// A button of the pages. A tap presses it, but it never takes the keyboard focus: the keys
// belong to the main page, and a focused button would keep Tab (and Space) to itself.
// Its checked state shows a setting (its binding says which), never the tap: a checked button
// turns checkable, and a tap on it would otherwise uncheck it while the setting stays as it was
// (a tap on the current choice changes nothing). The tap's toggle is taken back before the
// click reaches the page, whose handler then changes the setting the binding follows.
Button {
    focusPolicy: Qt.NoFocus
    onToggled: toggle()
}
