/*
 * Playlists are written to XML files in a temporary folder and loaded again, to fix both the text
 * of the file and the values that come back. Hand-written files then cover loose or broken input,
 * where bad entries are dropped one by one but an unreadable file or a missing name fails the
 * whole load. Appending a clip to an existing file and the strict text conversion of parseValue
 * are tested as well. The file tests share a fixture that fills the enumeration name tables first,
 * because enumerations are stored by name.
 */
#include "settings/TessarayXMLConfig.h"

#include "settings/EnumNameTables.h"

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class PlaylistXmlFile : public ::testing::Test {
protected:
    void SetUp() override { initEnumNameTables(); }

    // The stream is a temporary, so it is flushed and closed at the end of its statement and the
    // file is complete when the path is returned. Binary mode keeps line ends as given. A second
    // call in the same test replaces the first file.
    std::string write(const std::string& text) const
    {
        const std::string path = folder / "list.cpl";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // GoogleTest builds a new fixture object for each test, so no test sees the files of another.
    TempFolder folder;
};

PlaylistClipEntry clipEntry(int64_t position, const std::string& fileName, int32_t wrapper, int32_t in, int32_t out)
{
    // Fields not set here keep the defaults of PlaylistClipEntry.
    PlaylistClipEntry entry;
    entry.position = position;
    entry.fileName = fileName;
    entry.take.wrapper = wrapper;
    entry.in = in;
    entry.out = out;
    return entry;
}

std::string playlistFile(const std::string& record, const std::string& clips)
{
    return "<?xml version=\"1.0\"?>\n<tessaray><playlist>" + record + "<clips>" + clips + "</clips></playlist></tessaray>";
}

} // namespace

TEST_F(PlaylistXmlFile, ARecordAndBothEntryListsRoundTripInPositionOrder)
{
    TYDbPlaylistInfo info;
    info.id = 7;
    info.name = "Evening news";
    info.frame_rate = 3;
    info.resolution = 4;
    info.pixel_format = 2;
    info.drop = true;
    info.start_tc_frames = 107892;
    info.duration = 350;
    info.in_enabled = true;
    info.in_frame = 12;
    info.out_frame = -1;
    info.soundtrack_on = true;
    info.use_clips_tc = true;
    info.use_psf = false;
    PlaylistSequenceEntry sequence;
    sequence.position = 1;
    sequence.in = 3;
    sequence.out = 40;
    sequence.fileNames = {"/media/a/seq_000.dpx", "/media/a/seq_001.dpx"};
    sequence.takes.resize(2);
    // Only the first take gets a wrapper, yet the loaded sequence must report 8 as its own
    // wrapper: a sequence has one wrapper in the file, taken from its first take.
    sequence.takes[0].wrapper = 8;
    const std::string path = folder / "Evening news.cpl";
    // The positions 2, 0 and 1 are handed over out of order on purpose. The file keeps the order
    // of the lists, and sorting happens on loading, so the checks of the text and of the loaded
    // entries expect different orders.
    ASSERT_EQ(writePlaylistXMLFile(path,
                                   info,
                                   {clipEntry(2, "/media/b/two.mov", 1, -1, 99), clipEntry(0, "/media/b/zero.mxf", 5, 10, -1)},
                                   {sequence}),
              TSY_OK);

    const std::string text = readFileText(path);
    // rfind with start 0 can match only at the very beginning, so this demands that the UTF-8 byte
    // order mark and the XML declaration open the file.
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
    // Single files first, in list order, then the sequences; enumerations by name.
    EXPECT_LT(text.find("two.mov"), text.find("zero.mxf"));
    EXPECT_LT(text.find("zero.mxf"), text.find("seq_000.dpx"));
    EXPECT_NE(text.find("<frame_rate>29.97</frame_rate>"), std::string::npos);
    EXPECT_NE(text.find("<out_frame>-1</out_frame>"), std::string::npos);
    // The id is not part of the file, so a loaded record keeps the id its caller had set; the 99
    // below checks that.
    EXPECT_EQ(text.find("<id>"), std::string::npos);

    std::vector<PlaylistClipEntry> clips;
    std::vector<PlaylistSequenceEntry> sequences;
    TYDbPlaylistInfo read;
    read.id = 99;
    ASSERT_EQ(loadPlaylistFromXMLFile(path, clips, sequences, read), TSY_OK);
    EXPECT_EQ(read.id, 99);
    read.id = info.id;
    // Compares the fields in one go, including out_enabled and transitions_on, which were left at
    // their defaults. A failure does not tell which field differs, and a new field has to be added
    // to both lists.
    EXPECT_TRUE(std::tie(read.name, read.frame_rate, read.resolution, read.pixel_format, read.drop,
                         read.start_tc_frames, read.duration, read.in_enabled, read.out_enabled, read.in_frame,
                         read.out_frame, read.soundtrack_on, read.transitions_on, read.use_clips_tc, read.use_psf)
                == std::tie(info.name, info.frame_rate, info.resolution, info.pixel_format, info.drop,
                            info.start_tc_frames, info.duration, info.in_enabled, info.out_enabled, info.in_frame,
                            info.out_frame, info.soundtrack_on, info.transitions_on, info.use_clips_tc,
                            info.use_psf));
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].position, 0);
    EXPECT_EQ(clips[0].fileName, "/media/b/zero.mxf");
    EXPECT_EQ(clips[0].take.wrapper, 5);
    EXPECT_EQ(clips[0].in, 10);
    EXPECT_EQ(clips[1].position, 2);
    EXPECT_EQ(clips[1].out, 99);
    ASSERT_EQ(sequences.size(), 1u);
    EXPECT_EQ(sequences[0].position, 1);
    EXPECT_EQ(sequences[0].fileNames, sequence.fileNames);
    EXPECT_EQ(sequences[0].wrapper, 8);
    EXPECT_EQ(sequences[0].in, 3);
    EXPECT_EQ(sequences[0].out, 40);

    // The frame rate is left unset here, which is written as "invalid" and read back as -1. Since
    // read still holds 3 from the load above, the -1 can only come from the second file.
    TYDbPlaylistInfo invalid;
    invalid.name = "blank";
    ASSERT_EQ(writePlaylistXMLFile(path, invalid, {}, {}), TSY_OK);
    EXPECT_NE(readFileText(path).find("<frame_rate>invalid</frame_rate>"), std::string::npos);
    ASSERT_EQ(loadPlaylistInfoFromXMLFile(path, read), TSY_OK);
    EXPECT_EQ(read.frame_rate, -1);
}

