#include "utils/EditList.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string fixture(const char* name) { return std::string(TSY_TEST_DATA_DIR) + "/" + name; }

std::string text(const TessarayTimecodeValue& value)
{
    return TessarayTimecode(value, 30).toString();
}

// "in-out" of every segment, one per line.
std::string ranges(const TessarayEditList& list)
{
    std::string out;
    for (const TessarayEDLSegment& s : list)
        out += text(s.in) + "-" + text(s.out) + (s.in.dropFrame ? " df" : "") + "\n";
    return out;
}

std::string writeText(const TempFolder& dir, const std::string& name, const std::string& content)
{
    const std::string path = dir / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

TessarayTimecodeValue tc(int h, int m, int s, int f, bool drop = false)
{
    return TessarayTimecode(h, m, s, f, drop, 30).value();
}

} // namespace

TEST(EditList, CmxEdlWithCommentLinesKeepsEveryEvent)
{
    TessarayEditList list;
    ASSERT_TRUE(readEditListFromFile(list, fixture("cmx_with_comments.edl").c_str()));
    EXPECT_EQ(ranges(list), "01:00:00:00-01:00:05:00\n"
                            "02:10:00:12-02:10:04:00\n"
                            "01:00:10:00-01:00:12:24\n");
    EXPECT_EQ(list[0].columnCount, 0u);
    EXPECT_EQ(list[0].column(0), "");
}

TEST(EditList, CmxEdlWithoutCommentLinesKeepsEveryEvent)
{
    TessarayEditList list = {TessarayEDLSegment(tc(9, 0, 0, 0), tc(9, 0, 1, 0), 2)}; // appended to
    ASSERT_TRUE(readEditListFromEDLFile(list, fixture("cmx_no_comments.edl")));
    EXPECT_EQ(ranges(list), "09:00:00:00-09:00:01:00\n"
                            "00:59:58;00-01:00:02;00 df\n"
                            "01:00:10;02-01:00:12;00 df\n"
                            "01:01:00;04-01:01:03;10 df\n"
                            "01:02:00;00-01:02:01;00 df\n");
}

TEST(EditList, EdlEdgeCases)
{
    const struct {
        const char* name;
        const char* content;
        bool result;
        const char* ranges;
    } cases[] = {
        {"lower-case frame-code line", "T\nfcm: drop frame\n001 A V C 00:00:01:00 00:00:02:00\n", true,
         "00:00:01;00-00:00:02;00 df\n"},
        {"no blank after the colon", "T\nFCM:DROP FRAME\n001 A V C 00:00:01:00 00:00:02:00\n", true,
         "00:00:01:00-00:00:02:00\n"},
        {"two blanks between the timecodes", "T\nFCM: NON-DROP FRAME\n001 A V C 00:00:01:00  00:00:02:00\n", true,
         "00:00:01:00-00:00:00:00\n"},
        {"one timecode only ends the list", "T\nF\n001 A V C 00:00:01:00 00:00:02:00\n002 A V C 00:00:03:00\n"
                                            "003 A V C 00:00:05:00 00:00:06:00\n",
         true, "00:00:01:00-00:00:02:00\n"},
        {"title only", "TITLE: X\n", false, ""},
        {"title and frame-code line only", "TITLE: X\nFCM: NON-DROP FRAME\n", true, ""},
        {"empty", "", false, ""},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        TessarayEditList list;
        EXPECT_EQ(readEditListFromEDLFile(list, writeText(dir, "x.edl", c.content)), c.result) << c.name;
        EXPECT_EQ(ranges(list), c.ranges) << c.name;
    }
    TessarayEditList list;
    EXPECT_FALSE(readEditListFromEDLFile(list, dir / "absent.edl"));
}

TEST(EditList, CsvReaderCases)
{
    const struct {
        const char* name;
        const char* content;
        const char* ranges;
        const char* columns; // "file|proxy" of the first segment
    } cases[] = {
        {"two timecodes only", "00:00:01:00,00:00:02:00\r\n", "00:00:01:00-00:00:02:00\n", "|"},
        {"file and proxy", "01:00:00;00,01:00:10;00,a.mov,a_proxy.mov,extra\n", "01:00:00;00-01:00:10;00 df\n",
         "a.mov|a_proxy.mov"},
        {"semicolon line ends the list", "00:00:01:00,00:00:02:00,a\n00:00:03:00;00:00:04:00\n00:00:05:00,00:00:06:00\n",
         "00:00:01:00-00:00:02:00\n", "a|"},
        {"empty line ends the list", "00:00:01:00,00:00:02:00\n\n00:00:05:00,00:00:06:00\n",
         "00:00:01:00-00:00:02:00\n", "|"},
        {"leading blank is not trimmed", " 00:00:01:00,00:00:02:00\n", "00:00:00:00-00:00:02:00\n", "|"},
        {"hours of more than two digits read as zero", "999999999999,01:00:00:00,a\n", "00:00:00:00-01:00:00:00\n",
         "a|"},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        TessarayEditList list;
        ASSERT_TRUE(readEditListFromFile(list, writeText(dir, "x.tyl", c.content).c_str())) << c.name;
        EXPECT_EQ(ranges(list), c.ranges) << c.name;
        if (!list.empty()) {
            EXPECT_EQ(list[0].columnCount, 2u);
            EXPECT_EQ(list[0].column(0) + "|" + list[0].column(1), c.columns) << c.name;
        }
    }
    TessarayEditList list;
    EXPECT_FALSE(readEditListFromCSVFile(list, dir / "absent.csv"));
}

