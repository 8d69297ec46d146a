/*
 * Drives a SceneModel through its edits, its text and XML files and its JSON form, and checks the
 * names, the current index and the signals after each step. Apart from the deletion table, the
 * tests work on the fixture's model, which a Qt model tester and a spy on the index signal watch
 * throughout. fill() loads the scenes and then clears that spy, so later counts cover the test's
 * own calls. Where a deletion, an import or a JSON read leaves no scene, one with the name given
 * to the constructor takes its place.
 */
#include "settings/SceneModel.h"

#include "../support/TempFolder.h"
#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QSignalSpy>

#include <fstream>

namespace {

class SceneModelTest : public ::testing::Test {
protected:
    // A list of the given names with `current` as its current index.
    void fill(const QStringList& names, int current)
    {
        for (const QString& name : names)
            model.addScene(name);
        // Comes after the scenes are added, since an index outside the list is not announced. The
        // clear that follows drops the signals of the setup.
        model.setCurrentIndex(current);
        changes.clear();
    }

    QStringList names() const
    {
        QStringList list;
        for (const Scene& scene : model.scenes())
            list << scene.name;
        return list;
    }

    QString path(const std::string& name) const { return QString::fromStdString(folder / name); }

    void writeText(const std::string& name, const std::string& text) const
    {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the model reads it. Binary mode keeps "\r\n" and "\n" exactly as given.
        std::ofstream(folder / name, std::ios::binary) << text;
    }

    TempFolder folder;
    SceneModel model{QStringLiteral("scene1")};
    // Declared after the model, as this tester and the spy below take its address when they are
    // built. With Fatal, a breach of the item model rules ends the program and does not just log a
    // message.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QSignalSpy changes{&model, &SceneModel::currentIndexChanged};
};

} // namespace

TEST_F(SceneModelTest, DeletingKeepsASceneAndACurrentEntry)
{
    struct Case {
        QStringList names;
        int current;
        int deleted;
        QStringList after;
        int currentAfter;
        int announced;
    };
    // Deleting the current scene selects index 0, not a neighbour. Deleting before it moves the
    // index from 2 to 1, so "c" stays current; deleting after it changes and announces nothing.
    // Replacing the last scene is announced although the index is 0 before and after. Index 5 is
    // ignored.
    const Case cases[] = {
        {{"a"}, 0, 0, {"scene1"}, 0, 1},
        {{"a", "b", "c"}, 2, 2, {"a", "b"}, 0, 1},
        {{"a", "b", "c"}, 2, 0, {"b", "c"}, 1, 1},
        {{"a", "b", "c"}, 0, 2, {"a", "b"}, 0, 0},
        {{"a", "b"}, 0, 5, {"a", "b"}, 0, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.names.join(',').toStdString() + " delete " + std::to_string(row.deleted));
        SceneModel list{QStringLiteral("scene1")};
        QSignalSpy spy(&list, &SceneModel::currentIndexChanged);
        for (const QString& name : row.names)
            list.addScene(name);
        list.setCurrentIndex(row.current);
        spy.clear();
        list.deleteScene(row.deleted);
        QStringList after;
        for (const Scene& scene : list.scenes())
            after << scene.name;
        EXPECT_EQ(after, row.after);
        EXPECT_EQ(list.currentIndex(), row.currentAfter);
        EXPECT_EQ(spy.count(), row.announced);
    }
}

TEST_F(SceneModelTest, TheCurrentIndexIsStoredButAnnouncedOnlyInsideTheList)
{
    model.addScene(QStringLiteral("a"));
    // Adding the first scene does not select it.
    EXPECT_EQ(model.currentIndex(), -1);
    model.setCurrentIndex(0);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(model.currentSceneName(), "a");
    model.setCurrentIndex(3);
    model.setCurrentIndex(-1);
    EXPECT_EQ(model.currentIndex(), -1);
    // Still the one signal from index 0: neither 3 nor -1 lies inside the list of one scene.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(model.currentSceneName(), "");
}

