// The whole program shows what its input carries: an ffmpeg-made picture of HD colour bars,
// fed to the simulated card's input from a file, is drawn in the video item of the channel's
// preview page, on a virtual X server through OpenGL, without a single QML warning. The item's
// part of the window grab matches what ffmpeg makes of the picture at the item's size (the
// preview shows Y'CbCr as full-range BT.601 and picks pixels rather than filtering them). A
// look-up table chosen on that page in the file chooser recolours the picture on the channel's
// output, which the preview is drawn behind: an identity table leaves it as it was, and an
// inverting one inverts it as ffmpeg inverts the picture's BT.709 RGB. The page's table switch
// takes the table off again, and its mirror button mirrors the preview.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/ProbeRun.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A 17-point cube file of `map` applied to each of red, green and blue.
void writeCube(const std::string& path, double (*map)(double))
{
    constexpr int kPoints = 17;
    std::ofstream cube(path);
    cube << "LUT_3D_SIZE " << kPoints << "\n";
    for (int b = 0; b < kPoints; ++b)
        for (int g = 0; g < kPoints; ++g)
            for (int r = 0; r < kPoints; ++r)
                cube << map(r / double(kPoints - 1)) << " " << map(g / double(kPoints - 1)) << " "
                     << map(b / double(kPoints - 1)) << "\n";
}

// The PSNR in dB of the item's part of `grab` against ffmpeg's picture of `movie` after
// `recolour` (filters on the Y'CbCr picture, or "null"), shown in RGB as the preview shows it and
// taken to the item's size by picking pixels as the preview's decimation does; -1 when ffmpeg
// gave none.
double psnrOfTheItem(const std::string& grab, const std::string& place, const std::string& movie,
                     const std::string& recolour)
{
    int x = 0, y = 0, width = 0, height = 0;
    std::istringstream(place) >> x >> y >> width >> height;
    const std::string size = std::to_string(width) + ":" + std::to_string(height);
    const std::string graph = "[0:v]crop=" + size + ":" + std::to_string(x) + ":" + std::to_string(y) +
                              ",format=rgb24[shown];[1:v]" + recolour + ",scale=in_range=full:in_color_matrix=bt601,format=rgb24,"
                              "scale=" + size + ":flags=neighbor[made];[shown][made]psnr";
    const std::string log = runTool("ffmpeg -nostdin -v info -i " + shellQuote(grab) + " -i " + shellQuote(movie) +
                                    " -lavfi " + shellQuote(graph) + " -f null - 2>&1");
    std::smatch found;
    if (!std::regex_search(log, found, std::regex("average:([0-9.]+|inf)")))
        return -1;
    return found[1] == "inf" ? 100 : std::stod(found[1]);
}

TEST(Application, ThePreviewPageShowsTheInputsPictureThroughTheTableAndTheMirrorItChooses)
{
    if (std::string(TSY_XVFB).empty()) {
        std::cerr << "No X server (Xvfb) was found when the tests were configured: no picture is drawn\n";
        GTEST_SKIP();
    }
    TempFolder folder;
    const std::string movie = folder / "bars.mov";
    int status = -1;
    const std::string made = runTool("ffmpeg -nostdin -v error -y -f lavfi -i smptehdbars=s=1920x1080:r=24000/1001 "
                                     "-frames:v 1 -c:v v210 " + shellQuote(movie) + " 2>&1",
                                     &status);
    ASSERT_EQ(status, 0) << made;
    std::filesystem::create_directories(folder / "e");
    writeCube(folder / "e/identity.cube", [](double v) { return v; });
    writeCube(folder / "e/invert.cube", [](double v) { return 1 - v; });
    prepareProbeFolder(folder.path(), R"({"boards": [{"inputs": [{"source": "file", "path": ")" + movie +
                                          R"("}], "outputs": [{}]}]})");
    std::ofstream(folder / "prefs.ini") << "[prefs]\ndrive_e=" << std::filesystem::canonical(folder.path()).string()
                                        << "/e\n";

    const ProbeResult run = runProbe(TSY_APPLICATION_PROBE, TSY_XVFB, folder.path(), {"preview"}, ProbeDrawing::OpenGl);
    const std::string errors = readFileText(folder / "stderr.txt");
    ASSERT_EQ(probeRunFailure(run, folder.path(), "recorded.txt"), "");
    for (const char* warning : {"qrc:/", "QML"})
        EXPECT_EQ(errors.find(warning), std::string::npos) << errors;

    const std::string place = readFileText(folder / "preview.txt");
    EXPECT_GE(psnrOfTheItem(folder / "preview.png", place, movie, "null"), 35) << place;
    EXPECT_GE(psnrOfTheItem(folder / "identity.png", place, movie, "null"), 35);
    // The output's table works on the picture's own BT.709 RGB, in studio range.
    const std::string inverted = "scale=in_range=limited:in_color_matrix=bt709,format=gbrp16le,negate,"
                                 "scale=out_range=limited:out_color_matrix=bt709,format=yuv422p10le";
    EXPECT_GE(psnrOfTheItem(folder / "inverted.png", place, movie, inverted), 35);
    EXPECT_LT(psnrOfTheItem(folder / "inverted.png", place, movie, "null"), 20);
    EXPECT_GE(psnrOfTheItem(folder / "mirrored.png", place, movie, "hflip"), 35);
    EXPECT_LT(psnrOfTheItem(folder / "mirrored.png", place, movie, "null"), 20);
}

