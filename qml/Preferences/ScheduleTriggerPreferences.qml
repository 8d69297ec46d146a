import Tessaray 1.0

// Recording from a schedule: the schedule's file, chosen in the file manager, and the timecode
// its times refer to.
TriggerSourcePreferences {
    objectName: "ScheduleTriggerPreferences"
    name: "scheduleTrigger"
    setting: "scheduleParams"
    params: ProxyScheduleTriggerParams {}
    hasFile: true
    onChooseFileClicked: ui.switchToScheduleLoadFileManagerView(channel)
}
