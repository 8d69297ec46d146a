import Tessaray 1.0

// Recording from an edit list: the list's file, chosen in the file manager, and the timecode
// its events refer to.
TriggerSourcePreferences {
    objectName: "EDLTriggerPreferences"
    name: "edlTrigger"
    setting: "edlParams"
    params: ProxyEDLTriggerParams {}
    hasFile: true
    onChooseFileClicked: ui.switchToEDLLoadFileManagerView(channel)
}
