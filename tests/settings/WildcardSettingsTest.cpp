/*
 * Checks the wildcard list model: its roles, its change signals, its fixed length of six, and its
 * trips through JSON and XML. The fixture gives each test a new list, watched by a model tester
 * that aborts the run on a broken model contract and by a spy that counts settingsChanged. JSON is
 * read either straight into a list or through an owner that holds it as an attribute, while XML is
 * written to a document, parsed again as text and read into another list.
 */
#include "settings/WildcardSettings.h"
#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QSignalSpy>

// The list as an attribute of its owner, as the global settings and the project hold it.
struct WildcardTestOwner {
    // Points at the test's own list, so a read through the owner fills that list in place and the
    // test can inspect it afterwards.
    WildcardSettings* wildcards;

    template <class V>
    void visitAttributes(V& v)
    {
        v.attribute("wildcards", wildcards, QJsonArray());
    }
};

namespace {

// Each text carries its index, t0/e0, t1/e1 and so on, so an entry that landed in the wrong place
// would show.
QJsonArray wildcardArray(int count)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(QJsonObject{{"title", QString("t%1").arg(i)}, {"expansion", QString("e%1").arg(i)}});
    return array;
}

class WildcardSettingsTest : public ::testing::Test {
protected:
    WildcardSettings list;
    // Declared after the list because members are built in order and destroyed in reverse: the
    // tester and the spy both need a living list.
    QAbstractItemModelTester tester{&list, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QSignalSpy changes{&list, &WildcardSettings::settingsChanged};
    QStringList errors;
};

} // namespace

TEST_F(WildcardSettingsTest, ANewListHasSixEmptyEntries)
{
    EXPECT_EQ(list.rowCount(), 6);
    EXPECT_EQ(list.wildcardData(), WildcardData(6));
    EXPECT_EQ(list.roleNames().value(Qt::UserRole + 1), "title");
    // The two roles are not neighbours: the expansion sits at 37 past UserRole, and the number
    // right after the title's role gives an invalid value.
    EXPECT_EQ(list.roleNames().value(Qt::UserRole + 37), "expansion");
    EXPECT_EQ(list.data(list.index(0), WildcardSettings::ExpansionRole).toString(), "");
    EXPECT_FALSE(list.data(list.index(0), Qt::UserRole + 2).isValid());
}

TEST_F(WildcardSettingsTest, EverySetIsAnnouncedAndBadIndexesAreRefused)
{
    QSignalSpy data(&list, &WildcardSettings::dataChanged);
    // The title is already empty here, so this set changes nothing and still has to send its
    // signals.
    list.setTitle(2, QString());
    list.setExpansion(2, QStringLiteral("x"));
    ASSERT_EQ(data.count(), 2);
    // Argument 2 of dataChanged is the list of roles, which must name just the one that was set.
    EXPECT_EQ(data[0][2].value<QVector<int>>(), QVector<int>{WildcardSettings::TitleRole});
    EXPECT_EQ(data[1][2].value<QVector<int>>(), QVector<int>{WildcardSettings::ExpansionRole});
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(list.getExpansion(2), "x");

    // One below the range, the first index past the end, and one far beyond it.
    for (int bad : {-1, 6, 100}) {
        list.setTitle(bad, QStringLiteral("no"));
        list.setExpansion(bad, QStringLiteral("no"));
        EXPECT_EQ(list.getExpansion(bad), "");
    }
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(data.count(), 2);
}

