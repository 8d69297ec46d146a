// The edit-playlist page's assemble tab over the editor, as the window shows it: it loads
// without a QML warning, shows the assets, and its buttons select, trim, duplicate, move, delete
// and save what the editor holds.

#include "PlaylistEditorRig.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace {

// Searches the visual tree depth first, the item itself included, and returns the first match, or
// null when no item has the name.
QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

} // namespace

TEST_F(EditorFixture, ThePageShowsTheAssetsAndItsButtonsEditThem)
{
    WarningCatcher catcher;
    const std::string a = makeClip(rig, "a.mov", 20);
    const std::string b = makeClip(rig, "b.mov", 10);
    startPlaylist();
    editor.addAssets({TYDbTakeInfo(), TYDbTakeInfo()}, {a, b});

    QQuickView view;
    // Initial properties are applied while the root object is created, so they have to be in place
    // before setSource().
    view.setInitialProperties({{"editor", QVariant::fromValue<QObject*>(&editor)}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1280, 720);
    view.setSource(QUrl("qrc:/qml/Playlists/AssemblePlaylist.qml"));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QQuickItem* root = view.rootObject();
    ASSERT_EQ(root->objectName(), "AssemblePlaylist");
    const auto tap = [&](const QString& name) {
        // Pending events run first, so that rows and buttons changed by the previous step are up
        // to date before the item is looked up and its position is taken.
        QCoreApplication::processEvents();
        QQuickItem* item = findItem(root, name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        // A click on a disabled item would do nothing and show up only as a puzzling failure
        // further on. ASSERT leaves just this lambda, which therefore returns void.
        ASSERT_TRUE(item->isEnabled()) << name.toStdString();
        QTest::mouseClick(&view, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, 10)).toPoint());
        QCoreApplication::processEvents();
    };
    const auto setValue = [&](const QString& name, int value) {
        QQuickItem* item = findItem(root, name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        item->setProperty("value", value);
    };

    tap("playlistAsset1");
    EXPECT_EQ(model.selectedIndices(), QList<int>{1});
    setValue("assetInFrame", 2);
    setValue("assetOutFrame", 6);
    tap("setAssetInOutButton");
    // Both ends count: frames 2 to 6 are 5 frames, and with the 20 of a.mov that makes 25.
    EXPECT_EQ(editor.durationFrames(), 25u);
    tap("duplicateButton");
    tap("moveLeftButton");
    // Duplicating row 1 gives a, b, b; moving the selected row 1 left gives b, a, b, and the
    // selection follows the clip to row 0.
    EXPECT_EQ(assetNames(model), (std::vector<std::string>{"b.mov", "a.mov", "b.mov"}));
    EXPECT_EQ(model.selectedIndices(), QList<int>{0});
    tap("deleteSelectedButton");
    EXPECT_EQ(assetNames(model), (std::vector<std::string>{"a.mov", "b.mov"}));
    tap("saveButton");
    // Read back from the database rather than from the editor. The remaining b.mov counts its full
    // 10 frames, not the 5 of the trimmed one just deleted, so 20 + 10 = 30.
    EXPECT_EQ(rig.sqlite("SELECT name, duration FROM playlists"), "show|30\n");
    // At 25 fps those 30 frames are one second and 5 frames, hence 00:00:01:05.
    EXPECT_EQ(findItem(root, "playlistTiming")->property("text").toString().toStdString(),
              editor.start().toStdString() + " - " + editor.end().toStdString() + "  (00:00:01:05)");
    EXPECT_TRUE(catcher.warnings().isEmpty()) << catcher.warnings().join("\n").toStdString();
}
