#pragma once
// Makes the enum proxies known to QML as creatable types (qtui/ui/QmlModule.h): the only way in
// which the settings' enumerations and small records reach a page's captions and controls.

struct QmlModule;

void registerEnumProxyQmlTypes(const QmlModule& module);
