// The OP-Atom writer given a path on a drive letter: the clip is written into the folder the
// drive map binds the letter to, and its file list names the files on the letter again; a
// letter the map does not bind is refused before anything is made.

#include "InsertFixtures.h"
#include "opatom/OPAtomClipFixture.h"

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"

#include "writers/opatom/TessarayOPAtomWriter.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

TessarayEncoderParams silentDnxParams(bool clipFolder)
{
    TessarayEncoderParams params;
    params.resolution = TsyResolution::HD720p;
    params.frameRate = TsyRate::Fps59_94;
    params.codec = TsyCodec::DNxHD;
    params.quality = 1008; // compression ID 1252 at 720p 59.94
    params.pixelFormat = TsyPixelFormat::YUV8;
    params.wrapper = TsyWrapper::AvidMXF;
    params.useMxfClipFolders = clipFolder;
    params.tapeName = "TAPE 7";
    return params;
}

struct DriveCase {
    const char* name;
    const char* path; // "<root>" stands for the working folder's absolute path
    bool clipFolder;
    const char* written; // the AAF file on disk, relative to the working folder; null: refused
    std::vector<WriterFileEntry> listed;
};

class OPAtomDriveLetter : public testing::TestWithParam<DriveCase> {};

std::string withRoot(std::string text, const std::string& root)
{
    const std::string mark = "<root>";
    for (size_t at; (at = text.find(mark)) != std::string::npos;)
        text.replace(at, mark.size(), root);
    return text;
}

TEST_P(OPAtomDriveLetter, WritesThroughTheBoundFolderAndListsTheLetter)
{
    const DriveCase& drive = GetParam();
    TempFolder root;
    WorkingFolderScope inRoot(root.path());
    fs::create_directories(root / "share");
    std::ofstream("prefs.ini") << "[prefs]\ndrive_e=" << root.path() << "/share/\n";
    DnxFrames pictures;
    ASSERT_TRUE(pictures.ready());
    Bytes coded = pictures.frame(0);

    TessarayOPAtomWriter writer(false);
    ASSERT_TRUE(writer.open(withRoot(drive.path, root.path()), silentDnxParams(drive.clipFolder)));
    int32_t bytes = 0;
    LogCapture log;
    const bool written = writer.writeFrame(0, pictureBuffer(coded), nullptr, TessarayTimecode(), bytes);
    std::vector<WriterFileEntry> files;
    writer.getFileList(files);
    writer.close();
    const std::string logged = log.text();

    ASSERT_EQ(written, drive.written != nullptr) << logged;
    std::vector<WriterFileEntry> expected = drive.listed;
    for (WriterFileEntry& entry : expected)
        entry.path = withRoot(entry.path, root.path());
    EXPECT_EQ(files, expected);
    if (drive.written) {
        EXPECT_TRUE(fs::is_regular_file(root / drive.written)) << drive.written;
    } else {
        EXPECT_THAT(logged, testing::HasSubstr("is not bound to a folder"));
        for (const auto& entry : fs::directory_iterator(root.path()))
            EXPECT_THAT(entry.path().filename().string(), testing::AnyOf("share", "prefs.ini")) << "nothing made";
    }
}

WriterFileEntry aaf(const char* path) { return {path, TsyMediaFileType::OPAtomAAF}; }
WriterFileEntry folder(const char* path) { return {path, TsyMediaFileType::OPAtomFolder}; }
WriterFileEntry video(const char* path) { return {path, TsyMediaFileType::OPAtomVideo}; }

INSTANTIATE_TEST_SUITE_P(
    Paths, OPAtomDriveLetter,
    testing::Values(
        DriveCase{"OwnFolder", "E:\\Clips\\Take1", true, "share/Clips/Take1/Take1.aaf",
                  {aaf("E:\\Clips\\Take1\\Take1.aaf"), folder("E:\\Clips\\Take1\\"),
                   video("E:\\Clips\\Take1\\Take1_V01.mxf")}},
        DriveCase{"GivenFolder", "E:\\Clips\\Take1", false, "share/Clips/Take1.aaf",
                  {aaf("E:\\Clips\\Take1.aaf"), folder("E:\\Clips\\"), video("E:\\Clips\\Take1_V01.mxf")}},
        // Blanks around the path, a small letter and forward slashes: the letter as given.
        DriveCase{"LowerCaseAndSlashes", " e:/Clips/Take1\t", true, "share/Clips/Take1/Take1.aaf",
                  {aaf("e:\\Clips\\Take1\\Take1.aaf"), folder("e:\\Clips\\Take1\\"),
                   video("e:\\Clips\\Take1\\Take1_V01.mxf")}},
        // "C:" is the working folder.
        DriveCase{"SystemDrive", "C:\\Take1", true, "Take1/Take1.aaf",
                  {aaf("C:\\Take1\\Take1.aaf"), folder("C:\\Take1\\"), video("C:\\Take1\\Take1_V01.mxf")}},
        DriveCase{"UnboundLetter", "F:\\Clips\\Take1", true, nullptr, {}},
        // A path without a letter is the file system's own and is listed as it is.
        DriveCase{"NativePath", "<root>/share/Take1", false, "share/Take1.aaf",
                  {aaf("<root>/share/Take1.aaf"), folder("<root>/share/"), video("<root>/share/Take1_V01.mxf")}}),
    [](const testing::TestParamInfo<DriveCase>& info) { return std::string(info.param.name); });

} // namespace
