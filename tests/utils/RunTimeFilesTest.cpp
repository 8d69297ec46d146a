/*
 * Checks that the build output holds the colour bar images at the right sizes and exact copies of
 * the XML descriptions, then how runTimeFile picks between two folders. The first test reads the
 * real build output through ffprobe and byte comparison. The second starts with two empty folders
 * and adds one copy at a time, so its expectations depend on the order of its steps.
 */
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "utils/RunTimeFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct BarsFile {
    const char* name;
    const char* size; // as ffprobe prints it
};

} // namespace

TEST(RunTimeFiles, TheBuildPlacesTheColourBarsAndToolkitDescriptionsBesideTheProgram)
{
    for (const BarsFile& bars : {BarsFile{"ntsc.png", "720,486"}, BarsFile{"pal.png", "720,576"},
                                 BarsFile{"720_SMPTE_HD.png", "1280,720"}, BarsFile{"1080_SMPTE_HD.png", "1920,1080"},
                                 BarsFile{"2160_SMPTE_HD.png", "3840,2160"}}) {
        const std::string path = std::string(TSY_RUNTIME_DIR) + "/assets/siggen/colorbars/" + bars.name;
        // runTool returns standard output alone, so a tool that cannot start or read the image
        // gives text that fails this comparison.
        EXPECT_EQ(runTool("ffprobe -v error -show_entries stream=width,height -of csv=p=0 " + shellQuote(path)),
                  std::string(bars.size) + "\n")
            << path;
    }
    const std::filesystem::path sources = std::filesystem::path(TSY_SOURCE_DIR) / "src/sdk/amt/XML";
    size_t descriptions = 0;
    for (const auto& source : std::filesystem::directory_iterator(sources)) {
        const std::string copy = std::string(TSY_RUNTIME_DIR) + "/XML/" + source.path().filename().string();
        EXPECT_EQ(readFileBytes(copy), readFileBytes(source.path().string())) << copy;
        ++descriptions;
    }
    // With an empty source folder the loop above would compare nothing and still pass.
    EXPECT_GT(descriptions, 0u);
}

TEST(RunTimeFiles, AFileInTheWorkingFolderIsPreferredToTheProgramsOwn)
{
    TempFolder work, program;
    WorkingFolderScope scope(work.path());
    const std::string bars = "assets/siggen/colorbars/pal.png";
    EXPECT_EQ(runTimeFile(bars, program.path()), bars); // neither has it
    std::filesystem::create_directories(program / "assets/siggen/colorbars");
    writeFileBytes(program / bars, {1});
    EXPECT_EQ(runTimeFile(bars, program.path()), program / bars);
    // These paths are relative, so the second copy lands in the working folder and now wins over
    // the program's.
    std::filesystem::create_directories("assets/siggen/colorbars");
    writeFileBytes(bars, {2});
    EXPECT_EQ(runTimeFile(bars, program.path()), bars);
    EXPECT_EQ(runTimeFile("", program.path()), "");
}
