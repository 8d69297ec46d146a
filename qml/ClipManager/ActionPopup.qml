import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Components"

// The further actions on one thing (the current folder, the current drive), in a column that
// opens above the button that shows it and closes on a tap outside or on one of its actions.
Popup {
    id: popup

    // The actions, buttons of the theme's size.
    default property alias actions: column.data

    y: -height - 8
    padding: 8
    modal: true
    focus: false
    closePolicy: Popup.CloseOnPressOutside

    background: Rectangle {
        color: Theme.boxPanel
        border.color: Theme.accent
        border.width: 1
    }

    contentItem: Column {
        id: column
        spacing: 8
    }
}
