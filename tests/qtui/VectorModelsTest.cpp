// The vector models as the pages use them: one role "item", `count`, get() and set() of one
// row, each list proxy's `list` written and read back with its signals, a page that edits a
// project's user audio labels through them, and the project selector that hands a page the
// settings of a project by its id.

#include "../support/TempFolder.h"
#include "DeclaredType.h"
#include "GuiTestSupport.h"
#include "SystemChannelsRig.h"

#include "qtui/ProxyLists.h"
#include "qtui/QmlProjectSelector.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "settings/ProjectSettings.h"
#include "settings/SharedAutomationInfo.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A vector model that notes the order of its own hooks and of the model's signals.
class RecordingModel : public VectorModel<RecordTrigger> {
public:
    // The two rows are given to the base constructor, and the signals are connected after that, so
    // the list of events starts empty.
    RecordingModel() : VectorModel(RecordTriggerList{RecordTriggerNo, RecordTriggerEdl})
    {
        connect(this, &QAbstractItemModel::dataChanged, [this] { events.push_back("dataChanged"); });
        connect(this, &QAbstractItemModel::modelAboutToBeReset, [this] { events.push_back("aboutToReset"); });
        connect(this, &QAbstractItemModel::modelReset, [this] { events.push_back("reset"); });
        connect(this, &BaseVectorModel::countChanged, [this] { events.push_back("countChanged"); });
    }
    // Hooks and signals go into one list, since separate counters could not show which came first.
    std::vector<std::string> events;

protected:
    void beforeChange() override { events.push_back("before"); }
    void afterChange() override { events.push_back("after"); }
};

TEST(VectorModelTest, RowsCarryTheirValueInTheRoleItemOnly)
{
    RecordingModel model;
    // Pages reach a row's value by the name "item", so the name must stay. C++ callers pass the
    // number.
    EXPECT_EQ(model.roleNames(), (QHash<int, QByteArray>{{292, "item"}}));
    EXPECT_EQ(model.count(), 2);
    EXPECT_EQ(model.data(model.index(1), 292).value<RecordTrigger>(), RecordTriggerEdl);
    // value() could also convert from a plain number, so the type held in the variant is checked
    // by itself.
    EXPECT_EQ(model.data(model.index(1), 292).userType(), qMetaTypeId<RecordTrigger>());
    EXPECT_FALSE(model.data(model.index(1), Qt::DisplayRole).isValid());
    // Row 2 is one past the end. The index made for it is invalid, and data() answers with an
    // empty variant, as get() does for -1 and 2.
    EXPECT_FALSE(model.data(model.index(2), 292).isValid());
    EXPECT_EQ(model.get(0).value<RecordTrigger>(), RecordTriggerNo);
    EXPECT_FALSE(model.get(-1).isValid());
    EXPECT_FALSE(model.get(2).isValid());
}

TEST(VectorModelTest, EveryChangeRunsBetweenTheHooks)
{
    RecordingModel model;
    model.set(1, QVariant::fromValue(RecordTriggerRs422));
    // A single row changes through dataChanged without a reset, and the count is not announced
    // since it stays at 2.
    EXPECT_EQ(model.events, (std::vector<std::string>{"before", "dataChanged", "after"}));
    EXPECT_EQ(model.get(1).value<RecordTrigger>(), RecordTriggerRs422);

    model.events.clear();
    // None of the next four calls may run even the hooks: two rows out of range, a role that is
    // not "item", and a list equal to the present one, which is {No, Rs422} after the first set().
    model.set(2, QVariant::fromValue(RecordTriggerRs422));
    model.set(-1, QVariant::fromValue(RecordTriggerRs422));
    EXPECT_FALSE(model.setData(model.index(0), QVariant::fromValue(RecordTriggerEdl), Qt::EditRole));
    model.setList({RecordTriggerNo, RecordTriggerRs422});
    EXPECT_TRUE(model.events.empty());

    model.setList({RecordTriggerDevice});
    // Going from two rows to one resets the model between the hooks. The count is announced last,
    // after afterChange() has run.
    EXPECT_EQ(model.events,
              (std::vector<std::string>{"before", "aboutToReset", "reset", "after", "countChanged"}));

    // A number from QML converts; a value that does not stores the default.
    model.set(0, 3);
    EXPECT_EQ(model.get(0).value<RecordTrigger>(), RecordTriggerSchedule);
    model.set(0, QStringLiteral("edl"));
    // The row held Schedule just before, so No shows that the failed conversion overwrote it and
    // did not leave it alone.
    EXPECT_EQ(model.get(0).value<RecordTrigger>(), RecordTriggerNo);
}

