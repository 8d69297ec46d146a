// The file chooser page through its C++ face, on a machine whose working folder is "C:" and
// whose prefs.ini binds "E:": the first drive when nothing is remembered, folders remembered per
// hint (not when cancelled), the single pattern's extension, the overwrite question, folder
// creation, renaming and deletion with their refusals; and the page as the program shows it,
// without a QML warning.

#include "qtui/ChannelController.h"
#include "qtui/DebugManager.h"
#include "qtui/FileManager.h"
#include "qtui/Translator.h"
#include "qtui/UIManager.h"
#include "qtui/UIStack.h"
#include "qtui/ui/PopupNotifier.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/models/DiskModel.h"
#include "qtui/ui/models/DirModel.h"
#include "qtui/ui/models/ListRoles.h"
#include "system/TessarayDriveMgr.h"
#include "system/TessaraySystem.h"
#include "utils/AppFolders.h"
#include "utils/Prefs.h"
#include "videoio/VideoIOManager.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "BrowseDatabase.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class FileManagerTest : public ::testing::Test {
protected:
    FileManagerTest()
    {
        fs::create_directories(folder / "e");
        writePrefsValue("drive_e", QString::fromStdString(folder / "e"));
    }
    // A use as a caller configures it, the page then pushed.
    void open(const QString& hint, const QStringList& filters, bool overwrite = false)
    {
        manager.setCheckOverwrite(overwrite);
        manager.setButtonText("save and close");
        manager.setHint(hint);
        manager.setNameFilters(filters);
        manager.setOnlyDirectories(false);
        manager.setMultiselect(false);
        manager.setUseDriveList(false);
        manager.update();
        ASSERT_TRUE(stack.push(&manager));
    }
    QString native(const std::string& path) const { return QString::fromStdString(path); }
    // Picks a drive, then a folder of the first or second column, by name.
    void pickDisk(const char* diskPath)
    {
        const Names disks = roleTexts(*disksOf(), ListRole::DiskPath);
        const auto row = std::find(disks.begin(), disks.end(), diskPath);
        ASSERT_NE(row, disks.end()) << diskPath;
        QMetaObject::invokeMethod(disksOf(), "handleClickByIndex", Q_ARG(int, int(row - disks.begin())));
    }
    static void pick(QObject* column, const char* name)
    {
        auto* model = qobject_cast<QAbstractItemModel*>(column);
        const Names names = roleTexts(*model, ListRole::Name);
        const auto row = std::find(names.begin(), names.end(), name);
        ASSERT_NE(row, names.end()) << name;
        QMetaObject::invokeMethod(column, "handleClickByIndex", Q_ARG(int, int(row - names.begin())));
    }
    QAbstractItemModel* disksOf() const { return qobject_cast<QAbstractItemModel*>(manager.diskModel()); }
    Names column(QObject* model) const { return roleTexts(*qobject_cast<QAbstractItemModel*>(model), ListRole::Name); }
    // The newest message's text, which is then closed; empty when there is none.
    std::string takeMessage()
    {
        PopupBox* box = popups.popup();
        if (!box)
            return {};
        const std::string text = box->message().toStdString();
        box->close();
        return text;
    }

    QGuiApplication& app = guiApp();
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    AppFolderTable table = makeAppFolderTable(QString::fromStdString(folder.path()));
    TessarayDriveMgr drives{DriveSources{folder / "mountinfo", folder / "sys", {}}};
    UIStack stack;
    PopupNotifier popups;
    FileManager manager{&stack, popups, drives, table};
    QSignalSpy chosen{&manager, &FileManager::fileChosen};
};

} // namespace

