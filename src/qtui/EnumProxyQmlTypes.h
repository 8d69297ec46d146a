#pragma once
// Makes the enum proxies and the list proxies of their values known to QML as creatable types
// (qtui/ui/QmlModule.h): the only way in which the settings' enumerations, small records and
// lists of them reach a page's captions, menus and controls.

struct QmlModule;

void registerEnumProxyQmlTypes(const QmlModule& module);