// One list proxy as a page declares it, with three values of its element type: it is written
// {a, b}, then {a, c}, then {a, c, b}.
struct ListCase {
    // The QML type name, which also becomes the last part of the test's name.
    const char* type;
    // The rows a freshly declared proxy has before anything is written to its list.
    int rowsAtStart;
    std::function<QVariant(int)> list;
    std::function<QVariant(int)> element;
    // Tells whether a variant holds list i. The comparison needs the element type, which the test
    // body does not know.
    std::function<bool(const QVariant&, int)> holds;
};

// Wraps the typed values in functions that deal in variants, so that one test body serves proxies
// of unrelated element types. The three values must differ, or a write meant as a change would
// count as none.
template <class T>
ListCase listCase(const char* type, int rowsAtStart, T a, T b, T c)
{
    // The step from the first list to the second changes a row but not the length, and the step to
    // the third changes the length, which separates listChanged from countChanged.
    const std::vector<std::vector<T>> lists{{a, b}, {a, c}, {a, c, b}};
    const std::vector<T> elements{a, b, c};
    // The functions capture copies, because the local vectors are gone by the time the test runs.
    return {type, rowsAtStart, [=](int i) { return QVariant::fromValue(lists[size_t(i)]); },
            [=](int i) { return QVariant::fromValue(elements[size_t(i)]); },
            [=](const QVariant& list, int i) { return list.value<std::vector<T>>() == lists[size_t(i)]; }};
}

class ProxyListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ProxyListTest, AListIsWrittenAndReadBackWithItsSignals)
{
    guiApp();
    QQmlEngine engine;
    QString errors;
    std::unique_ptr<QObject> object = declareType(engine, GetParam().type, errors);
    ASSERT_TRUE(object) << errors.toStdString();
    // count() and set() are reached through the common base class, so the test needs no knowledge
    // of the proxy's own type.
    auto* model = qobject_cast<BaseVectorModel*>(object.get());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->count(), GetParam().rowsAtStart);

    // The first write happens before the spies exist, so whatever the proxy started with, six rows
    // for the triggers, does not affect the counts.
    ASSERT_TRUE(model->setProperty("list", GetParam().list(0)));
    EXPECT_TRUE(GetParam().holds(model->property("list"), 0));
    // The string form looks the signal up by name in the object's actual class, which a pointer to
    // the base type allows at run time.
    QSignalSpy listChanged(model, SIGNAL(listChanged()));
    QSignalSpy countChanged(model, &BaseVectorModel::countChanged);
    QSignalSpy dataChanged(model, &QAbstractItemModel::dataChanged);

    // Writing an equal list is silent. A binding that hands back the value it has just received
    // therefore stops there.
    model->setProperty("list", GetParam().list(0));
    EXPECT_EQ(listChanged.count(), 0);
    model->setProperty("list", GetParam().list(1));
    // {a, b} became {a, c}: the contents differ and the length does not.
    EXPECT_EQ(listChanged.count(), 1);
    EXPECT_EQ(countChanged.count(), 0);
    model->setProperty("list", GetParam().list(2));
    EXPECT_EQ(listChanged.count(), 2);
    // {a, c} became {a, c, b}, the first change of length since the spies were attached.
    EXPECT_EQ(countChanged.count(), 1);
    EXPECT_EQ(model->count(), 3);
    EXPECT_TRUE(GetParam().holds(model->property("list"), 2));

    // Rows of {a, c, b} set to {a, b, b}; a row beyond the end is left alone.
    model->set(3, GetParam().element(0));
    EXPECT_EQ(listChanged.count(), 2);
    model->set(1, GetParam().element(1));
    EXPECT_EQ(listChanged.count(), 3);
    // The whole-list writes above gave no dataChanged, so this single one belongs to set(), and it
    // names row 1.
    ASSERT_EQ(dataChanged.count(), 1);
    EXPECT_EQ(dataChanged.at(0).at(0).value<QModelIndex>().row(), 1);
    model->setProperty("list", GetParam().list(0));
    EXPECT_EQ(model->count(), 2);
    // Row 1 of {a, b} becomes c, which makes the second list, so the result can be checked against
    // a list that is already there.
    model->set(1, GetParam().element(2));
    EXPECT_TRUE(GetParam().holds(model->property("list"), 1));
    // One for growing to three rows and one for shrinking back to two; no call of set() adds
    // another.
    EXPECT_EQ(countChanged.count(), 2);
}

