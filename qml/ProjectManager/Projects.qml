import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The path and file-name templates of the channel's project, one encoder's at a time (the
// first one's while all encoders share it): the fields hold the edits, a wildcard button puts
// its token at the cursor of the field last touched, and "save" hands the texts to the
// encoder's templates, which the project then keeps.
Item {
    id: page
    objectName: "Projects"

    property ChannelUIManager channel: ui.currentChannel
    readonly property ProjectSettings project: channel ? channel.projectSettings : null
    property int chosenEncoder: 0
    readonly property int templateIndex: project && project.sameTemplatesForAllEncoders ? 0 : chosenEncoder
    readonly property NameTemplateSettings templates: project ? project.nameTemplates(templateIndex) : null
    property TextField activeField: null

    // The templates' texts the page edits, by property name.
    readonly property var fields: [
        { key: "primaryPath", name: "projectsPrimaryPathTemplate", title: qsTr("primary folder") },
        { key: "secondaryPath", name: "projectsSecondaryPathTemplate", title: qsTr("secondary folder") },
        { key: "fileName", name: "projectsFileNameTemplate", title: qsTr("file name") },
        { key: "tapeId", name: "projectsTapeIdTemplate", title: qsTr("tape id") }
    ]

    // Into the field last touched, else the file name's.
    function insertToken(token) {
        const field = activeField ? activeField : fieldRows.itemAt(fields.findIndex(f => f.key === "fileName")).field
        field.insert(field.cursorPosition, token)
    }

    function save() {
        for (let i = 0; i < fieldRows.count; ++i)
            templates[fields[i].key] = fieldRows.itemAt(i).field.text
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            spacing: 8

            Repeater {
                model: page.project ? page.project.numEncoders() : 0

                PageButton {
                    objectName: "projectsEncoder_" + index
                    Layout.preferredWidth: Theme.buttonWidth
                    Layout.preferredHeight: Theme.rowHeight
                    text: page.project ? page.project.encode(index).name : ""
                    checked: index === page.templateIndex
                    enabled: page.project !== null && !page.project.sameTemplatesForAllEncoders
                    onClicked: page.chosenEncoder = index
                }
            }

            SettingSwitch {
                objectName: "projectsSameTemplatesSwitch"
                text: qsTr("same for all encoders")
                enabled: page.project !== null
                on: page.project !== null && page.project.sameTemplatesForAllEncoders === true
                onSwitched: page.project.sameTemplatesForAllEncoders = wanted
            }

            SettingSwitch {
                objectName: "projectsAllowSpacesSwitch"
                text: qsTr("allow spaces")
                enabled: page.project !== null
                on: page.project !== null && page.project.allowSpaces === true
                onSwitched: page.project.allowSpaces = wanted
            }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 8

            Repeater {
                id: fieldRows
                model: page.fields

                RowLayout {
                    readonly property alias field: input
                    Layout.columnSpan: 2
                    Layout.fillWidth: true

                    Label {
                        Layout.preferredWidth: Theme.buttonWidth + 40
                        text: modelData.title
                        color: Theme.text
                    }
                    TextField {
                        id: input
                        objectName: modelData.name
                        Layout.fillWidth: true
                        Layout.preferredHeight: Theme.rowHeight
                        enabled: page.templates !== null
                        text: page.templates ? page.templates[modelData.key] : ""
                        onActiveFocusChanged: {
                            if (activeFocus)
                                page.activeField = input
                        }
                    }
                }
            }
        }

        Label {
            text: qsTr("wildcards")
            color: Theme.text
            font.pointSize: Theme.headingPointSize
        }

        Flow {
            Layout.fillWidth: true
            spacing: 4

            // The placeholders the project lists among its system keywords ("%P (Project Name)").
            Repeater {
                model: page.project ? page.project.systemKeywordsModel() : null

                PageButton {
                    readonly property string token: model.keyword.split(" ")[0]
                    objectName: "projectsWildcard_" + token
                    visible: token.startsWith("%")
                    width: Theme.buttonWidth + 60
                    height: Theme.rowHeight
                    text: model.keyword
                    onClicked: page.insertToken(token)
                }
            }

            // The project's own wildcards, "%4" to "%9", under their titles.
            Repeater {
                model: page.project ? page.project.wildcards : null

                PageButton {
                    readonly property string token: "%" + (index + 4)
                    objectName: "projectsWildcard_" + token
                    width: Theme.buttonWidth + 60
                    height: Theme.rowHeight
                    text: model.title === "" ? token : token + " (" + model.title + ")"
                    onClicked: page.insertToken(token)
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }

        PageButton {
            objectName: "projectsSaveButton"
            Layout.alignment: Qt.AlignRight
            Layout.preferredWidth: Theme.buttonWidth
            Layout.preferredHeight: Theme.buttonHeight
            text: qsTr("save")
            enabled: page.templates !== null
            onClicked: page.save()
        }
    }
}