TEST_F(FileManagerTest, AUseSavesBesideItsRememberedFolderAndAsksBeforeItOverwrites)
{
    for (QObject* model : {manager.diskModel(), manager.dirModel(), manager.dirModelSecondary(), manager.fileModel()})
        new QAbstractItemModelTester(qobject_cast<QAbstractItemModel*>(model),
                                     QAbstractItemModelTester::FailureReportingMode::Fatal, model);
    EXPECT_TRUE(fs::is_directory(folder / "projects/normal")); // the program's folders were made

    // Nothing remembered yet: the first drive's root, "C:", with the program's folders.
    open("playlist", {"*.csv"});
    EXPECT_EQ(manager.folderPath(), native(folder.path()));
    EXPECT_TRUE(manager.root());
    EXPECT_EQ(column(manager.dirModel()), (Names{"assets", "channels", "EDL", "LUT", "projects", "stills"}));

    // Into E:, a new folder there, and into it.
    pickDisk("E:");
    EXPECT_EQ(manager.folderPath(), native(folder / "e"));
    EXPECT_EQ(manager.path(), "E:\\");
    manager.createFolder("lists");
    pick(manager.dirModel(), "lists");
    EXPECT_EQ(manager.folderPath(), native(folder / "e/lists"));
    EXPECT_FALSE(manager.root());
    EXPECT_EQ(column(manager.dirModel()), (Names{"lists"}));

    pickDisk("E:"); // the drive that holds the folder: it stays
    EXPECT_EQ(manager.folderPath(), native(folder / "e/lists"));

    // The single pattern's extension is added to the typed name.
    manager.setFileName("list");
    EXPECT_EQ(manager.chosenPath(), native(folder / "e/lists/list.csv"));
    manager.setFileName("list.csv");
    EXPECT_EQ(manager.chosenPath(), native(folder / "e/lists/list.csv.csv"));
    manager.setFileName("list");
    ASSERT_TRUE(stack.pop());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toString(), native(folder / "e/lists/list.csv"));
    std::ofstream(folder / "e/lists/list.csv") << "a,b\r\n";

    // Remembered for the hint; the existing file is picked from the list, and the question is
    // asked: No stays on the page, Yes chooses once and leaves.
    open("playlist", {"*.csv"}, true);
    EXPECT_EQ(manager.folderPath(), native(folder / "e/lists"));
    EXPECT_EQ(column(manager.fileModel()), (Names{"list"}));
    pick(manager.fileModel(), "list");
    EXPECT_EQ(manager.fileName(), "list");
    EXPECT_FALSE(stack.pop());
    ASSERT_NE(popups.popup(), nullptr);
    EXPECT_EQ(popups.popup()->message(), "File already exists. Do you want to overwrite it?");
    popups.popup()->reject();
    EXPECT_EQ(stack.top(), &manager);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_FALSE(stack.pop());
    popups.popup()->accept();
    EXPECT_NE(stack.top(), &manager);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toString(), native(folder / "e/lists/list.csv"));
    EXPECT_EQ(popups.popup(), nullptr);

    // A cancelled use chooses nothing and does not remember where it went.
    open("playlist", {"*.csv"}, true);
    manager.upOneLevel();
    EXPECT_EQ(manager.folderPath(), native(folder / "e"));
    manager.upOneLevel(); // a drive's own folder is as far up as it goes
    EXPECT_EQ(manager.folderPath(), native(folder / "e"));
    manager.onCancel();
    ASSERT_TRUE(stack.pop());
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(readPrefsValue("file_manager_hint_playlist", QString()).toString(), native(folder / "e/lists"));

    // A typed name that would leave the folder is refused, and the page stays.
    open("", {"*.csv"});
    manager.setFileName("../escape");
    EXPECT_FALSE(stack.pop());
    EXPECT_EQ(takeMessage(), "A name may not hold \"/\", \"\\\", \"..\" or control characters");
    EXPECT_EQ(chosen.count(), 0);
}

