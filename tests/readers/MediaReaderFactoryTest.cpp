// The factory's choice of reader: which creators a path is offered to and in what order, what
// a hint does, and what is logged. The creators of the system's table are stood in for by fake
// readers that open only when a test tells them to, so every row can be watched.

#include "readers/MediaReaderFactory.h"

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>
#include <vector>

namespace {

// What the fake readers were asked, and which rows open.
struct FakeLog {
    std::vector<int> asked;          // rows whose reader was asked to open, in order
    std::vector<std::string> paths;  // the path each was given
    std::set<int> opening;           // rows whose reader opens
};
FakeLog* g_log = nullptr;

class FakeReader : public TessarayMediaFileReader {
public:
    explicit FakeReader(int row) : m_row(row) {}
    bool open(const std::string& path) override
    {
        g_log->asked.push_back(m_row);
        g_log->paths.push_back(path);
        return g_log->opening.count(m_row) != 0;
    }
    void close() override {}
    bool readFrame(uint32_t, TessarayFrameBuffer**, TessarayAudioFrameBuffer**, TessarayTimecode*, bool,
                   bool) override
    {
        return false;
    }
    uint32_t getNumFrames() override { return 0; }
    int32_t getNumAudioChannels() override { return 0; }
    int32_t getNumVideoChannels() override { return 1; }
    TessarayCodec getCodec() override { return 0; }
    TessarayWrapper getWrappingFormat() override { return 0; }
    TessarayResolution_t getResolution() override { return 0; }
    TessarayFramerate_t getFrameRate() override { return 0; }
    TessarayPixelFormat_t getPixelFormat() override { return 0; }
    bool isInterlaced() override { return false; }
    bool getCodecInfo(int32_t&, int32_t&) override { return false; }
    bool getVideoFormat(TessarayResolution_t&, TessarayFramerate_t&, TessarayPixelFormat_t&, bool&) override
    {
        return false;
    }
    bool getStartTimecode(bool&, TessarayTimecode&) override { return false; }
    bool isDropFrame() override { return false; }

    int row() const { return m_row; }

private:
    int m_row;
};

template <int Row, int32_t Code, bool Folders>
std::shared_ptr<MediaReaderFactory::AbstractReaderCreator> row(const char* extension)
{
    return std::make_shared<MediaReaderFactory::ReaderCreator<FakeReader, Code, Folders, Row>>(extension);
}

// The system's table, one fake reader a row.
MediaReaderFactory::Creators systemTable()
{
    return {
        row<1, 4, true>("aaf"),   row<2, 16, false>("aaf"), row<3, 4, true>("aaf"),   row<4, 16, false>("aaf"),
        row<5, 10, false>("jpg"), row<6, 10, false>("jpeg"), row<7, 10, false>("png"), row<8, 8, true>(""),
        row<9, 19, true>(""),     row<10, 1, false>("mov"),  row<11, 1, false>("m4v"), row<12, 11, false>("mov"),
        row<13, 12, true>("mov"), row<14, 20, false>("mov"), row<15, 1, false>("mp4"), row<16, 15, false>("mov"),
        row<17, 5, false>("mxf"), row<18, 13, false>("mxf"), row<19, 5, true>(""),     row<20, 17, false>("mxf"),
        row<21, 18, false>("mxf"), row<22, 7, false>("p2x"), row<23, 7, false>("xml"), row<24, 6, true>("mp4"),
        row<25, 2, false>("avi"), row<26, 14, false>("mxf"),
    };
}

class MediaReaderFactoryTest : public ::testing::Test {
protected:
    MediaReaderFactoryTest()
    {
        g_log = &m_log;
        for (const char* name : {"clip.mov", "clip.MOV", "clip.mxf", "clip.aaf", "clip.mp4", "still.jpeg",
                                 "still.Jpg", "noextension", "dotted.folder/noextension", "picture.tif"}) {
            std::filesystem::create_directories(std::filesystem::path(m_folder / name).parent_path());
            writeFileBytes(m_folder / name, {0});
        }
        std::filesystem::create_directories(m_folder / "sequence");
    }
    ~MediaReaderFactoryTest() override { g_log = nullptr; }

