/*
 * Checks the XML layer and the settings that are read through it. The LegacyProject tests share a
 * fixture that loads one project file, which a strict parser refuses, and hand its elements to the
 * scene, wildcard, user and audio label readers. The remaining tests work on small documents built
 * or parsed on the spot: ampersands in tag names, deep nesting, refused input, the bytes of a
 * saved file, and the conversion of texts to truth values and numbers.
 */
#include "settings/AudioLabelsXml.h"
#include "settings/EnumNameTables.h"
#include "settings/SceneModel.h"
#include "settings/UserListModel.h"
#include "settings/WildcardSettings.h"
#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"

#include "../support/TempFolder.h"
#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

namespace {

const std::string kLegacyProject = std::string(TSY_TEST_DATA_DIR) + "/legacy_project.xml";

class LegacyProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        initEnumNameTables();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // `project` without checking it.
        ASSERT_TRUE(document.loadFile(QString::fromStdString(kLegacyProject)));
        project = xmlPath(document.root(), "tessaray/project");
        ASSERT_TRUE(project);
    }

    XmlDocument document;
    // A handle into the tree that `document` owns, valid only while that document lives and keeps
    // its content.
    pugi::xml_node project;
};

} // namespace

TEST_F(LegacyProject, StrictParsersRefuseTheFixtureButWeReadIt)
{
    // Guards the fixture itself: if the file became well-formed, reading it would no longer prove
    // anything about tolerance.
    EXPECT_FALSE(xmllintAccepts(kLegacyProject));
    const pugi::xml_node burnIn = xmlChild(project, "burn_in");
    // Asked for in capitals, found in small letters: the lookup ignores case, and the name comes
    // back with its ampersand.
    const pugi::xml_node time = xmlChild(burnIn, "SYSTEM_TIME_&_DATE");
    ASSERT_TRUE(time);
    EXPECT_STREQ(time.name(), "system_time_&_date");
    EXPECT_TRUE(xmlBool(xmlAttribute(time, "Enabled").value()));
    EXPECT_EQ(xmlText(xmlChild(time, "x")), "5");
    EXPECT_EQ(xmlText(xmlChild(project, "director")), "Ann");
    EXPECT_EQ(xmlAttribute(project, "LOCKED").value(), std::string("1"));
    EXPECT_EQ(nameToEnum(xmlText(xmlChild(project, "tc_source")), timecodeSourceNames), 1);
}

TEST_F(LegacyProject, ScenesReadWithTheLibraryRules)
{
    SceneModel scenes(QStringLiteral("scene1"));
    scenes.readXmlScenes(xmlChild(project, "scenes"));
    ASSERT_EQ(scenes.count(), 2);
    EXPECT_EQ(scenes.scenes()[0], (Scene{"Opening", true, false, false, 12, 0}));
    EXPECT_EQ(scenes.scenes()[1], (Scene{"Chase & Run", false, false, false, 3, 0}));
    EXPECT_EQ(scenes.currentIndex(), 1);

    SceneModel subScenes(QStringLiteral("sub1"));
    subScenes.readXmlScenes(xmlChild(project, "sub_scenes"));
    ASSERT_EQ(subScenes.count(), 1);
    EXPECT_EQ(subScenes.name(0), "sub1");
    EXPECT_EQ(subScenes.currentIndex(), 0);
}

TEST_F(LegacyProject, WildcardsSkipBadIndexes)
{
    WildcardSettings wildcards;
    // Reading lays the file's entries over the list by index, so an entry the file doesn't fill
    // keeps what it had.
    wildcards.setTitle(5, QStringLiteral("kept"));
    wildcards.readXml(xmlChild(project, "wildcards"));
    const WildcardData& entries = wildcards.wildcardData();
    EXPECT_EQ(entries[0], (WildcardEntry{"Cam", "A"}));
    EXPECT_EQ(entries[2], (WildcardEntry{"", "two"}));
    EXPECT_EQ(entries[5], (WildcardEntry{"kept", ""}));
    EXPECT_EQ(entries[1], WildcardEntry{});
}

TEST_F(LegacyProject, UserListsTakeTheirEntriesInOrder)
{
    const std::vector<pugi::xml_node> lists = xmlChildren(project, "users_list");
    // An element name may occur several times; the lists come back as separate nodes in document
    // order.
    ASSERT_EQ(lists.size(), 3u);
    UserListModel first;
    first.readXmlEntries(lists[0]);
    // The empty name keeps its place; dropping it would shift the entries that the current index
    // counts.
    EXPECT_EQ(first.names(), QStringList({"Bob", "", "Cy"}));
    EXPECT_EQ(first.currentIndex(), 1);
    UserListModel second;
    // Filled beforehand to show that reading replaces the users, even when the result is an empty
    // list.
    second.addUser(QStringLiteral("old"));
    second.readXmlEntries(lists[1]);
    EXPECT_TRUE(second.names().isEmpty());
    UserListModel third;
    third.readXmlEntries(lists[2]);
    EXPECT_EQ(third.currentName(), "Dee");
}

TEST_F(LegacyProject, AudioLabelsSkipIncompleteEntries)
{
    // Unlike the user list, labels are appended after what the caller already holds, and one with
    // an empty first text still counts.
    AudioLabelList labels{{"x", "kept"}};
    EXPECT_TRUE(readAudioLabelsXml(xmlChild(project, "user_audio_labels"), labels));
    EXPECT_EQ(labels, (AudioLabelList{{"x", "kept"}, {"L", "Left"}, {"", "Centre"}}));
    // An element that holds no labels is no error: the call succeeds and the three labels stay.
    EXPECT_TRUE(readAudioLabelsXml(xmlChild(project, "director"), labels));
    EXPECT_EQ(labels.size(), 3u);
}

