// The start-up's QML types as a page sees them.

#include "startup/QmlUtilityTypes.h"

#include "TestApplication.h"

#include "../support/QtThreadSuppressions.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

namespace {

QString creationErrors(const QByteArray& type)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import Tessaray 1.0\n" + type + " {}\n", QUrl());
    return component.errorString();
}

TEST(QmlUtilityTypes, PagesKnowTheDriveViewAndTheKeyboardHandlerButMakeNeither)
{
    widgetApplication();
    registerStartupQmlTypes("Tessaray", 1, 0);
    EXPECT_TRUE(creationErrors("KeyboardHandler").contains("Cannot create KeyboardHandler"))
        << creationErrors("KeyboardHandler").toStdString();
    // Known to QML (so a page can name it as a property type), made only by C++ with its drive.
    EXPECT_NE(qmlTypeId("Tessaray", 1, 0, "DriveInfo"), -1);
    EXPECT_TRUE(creationErrors("DriveInfo").contains("Cannot create DriveInfo"))
        << creationErrors("DriveInfo").toStdString();
}

} // namespace
