// The mouse activity item: every press, move and release on it or inside it is reported, and the
// events still reach the items that handle them, except a touch on a child while the item is all
// but faded out, which only wakes it.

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
    QQmlComponent component(&engine);
    component.setData(kScene, QUrl("qrc:/activity.qml"));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    QQuickWindow window;
    root->setParentItem(window.contentItem());
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, int(kMustSucceedMs)));
    auto* item = root->findChild<MouseActivity*>("activity");
    QObject* button = root->findChild<QObject*>("button");
    ASSERT_NE(item, nullptr);
    ASSERT_NE(button, nullptr);
    item->setOpacity(c.opacity);
    item->setProperty("mouseFilter", c.mouseFilter);
    QSignalSpy activity(item, &MouseActivity::activity);
    QSignalSpy clicked(button, SIGNAL(clicked()));

    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(c.onChild ? 50 : 150, 50));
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

} // namespace
