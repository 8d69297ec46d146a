/*
 * Exercises the JSON conversion of containers, where each kind has its own rule for what a failed
 * read leaves behind. Arrays of objects are read into elements that already exist, and those
 * before the failure keep their new values. Lists are replaced as a whole or not at all, fixed
 * arrays keep the items stored before the bad one, and pairs change only when both halves read.
 * The fixture fills the enum name tables and sets up a project with three encoders before each
 * test.
 */
#include "settings/AudioLabelsXml.h"
#include "settings/EnumNameTables.h"
#include "settings/JsonContainers.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <memory>

// File has no name in audioRoutingSourceNames, so it can be neither written nor read. The other
// three values do have one.
enum class ContTestSource { Silent = 0, Tone = 1, File = 2, Digital = 3 };

template <>
struct EnumNames<ContTestSource> {
    static const EnumNameTable& table() { return audioRoutingSourceNames; }
};

struct ContTestEncoder {
    int32_t bitrate = 0;
    ContTestSource source = ContTestSource::Silent;

    template <class V>
    void visitAttributes(V& v)
    {
        // An element given as {} gets bitrate 1, which differs from the 100 to 102 the fixture
        // sets.
        v.attribute("bitrate", bitrate, 1);
        v.attribute("source", source, ContTestSource::Silent);
    }
};

struct ContTestProject {
    // Pointers the project does not own. Reading fills the objects behind them and neither adds
    // nor removes elements, so the caller decides how many there are.
    std::vector<ContTestEncoder*> encoders;
    // Starts with content, as labels does, so that a list that was emptied can be told from one
    // that was left alone.
    QStringList names{"keep", "me"};
    AudioLabelList labels{{"L", "Left"}};
    int32_t after = 0;

    template <class V>
    void visitAttributes(V& v)
    {
        // The same empty default acts differently by kind: it leaves the existing encoders as they
        // are, but empties names and labels.
        v.attribute("encode", encoders, QJsonArray());
        v.attribute("names", names, QJsonArray());
        v.attribute("labels", labels, QJsonArray());
        v.attribute("after", after, 9);
    }
};

