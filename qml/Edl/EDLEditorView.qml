import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The edit-list editor's page: the list with its row numbers, timecodes, file and proxy names
// (names edited in place), the in and out inputs of the selected entry with its duration, the
// drop-frame choice for the whole list, the edits and undo, and the file menu. The inputs are
// read again from the editor whenever the selection changes and when the page opens.
Item {
    id: page
    objectName: "EDLEditorView"

    property EDLEditor editor: null
    property ChannelUIManager channel: null
    readonly property int timebase: channel && channel.projectSettings ? channel.projectSettings.input.timebase : 30
    readonly property bool hasSelection: editor !== null && editor.selectedIndex >= 0
    readonly property bool editingInputs: inField.activeFocus || outField.activeFocus

    signal backClicked()
    signal openClicked()
    signal saveAsClicked()

    function reloadInputs() {
        if (!editor)
            return
        dropChoice.drop = editor.getCurrentDrop()
        editor.setTimebase(page.timebase)
        inField.text = editor.getCurrentInPoint()
        outField.text = editor.getCurrentOutPoint()
        durationField.text = editor.getCurrentDuration().toString()
    }
    // The inputs give the keys back once they are entered or read again.
    function leaveInputs() {
        inField.focus = false
        outField.focus = false
    }
    function enterInputs() {
        editor.replace(inField.text, outField.text, editor.selectedIndex)
        reloadInputs()
        leaveInputs()
    }
    // "save" and "save and close" write the list's own file; a list of no file asks for one.
    function save() {
        if (editor.filepath === "")
            page.saveAsClicked()
        else
            editor.saveFile(editor.filepath)
    }
    function saveAndClose() {
        if (editor.filepath === "") {
            page.saveAsClicked()
            return
        }
        editor.saveFile(editor.filepath)
        if (!editor.dirtyState)
            page.backClicked()
    }

    Component.onCompleted: reloadInputs()
    onTimebaseChanged: reloadInputs()

    Connections {
        target: page.editor
        function onSelectedIndexChanged() { page.reloadInputs() }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Label {
                text: qsTr("Edit EDL")
                color: Theme.text
                font.pixelSize: Theme.largePixelSize
            }
            Label {
                objectName: "edlFileTitle"
                Layout.fillWidth: true
                text: !page.editor || page.editor.filepath === "" ? qsTr("[new file]")
                                                                  : page.editor.filename + (page.editor.dirtyState ? "*" : "")
                color: Theme.secondaryText
                font.pixelSize: Theme.pixelSize
                elide: Text.ElideMiddle
            }
            PageButton {
                objectName: "edlFileMenuButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("file")
                onClicked: fileMenu.open()

                Menu {
                    id: fileMenu
                    objectName: "edlFileMenu"
                    y: parent.height

                    MenuItem {
                        objectName: "edlNewItem"
                        text: qsTr("new")
                        onTriggered: page.editor.newFile()
                    }
                    MenuItem {
                        objectName: "edlOpenItem"
                        text: qsTr("open")
                        onTriggered: page.openClicked()
                    }
                    MenuItem {
                        objectName: "edlSaveItem"
                        text: qsTr("save")
                        enabled: page.editor !== null && page.editor.dirtyState
                        onTriggered: page.save()
                    }
                    MenuItem {
                        objectName: "edlSaveAsItem"
                        text: qsTr("save as")
                        onTriggered: page.saveAsClicked()
                    }
                }
            }
            PageButton {
                objectName: "edlCancelButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("cancel")
                onClicked: page.backClicked()
            }
            PageButton {
                objectName: "edlSaveAndCloseButton"
                Layout.preferredWidth: Theme.buttonWidth + 40
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("save and close")
                onClicked: page.saveAndClose()
            }
        }

        ListView {
            id: list
            objectName: "edlList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: page.editor ? page.editor.model : null
            currentIndex: page.editor ? page.editor.selectedIndex : -1
            ScrollBar.vertical: ScrollBar {}

            // The entry is read through the role each time: a changed entry stays the same
            // object, and only the role's change says it was changed.
            delegate: Rectangle {
                id: row
                objectName: "edlRow" + index
                readonly property string inText: model.item ? model.item.in : ""
                readonly property string outText: model.item ? model.item.out : ""
                width: ListView.view.width
                height: Theme.touchRowHeight
                color: ListView.isCurrentItem ? Theme.selectedBackground : Theme.listBackground

                MouseArea {
                    anchors.fill: parent
                    onClicked: page.editor.selectedIndex = index
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: 8

                    Label {
                        objectName: "edlRowNumber" + index
                        Layout.preferredWidth: Theme.stripButtonWidth
                        text: index + 1
                        color: Theme.secondaryText
                        font.pointSize: Theme.pointSize
                    }
                    Label {
                        Layout.preferredWidth: Theme.buttonWidth + 40
                        text: row.inText
                        color: Theme.text
                        font.family: Theme.monospace
                        font.pointSize: Theme.pointSize
                    }
                    Label {
                        Layout.preferredWidth: Theme.buttonWidth + 40
                        text: row.outText
                        color: Theme.text
                        font.family: Theme.monospace
                        font.pointSize: Theme.pointSize
                    }
                    TextField {
                        objectName: "edlFilename" + index
                        Layout.fillWidth: true
                        text: model.item ? model.item.filename : ""
                        placeholderText: qsTr("file name")
                        font.pointSize: Theme.pointSize
                        onActiveFocusChanged: if (activeFocus) page.editor.selectedIndex = index
                        onEditingFinished: {
                            if (model.item && text !== model.item.filename)
                                page.editor.replaceFilename(text, index)
                            // A refused name gives way to the entry's own again.
                            text = Qt.binding(function () { return model.item ? model.item.filename : "" })
                        }
                    }
                    TextField {
                        objectName: "edlProxyname" + index
                        Layout.fillWidth: true
                        text: model.item ? model.item.proxyFilename : ""
                        placeholderText: qsTr("proxy file name")
                        font.pointSize: Theme.pointSize
                        onActiveFocusChanged: if (activeFocus) page.editor.selectedIndex = index
                        onEditingFinished: {
                            if (model.item && text !== model.item.proxyFilename)
                                page.editor.replaceProxyname(text, index)
                            text = Qt.binding(function () { return model.item ? model.item.proxyFilename : "" })
                        }
                    }
                }
            }
        }

        // The inputs of the selected entry.
        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            PageButton {
                id: dropChoice
                objectName: "edlDropButton"
                property bool drop: false
                Layout.preferredWidth: Theme.stripLogButtonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("DF")
                checked: drop
                onClicked: {
                    page.editor.setCurrentDrop(true)
                    page.reloadInputs()
                }
            }
            PageButton {
                objectName: "edlNonDropButton"
                Layout.preferredWidth: Theme.stripLogButtonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("NDF")
                checked: !dropChoice.drop
                onClicked: {
                    page.editor.setCurrentDrop(false)
                    page.reloadInputs()
                }
            }
            Label {
                text: qsTr("in")
                color: Theme.text
                font.pixelSize: Theme.pixelSize
            }
            TextField {
                id: inField
                objectName: "edlInField"
                Layout.preferredWidth: Theme.buttonWidth + 40
                Layout.preferredHeight: Theme.touchRowHeight
                font.family: Theme.monospace
                font.pixelSize: Theme.pixelSize
                inputMethodHints: Qt.ImhPreferNumbers
                maximumLength: 11
            }
            Label {
                text: qsTr("out")
                color: Theme.text
                font.pixelSize: Theme.pixelSize
            }
            TextField {
                id: outField
                objectName: "edlOutField"
                Layout.preferredWidth: Theme.buttonWidth + 40
                Layout.preferredHeight: Theme.touchRowHeight
                font.family: Theme.monospace
                font.pixelSize: Theme.pixelSize
                inputMethodHints: Qt.ImhPreferNumbers
                maximumLength: 11
            }
            Label {
                text: qsTr("duration")
                color: Theme.text
                font.pixelSize: Theme.pixelSize
            }
            TextField {
                id: durationField
                objectName: "edlDurationField"
                Layout.preferredWidth: Theme.stripButtonWidth + 16
                Layout.preferredHeight: Theme.touchRowHeight
                readOnly: true
                font.family: Theme.monospace
                font.pixelSize: Theme.pixelSize
            }
            Item {
                Layout.fillWidth: true
            }
            PageButton {
                objectName: "edlEnterButton"
                Layout.preferredWidth: Theme.stripLogButtonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("enter")
                enabled: page.hasSelection
                onClicked: page.enterInputs()
            }
            PageButton {
                objectName: "edlReloadButton"
                Layout.preferredWidth: Theme.stripLogButtonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("cancel")
                onClicked: page.reloadInputs()
            }
        }

        // The edits.
        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            PageButton {
                objectName: "edlAppendButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("append")
                onClicked: page.editor.append(inField.text, outField.text)
            }
            PageButton {
                objectName: "edlInsertAfterButton"
                Layout.preferredWidth: Theme.buttonWidth + 40
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("insert after")
                onClicked: page.editor.insertAfter(inField.text, outField.text)
            }
            PageButton {
                objectName: "edlInsertBeforeButton"
                Layout.preferredWidth: Theme.buttonWidth + 40
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("insert before")
                enabled: page.hasSelection
                onClicked: page.editor.insertBefore(inField.text, outField.text)
            }
            PageButton {
                objectName: "edlDeleteButton"
                Layout.preferredWidth: Theme.buttonWidth + 40
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("delete current")
                enabled: page.hasSelection
                onClicked: page.editor.remove()
            }
            PageButton {
                objectName: "edlUndoButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("undo")
                enabled: page.editor !== null && page.editor.canUndo
                onClicked: page.editor.undo()
            }
        }
    }

    // The keys of the page; a text field keeps the letters typed into it. Escape in the inputs
    // reads them again; elsewhere it leaves the page, as on every page.
    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: page.hasSelection
        onActivated: page.enterInputs()
    }
    Shortcut {
        sequence: "Escape"
        enabled: page.editingInputs
        onActivated: {
            page.reloadInputs()
            page.leaveInputs()
        }
    }
    Shortcut {
        sequence: "I"
        onActivated: page.editor.append(inField.text, outField.text)
    }
    Shortcut {
        sequence: "A"
        onActivated: page.editor.insertAfter(inField.text, outField.text)
    }
    Shortcut {
        sequence: "B"
        onActivated: page.editor.insertBefore(inField.text, outField.text)
    }
    Shortcut {
        sequence: "D"
        enabled: page.hasSelection
        onActivated: page.editor.remove()
    }
    Shortcut {
        sequence: "N"
        onActivated: {
            if (page.editor.selectedIndex < page.editor.maxIndex())
                page.editor.selectedIndex = page.editor.selectedIndex + 1
        }
    }
    Shortcut {
        sequence: "P"
        onActivated: {
            if (page.editor.selectedIndex > 0)
                page.editor.selectedIndex = page.editor.selectedIndex - 1
        }
    }
}