// AudioLabel is named explicitly because its type cannot be deduced from braces. Its second and
// third values share the short label "R" and differ in the full one, so the comparison has to
// cover both fields.
INSTANTIATE_TEST_SUITE_P(
    Lists, ProxyListTest,
    ::testing::Values(
        listCase<AudioLabel>("ProxyAudioLabelList", 0, {"L", "left"}, {"R", "right"}, {"R", ""}),
        listCase("ProxyRecordTriggerList", 6, RecordTriggerNo, RecordTriggerEdl, RecordTriggerRs422),
        listCase("ProxyTimecodeSourceList", 0, TimecodeSourceSdi, TimecodeSourceGen, TimecodeSourceRs422),
        listCase("ProxyGenTimecodeTypeList", 0, GenTimecodeFreeRun, GenTimecodeRecRun, GenTimecodeAvid),
        listCase("ProxyGenTimecodeSourceList", 0, GenTimecodeSourceLocal, GenTimecodeSourceUtc,
                 GenTimecodeSourcePreset),
        listCase("ProxyMasterClockDeviceModeList", 0, MasterClockLtcReader, MasterClockLtcGenerator,
                 MasterClockIrigGenerator),
        listCase("ProxyMasterClockGenModeList", 0, MasterClockNoGenMode, MasterClockExtJamSync, MasterClockPreset),
        listCase("ProxyDeviceSourceList", 0, DeviceSourceSony, DeviceSourceRed, DeviceSourceCanon)),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.type); });

TEST(ProxyRecordTriggerListTest, ANewListOffersEveryTrigger)
{
    ProxyRecordTriggerList triggers;
    // The order counts as well, because it is the order of the rows a page shows.
    EXPECT_EQ(triggers.list(), (RecordTriggerList{RecordTriggerNo, RecordTriggerDevice, RecordTriggerEdl,
                                                  RecordTriggerSchedule, RecordTriggerInputRecRun,
                                                  RecordTriggerRs422}));
}

// The user audio label page's way: a list bound to the project's labels, one row edited
// through get() and set() with a label proxy, the whole list written back on listChanged.
// A second list shows the project's record triggers by caption.
const char kLabelsPage[] = R"(
import QtQuick 2.15
import Tessaray 1.0
Item {
    property ProjectSettings project
    property alias labelRows: labelRows
    property alias triggerRows: triggerRows
    function rename(row, shortText, fullText) {
        edited.label = labels.get(row)
        labels.set(row, edited.make(shortText, edited.fullLabel + fullText))
    }
    ProxyAudioLabelList {
        id: labels
        list: project.userAudioLabels
        onListChanged: project.userAudioLabels = list
    }
    ProxyAudioLabel { id: edited }
    Repeater {
        id: labelRows
        model: labels
        Item {
            property string shortText: rowLabel.shortLabel
            ProxyAudioLabel { id: rowLabel; label: item }
        }
    }
    ProxyRecordTriggerList { id: triggers; list: project.automation.triggers }
    Repeater {
        id: triggerRows
        model: triggers
        Item {
            property string title: rowTrigger.title
            ProxyRecordTrigger { id: rowTrigger; trigger: item }
        }
    }
}
)";

