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

    // As many tabs to a row as show the widest caption whole beside the way back; the others
    // wrap onto rows below, so that no tab is cut and the way back stays in the window.
    GridLayout {
        id: tabRows
        Layout.fillWidth: true
        columnSpacing: header.spacing
        rowSpacing: header.spacing
        columns: Math.max(1, Math.min(tabButtons.count,
                                      Math.floor((header.width - backButton.width - header.spacing) / (widestTab + columnSpacing))))

        readonly property real widestTab: {
            let widest = 0
            for (let i = 0; i < tabButtons.count; ++i) {
                const button = tabButtons.itemAt(i)
                if (button)
                    widest = Math.max(widest, button.implicitWidth)
            }
            return widest
        }

        Repeater {
            id: tabButtons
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
    }

    Item {
        Layout.fillWidth: true
    }

    PageButton {
        id: backButton
        objectName: "backButton"
        Layout.preferredHeight: Theme.buttonHeight
        Layout.preferredWidth: Theme.buttonWidth
        text: qsTr("back")
        onClicked: header.backClicked()
    }
}