TEST_F(FileManagerTest, FoldersAreMadeRenamedAndDeletedOnlyByNamesThatStayInTheFolder)
{
    open("", {});
    pickDisk("E:");
    const std::string e = folder / "e";
    const std::string refusal = "A name may not hold \"/\", \"\\\", \"..\" or control characters";
    const auto treeNow = [&] { return runTool("find " + shellQuote(e) + " | sort"); };
    // A drive's own folder is never deleted, even when it is empty.
    manager.deleteFolder();
    EXPECT_EQ(takeMessage(), "Failed to delete folder");
    EXPECT_TRUE(fs::is_directory(e));
    const std::string before = treeNow();
    for (const char* bad : {"a/b", "..", "../up", "back\\slash", "line\nbreak", "tab\there", ""}) {
        SCOPED_TRACE(bad);
        manager.createFolder(bad);
        EXPECT_EQ(takeMessage(), refusal);
    }
    EXPECT_EQ(treeNow(), before);

    manager.createFolder("day1");
    EXPECT_TRUE(fs::is_directory(e + "/day1"));
    manager.createFolder("day1"); // there already
    EXPECT_EQ(takeMessage(), "Failed to create folder");
    manager.renameFolder("other"); // nor renamed
    EXPECT_EQ(takeMessage(), "Failed to rename folder");
    EXPECT_TRUE(fs::is_directory(e + "/day1"));

    pick(manager.dirModel(), "day1");
    manager.createFolder("take"); // shown in the second column
    EXPECT_EQ(column(manager.dirModelSecondary()), (Names{"take"}));
    manager.renameFolder("../../moved");
    EXPECT_EQ(takeMessage(), refusal);
    fs::create_directories(e + "/day2/keep");
    manager.renameFolder("day2"); // never over a folder that is there
    EXPECT_EQ(takeMessage(), "Failed to rename folder");
    EXPECT_TRUE(fs::is_directory(e + "/day2/keep"));
    manager.renameFolder("day 1 ü");
    EXPECT_EQ(manager.folderPath(), native(e + "/day 1 ü"));
    EXPECT_TRUE(fs::is_directory(e + "/day 1 ü/take"));
    EXPECT_EQ(QString::fromStdString(column(manager.dirModel())[0]), "day 1 ü");

    // Into the sub-folder, which holds something; then only a hidden file, which stays.
    pick(manager.dirModelSecondary(), "take");
    EXPECT_EQ(manager.folderPath(), native(e + "/day 1 ü/take"));
    std::ofstream(e + "/day 1 ü/take/clip.mov") << "x";
    manager.deleteFolder();
    EXPECT_EQ(takeMessage(), "Folder is not empty");
    fs::remove(e + "/day 1 ü/take/clip.mov");
    std::ofstream(e + "/day 1 ü/take/.index") << "x";
    manager.deleteFolder();
    EXPECT_EQ(takeMessage(), "Failed to delete folder");
    EXPECT_TRUE(fs::exists(e + "/day 1 ü/take/.index"));
    fs::remove(e + "/day 1 ü/take/.index");

    // Asked first; Yes removes it and goes to the parent.
    manager.onDeleteFolder();
    ASSERT_NE(popups.popup(), nullptr);
    EXPECT_EQ(popups.popup()->message(), "Are you sure you want to delete current folder?");
    popups.popup()->accept();
    EXPECT_FALSE(fs::exists(e + "/day 1 ü/take"));
    EXPECT_EQ(manager.folderPath(), native(e + "/day 1 ü"));
    EXPECT_EQ(column(manager.dirModelSecondary()), Names{});
}

