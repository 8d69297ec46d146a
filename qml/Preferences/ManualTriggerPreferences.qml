import Tessaray 1.0

// Recording started by hand: the timecode source of its takes.
TriggerSourcePreferences {
    objectName: "ManualTriggerPreferences"
    name: "manualTrigger"
    setting: "manualParams"
    params: ProxyManualTriggerParams {}
}