namespace {

QJsonValue parse(const char* json)
{
    // A JSON document has an object or array at its top, so the text is wrapped in brackets and
    // the first item taken. This lets a test pass any single value.
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

class JsonContainers : public ::testing::Test {
protected:
    void SetUp() override
    {
        initEnumNameTables();
        for (int i = 0; i < 3; ++i) {
            owned.push_back(std::make_unique<ContTestEncoder>());
            // Distinct bitrates of 100, 101 and 102 show which element a read has touched.
            owned.back()->bitrate = 100 + i;
            project.encoders.push_back(owned.back().get());
        }
    }

    std::vector<int32_t> bitrates() const
    {
        std::vector<int32_t> values;
        for (const ContTestEncoder* encoder : project.encoders)
            values.push_back(encoder->bitrate);
        return values;
    }

    // Holds the encoders that project.encoders points to. Each one is allocated separately, so the
    // pointers stay valid while this vector grows.
    std::vector<std::unique_ptr<ContTestEncoder>> owned;
    ContTestProject project;
    QStringList errors;
};

} // namespace

TEST_F(JsonContainers, ObjectArraysReadIntoTheElementsThatExist)
{
    struct Case {
        const char* json;
        bool ok;
        std::vector<int32_t> bitrates;
        QStringList lines;
    };
    // With two entries the third encoder keeps 102, and with four entries the last is ignored
    // without an error. In the failing rows the first encoder already has its new bitrate of 1,
    // while the third entry is no longer read.
    const Case cases[] = {
        {R"({"encode": [{"bitrate": 1}, {"bitrate": 2}]})", true, {1, 2, 102}, {}},
        {R"({"encode": [{"bitrate": 1}, {}, {"bitrate": 3}, {"bitrate": 4}]})", true, {1, 1, 3}, {}},
        {R"({})", true, {100, 101, 102}, {}},
        {R"({"encode": [{"bitrate": 1}, {"bitrate": true}, {"bitrate": 3}]})",
         false,
         {1, 101, 102},
         {"Number expected instead of QJsonValue(bool, true)", "Can't parse attribute 'bitrate'",
          "Can't parse attribute 'encode'"}},
        {R"({"encode": [{"bitrate": 1}, 7]})", false, {1, 101, 102}, {"Can't parse attribute 'encode'"}},
        {R"({"encode": {}})", false, {100, 101, 102}, {"Array expected", "Can't parse attribute 'encode'"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.json);
        // All rows share the same three encoders, so their bitrates are put back before each read.
        for (size_t i = 0; i < owned.size(); ++i)
            owned[i]->bitrate = 100 + int(i);
        project.after = -1;
        QStringList lines;
        EXPECT_EQ(fromJsonValue(parse(row.json), project, lines), row.ok);
        EXPECT_EQ(bitrates(), row.bitrates);
        EXPECT_EQ(lines, row.lines);
        // The default 9 is applied only when encode, names and labels have all read without
        // failure.
        EXPECT_EQ(project.after, row.ok ? 9 : -1);
    }
}

TEST_F(JsonContainers, AnObjectArrayThatFailsToWriteIsLeftOut)
{
    QJsonValue json;
    ASSERT_TRUE(toJsonValue(json, project, errors));
    EXPECT_EQ(json.toObject()["encode"].toArray().size(), 3);
    EXPECT_EQ(json.toObject()["encode"].toArray()[2].toObject()["source"].toString(), "silent");

    owned[1]->source = ContTestSource::File; // no name
    json = QStringLiteral("before");
    EXPECT_FALSE(toJsonValue(json, project, errors));
    EXPECT_EQ(json.toString(), "before");
    // The lines name the attribute but not the index of the failing element, here the second
    // encoder.
    EXPECT_EQ(errors, QStringList({"Can't find string value for enum value", "Can't generate JSON for attribute 'source'",
                                   "Can't generate JSON for attribute 'encode'"}));
}

TEST_F(JsonContainers, ListsAreReplacedOnlyWhenEveryItemReads)
{
    struct Case {
        const char* json;
        QStringList names;
        AudioLabelList labels;
        QStringList lines;
    };
    // A missing key empties a list just as [] does. In ["a", 3] the good first item is dropped
    // along with the bad one. The last row shows that the rule holds for each list separately:
    // names is already replaced when labels fails.
    const Case cases[] = {
        {R"({"names": ["a", "b"], "labels": [{"short": "R", "full": "Right"}]})", {"a", "b"}, {{"R", "Right"}}, {}},
        {R"({"names": [], "labels": []})", {}, {}, {}},
        {R"({})", {}, {}, {}},
        {R"({"names": ["a", 3]})",
         {"keep", "me"},
         {{"L", "Left"}},
         {"String expected instead of QJsonValue(double, 3)", "Can't parse attribute 'names'"}},
        {R"({"names": "a"})",
         {"keep", "me"},
         {{"L", "Left"}},
         {"Array expected instead of QJsonValue(string, \"a\")", "Can't parse attribute 'names'"}},
        {R"({"names": ["a"], "labels": [{"short": "R", "full": "Right"}, {"short": "C"}]})",
         {"a"},
         {{"L", "Left"}},
         {"JSON object has no attribute 'full'", "Can't parse attribute 'labels'"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.json);
        project.names = QStringList{"keep", "me"};
        project.labels = {{"L", "Left"}};
        QStringList lines;
        EXPECT_EQ(fromJsonValue(parse(row.json), project, lines), row.lines.isEmpty());
        EXPECT_EQ(project.names, row.names);
        EXPECT_EQ(project.labels, row.labels);
        EXPECT_EQ(lines, row.lines);
    }
}

TEST_F(JsonContainers, FixedArraysNeedExactlyTheirLength)
{
    std::array<int8_t, 16> tones{};
    tones.fill(5);
    // Holds 0, -1 and so on down to -14, one item too few for the array.
    QJsonArray fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen.append(-i);
    EXPECT_FALSE(fromJsonValue(fifteen, tones, errors));
    EXPECT_EQ(errors, QStringList({"Invalid array size 15 - expected 16"}));
    // The length is checked before anything is stored, so even the first item is still 5.
    EXPECT_EQ(tones[0], 5);

    errors.clear();
    QJsonArray sixteen = fifteen;
    sixteen.append(-15);
    // 200 is above 127, the largest int8_t, so the conversion fails at index 3.
    sixteen[3] = 200;
    EXPECT_FALSE(fromJsonValue(sixteen, tones, errors));
    // Items 0 to 2 were stored as 0, -1 and -2 before the failure. Item 3 and those after it keep
    // their 5.
    EXPECT_EQ((std::vector<int>{tones[0], tones[1], tones[2], tones[3], tones[4]}), (std::vector<int>{0, -1, -2, 5, 5}));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QLatin1String("Number conversion failed for ")));

    errors.clear();
    std::array<bool, 16> mutes{};
    // Only the last item is set, so the comparison after reading back also covers the far end of
    // the array.
    mutes[15] = true;
    QJsonValue json;
    ASSERT_TRUE(toJsonValue(json, mutes, errors));
    EXPECT_EQ(json.toArray().size(), 16);
    EXPECT_TRUE(json.toArray()[15].toBool());
    std::array<bool, 16> read{};
    ASSERT_TRUE(fromJsonValue(json, read, errors));
    EXPECT_EQ(read, mutes);
    EXPECT_FALSE(fromJsonValue(QJsonObject(), read, errors));
    EXPECT_EQ(errors, QStringList({"Array expected"}));
}

TEST_F(JsonContainers, PairsAreStoredOnlyWhenBothItemsRead)
{
    std::pair<ContTestSource, uint16_t> route{ContTestSource::Tone, 7};
    QJsonValue json;
    ASSERT_TRUE(toJsonValue(json, route, errors));
    // A pair becomes an array of two items, with the enum stored by name.
    EXPECT_EQ(json, QJsonValue(QJsonArray{"tone_generator", 7}));

    struct Case {
        const char* json;
        QStringList lines;
    };
    // In the third row "digital" is a good name, but 70000 is above the uint16_t limit of 65535,
    // so the first half must not be stored either.
    const Case failures[] = {
        {R"(["digital", 1, 2])", {"Expected array of size 2, actual size is 3"}},
        {R"(["file", 1])", {"Can't find enum value for string"}},
        {R"(["digital", 70000])", {"Number conversion failed for 70000"}},
        {R"({})", {"Array expected instead of QJsonValue(object, QJsonObject())"}},
    };
    for (const Case& row : failures) {
        SCOPED_TRACE(row.json);
        QStringList lines;
        EXPECT_FALSE(fromJsonValue(parse(row.json), route, lines));
        // Checked after each row on the same pair, so one partial store would also fail the rows
        // that follow.
        EXPECT_EQ(route, std::make_pair(ContTestSource::Tone, uint16_t(7)));
        EXPECT_EQ(lines, row.lines);
    }
    ASSERT_TRUE(fromJsonValue(parse(R"(["DIGITAL", 3])"), route, errors));
    EXPECT_EQ(route, std::make_pair(ContTestSource::Digital, uint16_t(3)));
}