TEST_F(FileManagerTest, SeveralFilesAreTheMarkedOnesOrElseTheTypedNameAndAFolderUseChoosesTheFolder)
{
    fs::create_directories(folder / "e/media");
    for (const char* name : {"b.mov", "a.mov", "c.mxf"})
        std::ofstream(folder / ("e/media/" + std::string(name))) << "x";
    QSignalSpy several{&manager, &FileManager::filesChosen};
    open("media", {"*.mov", "*.mxf"});
    manager.setMultiselect(true);
    pickDisk("E:");
    pick(manager.dirModel(), "media");
    EXPECT_EQ(column(manager.fileModel()), (Names{"a.mov", "b.mov", "c.mxf"}));
    pick(manager.fileModel(), "c.mxf");
    pick(manager.fileModel(), "a.mov");
    ASSERT_TRUE(stack.pop());
    ASSERT_EQ(several.count(), 1);
    // In the list's own order, which is the folder's (the sorted view only shows it so).
    EXPECT_EQ(several.takeFirst().at(0).toStringList(),
              QStringList({native(folder / "e/media/a.mov"), native(folder / "e/media/c.mxf")}));
    EXPECT_EQ(chosen.count(), 0);

    // Nothing marked: the folder joined with the typed name.
    open("media", {"*.mov", "*.mxf"});
    manager.setMultiselect(true);
    manager.setFileName("new.mov");
    ASSERT_TRUE(stack.pop());
    EXPECT_EQ(several.count(), 0);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toString(), native(folder / "e/media/new.mov"));

    // A folder use chooses the folder itself.
    open("media", {});
    manager.setOnlyDirectories(true);
    manager.setMultiselect(false);
    ASSERT_TRUE(stack.pop());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toString(), native(folder / "e/media"));
}

TEST(FileManagerPageTest, TheProgramShowsTheChooserWhichTakesATypedNameWithoutAWarning)
{
    QGuiApplication& app = guiApp();
    (void)app;
    WarningCatcher catcher;
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    Translator translator;
    UIManager ui;
    VideoIOManager devices;
    TessaraySystem system(devices);
    ui.attachSystem(system);
    ui.addChannel(new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr, nullptr, 0, &ui));
    ui.start();
    ASSERT_NE(ui.fileManager(), nullptr);
    QSignalSpy chosen{ui.fileManager(), &FileManager::fileChosen};

    QQuickView view;
    view.rootContext()->setContextProperty("translator", &translator);
    view.rootContext()->setContextProperty("ui", &ui);
    view.setSource(QUrl("qrc:/qml/main.qml"));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    DebugManager debug(&view);
    view.rootContext()->setContextProperty("debug", &debug);
    view.show();
    view.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view, int(kMustSucceedMs)));
    const auto find = [&](const char* name) { return view.rootObject()->findChild<QQuickItem*>(name); };
    const auto click = [&](QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        view.grabWindow();
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    };

    ui.switchToFileManagerView("save and close", false, false, "playlist", {"*.csv"});
    ASSERT_TRUE(processUntil([&] { return find("FileManager") != nullptr; }));
    QQuickItem* disks = find("diskList");
    ASSERT_NE(disks, nullptr);
    EXPECT_GE(disks->property("count").toInt(), 1); // "C:" at least
    EXPECT_EQ(find("acceptButton")->property("text").toString(), "save and close");
    EXPECT_EQ(find("folderPath")->property("text").toString(), "C:\\");

    // What start-up told the operator would cover the page.
    while (PopupBox* box = ui.popupNotifier()->popup())
        box->close();
    click(find("fileNameField"));
    ASSERT_TRUE(processUntil([&] { return find("fileNameField")->hasActiveFocus(); }));
    for (char key : std::string("list"))
        QTest::keyClick(&view, key);
    ASSERT_TRUE(processUntil([&] { return ui.fileManager()->fileName() == "list"; }));
    click(find("acceptButton"));
    ASSERT_TRUE(processUntil([&] { return find("FileManager") == nullptr; }));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toString(), QString::fromStdString(folder / "list.csv"));
    EXPECT_EQ(ui.top(), static_cast<Controller*>(ui.channelView()));

    // Cancelled: nothing chosen.
    ui.switchToFileManagerView("save and close", false, false, "playlist", {"*.csv"});
    ASSERT_TRUE(processUntil([&] { return find("FileManager") != nullptr; }));
    click(find("cancelButton"));
    ASSERT_TRUE(processUntil([&] { return find("FileManager") == nullptr; }));
    EXPECT_EQ(chosen.count(), 0);
    ui.stop();
    EXPECT_EQ(catcher.warnings(), QStringList());
}