TEST_F(PlaylistXmlFile, HandEditedValuesReadByTheFileRules)
{
    // Of the five entries three survive: the first has no position and the third has "x" as its
    // out point. The empty image sequence still counts as a sequence, just one without file names.
    const std::string path = write(playlistFile(
        "<name>Hand</name><frame_rate>29.97</frame_rate><resolution>1080I</resolution>"
        "<pixel_format>cmyk</pixel_format><drop>true</drop><duration>4294967296</duration>"
        "<in_frame> 5</in_frame><out_frame>+8</out_frame>",
        "<clip><filename>/m/no-position.mov</filename><wrapper>mov</wrapper><in>-1</in><out>-1</out></clip>"
        "<clip><filename>/m/late.mov</filename><wrapper>MOV</wrapper><position>9</position><in>-1</in><out>-1</out></clip>"
        "<clip><filename>/m/early.mxf</filename><wrapper>unknown</wrapper><position>4</position><in>2</in><out>x</out></clip>"
        "<clip><filename>/m/first.avi</filename><wrapper>avi</wrapper><position>3</position><in>0</in><out>5</out></clip>"
        "<clip><img_sequence/><wrapper>dpx</wrapper><position>1</position><in>-1</in><out>-1</out></clip>"));
    std::vector<PlaylistClipEntry> clips;
    std::vector<PlaylistSequenceEntry> sequences;
    TYDbPlaylistInfo info;
    // Preset to true so that the check below proves the load overwrote it: the text "true" does
    // not convert, and the field ends up false instead of keeping the caller's value.
    info.drop = true;
    // Has to exist before the load, whose messages it collects.
    LogCapture log;
    ASSERT_EQ(loadPlaylistFromXMLFile(path, clips, sequences, info), TSY_OK);
    EXPECT_EQ(info.frame_rate, 3);
    EXPECT_EQ(info.resolution, 4);
    EXPECT_EQ(info.pixel_format, 0); // a name no table holds
    EXPECT_FALSE(info.drop); // only 0 or 1 convert
    EXPECT_EQ(info.duration, 0u); // 2^32 converts, and leaves 0 in the 32-bit field
    EXPECT_EQ(info.in_frame, -1); // no blanks around a number
    EXPECT_EQ(info.out_frame, 8);
    EXPECT_FALSE(info.use_psf); // absent: the file's default, not a new record's
    EXPECT_NE(log.text().find("parseValue: no value string provided"), std::string::npos);

    // Entries without a position or with an unreadable number are left out; the rest sorted.
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].fileName, "/m/first.avi");
    EXPECT_EQ(clips[0].take.wrapper, 2);
    EXPECT_EQ(clips[1].fileName, "/m/late.mov");
    EXPECT_EQ(clips[1].take.wrapper, 1);
    ASSERT_EQ(sequences.size(), 1u);
    EXPECT_TRUE(sequences[0].fileNames.empty());
    EXPECT_EQ(sequences[0].wrapper, 8);
}

