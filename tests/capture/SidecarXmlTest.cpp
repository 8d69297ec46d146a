/*
 * Writes the XML that accompanies a take into temporary folders, then reads it back from disk to
 * check it. One sample take with awkward characters in its path and metadata goes through the
 * writer once per XML mode, and a table of XPath expressions says which text each mode must hold.
 * xmllint judges whether the file is well formed, apart from the checks on its values. Further
 * tests cover how the path is chosen, the modes that write nothing and a write that fails. The
 * last one makes a real short recording, so that the values come from the capture code instead of
 * the sample.
 */
#include "RecordTestSupport.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "capture/SidecarXml.h"
#include "utils/MediaCodeTexts.h"
#include "utils/PathHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Raw bytes are compared, so a byte order mark shows up here. A file shorter than count gives what
// it has, and the comparison then fails without an exception.
std::string firstBytes(const std::string& path, size_t count)
{
    return readFileText(path).substr(0, count);
}

// A drop-frame 29.97 ProRes take of one hour and two frames, at a path holding XML's special
// characters, with metadata that holds them too.
SidecarSource takeAt(const std::string& mediaPath, int32_t mode)
{
    SidecarSource source;
    source.path = mediaPath;
    TYDbTakeInfo& take = source.take;
    take.name = "a&b<c.mov";
    take.tapeId = "Tape \"7\" & <more>";
    take.codec = TsyCodec::ProRes;
    take.quality = 1;
    take.resolution = TsyResolution::HD1080p;
    take.fps = TsyRate::Fps29_97;
    take.dropframe = 1;
    // An hour of 30 numbers a second is 108000; drop-frame skips 2 numbers in 54 of the 60
    // minutes, 108 in all, which leaves 107892.
    take.startTimecodeFrames = 107892; // 01:00:00;00
    // The end is the last frame itself, not the one after it: 107893 - 107892 + 1 gives the 2
    // frames of the duration.
    take.endTimecodeFrames = 107893;
    take.durationFrames = 2;
    take.audioChannels = 8;
    take.pixelFormat = TsyPixelFormat::YUV10;
    take.wrapper = TsyWrapper::MOV;
    source.start = TessarayTimecode(1, 0, 0, 0, true, 30);
    source.end = TessarayTimecode(1, 0, 0, 1, true, 30);
    // The duration is handed over without the drop-frame flag. The Tessaray table still expects
    // 00:00:00;02 with a semicolon, while the Vizuzore table expects 00:00:00:02.
    source.duration = TessarayTimecode(0, 0, 0, 2, false, 30);
    // The Tessaray table expects two file elements, made from the first and third entries: the
    // entry with 9 must not be listed.
    source.files = {{mediaPath, 0}, {"/media/clip", 9}, {"/media/clip/v.mxf", 2}};
    // The \x01 in %B is a control character that XML 1.0 does not allow even as an escape, so the
    // writer has to drop it: the Vizuzore table expects "TestOne".
    source.customMetadata = {{"%E", "ProRes & co"}, {"%I", "SDI 1"}, {"%i", "Cam <A>"}, {"%A", "Prod"},
                             {"%B", "Test\x01One"}, {"%P", "Project"}, {"%1", "one"}};
    source.encoder.generateXML = mode;
    // %P stands here twice because only its first occurrence is replaced: the Doze table expects
    // "Project %P, one".
    source.encoder.keywords = "%P %P, %1";
    return source;
}

// The tables are built before any test has its temporary folder, so expected texts hold "$DIR" and
// the test puts the real path in.
struct ModeCase {
    int32_t mode;
    std::vector<std::pair<std::string, std::string>> values; // XPath -> text, "$DIR" the media folder
};

// Matching by local-name() is needed because the document has a default namespace, and a plain
// name in XPath 1.0 matches only elements without one. A field that is missing reads as an empty
// string. The name goes between single quotes as it is, so it must not contain one.
std::string field(const std::string& name)
{
    return "string(//*[local-name()='field'][*[local-name()='name']='" + name + "']/*[local-name()='value'])";
}

class SidecarLayout : public testing::TestWithParam<ModeCase> {};

} // namespace