    FakeLog m_log;
    TempFolder m_folder;
    MediaReaderFactory m_factory{systemTable()};
};

struct OfferCase {
    const char* name;
    const char* path; // inside the test folder
    std::vector<int> asked;
};

class Offers : public MediaReaderFactoryTest, public ::testing::WithParamInterface<OfferCase> {};

// With no reader opening, a path goes to every row that takes it, in table order, and comes back
// empty.
TEST_P(Offers, APathGoesToItsRowsInTableOrder)
{
    const ReaderMatch match = m_factory.findAppropriateReader(m_folder / GetParam().path, -1);
    EXPECT_EQ(match.reader, nullptr);
    EXPECT_EQ(match.formatCode, -1);
    EXPECT_EQ(m_log.asked, GetParam().asked);
}

INSTANTIATE_TEST_SUITE_P(
    MediaReaderFactory, Offers,
    ::testing::Values(OfferCase{"folder", "sequence", {1, 3, 8, 9, 13, 19, 24}},
                      OfferCase{"mov", "clip.mov", {10, 12, 13, 14, 16}},
                      OfferCase{"upper_case_mov", "clip.MOV", {10, 12, 13, 14, 16}},
                      OfferCase{"mxf", "clip.mxf", {17, 18, 20, 21, 26}},
                      OfferCase{"aaf", "clip.aaf", {1, 2, 3, 4}}, OfferCase{"mp4", "clip.mp4", {15, 24}},
                      OfferCase{"jpeg", "still.jpeg", {6}}, OfferCase{"mixed_case_jpg", "still.Jpg", {5}},
                      OfferCase{"no_extension", "noextension", {8, 9, 19}},
                      OfferCase{"no_extension_in_dotted_folder", "dotted.folder/noextension", {8, 9, 19}},
                      OfferCase{"unknown_extension", "picture.tif", {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ChoiceCase {
    const char* name;
    const char* path;
    std::set<int> opening;
    int32_t hint;
    int32_t code;           // of the match
    int winner;             // row of the reader returned, 0 for none
    std::vector<int> asked; // the rows asked
};

class Choices : public MediaReaderFactoryTest, public ::testing::WithParamInterface<ChoiceCase> {};

// The first row whose reader opens wins and no later row is asked; a hint leaves only the rows of
// its code.
TEST_P(Choices, TheFirstRowThatOpensWins)
{
    const ChoiceCase& c = GetParam();
    m_log.opening = c.opening;
    const ReaderMatch match = m_factory.findAppropriateReader(m_folder / c.path, c.hint);
    EXPECT_EQ(match.formatCode, c.code);
    if (c.winner) {
        const auto* reader = dynamic_cast<const FakeReader*>(match.reader.get());
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->row(), c.winner);
    } else {
        EXPECT_EQ(match.reader, nullptr);
    }
    EXPECT_EQ(m_log.asked, c.asked);
}

INSTANTIATE_TEST_SUITE_P(
    MediaReaderFactory, Choices,
    ::testing::Values(ChoiceCase{"mov_without_hint", "clip.MOV", {10, 12}, -1, 1, 10, {10}},
                      ChoiceCase{"mov_with_mono_hint", "clip.MOV", {10, 12}, 11, 11, 12, {12}},
                      ChoiceCase{"mov_with_p2_hint", "clip.MOV", {10, 12}, 7, -1, 0, {}},
                      ChoiceCase{"mov_later_row", "clip.mov", {14}, -1, 20, 14, {10, 12, 13, 14}},
                      ChoiceCase{"mxf_as02_hint", "clip.mxf", {17, 26}, 14, 14, 26, {26}},
                      ChoiceCase{"mxf_as02_last", "clip.mxf", {26}, -1, 14, 26, {17, 18, 20, 21, 26}},
                      ChoiceCase{"folder_first_acceptor", "sequence", {8, 9}, -1, 8, 8, {1, 3, 8}},
                      ChoiceCase{"unknown_hint", "clip.mov", {10}, 3, -1, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Trailing separators are taken off before a reader sees the path; blanks and tabs at its ends
// too, once the path as passed has been found.
TEST_F(MediaReaderFactoryTest, ReadersGetThePathWithoutTrailingSeparators)
{
    m_log.opening = {8};
    EXPECT_EQ(m_factory.findAppropriateReader(m_folder / "sequence//", -1).formatCode, 8);
    EXPECT_EQ(m_factory.findAppropriateReader(m_folder / "sequence/", -1).formatCode, 8);
    // Rows 1 and 3 are asked before row 8 opens, each time.
    EXPECT_EQ(m_log.paths, (std::vector<std::string>(6, m_folder / "sequence")));
}

// A path that is not there exactly as passed is logged once and offered to nobody, even when a
// file of the trimmed name exists.
TEST_F(MediaReaderFactoryTest, AMissingPathIsLoggedOnceAndOfferedToNobody)
{
    m_log.opening = {10, 6};
    const std::string padded = ' ' + (m_folder / "clip.mov");
    for (const std::string& path : {padded, m_folder / "gone.mov"}) {
        LogCapture log;
        const ReaderMatch match = m_factory.findAppropriateReader(path, -1);
        EXPECT_EQ(match.reader, nullptr);
        EXPECT_EQ(match.formatCode, -1);
        const std::string text = log.text();
        const std::string line = "MediaReaderFactory::findAppropriateReader: clip " + path + " not found!";
        const size_t first = text.find(line);
        EXPECT_NE(first, std::string::npos) << text;
        EXPECT_EQ(text.find(line, first + 1), std::string::npos) << text;
    }
    EXPECT_TRUE(m_log.asked.empty());
}

// A folder that every folder row refuses comes back empty, and the factory says nothing.
TEST_F(MediaReaderFactoryTest, AFolderNoReaderTakesComesBackEmptyWithoutALogLine)
{
    LogCapture log;
    const ReaderMatch match = m_factory.findAppropriateReader(m_folder / "sequence", -1);
    EXPECT_EQ(match.reader, nullptr);
    EXPECT_EQ(match.formatCode, -1);
    EXPECT_EQ(log.text(), "");
}

} // namespace
