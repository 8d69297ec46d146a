#pragma once
// A bare instance of a type of the module Tessaray 1.0, made as a page's declaration
// "<type> {}" makes it, in an engine made after guiApp().

#include "GuiTestSupport.h"

#include <QByteArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

#include <memory>

// Null when the type cannot be made; QML's errors then go to `errors`.
inline std::unique_ptr<QObject> declareType(QQmlEngine& engine, const char* type, QString& errors)
{
    QQmlComponent component(&engine);
    component.setData(QByteArray("import Tessaray 1.0\n") + type + " {}\n", QUrl("qrc:/declared.qml"));
    std::unique_ptr<QObject> object(component.create());
    errors = component.errorString();
    return object;
}
