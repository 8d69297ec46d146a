// The mouse activity item: every press, move and release on it or inside it is reported, and the
// events still reach the items that handle them, except a touch on a child while the item is all
// but faded out, which only wakes it; and the auto-hiding overlay built on it.

#include "qtui/ui/preferences/items/MouseActivity.h"

#include "GuiTestSupport.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A button inside the item on its left half, and beneath the item a mouse area that counts
// the clicks that go on past it.
constexpr const char* kScene = R"(import QtQuick 2.15
import QtQuick.Controls 2.15
import Tessaray 1.0
Item {
    width: 200; height: 100
    property int clicksBelow: 0
    MouseArea { anchors.fill: parent; onClicked: parent.clicksBelow++ }
    MouseActivity {
        objectName: "activity"
        anchors.fill: parent
        Button { objectName: "button"; width: 100; height: 100 }
    }
}
)";

// A scene shown in a window of its own.
struct ShownScene {
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

// Shows the scene `qml`, 200 x 100; false (and a failure) when it does not load or show.
bool show(ShownScene& scene, QQmlEngine& engine, const char* qml)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl("qrc:/scene.qml"));
    scene.root.reset(qobject_cast<QQuickItem*>(component.create()));
    if (!scene.root) {
        ADD_FAILURE() << component.errorString().toStdString();
        return false;
    }
    scene.root->setParentItem(scene.window.contentItem());
    scene.window.resize(200, 100);
    scene.window.show();
    return QTest::qWaitForWindowExposed(&scene.window, int(kMustSucceedMs));
}

struct ClickCase {
    const char* name;
    double opacity;
    bool mouseFilter;
    bool onChild;
    bool reported;
    bool reachesButton;
    bool reachesBelow;
};

class MouseActivityTest : public ::testing::TestWithParam<ClickCase> {
protected:
    QGuiApplication& app = guiApp();
    WarningCatcher warnings;
    QQmlEngine engine;
};

TEST_P(MouseActivityTest, AClickIsReportedAndGoesOnToTheItemsThatHandleIt)
{
    const ClickCase& c = GetParam();
    ShownScene scene;
    ASSERT_TRUE(show(scene, engine, kScene));
    QQuickItem* root = scene.root.get();
    auto* item = root->findChild<MouseActivity*>("activity");
    QObject* button = root->findChild<QObject*>("button");
    ASSERT_NE(item, nullptr);
    ASSERT_NE(button, nullptr);
    item->setOpacity(c.opacity);
    item->setProperty("mouseFilter", c.mouseFilter);
    QSignalSpy activity(item, &MouseActivity::activity);
    QSignalSpy clicked(button, SIGNAL(clicked()));

    QTest::mouseClick(&scene.window, Qt::LeftButton, Qt::NoModifier, QPoint(c.onChild ? 50 : 150, 50));
    EXPECT_EQ(activity.count() > 0, c.reported);
    EXPECT_EQ(clicked.count(), c.reachesButton ? 1 : 0);
    EXPECT_EQ(root->property("clicksBelow").toInt(), c.reachesBelow ? 1 : 0);
    EXPECT_EQ(warnings.warnings().join('\n').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Clicks, MouseActivityTest,
                         ::testing::Values(ClickCase{"OnAChild", 1.0, true, true, true, true, false},
                                           ClickCase{"OnAChildAtTheWakingOpacity", 0.1, true, true, true, true, false},
                                           ClickCase{"OnAChildWhileFadedOut", 0.05, true, true, true, false, false},
                                           ClickCase{"OnAChildUnwatched", 1.0, false, true, false, true, false},
                                           ClickCase{"OnItsOwnArea", 1.0, true, false, true, false, true},
                                           ClickCase{"OnItsOwnAreaUnwatched", 1.0, false, false, true, false, true}),
                         [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// An auto-hiding overlay with a button on it, hidden as its idle timer would hide it.
constexpr const char* kOverlay = R"(import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/qml/Components"
Item {
    width: 200; height: 100
    property alias overlay: overlay
    HideableItem {
        id: overlay
        anchors.fill: parent
        mayHide: true
        Button { objectName: "button"; width: 100; height: 100 }
    }
}
)";

TEST(HideableItemTest, TheFirstTouchOnAFadedOutOverlayOnlyWakesIt)
{
    guiApp();
    WarningCatcher warnings;
    QQmlEngine engine;
    ShownScene scene;
    ASSERT_TRUE(show(scene, engine, kOverlay));
    QQuickItem* root = scene.root.get();
    auto* overlay = root->property("overlay").value<QQuickItem*>();
    QObject* button = root->findChild<QObject*>("button");
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(button, nullptr);
    QSignalSpy clicked(button, SIGNAL(clicked()));

    overlay->setProperty("hidden", true);
    ASSERT_TRUE(processUntil([&] { return overlay->opacity() < 0.1; }));
    QTest::mouseClick(&scene.window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_FALSE(overlay->property("hidden").toBool());
    EXPECT_EQ(clicked.count(), 0);

    ASSERT_TRUE(processUntil([&] { return overlay->opacity() == 1.0; }));
    QTest::mouseClick(&scene.window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(warnings.warnings().join('\n').toStdString(), "");
}

} // namespace