// The places of the strips' items in "analysis.txt".
std::vector<QRect> readPlaces(const std::string& path)
{
    std::vector<QRect> places;
    std::istringstream lines(readFileText(path));
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    while (lines >> name >> x >> y >> width >> height)
        places.emplace_back(x, y, width, height);
    return places;
}

// The share of the part's pixels brighter than `level`.
double litShare(const QImage& window, const QRect& part, int level)
{
    int lit = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            lit += qGray(window.pixel(x, y)) > level;
    return lit / (double(part.width()) * part.height());
}

// The share of the part's pixels that differ between the two pictures by more than a rounding.
double changedShare(const QImage& before, const QImage& after, const QRect& part)
{
    int changed = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            changed += std::abs(qGray(before.pixel(x, y)) - qGray(after.pixel(x, y))) > 8;
    return changed / (double(part.width()) * part.height());
}

} // namespace

// The built-in card's four channels of bars and tone: the first strip shows its picture with its
// safe areas and grid, the next three the waveform, the vectorscope and the histogram their
// channels chose, each on a dark ground with its traces lit.
TEST(Application, EachStripShowsTheOverlaysOrTheAnalysisItsChannelChose)
{
    if (std::string(TSY_XVFB).empty()) {
        std::cerr << "No X server (Xvfb) was found when the tests were configured: no picture is drawn\n";
        GTEST_SKIP();
    }
    TempFolder folder;
    const ProbeResult run = runProbe(TSY_APPLICATION_PROBE, TSY_XVFB, folder.path(), {"analysis"}, ProbeDrawing::OpenGl);
    const std::string errors = readFileText(folder / "stderr.txt");
    ASSERT_EQ(probeRunFailure(run, folder.path(), "recorded.txt"), "");
    for (const char* warning : {"qrc:/", "QML"})
        EXPECT_EQ(errors.find(warning), std::string::npos) << errors;

    const std::vector<QRect> places = readPlaces(folder / "analysis.txt");
    ASSERT_EQ(places.size(), 4u) << readFileText(folder / "analysis.txt");
    const QImage window(QString::fromStdString(folder / "analysis.png"));
    ASSERT_FALSE(window.isNull());
    EXPECT_GT(litShare(window, places[0], 60), 0.5) << "the bars";
    // The overlays are thin lines: the picture between them is the one drawn before them.
    const QImage plain(QString::fromStdString(folder / "plain.png"));
    ASSERT_FALSE(plain.isNull());
    const double changed = changedShare(plain, window, places[0]);
    EXPECT_GT(changed, 0.0) << "no overlay line is drawn";
    EXPECT_LT(changed, 0.4) << "the overlays wash the picture out";
    for (size_t i = 1; i < places.size(); ++i) {
        SCOPED_TRACE("strip " + std::to_string(i + 1));
        const double lit = litShare(window, places[i], 60);
        EXPECT_GT(lit, 0.001);
        EXPECT_LT(lit, 0.3);
    }
}
