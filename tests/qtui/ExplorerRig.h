#pragma once
// A clips view over the browsing fixture's clip database, with the fixture's two drives in
// bays 1 (E:) and 2 (F:) and E: the channel's recording drive, and the Qt model checker on each
// of its lists.

#include "qtui/ui/clips/ClipsView.h"
#include "qtui/ui/models/ListRoles.h"

#include "BayDrives.h"
#include "BrowseDatabase.h"
#include "GuiTestSupport.h"

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Names = std::vector<std::string>;

struct ExplorerRig {
    QGuiApplication& app = guiApp();
    BrowseDatabase base;
    BayDrives drives;
    std::optional<DrivePosition> recording = DrivePosition{1, 'e'};
    ClipsView view{base.db, drives, nullptr, [this] { return recording; }};
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;

    ExplorerRig()
    {
        EXPECT_TRUE(base.opened);
        EXPECT_TRUE(base.loaded);
        drives.bays = {{1, bay('e', "MEDIA1", 0)}, {2, bay('f', "MEDIA2", 0)}};
        for (QAbstractItemModel* model : {list(view.driveModel()), firstLevel(), secondLevel(), takes()})
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                model, QAbstractItemModelTester::FailureReportingMode::Fatal));
    }
    static QAbstractItemModel* list(QObject* model) { return qobject_cast<QAbstractItemModel*>(model); }
    QAbstractItemModel* firstLevel() const { return list(view.pathModel()); }
    QAbstractItemModel* secondLevel() const { return list(view.pathModelSecondary()); }
    QAbstractItemModel* takes() const { return list(view.takeModel()); }
    Names names(QAbstractItemModel* model) const { return roleTexts(*model, ListRole::Name); }
    int currentRow(QAbstractItemModel* model) const { return model->property("currentIndex").toInt(); }
    // A tap on the row of that name in a folder list (through its proxy, as QML taps).
    void tap(QAbstractItemModel* model, const std::string& name) const
    {
        const Names shown = names(model);
        const auto found = std::find(shown.begin(), shown.end(), name);
        ASSERT_NE(found, shown.end()) << name;
        ASSERT_TRUE(QMetaObject::invokeMethod(model, "handleClickByIndex", Q_ARG(int, int(found - shown.begin()))));
    }
    // Stands in E:\Project\Day1\ as the operator gets there: Project, then Day1.
    void openDay1()
    {
        view.update();
        tap(firstLevel(), "Project");
        tap(secondLevel(), "Day1");
    }
};
