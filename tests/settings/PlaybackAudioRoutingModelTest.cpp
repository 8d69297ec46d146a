// The routing of a channel's 16 output audio channels: the stereo-pair rows QML sees, the
// routing list it turns into, its announcements, backup and restore, and its comma-separated
// text form in the legacy XML.

#include "settings/InputSettings.h"
#include "settings/NumberListText.h"
#include "settings/PlaybackAudioRoutingItem.h"
#include "settings/PlaybackAudioRoutingModel.h"
#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"

#include "../support/QtApplication.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <functional>
#include <numeric>

namespace {

// The source codes expected in a routing entry: 0 for an output that carries nothing, 3 for one
// fed by the digital input channel that the entry's value names.
constexpr int32_t kSilent = 0;
constexpr int32_t kDigital = 3;

// Counts up from 0 over ItemCount entries, so the result has the full length that values() returns
// and can be compared with it whole.
std::vector<int> oneToOne()
{
    std::vector<int> values(PlaybackAudioRoutingModel::ItemCount);
    std::iota(values.begin(), values.end(), 0);
    return values;
}

// The model with 0..15 except the values given for the first items.
std::vector<int> oneToOneAfter(std::vector<int> first)
{
    // std::copy overwrites elements and does not grow the vector, so the list given must hold at
    // most ItemCount values. For example {9, 8} gives 9, 8, 2, 3 and so on up to 15.
    std::vector<int> values = oneToOne();
    std::copy(first.begin(), first.end(), values.begin());
    return values;
}

// Holds a model wired to an input and watched by Qt's model tester. Google Test builds a new
// fixture for each test, so a test starts with untouched routing, but the rows of a table inside
// one test share the model.
class PlaybackAudioRoutingModelTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { ensureQtApplication(); }

    // Output channel i, as QML reaches it through the rows.
    PlaybackAudioRoutingItem* item(int i)
    {
        // Two outputs share a row, even ones on the left and odd ones on the right: output 3 is
        // the right channel of row 1.
        const int role = i % 2 ? PlaybackAudioRoutingModel::RightChannelRole : PlaybackAudioRoutingModel::LeftChannelRole;
        // A variant without an object, or with one of another type, ends as a null pointer here,
        // so a wrong row or role shows up as null.
        return qobject_cast<PlaybackAudioRoutingItem*>(model.data(model.index(i / 2), role).value<QObject*>());
    }