TEST(EditList, FileNamesThatAreEdls)
{
    EXPECT_TRUE(isEdlFileName("/lists/a.edl"));
    EXPECT_TRUE(isEdlFileName("C:\\LISTS\\A.EDL"));
    EXPECT_TRUE(isEdlFileName(".Edl"));
    EXPECT_FALSE(isEdlFileName("a.edl.csv"));
    EXPECT_FALSE(isEdlFileName("edl"));
    EXPECT_FALSE(isEdlFileName("a.tyl"));
}

TEST(EditList, CsvRoundTripReadByPython)
{
    TempFolder dir;
    TessarayEditList list;
    list.emplace_back(tc(10, 0, 0, 0), tc(10, 0, 30, 12), 2);
    list.back().columns = {"E:\\media\\take 1.mov", "E:\\proxy\\take 1.mov"};
    list.emplace_back(tc(1, 2, 3, 4, true), tc(1, 2, 9, 29, true), 2);
    list.back().columns = {"b.mxf", ""};
    TessarayEditList fromEdl;
    ASSERT_TRUE(readEditListFromEDLFile(fromEdl, fixture("cmx_no_comments.edl")));
    list.push_back(fromEdl.front()); // no columns: the line ends in two commas

    const std::string path = dir / "list.tyl";
    ASSERT_TRUE(writeEditListToCSVFile(list, path));
    const std::string rows = runTool("python3 -c \"import csv,sys; [print('|'.join(r)) for r in "
                                     "csv.reader(open(sys.argv[1], newline=''))]\" " + shellQuote(path));
    EXPECT_EQ(rows, "10:00:00:00|10:00:30:12|E:\\media\\take 1.mov|E:\\proxy\\take 1.mov\n"
                    "01:02:03;04|01:02:09;29|b.mxf|\n"
                    "00:59:58;00|01:00:02;00||\n");
    const auto bytes = readFileBytes(path);
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("01:00:02;00,,\r\n"), std::string::npos);

    TessarayEditList back;
    ASSERT_TRUE(readEditListFromCSVFile(back, path));
    ASSERT_EQ(back.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(text(back[i].in), text(list[i].in));
        EXPECT_EQ(text(back[i].out), text(list[i].out));
        EXPECT_EQ(back[i].column(0), list[i].column(0));
        EXPECT_EQ(back[i].column(1), list[i].column(1));
    }
}

TEST(EditList, AnUnsavableFileIsReported)
{
    TempFolder dir;
    TessarayEditList list = {TessarayEDLSegment(tc(0, 0, 1, 0), tc(0, 0, 2, 0), 2)};
    EXPECT_FALSE(writeEditListToCSVFile(list, dir / "absent/list.tyl"));
    std::filesystem::create_directory(dir / "folder.tyl");
    EXPECT_FALSE(writeEditListToCSVFile(list, dir / "folder.tyl"));
}

TEST(EditList, SegmentsTravelThroughQtSignals)
{
    EXPECT_NE(QMetaType::type("TessarayEDLSegment"), QMetaType::UnknownType);
    EXPECT_NE(QMetaType::type("std::deque<TessarayEDLSegment>"), QMetaType::UnknownType);
}

// A list that ends at a short line with more after it is not the file's whole content; blank
// lines at the end are.
TEST(EditList, WholeCsvReadingTellsAListCutShort)
{
    const struct {
        const char* name;
        const char* content;
        bool whole;
        size_t segments;
    } cases[] = {
        {"every line read", "00:00:01:00,00:00:02:00,a,b\r\n00:00:03:00,00:00:04:00,c,d\r\n", true, 2},
        {"blank lines at the end", "00:00:01:00,00:00:02:00\n\n \r\n\n", true, 1},
        {"empty file", "", true, 0},
        {"a short line before the last", "00:00:01:00,00:00:02:00\n00:00:03:00;00:00:04:00\n00:00:05:00,00:00:06:00\n",
         false, 1},
        {"a blank line before the last", "00:00:01:00,00:00:02:00\n\n00:00:05:00,00:00:06:00\n", false, 1},
        {"a short last line", "00:00:01:00,00:00:02:00\nnotes\n", false, 1},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        TessarayEditList list;
        EXPECT_EQ(readWholeEditListFromCSVFile(list, writeText(dir, "x.cdl", c.content)), c.whole) << c.name;
        EXPECT_EQ(list.size(), c.segments) << c.name;
    }
    TessarayEditList list;
    EXPECT_FALSE(readWholeEditListFromCSVFile(list, dir / "absent.cdl"));
}

// A name with a comma or a line break would move the fields after it on reading: such a list is
// not written, and the file saved before stays as it was.
TEST(EditList, ColumnsThatAreNoFieldsAreNotWritten)
{
    TempFolder dir;
    const std::string path = dir / "list.cdl";
    TessarayEditList list = {TessarayEDLSegment(tc(0, 0, 1, 0), tc(0, 0, 2, 0), 2)};
    list[0].columns = {"a.mov", "a_proxy.mov"};
    ASSERT_TRUE(writeEditListToCSVFile(list, path));
    const std::string saved = readFileText(path);
    for (const char* name : {"take,1.mov", "take\n1.mov", "take\r1.mov"}) {
        for (size_t column : {0u, 1u}) {
            TessarayEditList bad = list;
            bad[0].columns[column] = name;
            EXPECT_FALSE(writeEditListToCSVFile(bad, path)) << name << " in column " << column;
            EXPECT_EQ(readFileText(path), saved);
        }
        EXPECT_FALSE(isEditListCSVField(name));
    }
    EXPECT_TRUE(isEditListCSVField("E:\\media\\take 1; v2.mov"));
}
