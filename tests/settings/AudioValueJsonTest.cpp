/*
 * Checks how routing entries, level lists and delay lists pass between JSON and their C++ types,
 * and that the lists are known to Qt's meta-type system. A routing entry travels as a two-element
 * array of source name and channel value. Conversions return a flag and append messages to a
 * caller-owned list; a failed read leaves its target as it was, which the tests prove by filling
 * targets beforehand.
 */
#include "settings/AudioValueJson.h"
#include "settings/EnumNameTables.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {

// The text is wrapped in an array because a JSON document has an array or object at its top, so a
// bare value could not be parsed portably. Malformed text yields an undefined value rather than a
// test failure here.
QJsonValue parse(const char* text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

class AudioValueJson : public ::testing::Test {
protected:
    void SetUp() override { initEnumNameTables(); }
};

} // namespace

TEST_F(AudioValueJson, RoutingEntriesReadByNameAndSixteenBitChannel)
{
    // Names are matched without regard to case: "DIGITAL" and "digital" both give 3. The value is
    // cut to a whole number, 2.9 to 2, and must fit 0 to 65535, so 70000 and -1 fail.
    const struct {
        const char* json;
        bool ok;
        TessarayAudioRoutingEntry expected; // the entry holds {-1, 99} before and keeps it on failure
        const char* errorStart;
    } cases[] = {
        {R"(["digital", 2])", true, {3, 2}, nullptr},
        {R"(["DIGITAL", 0])", true, {3, 0}, nullptr},
        {R"(["tone_generator", 65535])", true, {1, 65535}, nullptr},
        {R"(["analog", 2.9])", true, {4, 2}, nullptr},
        {R"(["digital", 1, 2])", false, {-1, 99}, "Expected array of size 2, actual size is 3"},
        {R"({"digital": 1})", false, {-1, 99}, "Array expected instead of "},
        {R"([3, 1])", false, {-1, 99}, "String expected instead of "},
        {R"(["off", 1])", false, {-1, 99}, "Can't find enum value for string"},
        {R"(["digital", 70000])", false, {-1, 99}, "Number conversion failed for "},
        {R"(["digital", -1])", false, {-1, 99}, "Number conversion failed for "},
        {R"(["digital", "1"])", false, {-1, 99}, "Number expected instead of "},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.json);
        TessarayAudioRoutingEntry entry{-1, 99};
        QStringList errors;
        EXPECT_EQ(fromJsonValue(parse(row.json), entry, errors), row.ok);
        EXPECT_EQ(entry.source, row.expected.source);
        EXPECT_EQ(entry.value, row.expected.value);
        if (row.errorStart) {
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors[0].startsWith(QLatin1String(row.errorStart))) << errors[0].toStdString();
        }
    }
}

TEST_F(AudioValueJson, ListsRoundTripAndABadElementChangesNothing)
{
    QStringList errors;
    const TessarayAudioRoutingData routing{{3, 0}, {3, 1}, {0, 2}, {4, 1}};
    QJsonValue json;
    ASSERT_TRUE(toJsonValue(json, routing, errors));
    EXPECT_EQ(QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact),
              R"([["digital",0],["digital",1],["silent",2],["analog",1]])");
    TessarayAudioRoutingData reread;
    ASSERT_TRUE(fromJsonValue(json, reread, errors));
    ASSERT_EQ(reread.size(), routing.size());
    EXPECT_EQ(reread[3].source, 4);

    TessarayAudioLevels levels{0.0f, -6.5f};
    ASSERT_TRUE(toJsonValue(json, levels, errors));
    EXPECT_EQ(QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact), "[0,-6.5]");
    EXPECT_TRUE(errors.isEmpty());

    EXPECT_FALSE(fromJsonValue(parse(R"([0, "x"])"), levels, errors));
    // 1e39 is a valid JSON number but exceeds the float maximum of about 3.4e38.
    EXPECT_FALSE(fromJsonValue(parse("[1e39]"), levels, errors));
    EXPECT_EQ(levels, TessarayAudioLevels({0.0f, -6.5f}));
    TessarayAudioDelays delays{40};
    // 2147483648 is one above the largest 32-bit signed integer; the valid 0 before it is not
    // stored either.
    EXPECT_FALSE(fromJsonValue(parse("[0, 2147483648]"), delays, errors));
    EXPECT_EQ(delays, TessarayAudioDelays({40}));
    EXPECT_FALSE(fromJsonValue(parse(R"([["digital", 0], ["digital"]])"), reread, errors));
    EXPECT_EQ(reread.size(), routing.size());
    // Nothing clears the list between the four failed reads above, and each adds one message.
    EXPECT_EQ(errors.size(), 4);

    // An entry routed "off" has no name to be written under.
    errors.clear();
    EXPECT_FALSE(toJsonValue(json, TessarayAudioRoutingData{{3, 0}, {-1, 0}}, errors));
    EXPECT_EQ(errors, QStringList({"Can't find string value for enum value"}));
}

TEST_F(AudioValueJson, TheListsTravelAsNamedQtTypes)
{
    EXPECT_STREQ(QMetaType::typeName(qMetaTypeId<TessarayAudioRoutingData>()), "TessarayAudioRoutingData");
    EXPECT_STREQ(QMetaType::typeName(qMetaTypeId<TessarayAudioLevels>()), "TessarayAudioLevels");
    EXPECT_STREQ(QMetaType::typeName(qMetaTypeId<TessarayAudioDelays>()), "TessarayAudioDelays");
    const QVariant value = QVariant::fromValue(TessarayAudioDelays{1, 2});
    EXPECT_EQ(value.value<TessarayAudioDelays>(), TessarayAudioDelays({1, 2}));
}
