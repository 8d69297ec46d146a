/*
 * Exercises fromJsonValue and toJsonValue on objects that list their attributes in a
 * visitAttributes template, which serves both reading and writing. The visitor takes the
 * attributes in the listed order and stops at the first failure, so earlier members are already
 * changed while later ones are untouched. Writing differs: the output value is replaced only when
 * the whole object succeeds. Errors collect in a string list, the cause first and then a line for
 * each enclosing attribute. The enum name tables must be filled before any enum is converted,
 * which the fixture does before each test.
 */
#include "settings/EnumNameTables.h"
#include "settings/JsonAttributes.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

// Unnamed has no entry in timecodeSourceNames, which gives the writing test a value that cannot be
// turned into a name.
enum class AttrTestSource { Sdi = 1, Gen = 6, Unnamed = 0 };
// Lets the enum travel inside a QVariant, which the tcSource property of AttrTestLogger depends
// on.
Q_DECLARE_METATYPE(AttrTestSource)

template <>
struct EnumNames<AttrTestSource> {
    static const EnumNameTable& table() { return timecodeSourceNames; }
};

// One entry of every form and of the common kinds.
struct AttrTestChannel {
    // The members start at values other than the defaults in visitAttributes, so a test can tell a
    // default that was applied from a member that was never touched.
    int32_t count = 0;
    QString name;
    std::string note;
    bool flag = false;
    QSize size;
    int32_t resolution = 0;
    AttrTestSource source = AttrTestSource::Sdi;
    QColor colour;

    bool operator==(const AttrTestChannel&) const = default;

    template <class V>
    void visitAttributes(V& v)
    {
        v.attribute("count", count, 5);
        // Has no default: a missing key fails the read of the whole object.
        v.requiredAttribute("name", name);
        // A missing key leaves the member as it is, but a key that is present with the wrong type
        // still fails.
        v.optionalAttribute("note", note);
        v.attribute("flag", flag, true);
        // The default of a nested object is itself JSON. An empty object makes the size fall back
        // on its own attribute defaults, which gives 0 by 0.
        v.attribute("size", size, QJsonObject());
        // The member is a plain integer, so the table is attached here to have it stored by name:
        // 5 is written as "1080p".
        v.attribute("resolution", enumRef(resolution, resolutionNames), 4);
        v.attribute("source", source, AttrTestSource::Gen);
        // The value goes through a getter and a setter instead of a reference, the form for
        // members that cannot be reached directly.
        v.accessorAttribute(
            "colour", [&] { return colour; }, [&](const QColor& value) { colour = value; }, QColor(Qt::red));
    }
};

struct AttrTestOuter {
    AttrTestChannel channel;
    int32_t after = 0;

    template <class V>
    void visitAttributes(V& v)
    {
        v.attribute("channel", channel, QJsonObject());
        // Comes after the nested object on purpose of order: a failure inside channel must leave
        // this member unread.
        v.attribute("after", after, 9);
    }
};

// Offers two members under one key, which writing has to refuse because a JSON object can hold
// only one of them.
struct AttrTestTwice {
    int32_t a = 1;
    int32_t b = 2;

    template <class V>
    void visitAttributes(V& v)
    {
        v.attribute("a", a, 0);
        v.attribute("a", b, 0);
    }
};

// Settings reached through Qt properties, with the logger's five switches.
class AttrTestLogger : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showErrors MEMBER showErrors)
    Q_PROPERTY(bool showWarnings MEMBER showWarnings)
    Q_PROPERTY(bool showInfoMessages MEMBER showInfoMessages)
    Q_PROPERTY(bool osdErrors MEMBER osdErrors)
    Q_PROPERTY(bool osdWarnings MEMBER osdWarnings)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(int level MEMBER level)
    Q_PROPERTY(AttrTestSource tcSource MEMBER tcSource)
    Q_PROPERTY(int fixed READ fixed CONSTANT)

public:
    // The five switches start opposite to their defaults below, so the test of an empty object
    // sees each of them change.
    bool showErrors = false;
    bool showWarnings = false;
    bool showInfoMessages = false;
    bool osdErrors = false;
    bool osdWarnings = true;
    QString label;
    int level = 0;
    AttrTestSource tcSource = AttrTestSource::Sdi;
    const char* extraEntry = nullptr; // a property entry the class cannot serve

    int fixed() const { return 1; }

    template <class V>
    void visitAttributes(V& v)
    {
        // Only the name is given, and the value is reached through the Qt property of that name.
        // The string must therefore match a Q_PROPERTY above.
        v.propertyAttribute("showErrors", true);
        v.propertyAttribute("showWarnings", true);
        v.propertyAttribute("showInfoMessages", true);
        v.propertyAttribute("osdErrors", true);
        v.propertyAttribute("osdWarnings", false);
        v.propertyAttribute("label", "none");
        v.propertyAttribute("level", 3);
        v.propertyAttribute("tcSource", timecodeSourceNames, AttrTestSource::Gen);
        // Null in most tests, which leaves the list at the eight regular properties. When set, the
        // entry comes last, after those have been handled.
        if (extraEntry)
            v.propertyAttribute(extraEntry, 0);
    }
};