TEST_F(SceneModelTest, EditsOutsideTheListAreIgnored)
{
    fill({"a"}, 0);
    QSignalSpy data(&model, &SceneModel::dataChanged);
    // Index 1 is just past the end of a list of one, and -1 lies before its start, so both bounds
    // are tried.
    model.renameScene(1, QStringLiteral("x"));
    model.setSceneData(-1, true, true, true, 1, 1);
    EXPECT_EQ(data.count(), 0);
    EXPECT_EQ(model.name(7), "");
    EXPECT_FALSE(model.night(-1));
    EXPECT_EQ(model.slate(1), 0);

    model.renameScene(0, QStringLiteral("b"));
    model.setSceneData(0, true, false, true, 99, 7);
    ASSERT_EQ(data.count(), 2);
    // The third argument of dataChanged lists the changed roles. A rename names just its own role;
    // setSceneData sends an empty list, which in Qt means that all roles may have changed.
    EXPECT_EQ(data[0][2].value<QVector<int>>(), QVector<int>{SceneModel::NameRole});
    EXPECT_TRUE(data[1][2].value<QVector<int>>().isEmpty());
    EXPECT_EQ(model.scenes()[0], (Scene{"b", true, false, true, 99, 7}));
    EXPECT_EQ(model.data(model.index(0), SceneModel::NameRole).toString(), "b");
}

TEST_F(SceneModelTest, SwapMovesTheCurrentSceneAndAlwaysRelaysOut)
{
    fill({"a", "b", "c"}, 2);
    QSignalSpy layouts(&model, &SceneModel::layoutChanged);
    // Nothing moves, yet the index is announced again because the current scene is one of the two.
    model.swap(2, 2);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(model.currentIndex(), 2);
    // The current scene "c" goes from 2 to 0 and the index follows it.
    model.swap(0, 2);
    EXPECT_EQ(names(), QStringList({"c", "b", "a"}));
    EXPECT_EQ(model.currentIndex(), 0);
    EXPECT_EQ(changes.count(), 2);
    model.swap(-1, 0);
    EXPECT_EQ(changes.count(), 2);
    // Three calls give three layout changes, including the one with index -1 that moved nothing.
    EXPECT_EQ(layouts.count(), 3);
}

TEST_F(SceneModelTest, SortFindsTheCurrentSceneAgain)
{
    fill({"b", "a", "B"}, 1);
    model.sort();
    // Upper case sorts before lower case, so "B" comes before "a".
    EXPECT_EQ(names(), QStringList({"B", "a", "b"}));
    EXPECT_EQ(model.currentSceneName(), "a");
    EXPECT_EQ(changes.count(), 0); // "a" is still at index 1
    model.setCurrentIndex(0);
    // The current scene "B" becomes "z" and sorts to the end, so the index must go from 0 to 2.
    model.renameScene(0, QStringLiteral("z"));
    model.sort();
    EXPECT_EQ(model.currentIndex(), 2);
    EXPECT_EQ(model.currentSceneName(), "z");
}

TEST_F(SceneModelTest, TextImportTakesEveryNonEmptyLine)
{
    fill({"old"}, 0);
    // Covers both line endings, an empty line, which is dropped, and a line of two spaces, which
    // is kept as a name.
    writeText("scenes.txt", "A\r\n\r\n  \nB\n");
    model.loadFromFile(path("scenes.txt"));
    EXPECT_EQ(names(), QStringList({"A", "  ", "B"}));
    EXPECT_EQ(model.currentIndex(), 0);

    writeText("empty.txt", "");
    // Index 2 would lie outside the one-scene list that results, so the import has to bring it
    // back to 0.
    model.setCurrentIndex(2);
    model.loadFromFile(path("empty.txt"));
    EXPECT_EQ(names(), QStringList({"scene1"}));
    EXPECT_EQ(model.currentIndex(), 0);

    model.loadFromFile(path("missing.txt"));
    EXPECT_EQ(names(), QStringList({"scene1"}));

    // Only the lower-case suffix means text: this one is read as a scene list file.
    writeText("SCENES.TXT", "A\nB\n");
    model.loadFromFile(path("SCENES.TXT"));
    EXPECT_EQ(names(), QStringList({"scene1"}));
}

