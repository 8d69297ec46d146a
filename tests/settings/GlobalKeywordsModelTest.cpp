/*
 * Tests a checkable keyword list as an item model and as JSON. The fixture pairs a system list,
 * which starts with the built-in keywords, with a user list, which starts empty. A model tester
 * watches both throughout, so a wrong signal or index stops the run even where a test doesn't look
 * for it. The JSON readers report failure through their return value and append their messages to
 * a string list, innermost first.
 */
#include "settings/GlobalKeywordsModel.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QSignalSpy>

namespace {

const QStringList kBuiltIn = {"%P (Project Name)", "%S (Scene Name)",  "%u (Sub-scene Name)",
                              "%I (Input Name)",   "%i (Input Label)", "%1 (User list 1)",
                              "%2 (User list 2)",  "%3 (User list 3)", "%E (Encoder Name)"};

QStringList keywords(const GlobalKeywordsModel& list)
{
    QStringList texts;
    for (const KeywordEntry& entry : list.entries())
        texts << entry.keyword;
    return texts;
}

// A JSON document has an array or object at its root, so the text is wrapped in an array and taken
// out again. That lets a case be a bare value such as 7.
QJsonValue parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

class GlobalKeywordsTest : public ::testing::Test {
protected:
    GlobalKeywordsModel system{0, nullptr};
    GlobalKeywordsModel user{GlobalKeywordsModel::UserListMode, nullptr};
    // The testers hold pointers to the models, so they are declared after them and destroyed
    // before them.
    QAbstractItemModelTester systemTester{&system, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester userTester{&user, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QStringList errors;
};

} // namespace

TEST_F(GlobalKeywordsTest, SystemListsStartWithTheBuiltInKeywords)
{
    EXPECT_EQ(keywords(system), kBuiltIn);
    EXPECT_TRUE(system.selectedKeywords().isEmpty());
    EXPECT_EQ(user.rowCount(), 0);
    // A list built with no arguments gets no built-in keywords either.
    EXPECT_EQ(GlobalKeywordsModel().rowCount(), 0);
    // Qt::UserRole is 256, so the roles are the first two after it. The names are what QML
    // delegates bind to.
    EXPECT_EQ(system.roleNames(), (QHash<int, QByteArray>{{257, "itemSelected"}, {258, "keyword"}}));
}

TEST_F(GlobalKeywordsTest, AddingRefusesAnEqualText)
{
    user.addItem(QStringLiteral("night"));
    // Refused as a whole: the existing "night" doesn't take over the tick. The comparison is
    // case-sensitive, so "Night" is a new entry, and an empty text is accepted once.
    user.addItem(QStringLiteral("night"), true);
    user.addItem(QStringLiteral("Night"), true);
    user.addItem(QString());
    user.addItem(QString());
    EXPECT_EQ(keywords(user), QStringList({"night", "Night", ""}));
    // Renaming doesn't look for duplicates and keeps the tick. The list now holds "night" twice,
    // and the single selected "night" at the end is this second row.
    user.rename(QStringLiteral("night"), 1);
    user.addItem(QStringLiteral("night"));
    EXPECT_EQ(keywords(user), QStringList({"night", "night", ""}));
    EXPECT_EQ(user.selectedKeywords(), QStringList({"night"}));
}

TEST_F(GlobalKeywordsTest, IndexesOutsideTheListAreIgnored)
{
    user.addItem(QStringLiteral("a"));
    QSignalSpy data(&user, &GlobalKeywordsModel::dataChanged);
    EXPECT_EQ(user.keyword(-1), "");
    EXPECT_EQ(user.keyword(1), "");
    user.removeItem(1);
    user.rename(QStringLiteral("x"), -1);
    // The list has one row, so the sibling at row 1 is an invalid index.
    EXPECT_FALSE(user.setData(user.index(0).sibling(1, 0), true, GlobalKeywordsModel::ItemSelectedRole));
    EXPECT_FALSE(user.data(user.index(0), Qt::DisplayRole).isValid());
    EXPECT_FALSE(user.setData(user.index(0), true, Qt::DisplayRole));
    EXPECT_EQ(keywords(user), QStringList({"a"}));
    EXPECT_EQ(data.count(), 0);

    // Row 2 is ticked before row 0, yet the selection comes back in list order.
    ASSERT_TRUE(system.setData(system.index(2), true, GlobalKeywordsModel::ItemSelectedRole));
    ASSERT_TRUE(system.setData(system.index(0), true, GlobalKeywordsModel::ItemSelectedRole));
    EXPECT_EQ(system.selectedKeywords(), QStringList({"%P (Project Name)", "%u (Sub-scene Name)"}));
}

TEST_F(GlobalKeywordsTest, SortIsStableAndAlwaysAnnounced)
{
    user.addItem(QStringLiteral("b"), true);
    user.addItem(QStringLiteral("B"));
    user.addItem(QStringLiteral("a"));
    // Created after the adds, so it counts just what sort emits.
    QSignalSpy data(&user, &GlobalKeywordsModel::dataChanged);
    user.sort();
    // The order is by character code, with "B" (66) before "a" (97) and "b" (98). The tick moves
    // along with "b".
    EXPECT_EQ(keywords(user), QStringList({"B", "a", "b"}));
    EXPECT_EQ(user.selectedKeywords(), QStringList({"b"}));
    EXPECT_EQ(data.count(), 1);

    GlobalKeywordsModel one{1, nullptr};
    one.addItem(QStringLiteral("x"));
    QSignalSpy oneData(&one, &GlobalKeywordsModel::dataChanged);
    one.sort();
    // A single row can't move, but the sort is still announced. An empty list has no row to report
    // and stays silent.
    EXPECT_EQ(oneData.count(), 1);
    GlobalKeywordsModel none{1, nullptr};
    QSignalSpy noneData(&none, &GlobalKeywordsModel::dataChanged);
    none.sort();
    EXPECT_EQ(noneData.count(), 0);
}

TEST_F(GlobalKeywordsTest, JsonRoundTrips)
{
    GlobalKeywordsModel list{1, nullptr};
    list.addItem(QStringLiteral("%P (Project Name)"), true);
    list.addItem(QStringLiteral("mine"));
    QJsonValue json;
    ASSERT_TRUE(JsonAttributeWriter::writeGlobalKeywords(list, json, errors));
    const QJsonValue expected = parse(R"json({"keywords": [{"keyword": "%P (Project Name)", "selected": true},
                                                           {"keyword": "mine", "selected": false}]})json");
    EXPECT_EQ(json, expected);
    GlobalKeywordsModel read{1, nullptr};
    ASSERT_TRUE(JsonAttributeReader::readGlobalKeywords(json, read, errors));
    EXPECT_EQ(read.entries(), list.entries());

