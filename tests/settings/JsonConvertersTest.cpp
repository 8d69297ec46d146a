/*
 * Exercises the conversions of single JSON values: numbers, booleans, strings, colours and enums
 * stored by name. A failed conversion returns false and leaves the target as it was, and apart
 * from colours it adds one line to the error list. Numbers run through a table of cases, in which
 * readNumber hides the C++ type so that all kinds share one loop. The enum tests use a fixture
 * because the name tables must be filled first.
 */
#include "settings/EnumNameTables.h"
#include "settings/JsonConverters.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <functional>
#include <optional>

namespace {

// Reads `json` as the kind T into a member that holds 77 before; gives the member's value
// afterwards and the error lines.
template <class T>
std::pair<double, QStringList> readNumber(const QJsonValue& json)
{
    // 77 fits every kind in the table, int8_t included, and no successful case yields it, so
    // finding it afterwards means that nothing was stored.
    T value = T(77);
    QStringList errors;
    const bool ok = fromJsonValue(json, value, errors);
    // Ties the result to the list: success adds no line, and failure adds at least one.
    EXPECT_EQ(ok, errors.isEmpty());
    // A double holds every value of the kinds tested here exactly, so widening the result loses
    // nothing.
    return {double(value), errors};
}

struct NumberCase {
    const char* kind;
    // The readers for different types share this signature, which lets them sit in one table.
    std::function<std::pair<double, QStringList>(const QJsonValue&)> read;
    QJsonValue json;
    double expected; // 77 when the read must fail and leave the member alone
    // Null for a read that must succeed. Otherwise it is the fixed start of the message, which the
    // offending value follows.
    const char* errorStart;
};

const NumberCase kNumberCases[] = {
    {"int", readNumber<int32_t>, 2147483647.0, 2147483647.0, nullptr},
    {"int", readNumber<int32_t>, -2147483648.0, -2147483648.0, nullptr},
    {"int", readNumber<int32_t>, 2147483648.0, 77, "Number conversion failed for "},
    {"int", readNumber<int32_t>, -0.5, 0, nullptr},
    {"int", readNumber<int32_t>, 3.9, 3, nullptr},
    {"int", readNumber<int32_t>, -3.9, -3, nullptr},
    {"int", readNumber<int32_t>, QStringLiteral("12"), 77, "Number expected instead of "},
    {"int", readNumber<int32_t>, QJsonValue(), 77, "Number expected instead of "},
    {"uint", readNumber<uint32_t>, 4294967295.0, 4294967295.0, nullptr},
    {"uint", readNumber<uint32_t>, -1.0, 77, "Number conversion failed for "},
    {"uint16", readNumber<uint16_t>, 65535.0, 65535, nullptr},
    {"uint16", readNumber<uint16_t>, 65536.0, 77, "Number conversion failed for "},
    {"int8", readNumber<int8_t>, -128.0, -128, nullptr},
    {"int8", readNumber<int8_t>, 127.0, 127, nullptr},
    {"int8", readNumber<int8_t>, 200.0, 77, "Number conversion failed for "},
    {"float", readNumber<float>, 3.4028234663852886e38, double(3.4028234663852886e38f), nullptr},
    {"float", readNumber<float>, 3.5e38, 77, "Number conversion failed for "},
    {"float", readNumber<float>, true, 77, "Number expected instead of "},
    {"double", readNumber<double>, 1e300, 1e300, nullptr},
    {"double", readNumber<double>, QJsonArray(), 77, "Number expected instead of "},
};

class EnumConversions : public ::testing::Test {
protected:
    // Name lookups depend on these tables, so they are set up before any test of this fixture
    // converts an enum.
    void SetUp() override { initEnumNameTables(); }
};

} // namespace

TEST(JsonConverters, NumbersAreRangeCheckedAndCutTowardZero)
{
    for (const NumberCase& row : kNumberCases) {
        SCOPED_TRACE(std::string(row.kind) + " " + jsonDebugText(row.json).toStdString());
        const auto [value, errors] = row.read(row.json);
        EXPECT_EQ(value, row.expected);
        if (row.errorStart) {
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors[0].startsWith(QLatin1String(row.errorStart))) << errors[0].toStdString();
            EXPECT_GT(errors[0].size(), int(strlen(row.errorStart))); // the value follows
        }
    }
}

TEST(JsonConverters, NumbersAreWrittenAsJsonNumbers)
{
    QStringList errors;
    QJsonValue out;
    // The largest uint32_t is beyond the int32_t range, so it shows that the value is not squeezed
    // through a signed integer on its way to a double.
    ASSERT_TRUE(toJsonValue(out, uint32_t(4294967295u), errors));
    EXPECT_EQ(out.toDouble(), 4294967295.0);
    // int8_t is a character type in C++, and the value must still come out as the number -128.
    ASSERT_TRUE(toJsonValue(out, int8_t(-128), errors));
    EXPECT_EQ(out.toDouble(), -128.0);
    ASSERT_TRUE(toJsonValue(out, 1.5f, errors));
    EXPECT_EQ(out.toDouble(), 1.5);
    EXPECT_TRUE(errors.isEmpty());
}