namespace {

class JsonAttributes : public ::testing::Test {
protected:
    void SetUp() override { initEnumNameTables(); }

    static AttrTestChannel filledChannel()
    {
        // No value here equals the default of its attribute, so a round trip that lost a key would
        // show up as a difference. The note holds a two-byte UTF-8 character to check the
        // conversion of byte strings.
        return {42, "cam", "n\xc3\xb6te", false, QSize(1920, 1080), 5, AttrTestSource::Sdi, QColor(1, 2, 3, 4)};
    }

    // Text that does not parse gives an empty object, so a typo in a test's JSON acts like an
    // object with no keys.
    static QJsonObject parse(const char* json) { return QJsonDocument::fromJson(json).object(); }

    QStringList errors;
};

} // namespace

TEST_F(JsonAttributes, ObjectsRoundTrip)
{
    const AttrTestChannel written = filledChannel();
    QJsonValue json;
    ASSERT_TRUE(toJsonValue(json, written, errors));
    const QJsonObject object = json.toObject();
    EXPECT_EQ(object["resolution"].toString(), "1080p");
    EXPECT_EQ(object["source"].toString(), "sdi");
    // The alpha comes first: red 1, green 2, blue 3 and alpha 4 give 04 01 02 03.
    EXPECT_EQ(object["colour"].toString(), "#04010203");
    EXPECT_EQ(object["size"].toObject()["width"].toDouble(), 1920);

    AttrTestChannel read;
    ASSERT_TRUE(fromJsonValue(json, read, errors));
    EXPECT_EQ(read, written);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(JsonAttributes, AbsentKeysTakeTheirDefaults)
{
    AttrTestChannel channel = filledChannel();
    // Keys match exactly: "Count" is absent, and unknown keys are ignored.
    ASSERT_TRUE(fromJsonValue(parse(R"({"name": "b", "Count": 7, "other": []})"), channel, errors));
    EXPECT_EQ(channel.count, 5);
    EXPECT_EQ(channel.name, "b");
    EXPECT_EQ(channel.note, "n\xc3\xb6te"); // optional: left alone
    EXPECT_TRUE(channel.flag);
    EXPECT_EQ(channel.size, QSize(0, 0)); // a nested default is read as an empty object
    EXPECT_EQ(channel.resolution, 4);
    EXPECT_EQ(channel.source, AttrTestSource::Gen);
    EXPECT_EQ(channel.colour, QColor(Qt::red));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(JsonAttributes, ReadingFailuresNameEveryLevelInnermostFirst)
{
    struct Case {
        const char* json;
        QStringList lines;
    };
    // The lines run from the cause outwards. A missing key is reported without a "Can't parse"
    // line for itself, since there was no value to parse. A bad colour or a non-object adds no
    // cause of its own, so only the attribute lines appear.
    const Case cases[] = {
        {R"({"channel": {"count": 1}})",
         {"JSON object has no attribute 'name'", "Can't parse attribute 'channel'"}},
        {R"({"channel": {"name": null}})",
         {"String expected instead of QJsonValue(null)", "Can't parse attribute 'name'",
          "Can't parse attribute 'channel'"}},
        {R"({"channel": {"name": "a", "size": {"width": "wide"}}})",
         {"Number expected instead of QJsonValue(string, \"wide\")", "Can't parse attribute 'width'",
          "Can't parse attribute 'size'", "Can't parse attribute 'channel'"}},
        {R"({"channel": {"name": "a", "note": 3}})",
         {"String expected instead of QJsonValue(double, 3)", "Can't parse attribute 'note'",
          "Can't parse attribute 'channel'"}},
        {R"({"channel": {"name": "a", "source": "sdi "}})",
         {"Can't find enum value for string", "Can't parse attribute 'source'", "Can't parse attribute 'channel'"}},
        {R"({"channel": {"name": "a", "colour": "nocolour"}})",
         {"Can't parse attribute 'colour'", "Can't parse attribute 'channel'"}},
        {R"({"channel": []})", {"Can't parse attribute 'channel'"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.json);
        AttrTestOuter outer;
        // Neither the initial 0 nor the default 9, so an unchanged -1 proves that the attribute
        // was not visited.
        outer.after = -1;
        QStringList lines;
        EXPECT_FALSE(fromJsonValue(parse(row.json), outer, lines));
        EXPECT_EQ(lines, row.lines);
        EXPECT_EQ(outer.after, -1); // nothing after the failure is read
    }
}

TEST_F(JsonAttributes, AReadKeepsWhatItReadBeforeTheFailure)
{
    AttrTestChannel channel = filledChannel();
    // The number 1 is not accepted as a boolean, so the read stops at flag. "GEN" would be a valid
    // name, so a source still at Sdi shows that it was not reached. The two lines are the cause
    // and the attribute flag.
    EXPECT_FALSE(fromJsonValue(parse(R"({"count": 8, "name": "x", "flag": 1, "source": "GEN"})"), channel, errors));
    EXPECT_EQ(channel.count, 8);
    EXPECT_EQ(channel.name, "x");
    EXPECT_FALSE(channel.flag);
    EXPECT_EQ(channel.source, AttrTestSource::Sdi);
    EXPECT_EQ(errors.size(), 2);
}

TEST_F(JsonAttributes, NonObjectsFailWithoutALine)
{
    AttrTestChannel channel;
    EXPECT_FALSE(fromJsonValue(QJsonArray(), channel, errors));
    EXPECT_FALSE(fromJsonValue(QJsonValue(3), channel, errors));
    EXPECT_TRUE(errors.isEmpty());
    // Still the initial 0 and not the default 5: defaults apply to keys missing from an object,
    // not to a value that is no object.
    EXPECT_EQ(channel.count, 0);
}

TEST_F(JsonAttributes, WritingFailuresLeaveTheOutputAlone)
{
    AttrTestOuter outer;
    outer.channel = filledChannel();
    // The failure sits two levels down, so the error passes through source and then channel before
    // the outer write gives up.
    outer.channel.source = AttrTestSource::Unnamed;
    QJsonValue json(QStringLiteral("before"));
    EXPECT_FALSE(toJsonValue(json, outer, errors));
    EXPECT_EQ(json.toString(), "before");
    EXPECT_EQ(errors, QStringList({"Can't find string value for enum value", "Can't generate JSON for attribute 'source'",
                                   "Can't generate JSON for attribute 'channel'"}));

    errors.clear();
    AttrTestTwice twice;
    EXPECT_FALSE(toJsonValue(json, twice, errors));
    EXPECT_EQ(json.toString(), "before");
    EXPECT_EQ(errors, QStringList({"Duplicate attribute 'a'"}));
}

TEST_F(JsonAttributes, PropertiesAreSetToTheirDefaults)
{
    AttrTestLogger logger;
    ASSERT_TRUE(fromJsonValue(QJsonObject(), logger, errors));
    EXPECT_TRUE(logger.showErrors && logger.showWarnings && logger.showInfoMessages && logger.osdErrors);
    EXPECT_FALSE(logger.osdWarnings);
    EXPECT_EQ(logger.label, "none");
    EXPECT_EQ(logger.level, 3);
    EXPECT_EQ(logger.tcSource, AttrTestSource::Gen);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(JsonAttributes, PropertiesRoundTripWithEnumsByName)
{
    AttrTestLogger written;
    written.label = "cam 1";
    written.level = -7;
    written.tcSource = AttrTestSource::Sdi;
    QJsonValue json;
    ASSERT_TRUE(toJsonValue(json, written, errors));
    EXPECT_EQ(json.toObject()["tcSource"].toString(), "sdi");
    EXPECT_EQ(json.toObject()["osdWarnings"].toBool(), true);

    QJsonObject object = json.toObject();
    // Enum names are matched without regard to letter case, so "SDI" reads as the value that was
    // written as "sdi".
    object["tcSource"] = "SDI";
    AttrTestLogger read;
    read.tcSource = AttrTestSource::Gen;
    ASSERT_TRUE(fromJsonValue(object, read, errors));
    EXPECT_EQ(read.label, "cam 1");
    EXPECT_EQ(read.level, -7);
    EXPECT_EQ(read.tcSource, AttrTestSource::Sdi);
    EXPECT_TRUE(read.osdWarnings);
    // The written false wins over the default true, which shows that the value came from the JSON.
    EXPECT_FALSE(read.showErrors);
}

TEST_F(JsonAttributes, PropertiesThatCannotBeServedFailTheEntry)
{
    AttrTestLogger logger;
    // The property can be read but has no setter, so storing its default fails. The entry reports
    // that single line, with no "Can't parse attribute" line after it.
    logger.extraEntry = "fixed";
    EXPECT_FALSE(fromJsonValue(QJsonObject(), logger, errors));
    EXPECT_EQ(errors, QStringList({"Can't set value for 'fixed'"}));

    errors.clear();
    logger.extraEntry = "missing";
    QJsonValue json;
    EXPECT_FALSE(toJsonValue(json, logger, errors));
    ASSERT_EQ(errors.size(), 1);
    // An unknown property reads as an invalid variant. The int in the message matches the type of
    // the default 0 passed for the entry.
    EXPECT_TRUE(errors[0].startsWith("Can't convert QVariant(Invalid) to int (when parsing \"missing\""))
        << errors[0].toStdString();
    EXPECT_TRUE(json.isNull());
}

#include "JsonAttributesTest.moc"
