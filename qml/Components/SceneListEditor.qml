import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "."

// One of a project's scene lists: the names as any name list shows them, read from and written
// to scene list files through the file chooser, and beside them what the current scene is
// besides its name: day or night, interior or exterior, sync or MOS, its slate and its roll.
NameListEditor {
    id: editor

    // The list's values of the current scene, read again whenever the list changes (they are
    // no roles of the list).
    property int revision: 0
    readonly property var current: revision >= 0 && names && hasCurrent
                                   ? {night: names.night(currentIndex), ext: names.ext(currentIndex),
                                      mos: names.mos(currentIndex), slate: names.slate(currentIndex),
                                      roll: names.roll(currentIndex)}
                                   : null

    // The current scene with one of its values changed.
    function store(field, value) {
        const scene = Object.assign({}, current)
        scene[field] = value
        names.setSceneData(currentIndex, scene.night, scene.ext, scene.mos, scene.slate, scene.roll)
    }

    onAddRequested: names.addScene(name)
    onRenameRequested: names.renameScene(index, name)
    onDeleteRequested: names.deleteScene(index)
    onImportRequested: ui.switchToImportScenesView(names)
    onExportRequested: ui.switchToExportScenesView(names)

    Connections {
        target: editor.names
        function onDataChanged() { ++editor.revision }
        function onModelReset() { ++editor.revision }
        function onCurrentIndexChanged() { ++editor.revision }
    }

    Repeater {
        model: [{name: "NightButton", field: "night", on: qsTr("Night"), off: qsTr("Day")},
                {name: "ExtButton", field: "ext", on: qsTr("Ext"), off: qsTr("Int")},
                {name: "MosButton", field: "mos", on: qsTr("MOS"), off: qsTr("Sync")}]

        PageButton {
            objectName: editor.listName + modelData.name
            Layout.preferredWidth: Theme.buttonWidth + 60
            Layout.preferredHeight: Theme.buttonHeight
            enabled: editor.current !== null
            checked: editor.current !== null && editor.current[modelData.field]
            text: checked ? modelData.on : modelData.off
            onClicked: editor.store(modelData.field, !editor.current[modelData.field])
        }
    }

    Repeater {
        model: [{name: "SlateBox", field: "slate", text: qsTr("slate")},
                {name: "RollBox", field: "roll", text: qsTr("roll")}]

        ColumnLayout {
            spacing: 2

            Label {
                text: modelData.text
                color: Theme.secondaryText
                font.pointSize: Theme.pointSize
            }
            SpinBox {
                objectName: editor.listName + modelData.name
                Layout.preferredWidth: Theme.buttonWidth + 60
                Layout.preferredHeight: Theme.buttonHeight
                enabled: editor.current !== null
                from: 0
                // Slates and rolls go into file names as three digits.
                to: 999
                value: editor.current !== null ? editor.current[modelData.field] : 0
                onValueModified: editor.store(modelData.field, value)
            }
        }
    }

    Item {
        Layout.fillHeight: true
    }
}