TEST(ProxyListPageTest, APageEditsTheProjectsUserAudioLabelsThroughAList)
{
    guiApp();
    // The settings keep the operator's choices of the machine in prefs.ini of the working folder.
    TempFolder folder;
    // Entered before the settings are created, so that they find the temporary folder as the
    // working folder and not the one the tests were started in.
    WorkingFolderScope inFolder{folder.path()};
    // In place before the engine, so that it also catches what QML reports while the page is being
    // created.
    WarningCatcher warnings;
    // Declared before the engine and the page, and so destroyed after them: the page's bindings
    // refer to this object until the end.
    ProjectSettings project;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(kLabelsPage, QUrl("qrc:/labels.qml"));
    // The project is set as an initial property because the bindings read it as soon as they are
    // evaluated. Setting it after creation would have them start from a null project and warn.
    std::unique_ptr<QObject> page(component.createWithInitialProperties({{"project", QVariant::fromValue(&project)}}));
    ASSERT_TRUE(page) << component.errorString().toStdString();
    auto* labelRows = page->property("labelRows").value<QObject*>();
    const AudioLabelList before = project.userAudioLabels();
    ASSERT_EQ(labelRows->property("count").toInt(), int(before.size()));
    // The test edits row 2, so at least three labels are needed.
    ASSERT_GT(before.size(), 2u);
    QQuickItem* third = nullptr;
    // Repeater has no public C++ class, so itemAt() is called by name through the meta-object.
    ASSERT_TRUE(QMetaObject::invokeMethod(labelRows, "itemAt", Q_RETURN_ARG(QQuickItem*, third), Q_ARG(int, 2)));
    EXPECT_EQ(third->property("shortText").toString().toStdString(), before[2].shortLabel);

    // The page's function takes untyped parameters, which arrive as QVariant. It loads row 2 into
    // the label proxy, replaces the short text and appends the last argument to the full one.
    ASSERT_TRUE(QMetaObject::invokeMethod(page.get(), "rename", Q_ARG(QVariant, 2), Q_ARG(QVariant, "DX"),
                                          Q_ARG(QVariant, " (dialogue)")));
    AudioLabelList expected = before;
    expected[2] = {"DX", before[2].fullLabel + " (dialogue)"};
    // The whole list travels back through onListChanged, yet only row 2 may differ. Should the
    // binding then return the same list to the model, an equal list raises no signal and the round
    // ends.
    EXPECT_EQ(project.userAudioLabels(), expected);
    // The item is fetched again because a change of the model may rebuild the delegates, which
    // would leave the earlier pointer dangling.
    ASSERT_TRUE(QMetaObject::invokeMethod(labelRows, "itemAt", Q_RETURN_ARG(QQuickItem*, third), Q_ARG(int, 2)));
    EXPECT_EQ(third->property("shortText").toString(), "DX");

    // A project offers manual, device, edit-list and input rec-run recording.
    auto* triggerRows = page->property("triggerRows").value<QObject*>();
    QStringList titles;
    for (int i = 0; i < triggerRows->property("count").toInt(); ++i) {
        QQuickItem* row = nullptr;
        ASSERT_TRUE(QMetaObject::invokeMethod(triggerRows, "itemAt", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, i)));
        titles << row->property("title").toString();
    }
    // Four captions and not six: the bound list has replaced the full set that a trigger proxy
    // starts with. The line break belongs to the last caption.
    EXPECT_EQ(titles, (QStringList{"manual", "external device via SDI", "EDL", "input\nrec-run TC"}));
    // A failing binding does not stop a page from being created; it shows up as a warning, so the
    // test asks for none.
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}

// Every list of choices a settings face hands out, bound into the list proxy of its values as
// a menu binds it; a list with a change signal is followed.
TEST(ProxyListPageTest, EveryChoiceListOfTheSettingsReachesItsListProxy)
{
    guiApp();
    // The settings keep the operator's choices of the machine in prefs.ini of the working folder.
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    WarningCatcher warnings;
    ProjectSettings project;
    SharedAutomationInfo shared;
    // Both lists are filled before the menus are made, since each menu below must have at least
    // one row.
    shared.setMasterClockDeviceModes({MasterClockLtcReader, MasterClockIrigGenerator});
    shared.setMasterClockGenModes({MasterClockExtJamSync, MasterClockPreset});
    QQmlEngine engine;
    // The names must be known to the root context before a component is created, as the bindings
    // are resolved against it.
    engine.rootContext()->setContextProperty("automation", project.automation());
    engine.rootContext()->setContextProperty("shared", &shared);
    // One menu to try: the proxy type, the object that offers the choices, the name QML knows that
    // object by, and the property holding the list.
    struct Binding {
        const char* type;
        QObject* face;
        const char* name;
        const char* property;
    };
    const std::vector<Binding> bindings{{"ProxyRecordTriggerList", project.automation(), "automation", "triggers"},
                                        {"ProxyTimecodeSourceList", project.automation(), "automation", "tcSources"},
                                        {"ProxyTimecodeSourceList", project.automation(), "automation",
                                         "triggerTCSources"},
                                        {"ProxyDeviceSourceList", project.automation(), "automation", "deviceSources"},
                                        {"ProxyGenTimecodeTypeList", project.automation(), "automation", "genTCTypes"},
                                        {"ProxyGenTimecodeSourceList", project.automation(), "automation",
                                         "genTCSources"},
                                        {"ProxyMasterClockDeviceModeList", &shared, "shared", "masterClockDeviceModes"},
                                        {"ProxyMasterClockGenModeList", &shared, "shared", "masterClockGenModes"}};
    // The menus are kept in the order of the bindings beyond the loop, since one of them is looked
    // at again after its source has changed.
    std::vector<std::unique_ptr<QObject>> menus;
    for (const Binding& binding : bindings) {
        QQmlComponent component(&engine);
        // The first entry, for example, gives ProxyRecordTriggerList { list: automation.triggers
        // }.
        const QString page = QString("import Tessaray 1.0\n%1 { list: %2.%3 }\n");
        component.setData(page.arg(binding.type, binding.name, binding.property).toUtf8(), QUrl("qrc:/menu.qml"));
        menus.emplace_back(component.create());
        ASSERT_TRUE(menus.back()) << component.errorString().toStdString();
        // Without this check two empty lists would compare equal and the next line would prove
        // nothing.
        EXPECT_GT(qobject_cast<BaseVectorModel*>(menus.back().get())->count(), 0) << binding.property;
        EXPECT_EQ(menus.back()->property("list"), binding.face->property(binding.property)) << binding.property;
    }
    shared.setMasterClockDeviceModes({MasterClockLtcGenerator});
    // Index 6, counted from 0, is the masterClockDeviceModes entry of the bindings; inserting an
    // entry before it means changing this number. The menu is not written to, so the new value can
    // only come through its binding.
    EXPECT_EQ(menus[6]->property("list").value<MasterClockDeviceModeList>(),
              MasterClockDeviceModeList{MasterClockLtcGenerator});
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}

