#include "settings/UserListModel.h"

#include "../support/TempFolder.h"
#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QSignalSpy>

#include <filesystem>
#include <fstream>

namespace {

class UserListModelTest : public ::testing::Test {
protected:
    void fill(const QStringList& names, int current)
    {
        for (const QString& name : names)
            model.addUser(name);
        model.setCurrentIndex(current);
        changes.clear();
    }

    QString path(const std::string& name) const { return QString::fromStdString(folder / name); }

    TempFolder folder;
    UserListModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QSignalSpy changes{&model, &UserListModel::currentIndexChanged};
};

} // namespace

TEST_F(UserListModelTest, AddingRefusesAnEqualName)
{
    fill({"Ann", "Ann", "ann", "", ""}, 0);
    EXPECT_EQ(model.names(), QStringList({"Ann", "ann", ""}));
    EXPECT_EQ(model.data(model.index(1), UserListModel::NameRole).toString(), "ann");
    EXPECT_FALSE(model.data(model.index(1), Qt::UserRole + 1).isValid());
    EXPECT_EQ(model.roleNames().value(Qt::UserRole), "name");
}

TEST_F(UserListModelTest, DeletingFollowsTheCurrentName)
{
    struct Case {
        QStringList names;
        int current;
        int deleted;
        int currentAfter;
        QString currentName;
    };
    const Case cases[] = {
        {{"A"}, 0, 0, 0, ""},
        {{"A", "B", "C"}, 2, 0, 1, "C"},
        {{"A", "B", "C"}, 2, 2, 0, "A"},
        {{"X", "Y", "X"}, 0, 0, 1, "X"},
        {{"A", "B"}, 1, 2, 1, "B"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.names.join(',').toStdString() + " delete " + std::to_string(row.deleted));
        UserListModel list;
        // Names are added unique; renaming is the way to equal names.
        for (int i = 0; i < row.names.size(); ++i) {
            list.addUser(QString::number(i));
            list.renameUser(i, row.names[i]);
        }
        list.setCurrentIndex(row.current);
        list.deleteUser(row.deleted);
        EXPECT_EQ(list.currentIndex(), row.currentAfter);
        EXPECT_EQ(list.currentName(), row.currentName);
    }
}

TEST_F(UserListModelTest, TheCurrentIndexIsNeverClamped)
{
    fill({"a", "b"}, 0);
    model.setCurrentIndex(5);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(model.currentIndex(), 5);
    EXPECT_EQ(model.currentName(), "");
    model.setCurrentIndex(5);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(UserListModelTest, SortAndSwapKeepTheCurrentName)
{
    fill({"bob", "Al", "al"}, 2);
    model.sort();
    EXPECT_EQ(model.names(), QStringList({"Al", "al", "bob"}));
    EXPECT_EQ(model.currentName(), "al");
    EXPECT_EQ(model.currentIndex(), 1);
    model.swap(1, 1);
    EXPECT_EQ(changes.count(), 2);
    model.swap(1, 2);
    EXPECT_EQ(model.names(), QStringList({"Al", "bob", "al"}));
    EXPECT_EQ(model.currentName(), "al");
    QSignalSpy layouts(&model, &UserListModel::layoutChanged);
    model.swap(0, 3);
    EXPECT_EQ(layouts.count(), 1);
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(UserListModelTest, ImportsReplaceTheList)
{
    fill({"old"}, 0);
    std::ofstream(folder / "names.txt") << "A\n\nB\nB\n";
    model.setCurrentIndex(3);
    model.loadFromFile(path("names.txt"));
    EXPECT_EQ(model.names(), QStringList({"A", "B", "B"}));
    EXPECT_EQ(model.currentIndex(), 0);

    std::ofstream(folder / "names.xml") << "<tessaray><user_list><user_name current='false'>x</user_name>"
                                           "<user_name/><user_name current='false'> y </user_name></user_list></tessaray>";
    model.setCurrentIndex(7);
    model.loadFromFile(path("names.xml"));
    EXPECT_EQ(model.names(), QStringList({"x", "", "y"}));
    EXPECT_EQ(model.currentIndex(), 7);

    // Unreadable files change nothing.
    std::ofstream(folder / "broken.xml") << "<tessaray><user_list>";
    model.loadFromFile(path("broken.xml"));
    model.loadFromFile(path("missing.txt"));
    EXPECT_EQ(model.names(), QStringList({"x", "", "y"}));
}

TEST_F(UserListModelTest, ExportAppendsTheSuffixAndImportsBack)
{
    fill({"Ann", "B\xc3\xa9la & <Co>"}, 1);
    struct Case {
        const char* given;
        const char* written;
    };
    for (const Case row : {Case{"list", "list.xml"}, Case{"list.txt", "list.txt.xml"}, Case{"list.XML", "list.XML.xml"},
                           Case{"plain.xml", "plain.xml"}}) {
        ASSERT_TRUE(model.saveToFile(path(row.given))) << row.given;
        EXPECT_TRUE(std::filesystem::exists(folder / row.written)) << row.written;
    }
    EXPECT_TRUE(xmllintAccepts(folder / "plain.xml"));
    UserListModel read;
    read.loadFromFile(path("plain.xml"));
    EXPECT_EQ(read.names(), model.names());
    EXPECT_EQ(read.currentIndex(), 1);
    EXPECT_FALSE(model.saveToFile(path("missing/list")));
}

TEST_F(UserListModelTest, JsonRoundTripsInsideOneReset)
{
    fill({"a", "b"}, 1);
    QStringList errors;
    QJsonValue json;
    ASSERT_TRUE(toJsonValue(json, model, errors));
    EXPECT_EQ(json.toObject()["userList"].toArray().size(), 2);

    UserListModel read;
    QSignalSpy resets(&read, &UserListModel::modelReset);
    ASSERT_TRUE(fromJsonValue(json, read, errors));
    EXPECT_EQ(read.names(), model.names());
    EXPECT_EQ(read.currentIndex(), 1);
    EXPECT_EQ(resets.count(), 1);

    const QJsonObject bad = QJsonDocument::fromJson(R"({"userList": ["x", 1], "currentIndex": 0})").object();
    EXPECT_FALSE(fromJsonValue(bad, read, errors));
    EXPECT_EQ(read.names(), model.names());
    EXPECT_EQ(read.currentIndex(), 1);
    EXPECT_EQ(errors, QStringList({"String expected instead of QJsonValue(double, 1)", "Can't parse attribute 'userList'"}));

    errors.clear();
    ASSERT_TRUE(fromJsonValue(QJsonObject(), read, errors));
    EXPECT_TRUE(read.names().isEmpty());
    EXPECT_EQ(read.currentIndex(), 0);
}