TEST_F(WildcardSettingsTest, JsonReadsTheWholeArrayBeforeChangingAnEntry)
{
    list.setTitle(5, QStringLiteral("kept"));
    // `applied` is how many leading entries the list takes from the JSON; empty `lines` mean that
    // the read succeeds.
    struct Case {
        QJsonValue json;
        int applied;
        QStringList lines;
    };
    QJsonArray thirdWithoutExpansion = wildcardArray(4);
    // Entries 0 and 1 are good, yet none may be applied: the fault in entry 2 has to be found
    // before the list is touched.
    thirdWithoutExpansion[2] = QJsonObject{{"title", "only"}};
    const Case cases[] = {
        {wildcardArray(2), 2, {}},
        {wildcardArray(8), 6, {}},
        {thirdWithoutExpansion, 0,
         {"JSON object has no attribute 'expansion'", "Can't parse attribute 'wildcards'"}},
        {QJsonObject(), 0,
         {"Array expected instead of QJsonValue(object, QJsonObject())", "Can't parse attribute 'wildcards'"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.applied);
        WildcardSettings read;
        // A mark in the last entry: two JSON entries must leave it alone, eight must overwrite it.
        read.setTitle(5, QStringLiteral("kept"));
        QJsonObject holder{{"wildcards", row.json}};
        QStringList lines;
        WildcardTestOwner owner{&read};
        EXPECT_EQ(fromJsonValue(holder, owner, lines), row.lines.isEmpty());
        // The inner reason comes first, then the attribute that held it.
        EXPECT_EQ(lines, row.lines);
        for (int k = 0; k < 6; ++k) {
            // With 2 applied, entries 0 and 1 come from the JSON, 2 to 4 stay empty and 5 is still
            // "kept"; with 6 applied, the first condition wins for entry 5 too, giving t5/e5.
            const WildcardEntry expected = k < row.applied ? WildcardEntry{QString("t%1").arg(k).toStdString(),
                                                                           QString("e%1").arg(k).toStdString()}
                                           : k == 5      ? WildcardEntry{"kept", ""}
                                                         : WildcardEntry{};
            EXPECT_EQ(read.wildcardData()[size_t(k)], expected) << k;
        }
    }
}

TEST_F(WildcardSettingsTest, TextsComeBackFromJsonAndXml)
{
    // Spaces at both ends, letters beyond ASCII and XML's special characters: JSON must return all
    // of it, XML all but the outer spaces.
    const QString text = QString::fromUtf8("  Gr\xc3\xbc\xc3\x9f <&> \xe2\x82\xac  ");
    list.setTitle(0, text);
    list.setExpansion(3, text);
    QJsonValue json;
    ASSERT_TRUE(toJsonValue(json, list, errors));
    EXPECT_EQ(json.toArray().size(), 6);
    WildcardSettings fromJson;
    ASSERT_TRUE(fromJsonValue(json, fromJson, errors));
    EXPECT_EQ(fromJson.wildcardData(), list.wildcardData());

    XmlDocument document;
    list.writeXml(document.addTopElement("wildcards"));
    XmlDocument reread;
    ASSERT_TRUE(reread.loadText(document.text()));
    WildcardSettings fromXml;
    fromXml.readXml(xmlChild(reread.root(), "wildcards"));
    EXPECT_EQ(fromXml.getExpansion(3), text.trimmed());
    EXPECT_EQ(fromXml.data(fromXml.index(0), WildcardSettings::TitleRole).toString(), text.trimmed());
}

TEST_F(WildcardSettingsTest, ReplacingTheListKeepsSixEntries)
{
    QSignalSpy resets(&list, &WildcardSettings::modelReset);
    // Eight entries are cut to six and two are filled up to six.
    list.setWildcardData(WildcardData(8, WildcardEntry{"a", "b"}));
    EXPECT_EQ(list.rowCount(), 6);
    list.setWildcardData(WildcardData(2, WildcardEntry{"c", "d"}));
    EXPECT_EQ(list.rowCount(), 6);
    EXPECT_EQ(list.getExpansion(1), "d");
    // This entry held "b" from the first call, so a replacement clears what it doesn't cover,
    // whereas a short JSON array leaves the rest as it was.
    EXPECT_EQ(list.getExpansion(2), "");
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(changes.count(), 2);
    // The same replacement by way of the meta-object system, which reaches the list as a property
    // named "data".
    ASSERT_TRUE(list.setProperty("data", QVariant::fromValue(WildcardData(6, WildcardEntry{"q", "r"}))));
    EXPECT_EQ(list.property("data").value<WildcardData>()[5], (WildcardEntry{"q", "r"}));
}