    // Reading replaces the two entries from before. An empty object becomes a default entry, and
    // an unknown key is ignored.
    ASSERT_TRUE(JsonAttributeReader::readGlobalKeywords(parse(R"({"keywords": [{}], "other": 1})"), read, errors));
    EXPECT_EQ(read.entries(), std::vector<KeywordEntry>{KeywordEntry{}});
    // A missing "keywords" key counts as an empty list, not as an error.
    ASSERT_TRUE(JsonAttributeReader::readGlobalKeywords(QJsonObject(), read, errors));
    EXPECT_EQ(read.rowCount(), 0);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GlobalKeywordsTest, ABadListFallsBackAndTheReadGoesOn)
{
    struct Case {
        const char* json;
        QStringList lines;
    };
    // The messages climb from the bad value to the attribute around it. The last two cases fail
    // without a message, so callers have to check the return value and not the list of lines.
    const Case cases[] = {
        {R"({"keywords": [{"keyword": 5}]})",
         {"String expected instead of QJsonValue(double, 5)", "Can't parse attribute 'keyword'",
          "Can't parse attribute 'keywords'"}},
        {R"({"keywords": [{"keyword": "a", "selected": "yes"}]})",
         {"Boolean expected instead of QJsonValue(string, \"yes\")", "Can't parse attribute 'selected'",
          "Can't parse attribute 'keywords'"}},
        {R"({"keywords": [3]})", {"Can't parse attribute 'keywords'"}},
        {R"({"keywords": 3})", {"Array expected instead of QJsonValue(double, 3)", "Can't parse attribute 'keywords'"}},
        {R"([])", {}},
        {R"(7)", {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.json);
        system.clear();
        user.clear();
        user.addItem(QStringLiteral("kept"));
        // Starts after clear, so the one reset expected below comes from the system list going
        // back to its built-in keywords.
        QSignalSpy systemResets(&system, &GlobalKeywordsModel::modelReset);
        QStringList lines;
        // The direct reader returns false and leaves "kept" in place. The two fromJsonValue calls
        // below return true for the same input, so one bad list doesn't fail the read of whatever
        // contains it.
        EXPECT_FALSE(JsonAttributeReader::readGlobalKeywords(parse(row.json), user, lines));
        EXPECT_EQ(lines, row.lines);
        EXPECT_TRUE(fromJsonValue(parse(row.json), &system, lines));
        EXPECT_TRUE(fromJsonValue(parse(row.json), &user, lines));
        EXPECT_EQ(keywords(system), kBuiltIn);
        EXPECT_EQ(keywords(user), QStringList({"kept"}));
        EXPECT_EQ(systemResets.count(), 1);
        // The three reads append to the same list, so the first case ends with 3 * 3 = 9 lines and
        // the last two with none.
        EXPECT_EQ(lines.size(), 3 * row.lines.size());
    }
}
