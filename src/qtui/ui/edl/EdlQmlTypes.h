#pragma once
// The QML types of the edit-list editor.

struct QmlModule;

void registerEdlQmlTypes(const QmlModule& module);