TEST_F(PlaylistXmlFile, FilesThatCannotBeReadLeaveEveryOutputAsItWas)
{
    // The last case is well-formed XML with a clip list and fails only for want of a name. Its
    // frame rate must not reach the caller's record, so nothing may be handed over before the name
    // has been found.
    const struct {
        const char* text; // nullptr: no file
        const char* logLine;
    } cases[] = {
        {nullptr, "loadPlaylistFromXMLFile: error while parsing"},
        {"<tessaray><playlist><name>cut", "loadPlaylistFromXMLFile: error while parsing"},
        {"<other><playlist><name>x</name></playlist></other>", "loadPlaylistFromXMLFile: error while parsing"},
        {"<tessaray><playlist><frame_rate>25</frame_rate><clips/></playlist></tessaray>",
         "loadPlaylistInfoFromXMLNode: no playlist name found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(no file)");
        // For the null case nothing is written, so the path names a file that does not exist.
        const std::string path = c.text ? write(c.text) : folder / "missing.cpl";
        // The outputs start out filled, so that a load which clears or partly fills them before
        // failing is noticed.
        std::vector<PlaylistClipEntry> clips{clipEntry(0, "kept", 1, -1, -1)};
        std::vector<PlaylistSequenceEntry> sequences(1);
        TYDbPlaylistInfo info;
        info.name = "kept";
        info.frame_rate = 5;
        // A new capture for each case keeps a message of an earlier case from satisfying the
        // search.
        LogCapture log;
        EXPECT_EQ(loadPlaylistFromXMLFile(path, clips, sequences, info), TSY_E_FAIL);
        EXPECT_NE(log.text().find(c.logLine), std::string::npos);
        EXPECT_EQ(info.name, "kept");
        EXPECT_EQ(info.frame_rate, 5);
        EXPECT_EQ(clips.size(), 1u);
        EXPECT_EQ(sequences.size(), 1u);
    }
}

TEST_F(PlaylistXmlFile, AClipIsAppendedOnlyToAFileWithAClipList)
{
    TYDbPlaylistInfo info;
    info.name = "grow";
    const std::string path = folder / "grow.cpl";
    ASSERT_EQ(writePlaylistXMLFile(path, info, {clipEntry(0, "/m/a.mov", 1, -1, -1)}, {}), TSY_OK);
    // The new clip joins the list already in the file, and the load that follows must find both.
    ASSERT_EQ(addClipToPlaylistXMLFile(path, clipEntry(1, "/m/b.mxf", 5, 4, 8)), TSY_OK);
    std::vector<PlaylistClipEntry> clips;
    std::vector<PlaylistSequenceEntry> sequences;
    ASSERT_EQ(loadPlaylistFromXMLFile(path, clips, sequences, info), TSY_OK);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[1].fileName, "/m/b.mxf");
    EXPECT_EQ(clips[1].in, 4);

    const std::string noList = write("<tessaray><playlist><name>n</name></playlist></tessaray>");
    // The text is kept so that the refused append can be shown to leave the file unchanged, not
    // merely to return an error.
    const std::string before = readFileText(noList);
    EXPECT_EQ(addClipToPlaylistXMLFile(noList, clipEntry(0, "/m/c.mov", 1, -1, -1)), TSY_E_FAIL);
    EXPECT_EQ(readFileText(noList), before);
    EXPECT_EQ(addClipToPlaylistXMLFile(folder / "absent.cpl", clipEntry(0, "/m/c.mov", 1, -1, -1)), TSY_E_FAIL);
}

TEST(PlaylistValueParsing, WholeTextsConvertStrictlyAndFailuresKeepTheValue)
{
    // The whole text must be a decimal number with at most one sign and no blanks. A bool takes
    // only 0 or 1, so "2" converts as an integer but not as a flag, while "+1" does both.
    // 2147483648 is one more than an int32_t can hold and fails.
    const struct {
        const char* text;
        bool boolOk;
        bool intOk;
        int32_t intValue;
    } cases[] = {
        {"1", true, true, 1},       {"0", true, true, 0},          {"+1", true, true, 1},
        {"2", false, true, 2},      {"-7", false, true, -7},       {"true", false, false, 0},
        {" 1", false, false, 0},    {"1 ", false, false, 0},       {"0x10", false, false, 0},
        {"+-1", false, false, 0},   {"2147483648", false, false, 0}, {"", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool flag = true;
        EXPECT_EQ(parseValue(c.text, flag), c.boolOk);
        // 42 is not the value of any case, so finding it afterwards proves that a failed
        // conversion left the variable alone.
        int32_t number = 42;
        EXPECT_EQ(parseValue(c.text, number), c.intOk);
        EXPECT_EQ(number, c.intOk ? c.intValue : 42);
    }
    // 2^32 does not fit 32 bits but does fit here, so the range follows the type of the target.
    int64_t wide = 0;
    EXPECT_TRUE(parseValue("4294967296", wide));
    EXPECT_EQ(wide, int64_t(1) << 32);
    // The cast gives the null pointer the type of a text; a missing text must fail like an
    // unreadable one.
    EXPECT_FALSE(parseValue(static_cast<const char*>(nullptr), wide));
}