TEST(JsonConverters, BooleansAndStringsWantTheirOwnJsonType)
{
    struct Case {
        QJsonValue json;
        bool asBool;
        bool asString;
    };
    // Nothing is converted between types: 1.0 is not true, the string "true" is no boolean, and
    // null is neither.
    const Case cases[] = {
        {true, true, false},
        {1.0, false, false},
        {QStringLiteral("true"), false, true},
        {QJsonValue(), false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(jsonDebugText(row.json).toStdString());
        QStringList errors;
        bool flag = false;
        EXPECT_EQ(jsonToBool(row.json, flag, errors), row.asBool);
        QString text = QStringLiteral("old");
        std::string bytes = "old";
        // Both string forms are tried on the same value, so a non-string adds two lines to the
        // shared list.
        EXPECT_EQ(jsonToString(row.json, text, errors), row.asString);
        EXPECT_EQ(jsonToStdString(row.json, bytes, errors), row.asString);
        if (!row.asString) {
            EXPECT_EQ(text, "old");
            EXPECT_EQ(bytes, "old");
        }
        for (const QString& line : errors) {
            EXPECT_TRUE(line.startsWith(QLatin1String("Boolean expected instead of ")) ||
                        line.startsWith(QLatin1String("String expected instead of ")))
                << line.toStdString();
        }
        // One line for a failed boolean and two for the failed strings: true gives 0 + 2, the
        // string "true" gives 1 + 0, and 1.0 and null give 1 + 2.
        EXPECT_EQ(errors.size(), (row.asBool ? 0 : 1) + (row.asString ? 0 : 2));
    }
}

TEST(JsonConverters, ByteStringsAreUtf8)
{
    QStringList errors;
    std::string bytes;
    // The letter c is written as \x63 because a hex escape takes in all hex digits that follow,
    // and a plain c would become part of \xbc.
    ASSERT_TRUE(jsonToStdString(QString::fromUtf8("K\xc3\xbc\x63he"), bytes, errors));
    EXPECT_EQ(bytes, "K\xc3\xbc\x63he");
    QJsonValue out;
    ASSERT_TRUE(toJsonValue(out, bytes, errors));
    EXPECT_EQ(out.toString(), QString::fromUtf8("K\xc3\xbc\x63he"));
}

TEST(JsonConverters, ColoursKeepTheirAlpha)
{
    QStringList errors;
    QJsonValue out;
    ASSERT_TRUE(toJsonValue(out, QColor(0x12, 0xab, 0x00, 0x80), errors));
    // Alpha leads the text: 80, then 12, ab and 00 for red, green and blue.
    EXPECT_EQ(out.toString(), "#8012ab00");
    QColor read;
    ASSERT_TRUE(fromJsonValue(out, read, errors));
    EXPECT_EQ(read, QColor(0x12, 0xab, 0x00, 0x80));
    ASSERT_TRUE(jsonToColor(QStringLiteral("red"), read, errors));
    EXPECT_EQ(read, QColor(255, 0, 0, 255));
    // Six digits carry no alpha, so the colour is read as fully opaque.
    ASSERT_TRUE(jsonToColor(QStringLiteral("#00ff00"), read, errors));
    EXPECT_EQ(read.alpha(), 255);
    EXPECT_FALSE(jsonToColor(QStringLiteral("nocolour"), read, errors));
    EXPECT_FALSE(jsonToColor(7.0, read, errors));
    // Still the green from the last good read, so neither the unknown name nor the number has
    // touched it.
    EXPECT_EQ(read, QColor(0, 255, 0));
    EXPECT_TRUE(errors.isEmpty()); // colours fail without a line of their own
}

TEST_F(EnumConversions, NamesAreReadInAnyLetterCase)
{
    QStringList errors;
    int32_t source = 0;
    ASSERT_TRUE(jsonToEnum(QStringLiteral("ExtLTC"), source, timecodeSourceNames, errors));
    EXPECT_EQ(source, 2);
    ASSERT_TRUE(jsonToEnum(QStringLiteral("1080I"), source, resolutionNames, errors));
    EXPECT_EQ(source, 4);
    EXPECT_TRUE(errors.isEmpty());

    // Letter case is ignored but spaces are not, so the trailing blank makes this an unknown name.
    EXPECT_FALSE(jsonToEnum(QStringLiteral("sdi "), source, timecodeSourceNames, errors));
    EXPECT_FALSE(jsonToEnum(1.0, source, timecodeSourceNames, errors));
    // Still the 4 read from "1080I": neither the unknown name nor the number has overwritten it.
    EXPECT_EQ(source, 4);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0], "Can't find enum value for string");
    EXPECT_TRUE(errors[1].startsWith(QLatin1String("String expected instead of ")));
}

TEST_F(EnumConversions, ValuesAreWrittenByNameAndMissingOnesFail)
{
    QStringList errors;
    QJsonValue out;
    // In this table -1 is an ordinary entry with a name of its own, so it survives being written
    // and read back.
    ASSERT_TRUE(enumToJson(out, -1, writeModeNames, errors));
    EXPECT_EQ(out.toString(), "invalid");
    int32_t mode = 0;
    ASSERT_TRUE(jsonToEnum(out, mode, writeModeNames, errors));
    EXPECT_EQ(mode, -1);
    ASSERT_TRUE(enumToJson(out, -1, audioInputNames, errors));
    EXPECT_EQ(out.toString(), "");

    out = QStringLiteral("untouched");
    // Each value is absent from the table beside it. The four failures add one line each and leave
    // the earlier output in place.
    for (auto [value, table] : {std::pair{0, &timecodeSourceNames}, std::pair{8, &driveBayNames},
                                std::pair{9, &resolutionNames}, std::pair{2, &audioRoutingSourceNames}}) {
        EXPECT_FALSE(enumToJson(out, value, *table, errors));
    }
    EXPECT_EQ(out.toString(), "untouched");
    ASSERT_EQ(errors.size(), 4);
    EXPECT_EQ(errors.count(QStringLiteral("Can't find string value for enum value")), 4);
}