TEST_F(SceneModelTest, ExportedFilesImportBack)
{
    // The names hold leading spaces, letters outside ASCII and characters that XML must escape.
    fill({"  lead", "Ünïcode <&>", "c"}, 1);
    model.setSceneData(1, true, true, false, 42, 7);
    ASSERT_TRUE(model.saveToFile(path("list.csl")));
    EXPECT_TRUE(xmllintAccepts(folder / "list.csl"));
    // Searching backwards from position 0 can match only at the start, so this tests that the file
    // begins with the UTF-8 byte order mark and the XML declaration.
    EXPECT_EQ(readWholeFile(folder / "list.csl").rfind("\xEF\xBB\xBF<?xml", 0), 0u);

    SceneModel imported{QStringLiteral("scene1")};
    imported.loadFromFile(path("list.csl"));
    ASSERT_EQ(imported.count(), 3);
    EXPECT_EQ(imported.name(0), "lead"); // white space at the ends is lost
    // Compares the flags and both numbers along with the name.
    EXPECT_EQ(imported.scenes()[1], model.scenes()[1]);
    EXPECT_EQ(imported.currentIndex(), 1);
    EXPECT_FALSE(model.saveToFile(path("missing/list.csl")));
}

TEST_F(SceneModelTest, XmlImportWithoutACurrentSceneKeepsTheIndex)
{
    // Neither scene is marked as the current one.
    writeText("two.csl", "<tessaray><scenes><scene><name>x</name></scene><scene><name>y</name></scene>"
                         "</scenes></tessaray>");
    fill({"a", "b", "c", "d"}, 3);
    model.loadFromFile(path("two.csl"));
    EXPECT_EQ(model.count(), 2);
    EXPECT_EQ(model.currentIndex(), 3); // beyond the end, as it was
    EXPECT_EQ(model.currentSceneName(), "");

    SceneModel fresh{QStringLiteral("sub1")};
    fresh.loadFromFile(path("two.csl"));
    // A new list has index -1, which the import turns into 0, while the 3 above was left as it
    // was.
    EXPECT_EQ(fresh.currentIndex(), 0);

    writeText("broken.csl", "<tessaray><scenes>");
    fresh.loadFromFile(path("broken.csl"));
    ASSERT_EQ(fresh.count(), 1);
    EXPECT_EQ(fresh.name(0), "sub1");
}

TEST_F(SceneModelTest, JsonRoundTripsAndAFailedListIsKept)
{
    fill({"a", "b"}, 1);
    model.setSceneData(0, true, false, true, 3, 4);
    QStringList errors;
    QJsonValue json;
    ASSERT_TRUE(toJsonValue(json, &model, errors));
    EXPECT_EQ(json.toObject()["currentIndex"].toDouble(), 1);

    SceneModel read{QStringLiteral("scene1")};
    ASSERT_TRUE(fromJsonValue(json, &read, errors));
    EXPECT_EQ(read.scenes(), model.scenes());
    EXPECT_EQ(read.currentIndex(), 1);
    EXPECT_TRUE(errors.isEmpty());

    // The second scene has no name. That fails the whole read: neither the valid "x" nor the index
    // 0 is taken over.
    const QJsonObject noName = QJsonDocument::fromJson(R"({"scenes": [{"name": "x"}, {"night": true}],
                                                          "currentIndex": 0})")
                                   .object();
    EXPECT_FALSE(fromJsonValue(noName, &read, errors));
    EXPECT_EQ(read.scenes(), model.scenes());
    EXPECT_EQ(read.currentIndex(), 1);
    // The inner cause comes first, then the attribute that holds it.
    EXPECT_EQ(errors, QStringList({"JSON object has no attribute 'name'", "Can't parse attribute 'scenes'"}));

    errors.clear();
    // An empty object is valid input: the absent list becomes the default scene and the index goes
    // from 1 to 0.
    ASSERT_TRUE(fromJsonValue(QJsonObject(), &read, errors));
    ASSERT_EQ(read.count(), 1);
    EXPECT_EQ(read.name(0), "scene1");
    EXPECT_EQ(read.currentIndex(), 0);
}
