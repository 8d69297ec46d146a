import QtQuick 2.15
import Tessaray 1.0
import "Components"

// One of the three user lists of the channel's project, one name of it current: the name file
// names take for the list's marker. The three tabs of the lists show this page, each given its
// tab: the list is the tab's place among them.
Item {
    id: page
    objectName: "UserListView"

    property ChannelUIManager channel: null
    property QtObject tab: null
    readonly property int listIndex: {
        const tabs = ui.projectManagerTabs()
        let index = -1
        for (let i = 0; i < tabs.count(); ++i) {
            const other = tabs.tab(i)
            if (other.source === (tab ? tab.source : ""))
                ++index
            if (other === tab)
                return index
        }
        return -1
    }
    readonly property ProjectSettings project: channel ? channel.projectSettings : null

    NameListEditor {
        anchors.fill: parent
        listName: "userList"
        names: page.project && page.listIndex >= 0 ? page.project.userList(page.listIndex) : null
        newNameQuestion: qsTr("new name in user list %1").arg(page.listIndex + 1)
        onAddRequested: names.addUser(name)
        onRenameRequested: names.renameUser(index, name)
        onDeleteRequested: names.deleteUser(index)
        onImportRequested: ui.switchToImportUserListView(names)
        onExportRequested: ui.switchToExportUserListView(names)
    }
}