TEST_P(SidecarLayout, IsWellFormedWithByteOrderMarkAndHoldsTheTakesValues)
{
    TempFolder folder;
    const std::string media = folder / "a&b<c.mov";
    const SidecarSource source = takeAt(media, GetParam().mode);
    ASSERT_TRUE(writeSidecarXml(source));
    // The XML takes the media file's name with the extension replaced, special characters
    // included.
    const std::string xml = folder / "a&b<c.xml";
    ASSERT_TRUE(std::filesystem::exists(xml));
    EXPECT_EQ(runQuietly("xmllint --noout " + shellQuote(xml)), 0) << readFileText(xml);
    EXPECT_EQ(firstBytes(xml, 3), "\xEF\xBB\xBF");
    // 42 bytes are the 3 of the byte order mark and the 39 of the declaration with its line feed.
    EXPECT_EQ(firstBytes(xml, 42), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    for (auto [expression, expected] : GetParam().values)
        EXPECT_EQ(xpathText(xml, expression), replaceAll(expected, "$DIR", folder.path())) << expression;
}

// XPath returns text with its escapes resolved, so the expected values hold plain & and <. For
// DateTaken only the length is compared, since the sample take sets no date. The Vizuzore case
// counts no trigger fields because takeAt leaves the trigger timecodes unset.
INSTANTIATE_TEST_SUITE_P(
    Modes, SidecarLayout,
    testing::Values(
        ModeCase{TsyXmlMode::Msg,
                 {{"string(/MarquisEDL/@Version)", "1.1"},
                  {"string(/MarquisEDL/ClipList/Clip/FileName)", "$DIR/a&b<c"},
                  {"string(/MarquisEDL/ClipList/Clip/CustomMetadata/CustomData[@name='fuse_fin_full'])",
                   "Tape \"7\" & <more>"},
                  {"string(/MarquisEDL/ClipList/Clip/CustomMetadata/CustomData[@name='operator'])", "Tessaray"},
                  {"string(/MarquisEDL/ClipList/Clip/FrameRate)", "DF"},
                  {"string(/MarquisEDL/ClipList/Clip/Start)", "01:00:00;00"},
                  {"string(/MarquisEDL/ClipList/Clip/End)", "01:00:00;01"},
                  {"string(/MarquisEDL/ClipList/Clip/NumberAudioTracks)", "8"}}},
        ModeCase{TsyXmlMode::Tessaray,
                 {{"string(/TessarayXML/@Version)", "0.1"},
                  {"count(/TessarayXML/filelist/file)", "2"},
                  {"string(/TessarayXML/filelist/file[1]/@type)", "MOV"},
                  {"string(/TessarayXML/filelist/file[2]/@type)", "MXF OP-Atom Video"},
                  {"string(/TessarayXML/tapeId)", "Tape \"7\" & <more>"},
                  {"string(/TessarayXML/encoder)", "ProRes & co"},
                  {"string(/TessarayXML/inputLabel)", "Cam <A>"},
                  {"string(/TessarayXML/duration)", "00:00:00;02"},
                  {"string(/TessarayXML/videoTracks)", "1"},
                  {"string(/TessarayXML/audioTracks)", "8"},
                  {"string(/TessarayXML/resolution)", resolutionToString(TsyResolution::HD1080p)},
                  {"string(/TessarayXML/framerate)", frameRateToString(TsyRate::Fps29_97)},
                  {"string(/TessarayXML/wrapper)", wrapperToString(TsyWrapper::MOV)}}},
        ModeCase{TsyXmlMode::Vizuzore,
                 {{"namespace-uri(/*)", "http://xml.vidispine.com/schema/vidispine"},
                  {"string(/*/*[local-name()='group'])", "VizuzoreSimulation"},
                  {field("mt_prodnum"), "Prod"},
                  {field("mt_testnum"), "TestOne"},
                  {field("mt_filename"), "a&b<c.mov"},
                  {field("mt_tc_start"), "01:00:00;00"},
                  {field("mt_tc_duration"), "00:00:00:02"},
                  {"count(//*[local-name()='field'][starts-with(*[local-name()='name'],'mt_trigger')])", "0"},
                  {"count(//*[local-name()='field'])", "13"}}},
        ModeCase{TsyXmlMode::Doze,
                 {{"string(/NASAKSC/@Version)", "0.1"},
                  {"string(/NASAKSC/Copyright)", "Prod"},
                  {"string(/NASAKSC/ImageRecordID)", "a&b<c.mov"},
                  {"string(/NASAKSC/MediaType)", "Moving Image: digital file"},
                  {"string(/NASAKSC/Title)", "Project"},
                  {"string(/NASAKSC/Location)", ""},
                  {"string-length(/NASAKSC/DateTaken)", "8"},
                  {"string(/NASAKSC/Keywords)", "Project %P, one"}}}));

// Counterpart of the zero count in the Vizuzore table: the same take with both trigger timecodes
// set must give exactly two such fields.
TEST(SidecarXml, TriggerFieldsAppearOnlyWhenTheTimerMarkedTheRecording)
{
    TempFolder folder;
    SidecarSource source = takeAt(folder / "take.mov", TsyXmlMode::Vizuzore);
    source.triggerStart = TessarayTimecode(10, 0, 0, 0, false, 25);
    source.triggerTimerOut = TessarayTimecode(0, 0, 5, 0, false, 25);
    ASSERT_TRUE(writeSidecarXml(source));
    const std::string xml = folder / "take.xml";
    EXPECT_EQ(xpathText(xml, field("mt_trigger_start")), "10:00:00:00");
    EXPECT_EQ(xpathText(xml, field("mt_trigger_timer_value_out")), "00:00:05:00");
    EXPECT_EQ(xpathText(xml, "count(//*[local-name()='field'][starts-with(*[local-name()='name'],'mt_trigger')])"), "2");
}

// Writing nothing counts as success in these modes, so a caller does not take the absent file for
// a failed write.
TEST(SidecarXml, ModesOffAndAs11WriteNothing)
{
    TempFolder folder;
    for (const int32_t mode : {TsyXmlMode::Off, TsyXmlMode::As11}) {
        EXPECT_TRUE(writeSidecarXml(takeAt(folder / "take.mov", mode)));
        EXPECT_FALSE(std::filesystem::exists(folder / "take.xml")) << mode;
    }
}

TEST(SidecarXml, PathTakesTheXmlExtensionOrTheOverrideFolder)
{
    TessarayEncoderParams encoder;
    // The space and tab around the path are trimmed.
    EXPECT_EQ(sidecarXmlPath(" /media/day.1/take.mov\t", encoder), "/media/day.1/take.xml");
    // The dot in "day.1" belongs to the folder. A search for the last dot in the whole path would
    // cut the name there and give /media/day.xml.
    EXPECT_EQ(sidecarXmlPath("/media/day.1/take", encoder), "/media/day.1/take.xml");
    encoder.overrideXMLPath = true;
    encoder.XMLPath = "/archive/xml";
    EXPECT_EQ(sidecarXmlPath("/media/take.mov", encoder), "/archive/xml/take.xml");
    encoder.XMLPath = "/archive/xml/";
    EXPECT_EQ(sidecarXmlPath("/media/take.mov", encoder), "/archive/xml/take.xml");
    // With an empty override folder the file goes beside the media again, although the override is
    // still switched on.
    encoder.XMLPath.clear();
    EXPECT_EQ(sidecarXmlPath("/media/take.mov", encoder), "/media/take.xml");
}

TEST(SidecarXml, AFolderThatCannotTakeTheFileIsReportedAndNothingElseHappens)
{
    TempFolder folder;
    SidecarSource source = takeAt(folder / "take.mov", TsyXmlMode::Tessaray);
    source.encoder.overrideXMLPath = true;
    // This folder is not created, so the write fails on its path while the rest of the source is
    // valid.
    source.encoder.XMLPath = folder / "missing";
    EXPECT_FALSE(writeSidecarXml(source));
}

TEST(SidecarXml, TheWriteManagerWritesOneBesideTheFileItCloses)
{
    FakeTakeDatabase database(true);
    FakeCaptureSystem system(&database);
    MediaFixtures media(TsyResolution::PAL, 2);
    TempFolder folder;
    RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 2, folder / "take&1.avi");
    params.encoderParams.generateXML = TsyXmlMode::Tessaray;
    params.customMetadata["%I"] = "SDI <1>";
    params.primaryTake.fps = TsyRate::Fps25;
    params.primaryTake.audioChannels = 2;
    RecordingHandler handler;
    recordAndClose(params, handler, media, 5);

    const std::string xml = folder / "take&1.xml";
    EXPECT_EQ(runQuietly("xmllint --noout " + shellQuote(xml)), 0);
    // The filename element holds the path without its extension; the name in the file list keeps
    // it.
    EXPECT_EQ(xpathText(xml, "string(/TessarayXML/filename)"), folder / "take&1");
    EXPECT_EQ(xpathText(xml, "string(/TessarayXML/input)"), "SDI <1>");
    EXPECT_EQ(xpathText(xml, "string(/TessarayXML/filelist/file/@name)"), folder / "take&1.avi");
    EXPECT_EQ(xpathText(xml, "string(/TessarayXML/startTimecode)"), "00:00:00:00");
    // Five frames counted from 0 end at frame 4, while the duration says 5.
    EXPECT_EQ(xpathText(xml, "string(/TessarayXML/endTimecode)"), "00:00:00:04");
    EXPECT_EQ(xpathText(xml, "string(/TessarayXML/duration)"), "00:00:00:05");
}
