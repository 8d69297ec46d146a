import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "."

// The top row of a page: its tabs (or its title when it has none) and the way back to the page
// below. A tab whose page is not among `pages` is shown but cannot be chosen.
RowLayout {
    id: header

    property TabManager tabs: null
    property int currentIndex: 0
    // The sources of the tabs that have a page.
    property var pages: []
    property string title: ""

    signal tabChosen(int index)
    signal backClicked()

    function hasPage(index) {
        const tab = tabs ? tabs.tab(index) : null
        return tab !== null && pages.indexOf(tab.source) >= 0
    }

    spacing: 8

    Label {
        visible: header.tabs === null
        text: header.title
        color: Theme.text
        font.pixelSize: Theme.largePixelSize
    }

    Repeater {
        model: header.tabs

        PageButton {
            objectName: "tab" + index
            Layout.fillWidth: true
            Layout.maximumWidth: Theme.buttonWidth + 40
            Layout.preferredHeight: Theme.buttonHeight
            // A button takes "&" for the mark of a shortcut key; the titles mean the sign.
            text: model.tab.title.replace(/&/g, "&&")
            checked: index === header.currentIndex
            enabled: header.hasPage(index)
            onClicked: header.tabChosen(index)
        }
    }

    Item {
        Layout.fillWidth: true
    }

    PageButton {
        objectName: "backButton"
        Layout.preferredHeight: Theme.buttonHeight
        Layout.preferredWidth: Theme.buttonWidth
        text: qsTr("back")
        onClicked: header.backClicked()
    }
}