    InputSettings input;
    // Declared after the input it points to and before the tester that watches it. Members are
    // destroyed in reverse order, so neither pointer outlives its target.
    PlaybackAudioRoutingModel model{&input, nullptr};
    // In Fatal mode an inconsistent signal, index or row count stops the test run at once, even
    // where no expectation looks at it.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(PlaybackAudioRoutingModelTest, ANewModelIsEightPairsRoutedOneToOneWithNoSources)
{
    EXPECT_EQ(model.rowCount(), 8);
    // The role numbers start one above Qt::UserRole, which is 256. The QML test below passes 257
    // and 258 as plain numbers, so they must not move.
    EXPECT_EQ(model.roleNames(), (QHash<int, QByteArray>{{257, "leftChannel"}, {258, "rightChannel"}}));
    for (int i = 0; i < PlaybackAudioRoutingModel::ItemCount; ++i) {
        ASSERT_NE(item(i), nullptr);
        // The model is the parent and so owns the items. QML may hold one without becoming
        // responsible for deleting it.
        EXPECT_EQ(item(i)->parent(), &model);
        EXPECT_TRUE(item(i)->enabled());
        EXPECT_EQ(item(i)->value(), i);
    }
    EXPECT_EQ(model.channelCount(), 0);
    // With a channel count of 0 no value lies below the count, so the outputs are silent although
    // the entries still carry their values 0 to 15.
    const TessarayAudioRoutingData routing = model.routingData();
    ASSERT_EQ(routing.size(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(routing[size_t(i)].source, kSilent) << i;
    EXPECT_EQ(routing[15].value, 15);

    // Row 8 is one past the end. A row outside 0 to 7 or a role other than the two channel roles
    // must give an invalid variant, not an item.
    EXPECT_FALSE(model.data(model.index(8), PlaybackAudioRoutingModel::LeftChannelRole).isValid());
    EXPECT_FALSE(model.data(model.index(-1), PlaybackAudioRoutingModel::LeftChannelRole).isValid());
    EXPECT_FALSE(model.data(model.index(0), Qt::DisplayRole).isValid());
}

TEST_F(PlaybackAudioRoutingModelTest, OnlyEnabledItemsWithAValueBelowTheChannelCountCarryTheirSource)
{
    // A value v is digital when 0 <= v < channelCount. With 8 channels, 7 passes and -1 does not;
    // with 16 channels, 16 is already too high. The entry keeps the value even when silent, and -1
    // appears there as 65535, its unsigned 16-bit form.
    const struct {
        const char* what;
        int channelCount;
        std::vector<int> values;
        TessarayAudioRoutingData expectedFirst; // the rest follow the default
    } cases[] = {
        {"four sources", 4, oneToOne(), {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {0, 4}}},
        {"off and swapped", 8, oneToOneAfter({-1, 7}), {{0, 65535}, {3, 7}, {3, 2}}},
        {"value at the count", 16, oneToOneAfter({16, 15}), {{0, 16}, {3, 15}}},
        {"as many as items", 16, oneToOne(), {{3, 0}, {3, 1}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        model.setChannelCount(row.channelCount);
        model.setValues(row.values);
        const TessarayAudioRoutingData routing = model.routingData();
        ASSERT_EQ(routing.size(), 16u);
        for (size_t i = 0; i < row.expectedFirst.size(); ++i) {
            EXPECT_EQ(routing[i].source, row.expectedFirst[i].source) << i;
            EXPECT_EQ(routing[i].value, row.expectedFirst[i].value) << i;
        }
        // Output 15 keeps the value 15 in each row of the table, so it turns digital just where
        // the count is 16.
        EXPECT_EQ(routing[15].source, row.channelCount == 16 ? kDigital : kSilent);
    }
}

TEST_F(PlaybackAudioRoutingModelTest, EveryRealChangeIsAnnouncedOnceAndEqualWritesNotAtAll)
{
    // The rows run in order on one model and build on each other. Item 3 is already at -1 when
    // setEnabled(true) is expected to change nothing, which shows that a value of -1 does not
    // clear the enabled flag. Moving a row would change the counts expected after it.
    const struct {
        const char* what;
        std::function<void(PlaybackAudioRoutingModelTest&)> change;
        int settings;
        int values; // item 3's valueChanged
    } cases[] = {
        {"the values it has", [](auto& t) { t.model.setValues(oneToOne()); }, 0, 0},
        {"reset when one to one", [](auto& t) { t.model.reset(); }, 0, 0},
        {"same channel count", [](auto& t) { t.model.setChannelCount(0); }, 0, 0},
        {"other channel count", [](auto& t) { t.model.setChannelCount(6); }, 1, 0},
        {"same value", [](auto& t) { t.item(3)->setValue(3); }, 0, 0},
        {"other value", [](auto& t) { t.item(3)->setValue(-1); }, 1, 1},
        {"same enabled", [](auto& t) { t.item(3)->setEnabled(true); }, 0, 0},
        {"disabled", [](auto& t) { t.item(3)->setEnabled(false); }, 1, 1},
        {"apply", [](auto& t) { t.model.apply(); }, 1, 0},
        {"input's audio input", [](auto& t) { emit t.input.activeAudioInputChanged(); }, 1, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // New spies for each row start at zero, so a count holds just the signals of that row's
        // change.
        QSignalSpy settings(&model, &PlaybackAudioRoutingModel::settingsChanged);
        QSignalSpy values(item(3), &PlaybackAudioRoutingItem::valueChanged);
        row.change(*this);
        EXPECT_EQ(settings.count(), row.settings);
        EXPECT_EQ(values.count(), row.values);
    }
    // The state the rows leave behind: disabling the item kept the -1 written two rows earlier.
    EXPECT_FALSE(item(3)->enabled());
    EXPECT_EQ(item(3)->value(), -1);
    EXPECT_EQ(model.routingData()[3].source, kSilent);
}

TEST_F(PlaybackAudioRoutingModelTest, RestoreGoesBackToAFullBackupAndNeverReadsPastAMissingOne)
{
    // No backup yet: the values stay.
    model.setValues({9, 8});
    model.restore();
    EXPECT_EQ(model.values(), oneToOneAfter({9, 8}));

    model.makeBackUp();
    // Sixteen values, each different from the backed-up one in its place, so a restore that missed
    // an item would be seen.
    model.setValues({1, 2, 3, -1, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    model.restore();
    EXPECT_EQ(model.values(), oneToOneAfter({9, 8}));
    model.reset();
    EXPECT_EQ(model.values(), oneToOne());
    // Neither the earlier restore nor the reset used up the backup, so it can be restored again.
    model.restore();
    EXPECT_EQ(model.values(), oneToOneAfter({9, 8}));
}

TEST_F(PlaybackAudioRoutingModelTest, TheTextFormIsDecimalNumbersBetweenCommasAndNothingElse)
{
    EXPECT_EQ(intVectorToString({-1, 0, 12}), "-1,0,12");
    // An empty list is written as empty text, but the table below shows that reading empty text
    // fails, so this case does not round trip.
    EXPECT_EQ(intVectorToString({}), "");

    // A single sign is allowed before the digits and spaces are not. The lowest int is written as
    // -2147483647 - 1 because the literal 2147483648 does not fit an int.
    const struct {
        const char* text;
        bool ok;
        std::vector<int> numbers;
    } cases[] = {
        {"3,2,1", true, {3, 2, 1}},
        {"-1,+7", true, {-1, 7}},
        {"2147483647,-2147483648", true, {2147483647, -2147483647 - 1}},
        {"", false, {}},
        {"1,,2", false, {}},
        {"1, 2", false, {}},
        {" 1,2", false, {}},
        {"1,2,", false, {}},
        {",1", false, {}},
        {"0x10", false, {}},
        {"2147483648", false, {}},
        {"+-1", false, {}},
        {"+", false, {}},
        {"1.5", false, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        // The vector starts non-empty to show that a failed read clears it instead of leaving the
        // old numbers or a partial result.
        std::vector<int> numbers{42};
        EXPECT_EQ(intVectorFromString(row.text, numbers), row.ok);
        EXPECT_EQ(numbers, row.numbers);
    }
}

TEST_F(PlaybackAudioRoutingModelTest, TheXmlElementSetsTheFirstItemsAndBadTextChangesNothing)
{
    // White space around the whole text is dropped but a space after a comma is refused. Of twenty
    // numbers the first sixteen are taken, and their range is not checked: 20 is stored as it is.
    const struct {
        const char* xml;
        std::vector<int> values;
    } cases[] = {
        {"<r>5,4</r>", oneToOneAfter({5, 4})},
        {"<r>\n  7,6\n</r>", oneToOneAfter({7, 6})},
        {"<r>20,19,18,17,16,15,14,13,12,11,10,9,8,7,6,5,4,3,2,1</r>",
         {20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5}},
        {"<r/>", oneToOne()},
        {"<r>1, 2</r>", oneToOne()},
        {"<r>1,x</r>", oneToOne()},
        {"<other>5</other>", oneToOne()}, // the element is missing
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.xml);
        // A new model for each row, so a refused text can be told by the one-to-one values it
        // leaves.
        PlaybackAudioRoutingModel fresh;
        QAbstractItemModelTester freshTester{&fresh, QAbstractItemModelTester::FailureReportingMode::Fatal};
        XmlDocument document;
        ASSERT_TRUE(document.loadText(row.xml));
        fresh.readXml(xmlChild(document.root(), "r"));
        EXPECT_EQ(fresh.values(), row.values);
    }

    // Two values are set, but the element gets the complete list of sixteen, with -1 for an output
    // that is off.
    model.setValues({-1, 3});
    XmlDocument out;
    pugi::xml_node element = out.addTopElement("playout_routing");
    model.writeXml(element);
    EXPECT_EQ(xmlText(element), "-1,3,2,3,4,5,6,7,8,9,10,11,12,13,14,15");
}

TEST_F(PlaybackAudioRoutingModelTest, QmlMakesOneAndEditsTheItemsOfEachPair)
{
    qmlRegisterType<PlaybackAudioRoutingModel>("Tessaray", 1, 0, "PlaybackAudioRoutingModel");
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.15\n"
                      "import Tessaray 1.0\n"
                      "QtObject {\n"
                      "    property PlaybackAudioRoutingModel routing: PlaybackAudioRoutingModel {}\n"
                      "    function sumOf(row) {\n"
                      "        const pair = routing.index(row, 0)\n"
                      "        return routing.data(pair, 257).value + routing.data(pair, 258).value\n"
                      "    }\n"
                      "    function routeLeft(row, value) { routing.data(routing.index(row, 0), 257).value = value }\n"
                      "}\n",
                      QUrl());
    // Declared after the engine so that the root object is destroyed before it.
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* routing = root->property("routing").value<PlaybackAudioRoutingModel*>();
    ASSERT_NE(routing, nullptr);
    QVariant sum;
    // Parameters and results of untyped QML functions are QVariant, and invokeMethod finds the
    // function only with matching types. Row 7 holds items 14 and 15.
    ASSERT_TRUE(QMetaObject::invokeMethod(root.get(), "sumOf", Q_RETURN_ARG(QVariant, sum), Q_ARG(QVariant, 7)));
    EXPECT_EQ(sum.toInt(), 14 + 15);
    routing->setValues({-1, -1});
    ASSERT_TRUE(QMetaObject::invokeMethod(root.get(), "sumOf", Q_RETURN_ARG(QVariant, sum), Q_ARG(QVariant, 0)));
    EXPECT_EQ(sum.toInt(), -2);
    ASSERT_TRUE(QMetaObject::invokeMethod(root.get(), "routeLeft", Q_ARG(QVariant, 1), Q_ARG(QVariant, 9)));
    // The left item of row 1 is output 2, so an edit made through the row reaches the model's own
    // list.
    EXPECT_EQ(routing->values()[2], 9);
}