TEST(XmlDocument, AmpersandsOutsideTagNamesAreLeftAlone)
{
    XmlDocument document;
    // An ampersand in each place it can stand: attribute, comment, CDATA, tag name and entity.
    // Only the one in the tag name breaks XML's rules, so only that one may get special treatment.
    ASSERT_TRUE(document.loadText(R"(<a t="x &amp; y"><!-- <b&c> --><![CDATA[<d&e>]]><f&g/><h>1 &lt; 2</h></a>)"));
    const pugi::xml_node a = xmlChild(document.root(), "a");
    EXPECT_EQ(xmlAttribute(a, "t").value(), std::string("x & y"));
    EXPECT_EQ(xmlText(a), "<d&e>");
    EXPECT_TRUE(xmlChild(a, "f&g"));
    EXPECT_EQ(xmlText(xmlChild(a, "h")), "1 < 2");
    // The comment's content must not turn into an element.
    EXPECT_FALSE(xmlChild(a, "b&c"));
}

// A hostile file nests elements as deep as its size allows: loading must not take stack for
// each level (sanitizer builds have the largest frames).
TEST(XmlDocument, DeeplyNestedElementsLoad)
{
    constexpr int kLevels = 40000;
    std::string text;
    for (int i = 0; i < kLevels; ++i)
        text += "<l>";
    text += "<x&y/>";
    for (int i = 0; i < kLevels; ++i)
        text += "</l>";
    XmlDocument document;
    ASSERT_TRUE(document.loadText(text));
    pugi::xml_node node = document.root();
    // The root is the document itself, above the outermost element, so 40000 steps end at the
    // innermost one.
    for (int i = 0; i < kLevels; ++i)
        node = xmlChild(node, "l");
    EXPECT_TRUE(xmlChild(node, "x&y")); // the ampersand is restored at the deepest level too
}

TEST(XmlDocument, BrokenTextIsRefused)
{
    XmlDocument document;
    // No text at all, an element left open, no element, and a closing tag that doesn't match.
    for (const char* text : {"", "<a>", "not xml", "<a></b>"}) {
        EXPECT_FALSE(document.loadText(text)) << text;
        // pugixml keeps what it parsed before an error, so a failed load has to empty the
        // document.
        EXPECT_FALSE(document.root().first_child());
    }
    EXPECT_FALSE(document.loadFile(QStringLiteral("/nonexistent/file.xml")));
}

TEST(XmlDocument, FilesCarryByteOrderMarkDeclarationAndEscapes)
{
    TempFolder folder;
    XmlDocument document;
    pugi::xml_node top = document.addTopElement("tessaray");
    xmlAddTextChild(top, "name", "<\"A&B\"> \xc3\xa9");
    xmlAddChild(top, "flag").append_attribute("on") = xmlBoolText(true);
    const std::string path = folder / "out.xml";
    ASSERT_TRUE(document.saveFile(QString::fromStdString(path)));
    const std::string text = readWholeFile(path);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the file begins with these bytes: the mark, the declaration, then the top element on its own
    // line.
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tessaray>\n", 0), 0u) << text;
    // In element text the angle brackets and the ampersand are escaped, while the quotes stay as
    // they are.
    EXPECT_NE(text.find("&lt;\"A&amp;B\"&gt;"), std::string::npos) << text;
    EXPECT_TRUE(xmllintAccepts(path));

    XmlDocument reread;
    ASSERT_TRUE(reread.loadFile(QString::fromStdString(path)));
    EXPECT_EQ(xmlText(xmlPath(reread.root(), "tessaray/name")), "<\"A&B\"> \xc3\xa9");
    // Saving doesn't create a missing folder; it reports failure.
    EXPECT_FALSE(document.saveFile(QString::fromStdString(folder / "missing/out.xml")));
}

TEST(XmlNodes, TruthAndNumberTexts)
{
    for (const char* text : {"", "0", "false", "FALSE", "False"})
        EXPECT_FALSE(xmlBool(text)) << text;
    // Whatever is not empty, "0" or a spelling of "false" counts as true, even "no"; " 0" does
    // too, as the text is not trimmed.
    for (const char* text : {"1", "true", "yes", "no", " 0"})
        EXPECT_TRUE(xmlBool(text)) << text;
    EXPECT_EQ(xmlInt("12"), 12);
    EXPECT_EQ(xmlInt("-3"), -3);
    // A text that is no number gives an empty result, which a caller can tell from a real 0.
    EXPECT_FALSE(xmlInt("x"));
    EXPECT_FALSE(xmlInt(""));
    EXPECT_EQ(xmlUInt("5"), 5u);
    // A negative number is refused, not wrapped round to a huge positive one.
    EXPECT_FALSE(xmlUInt("-1"));
    EXPECT_FALSE(xmlUInt("abc"));
}

TEST(AudioLabelsXml, WrittenLabelsReadBack)
{
    XmlDocument document;
    pugi::xml_node labels = document.addTopElement("audio_labels");
    writeAudioLabelsXml(labels, {});
    EXPECT_FALSE(labels.first_child());
    // An empty first text and spaces at both ends must survive; wildcard texts, by contrast, lose
    // their outer spaces in XML.
    const AudioLabelList written{{"L", "Left"}, {"", "  spaced  "}};
    writeAudioLabelsXml(labels, written);
    AudioLabelList read;
    EXPECT_TRUE(readAudioLabelsXml(labels, read));
    EXPECT_EQ(read, written);
}
