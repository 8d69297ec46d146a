/*
 * Fills the project list model from a test database and checks its rows against a direct SQL
 * query, then its lookups, its swap request and its use from C++ and QML. The fixture watches the
 * model throughout: signal spies count refills and swap requests, a counter follows layout
 * changes, and Qt's model tester checks the model's behaviour. Tests that need rows first assert
 * that the database loaded and then call the fill helper; the others work with an empty model.
 */
#include "qtui/UIManager.h"
#include "qtui/ui/models/ListRoles.h"
#include "qtui/ui/models/ProjectModel.h"

#include "BrowseDatabase.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

namespace {

class ProjectModelTest : public ::testing::Test {
protected:
    void fill()
    {
        std::vector<TYDbProjectInfo> projects;
        // A failed ASSERT leaves only fill(), not the calling test, which then continues with an
        // empty model.
        ASSERT_TRUE(base.db.getProjects(projects));
        model.setProjects(std::move(projects));
    }
    std::vector<std::string> names() const { return roleTexts(model, ListRole::Name); }

    // Members are built in this order: the application first, and the model before the tester and
    // spies that take its address.
    QGuiApplication& app = guiApp();
    BrowseDatabase base;
    ProjectModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QSignalSpy refills{&model, &ProjectModel::projectsChanged};
    QSignalSpy swaps{&model, &ProjectModel::swapped};
    int layouts = 0;
    QMetaObject::Connection countLayouts =
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, [this] { ++layouts; });
};

} // namespace

TEST_F(ProjectModelTest, RowsAreTheModeProjectsInTheirOrderAndLookupsStayInsideThem)
{
    ASSERT_TRUE(base.loaded);
    fill();
    EXPECT_EQ(names(), base.sqliteLines("SELECT name FROM projects WHERE mode='normal' ORDER BY idx"));
    EXPECT_EQ(refills.count(), 1);
    EXPECT_EQ(model.count(), 3);
    EXPECT_EQ(model.getIndexByProjectId(2), 1);
    EXPECT_EQ(model.getIndexByProjectId(7), -1);
    EXPECT_EQ(model.projectId(2), 3);
    EXPECT_EQ(model.projectName(0), "News");
    for (int outside : {-1, 3}) {
        EXPECT_EQ(model.projectId(outside), 0);
        EXPECT_EQ(model.projectName(outside), "");
    }
}

TEST_F(ProjectModelTest, SwapAsksForTheTwoProjectsAndLeavesItsRowsToTheRefill)
{
    ASSERT_TRUE(base.loaded);
    fill();
    model.swap(0, 5);
    EXPECT_EQ(swaps.count(), 0);
    // Row 5 is outside rows 0 to 2, so no swap is requested, yet layoutChanged is still emitted
    // once.
    EXPECT_EQ(layouts, 1);

    model.swap(0, 2);
    ASSERT_EQ(swaps.count(), 1);
    // The signal carries project ids, not rows: rows 0 and 2 hold ids 1 and 3.
    EXPECT_EQ(swaps.front(), (QList<QVariant>{1, 3}));
    EXPECT_EQ(names(), (std::vector<std::string>{"News", "Sport", "Drama"}));
    EXPECT_EQ(layouts, 2);
}

TEST_F(ProjectModelTest, TheUIManagerHoldsTheOneThatTheProjectPagesShow)
{
    UIManager ui;
    ProjectModel* held = ui.property("projectModel").value<ProjectModel*>();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held, ui.projectModel());
    EXPECT_EQ(held->parent(), &ui);
}

TEST_F(ProjectModelTest, APageAsksForIdsNamesAndTheCountWithoutWarnings)
{
    QQmlEngine engine;
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&warnings](const QList<QQmlError>& more) { warnings += more; });
    QQmlComponent component(&engine);
    component.setData("import Tessaray 1.0\n"
                      "ProjectModel { property var answers: [getIndexByProjectId(2), projectId(0), projectName(0), count()] }\n",
                      QUrl("qrc:/projects.qml"));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    // This model was never filled, so each lookup gives its not-found answer.
    EXPECT_EQ(object->property("answers").toList(), (QVariantList{-1, 0, QString(), 0}));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.front().toString().toStdString();
}
