import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "Components"

// The keywords of the channel's project: the built-in ones and the operator's own, side by
// side. A keyword's box selects it or takes it back; the selected keywords of both lists
// become a recording's keywords. The operator's own list can be added to, renamed, deleted
// from and sorted; a tap on one of its keywords chooses it.
Item {
    id: page
    objectName: "GlobalKeywordsView"

    property ChannelUIManager channel: null
    readonly property ProjectSettings project: channel ? channel.projectSettings : null
    readonly property GlobalKeywordsModel systemKeywords: project ? project.systemKeywordsModel() : null
    readonly property GlobalKeywordsModel userKeywords: project ? project.userKeywordsModel() : null
    property int chosenIndex: -1

    // Chosen by row: a list emptied or refilled has nothing chosen.
    Connections {
        target: page.userKeywords
        function onModelReset() { page.chosenIndex = -1 }
        function onRowsRemoved() { page.chosenIndex = -1 }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Label {
                text: qsTr("system keywords")
                color: Theme.secondaryText
                font.pointSize: Theme.pointSize
            }
            KeywordList {
                objectName: "systemKeywordList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: page.systemKeywords
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Label {
                text: qsTr("user keywords")
                color: Theme.secondaryText
                font.pointSize: Theme.pointSize
            }
            KeywordList {
                objectName: "userKeywordList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: page.userKeywords
                chooses: true
                chosenIndex: page.chosenIndex
                onRowChosen: page.chosenIndex = index
            }
        }

        ColumnLayout {
            Layout.fillWidth: false
            Layout.preferredWidth: Theme.buttonWidth + 60
            Layout.fillHeight: true
            spacing: 8

            PageButton {
                objectName: "addKeywordButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("add")
                enabled: page.userKeywords !== null
                onClicked: texts.ask(qsTr("new keyword"), "", function (text) { page.userKeywords.addItem(text) })
            }
            PageButton {
                objectName: "renameKeywordButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("rename")
                enabled: page.userKeywords !== null && page.chosenIndex >= 0
                onClicked: {
                    const index = page.chosenIndex
                    texts.ask(qsTr("new keyword"), page.userKeywords.keyword(index),
                              function (text) { page.userKeywords.rename(text, index) })
                }
            }
            PageButton {
                objectName: "deleteKeywordButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("delete")
                enabled: page.userKeywords !== null && page.chosenIndex >= 0
                onClicked: page.userKeywords.removeItem(page.chosenIndex)
            }
            PageButton {
                objectName: "sortKeywordsButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("sort")
                enabled: page.userKeywords !== null
                onClicked: {
                    page.chosenIndex = -1
                    page.userKeywords.sort()
                }
            }
            Item {
                Layout.fillHeight: true
            }
        }
    }

    EnterTextDialog {
        id: texts
        objectName: "enterTextDialog"
    }
}
