import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Components"

// What the clip manager shows of the clip database: the drives and folders on the left, the
// current folder's takes beside them, and below the takes the buttons that act on the
// selection, the folder and the drive, with "play" where the page can play the selection. A new
// name is asked for over the page.
Item {
    id: browser

    // The channel's clip manager, which acts on what its clips view shows.
    property QtObject clipManager: null
    property QtObject clipsView: null
    // Whether "play" is offered; a tap on it asks for the selection to be played.
    property bool canPlay: false
    signal playClicked()
    signal playAllClicked()

    readonly property QtObject takeModel: clipsView ? clipsView.takeModel : null
    readonly property bool inFolder: clipsView !== null && !clipsView.inDrivesRoot
    readonly property int selectedTakes: takeModel ? takeModel.numSelected : 0
    // No background process of the clip manager runs: the media tasks may be started.
    readonly property bool idle: clipManager !== null && clipManager.processMode === 0

    // The last name in a folder's full name ("E:\Project\Day1\" gives "Day1").
    function lastName(path) {
        const names = path.split("\\").filter(function (name) { return name !== "" })
        return names.length > 1 ? names[names.length - 1] : ""
    }

    RowLayout {
        anchors.fill: parent
        spacing: 8

        ClipNavigator {
            objectName: "clipNavigator"
            // Only as wide as it is asked to be, though its lists fill it.
            Layout.fillWidth: false
            Layout.preferredWidth: Theme.navigatorWidth
            Layout.fillHeight: true
            view: browser.clipsView
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 8

            // The takes' rows hold the file's date modified, not a date created.
            SortChoice {
                objectName: "takeSort"
                Layout.fillWidth: true
                model: browser.takeModel
                keys: ["name", "start", "duration", "modified", "codec", "wrapper", "quality", "resolution", "fps",
                       "audio"]
            }

            TakeList {
                objectName: "takeList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: browser.takeModel
                listView: browser.clipsView ? browser.clipsView.isListView : false
            }

            GridLayout {
                Layout.fillWidth: true
                columns: 6
                rowSpacing: 8
                columnSpacing: 8

                PageButton {
                    objectName: "playTakesButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    visible: browser.canPlay
                    text: qsTr("play")
                    enabled: browser.selectedTakes > 0
                    onClicked: browser.playClicked()
                }
                PageButton {
                    objectName: "playAllTakesButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    visible: browser.canPlay
                    text: qsTr("play all\nin folder")
                    enabled: browser.inFolder
                    onClicked: browser.playAllClicked()
                }
                PageButton {
                    objectName: "listViewButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: browser.clipsView && browser.clipsView.isListView ? qsTr("grid") : qsTr("list")
                    enabled: browser.clipsView !== null
                    onClicked: browser.clipsView.isListView = !browser.clipsView.isListView
                }
                PageButton {
                    objectName: "selectAllButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("select all")
                    enabled: browser.clipsView !== null
                    onClicked: browser.clipsView.selectAll()
                }
                PageButton {
                    objectName: "selectNoneButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("select none")
                    enabled: browser.selectedTakes > 0
                    onClicked: browser.clipsView.selectNone()
                }
                PageButton {
                    objectName: "renameTakeButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("rename take")
                    enabled: browser.clipManager !== null && browser.selectedTakes === 1
                    onClicked: names.ask(qsTr("new name of the take"), browser.takeModel.currentText(),
                                         function (name) { browser.clipManager.renameTake(name) })
                }
                PageButton {
                    objectName: "deleteTakesButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("delete takes")
                    enabled: browser.idle && browser.selectedTakes > 0
                    onClicked: questions.ask(qsTr("Are you sure you want to delete the selected clips?"),
                                             function () { browser.clipManager.deleteSelectedTakes() })
                }
                PageButton {
                    objectName: "copyTakesButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    // Offered while no background process runs; the chooser asks for the folder
                    // the selected takes are copied into.
                    visible: browser.idle
                    text: qsTr("copy takes")
                    enabled: browser.selectedTakes > 0
                    onClicked: ui.switchToCopyClipsToView(browser.clipManager)
                }
                PageButton {
                    objectName: "rewrapButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("rewrap")
                    enabled: browser.selectedTakes > 0
                    onClicked: ui.switchToRewrapView()
                }
                // The playlist page opens only for takes that can go into one playlist together.
                PageButton {
                    objectName: "addToPlaylistButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("add to\nplaylist")
                    enabled: browser.clipManager !== null && browser.selectedTakes > 0
                    onClicked: {
                        if (browser.clipManager.prepareToAddSelectedToPlaylist())
                            ui.switchToAddToExistingPlaylistView()
                    }
                }
                PageButton {
                    objectName: "recoverSelectedButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("recover\nselected")
                    enabled: browser.idle && browser.selectedTakes > 0
                    onClicked: browser.clipManager.recoverSelected()
                }
                Item {
                    Layout.fillWidth: true
                }
                PageButton {
                    objectName: "newFolderButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("new folder")
                    enabled: browser.clipManager !== null && browser.clipsView !== null
                    onClicked: names.ask(qsTr("name of the new folder"), "",
                                         function (name) { browser.clipManager.createPath(name) })
                }
                PageButton {
                    objectName: "renameFolderButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("rename folder")
                    enabled: browser.clipManager !== null && browser.inFolder
                    onClicked: names.ask(qsTr("new name of the folder"), browser.lastName(browser.clipsView.path),
                                         function (name) { browser.clipManager.renamePath(name) })
                }
                PageButton {
                    objectName: "scanMediaButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("scan folder\nfor media")
                    enabled: browser.idle && browser.inFolder
                    onClicked: questions.ask(qsTr("Scanning all subfolders of this folder for media may take a long time. Scan it?"),
                                             function () { browser.clipManager.scanForMedia(false) })
                }
                PageButton {
                    objectName: "deleteFolderTakesButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("delete all\nclips in folder")
                    enabled: browser.idle && browser.inFolder
                    onClicked: questions.ask(qsTr("Are you sure you want to delete all clips from this folder?"),
                                             function () { browser.clipManager.deleteAllTakesFromCurrentPath() })
                }
                PageButton {
                    objectName: "folderActionsButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("folder...")
                    enabled: browser.clipManager !== null
                    onClicked: folderActions.open()

                    ActionPopup {
                        id: folderActions
                        objectName: "folderActions"

                        PageButton {
                            objectName: "scanFoldersButton"
                            width: Theme.buttonWidth * 1.5
                            height: Theme.buttonHeight
                            text: qsTr("scan disk\nfor folders")
                            enabled: browser.idle && browser.inFolder
                            onClicked: {
                                folderActions.close()
                                browser.clipManager.scanForMedia(true)
                            }
                        }
                        PageButton {
                            objectName: "addMediaButton"
                            width: Theme.buttonWidth * 1.5
                            height: Theme.buttonHeight
                            text: qsTr("add media")
                            enabled: browser.idle
                            onClicked: {
                                folderActions.close()
                                ui.switchToAddMediaView(browser.clipManager)
                            }
                        }
                        PageButton {
                            objectName: "copyFolderButton"
                            width: Theme.buttonWidth * 1.5
                            height: Theme.buttonHeight
                            text: qsTr("copy folder")
                            enabled: browser.idle && browser.inFolder
                            onClicked: {
                                folderActions.close()
                                ui.switchToCopyFolderToView(browser.clipManager)
                            }
                        }
                        PageButton {
                            objectName: "recoverAllButton"
                            width: Theme.buttonWidth * 1.5
                            height: Theme.buttonHeight
                            text: qsTr("recover all")
                            enabled: browser.idle && browser.inFolder
                            onClicked: {
                                folderActions.close()
                                browser.clipManager.recoverAll()
                            }
                        }
                        PageButton {
                            objectName: "deleteEmptyFoldersButton"
                            width: Theme.buttonWidth * 1.5
                            height: Theme.buttonHeight
                            text: qsTr("delete empty\nfolders")
                            onClicked: {
                                folderActions.close()
                                browser.clipManager.deleteEmptyFolders()
                            }
                        }
                        PageButton {
                            objectName: "deleteFolderButton"
                            width: Theme.buttonWidth * 1.5
                            height: Theme.buttonHeight
                            text: qsTr("delete folder")
                            enabled: browser.idle && browser.inFolder
                            onClicked: {
                                folderActions.close()
                                questions.ask(qsTr("Are you sure you want to delete this folder? Only a folder without clips is deleted."),
                                              function () { browser.clipManager.deleteCurrentPath() })
                            }
                        }
                    }
                }
                PageButton {
                    objectName: "driveActionsButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("drive...")
                    enabled: browser.clipManager !== null && browser.clipsView !== null
                    onClicked: driveActions.open()

                    ActionPopup {
                        id: driveActions
                        objectName: "driveActions"
                        // Its right edge on the button's, inside the window.
                        x: parent.width - width

                        PageButton {
                            objectName: "renameDriveButton"
                            width: Theme.buttonWidth * 1.5
                            height: Theme.buttonHeight
                            text: qsTr("rename drive")
                            onClicked: {
                                driveActions.close()
                                names.ask(qsTr("new label of the drive"), browser.clipsView.driveModel.currentText(),
                                          function (label) { browser.clipManager.renameDrive(label) })
                            }
                        }
                        PageButton {
                            objectName: "ejectDriveButton"
                            width: Theme.buttonWidth * 1.5
                            height: Theme.buttonHeight
                            text: qsTr("eject drive")
                            onClicked: {
                                driveActions.close()
                                browser.clipManager.ejectDrive()
                            }
                        }
                        PageButton {
                            objectName: "checkDriveButton"
                            width: Theme.buttonWidth * 1.5
                            height: Theme.buttonHeight
                            text: qsTr("check drive")
                            onClicked: {
                                driveActions.close()
                                browser.clipManager.checkDrive()
                            }
                        }
                        PageButton {
                            objectName: "copyDriveButton"
                            width: Theme.buttonWidth * 1.5
                            height: Theme.buttonHeight
                            text: qsTr("copy drive")
                            enabled: browser.idle
                            onClicked: {
                                driveActions.close()
                                ui.switchToCopyDiskToView(browser.clipManager)
                            }
                        }
                        Repeater {
                            model: ["NTFS", "exFAT"]
                            delegate: PageButton {
                                objectName: "formatDriveButton_" + modelData
                                width: Theme.buttonWidth * 1.5
                                height: Theme.buttonHeight
                                text: qsTr("format %1").arg(modelData)
                                enabled: browser.idle && !browser.clipManager.formatting
                                onClicked: {
                                    driveActions.close()
                                    questions.ask(qsTr("Formatting erases everything on the drive. Format it as %1?").arg(modelData),
                                                  function () { browser.clipManager.formatDrive(modelData) })
                                }
                            }
                        }
                        PageButton {
                            objectName: "eraseDriveButton"
                            width: Theme.buttonWidth * 1.5
                            height: Theme.buttonHeight
                            text: qsTr("erase drive")
                            enabled: browser.idle
                            onClicked: {
                                driveActions.close()
                                questions.ask(qsTr("Are you sure you want to delete all clips from this drive?"),
                                              function () { browser.clipManager.eraseCurrentDisk() })
                            }
                        }
                        PageButton {
                            objectName: "rescanHardwareButton"
                            width: Theme.buttonWidth * 1.5
                            height: Theme.buttonHeight
                            text: qsTr("scan for\nnew drives")
                            onClicked: {
                                driveActions.close()
                                browser.clipManager.scanForHardwareChanges()
                            }
                        }
                    }
                }
            }
        }
    }

    EnterTextDialog {
        id: names
        objectName: "enterTextDialog"
    }

    ConfirmDialog {
        id: questions
        objectName: "confirmDialog"
    }

    ProgressPopupDialog {
        objectName: "progressPopupDialog"
        owner: browser.clipManager
    }

    // A format runs until the drive manager tells how it ended.
    Item {
        anchors.fill: parent
        visible: browser.clipManager !== null && browser.clipManager.formatting

        MouseArea {
            anchors.fill: parent
        }
        Rectangle {
            objectName: "formatBox"
            width: Theme.dialogWidth
            height: Theme.buttonHeight * 2
            anchors.centerIn: parent
            color: Theme.boxPanel
            border.color: Theme.accent
            border.width: 1

            Row {
                anchors.centerIn: parent
                spacing: 12
                BusyIndicator {
                    running: parent.visible
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("formatting...")
                    color: Theme.boxText
                    font.pointSize: Theme.headingPointSize
                }
            }
        }
    }
}