// The JSON of project `name`'s file in the working folder; empty when there is none.
QJsonObject projectFile(const std::string& name)
{
    // The path is relative, so the function finds the file only while the test's working folder is
    // in force.
    QFile file(QString::fromStdString("projects/normal/" + name + ".json"));
    // A file that does not hold a valid JSON object gives an empty object too. A caller that polls
    // simply sees no matching value yet and asks again.
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

TEST(QmlProjectSelectorTest, AnIdLoadsItsProjectOnceAndEveryChangeIsSavedAtOnce)
{
    SystemChannelsRig rig(1, false);
    const int news = int(rig.ui.projectIdByName("news"));
    const int sport = int(rig.ui.projectIdByName("sport"));
    // 0 stands for no project in the selector, as the setPid(0) below shows, so the test needs a
    // real id here.
    ASSERT_NE(news, 0);
    QmlProjectSelector selector;
    QSignalSpy changed(&selector, &QmlProjectSelector::settingsChanged);
    QSignalSpy managerChanged(&selector, &QmlProjectSelector::uiManagerChanged);
    EXPECT_EQ(selector.settings(), nullptr);
    selector.setUiManager(&rig.ui);
    // Setting the same manager again is not announced, hence the single signal.
    selector.setUiManager(&rig.ui);
    EXPECT_EQ(managerChanged.count(), 1);

    selector.setPid(news);
    ProjectSettings* loaded = selector.settings();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->nameText(), "news");
    // The same id again must keep the object and stay silent, since pages hold on to the settings
    // they were given.
    selector.setPid(news);
    EXPECT_EQ(selector.settings(), loaded);
    EXPECT_EQ(changed.count(), 1);

    // No channel is on the project, so only the selector writes its file.
    const bool allowSpaces = !loaded->allowSpaces();
    loaded->setAllowSpaces(allowSpaces);
    // The event loop runs while the file is polled, so the save may happen some time after the
    // setter has returned. Nobody calls a save here.
    EXPECT_TRUE(processUntil([&] { return projectFile("news").value("allowSpaces") == allowSpaces; }));

    // Clearing the id drops the settings and counts as a change like any other.
    selector.setPid(0);
    EXPECT_EQ(selector.settings(), nullptr);
    EXPECT_EQ(changed.count(), 2);

    // A project a channel is on is that channel's settings object.
    rig.ui.channel(0)->setProjectId(sport);
    selector.setPid(sport);
    // The selector hands out the channel's own object instead of loading a second one, so an edit
    // on a page and the running channel work on the same settings.
    EXPECT_EQ(selector.settings(), rig.ui.channel(0)->projectSettingsObject());
    EXPECT_EQ(changed.count(), 3);
}

TEST(QmlProjectSelectorTest, WithoutAUIManagerAnIdHoldsNoSettings)
{
    QmlProjectSelector selector;
    selector.setPid(1);
    // The id is kept although no manager is there to find its project; the settings simply stay
    // null.
    EXPECT_EQ(selector.pid(), 1);
    EXPECT_EQ(selector.settings(), nullptr);
}

} // namespace
