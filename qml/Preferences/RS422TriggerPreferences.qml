import Tessaray 1.0

// Recording started over RS-422: the timecode source of its takes.
TriggerSourcePreferences {
    objectName: "RS422TriggerPreferences"
    name: "rs422Trigger"
    setting: "rs422Params"
    params: ProxyRS422TriggerParams {}
}
