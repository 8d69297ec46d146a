// The preview's look-up-table stages on the software renderer: tables loaded from the system's
// LUT files or given as tables, drawn through the adaptors and read back.

#include "PreviewFrames.h"

#include "../support/TempFolder.h"

#include "filter/LUTProcessor.h"
#include "qtui/ui/preferences/preview/textures/ChooseAdaptor.h"
#include "qtui/ui/preferences/preview/textures/LutAdaptor.h"
#include "qtui/ui/preferences/preview/textures/PreviewManager.h"
#include "qtui/ui/preferences/preview/textures/VideoTexture.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using Transfer = std::function<float(float)>; // what a table does to each component

float identity(float c)
{
    return c;
}
// Turns 0.25 into 0.75. Unlike the identity, it shows up a table that is never applied.
float invert(float c)
{
    return 1 - c;
}
// Reaches no higher than 0.5, so its order with invert can be told from the result.
float halve(float c)
{
    return c / 2;
}

// Draws a gradient through a look-up-table adaptor and compares what is read back with the same
// transfer computed on the CPU. The tables come either from a .cube file written here and loaded
// by CreateLut, or from an array in memory. The transfers are straight lines, so linear
// interpolation between entries reproduces them whatever the table size, and a small table is
// enough.
class PreviewLutStagesTest : public PreviewDrawingTest {
protected:
    // A "LUT_3D_SIZE" file of the transfer, loaded as the preview's table.
    std::shared_ptr<LUTProcessor> cubeFile(int size, const Transfer& transfer)
    {
        // The counter gives each table a new name, table0.cube, then table1.cube, so a second
        // table in the same test does not overwrite the first.
        const std::string path = m_folder / ("table" + std::to_string(m_files++) + ".cube");
        FILE* file = std::fopen(path.c_str(), "w");
        std::fprintf(file, "# made by the test\nLUT_3D_SIZE %d\n", size);
        // Entries are spaced 1 / (size - 1) apart, so the first is 0 and the last is 1: size 5
        // gives 0, 0.25, 0.5, 0.75, 1. A size below 2 would divide by zero. The file gets size
        // cubed lines, 4913 for size 17.
        for (int b = 0; b < size; ++b)
            for (int g = 0; g < size; ++g)
                for (int r = 0; r < size; ++r) // red fastest
                    std::fprintf(file, "%.6f %.6f %.6f\n", transfer(float(r) / float(size - 1)),
                                 transfer(float(g) / float(size - 1)), transfer(float(b) / float(size - 1)));
        // Closing writes out what is still buffered, so the table is complete on disk before
        // CreateLut is given its path.
        std::fclose(file);
        return CreateLut(path, kCubeLutFile, LutTableOnly, ColourMatrix::Bt709);
    }

    // A one-dimensional table of the transfer: three equal 16-bit components an entry, full scale
    // 65535. Needs a size of at least 2. Values are rounded, not cut: halve at size 5 gives 0,
    // 8192, 16384, 24576, 32768.
    static std::vector<uint16_t> table1d(int size, const Transfer& transfer)
    {
        std::vector<uint16_t> table;
        for (int i = 0; i < size; ++i)
            table.insert(table.end(), 3, uint16_t(std::lround(65535 * transfer(float(i) / float(size - 1)))));
        return table;
    }

    // What the adaptor shows of the previewGradient, compared pixel by pixel with the transfer of the
    // source pixel at the flipped position. The tables are held in eight bits a component.
    void expectShown(Adaptor* adaptor, const Transfer& transfer, bool flipH = false, bool flipV = false)
    {
        VideoTexture chain(QSize(kPreviewWidth, kPreviewLines), adaptor);
        drawFrame(gl(), chain, rgb10Frame(kPreviewWidth, kPreviewLines, previewGradient));
        const std::vector<GlPixel> shown = gl().readPixels();
        for (uint32_t y = 0; y < kPreviewLines; ++y)
            for (uint32_t x = 0; x < kPreviewWidth; ++x) {
                // With flipH, column 0 must show source column 15, where red is 1023 and blue 0,
                // instead of red 0 and blue 1023.
                const Rgb10 source = previewGradient(flipH ? kPreviewWidth - 1 - x : x, flipV ? kPreviewLines - 1 - y : y);
                const GlPixel& pixel = shown[y * kPreviewWidth + x];
                // The 10-bit source is scaled to 0..1 before the transfer. Column 3 has red 3 *
                // 1023 / 15 = 204 in whole numbers, or 0.199, which invert turns into 0.801.
                const float expected[3] = {transfer(source.r / 1023.f), transfer(source.g / 1023.f),
                                           transfer(source.b / 1023.f)};
                // The tolerance is a little over one 8-bit step. A failure leaves this helper at
                // the first bad component, not after up to 384 messages, but the calling test goes
                // on with its next picture.
                for (int i = 0; i < 3; ++i)
                    ASSERT_NEAR(pixel[size_t(i)], expected[i], 1.2f / 255) << "component " << i << " at " << x << ", " << y;
            }
    }

private:
    TempFolder m_folder;
    int m_files = 0;
};

TEST_F(PreviewLutStagesTest, AnIdentityTableLeavesThePictureAsItIs)
{
    // Odd, even and a multiple of four: each row of the upload has its own alignment.
    for (int size : {17, 18, 32}) {
        SCOPED_TRACE(testing::Message() << "size " << size);
        const std::shared_ptr<LUTProcessor> cube = cubeFile(size, identity);
        // The adaptor is given a bare pointer and a size, so the loaded grid must have the size
        // passed with it. Stopping here keeps a mismatch from being drawn.
        ASSERT_EQ(cube->getGridSize(), size);
        {
            // The inner block ends this trace before the 1D drawing, whose failures would
            // otherwise be labelled 3D as well.
            SCOPED_TRACE("3D");
            expectShown(new LutAdaptor(LutKind::ThreeD, size, cube->getTable()), identity);
        }
        // At three 16-bit components an entry, a row of 17 entries takes 102 bytes, not a multiple
        // of OpenGL's default unpack alignment of four; rows of 18 and 32 take 108 and 192.
        const std::vector<uint16_t> line = table1d(size, identity);
        SCOPED_TRACE("1D");
        expectShown(new LutAdaptor(LutKind::OneD, size, line.data()), identity);
    }
}

TEST_F(PreviewLutStagesTest, AnInvertingTableInverts)
{
    const std::shared_ptr<LUTProcessor> cube = cubeFile(17, invert);
    expectShown(new LutAdaptor(LutKind::ThreeD, 17, cube->getTable()), invert);
    const std::vector<uint16_t> line = table1d(17, invert);
    expectShown(new LutAdaptor(LutKind::OneD, 17, line.data()), invert);
}

TEST_F(PreviewLutStagesTest, TwoTablesApplyTheFirstThenTheSecond)
{
    // The adaptors get raw pointers into these tables, so the owners are declared outside the loop
    // and outlive the drawing. The sizes differ, 9 and 5, so that mixing up the two stages would
    // show.
    const std::shared_ptr<LUTProcessor> inverting = cubeFile(9, invert);
    const std::shared_ptr<LUTProcessor> halving = cubeFile(5, halve);
    const std::vector<uint16_t> inverting1d = table1d(9, invert);
    const std::vector<uint16_t> halving1d = table1d(5, halve);
    // The order matters: for c = 1, inverting and then halving gives 0, while halving and then
    // inverting would give 0.5.
    const auto thenHalve = [](float c) { return (1 - c) / 2; };
    struct Case {
        LutKind first, second;
    };
    for (const Case c : {Case{LutKind::ThreeD, LutKind::ThreeD}, Case{LutKind::ThreeD, LutKind::OneD},
                         Case{LutKind::OneD, LutKind::ThreeD}, Case{LutKind::OneD, LutKind::OneD}}) {
        SCOPED_TRACE(testing::Message() << "first 3D " << (c.first == LutKind::ThreeD) << ", second 3D "
                                        << (c.second == LutKind::ThreeD));
        // The pointer must match the kind: at size 9 a 3D table has 729 entries, a 1D one has 9.
        const uint16_t* first = c.first == LutKind::ThreeD ? inverting->getTable() : inverting1d.data();
        const uint16_t* second = c.second == LutKind::ThreeD ? halving->getTable() : halving1d.data();
        expectShown(new DoubleLutAdaptor(c.first, 9, first, c.second, 5, second), thenHalve);
    }
}

TEST_F(PreviewLutStagesTest, AYCbCrUploadIsConvertedBeforeItsTable)
{
    const std::shared_ptr<LUTProcessor> cube = cubeFile(17, invert);
    VideoTexture chain(QSize(kPreviewWidth, kPreviewLines), new LutAdaptor(LutKind::ThreeD, 17, cube->getTable()));
    // Cb and Cr at 128 are neutral and Y at 255 is at or above white in both full and narrow
    // range, so the frame is white and the inverted result black in all three components.
    drawFrame(gl(), chain, yuv8Frame(kPreviewWidth, kPreviewLines, 255, 128, 128));
    // The frame is one colour, so a single pixel inside it is enough.
    const GlPixel shown = gl().pixel(3, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(shown[size_t(i)], 0, 1.5f / 255) << "component " << i;
}

// The adaptor of a picture from its own manager and the channel's: tables of both (the
// picture's first), flips of both combined.
TEST_F(PreviewLutStagesTest, TheAdaptorFollowsBothManagers)
{
    // SwitchedOff is the inverting table with the switch off; NotLoaded is a table whose file does
    // not exist.
    enum Table { NoTable, Inverting, Halving, SwitchedOff, NotLoaded };
    struct Side {
        bool present;
        Table table;
        bool flipH, flipV;
    };
    struct Case {
        const char* name;
        Side eye, main;
        Transfer shown;
        bool flipH, flipV;
    };
    // A side that is not present reaches chooseAdaptor as a null pointer, unlike a manager that
    // has no table.
    const Side none{false, NoTable, false, false};
    // Flips combine as exclusive or. In the last row flipH is set on both sides and cancels, while
    // flipV is set on the picture alone and stays.
    const Case cases[] = {
        {"no managers", none, none, identity, false, false},
        {"managers without tables", {true, NoTable, false, false}, {true, NoTable, false, false}, identity, false,
         false},
        {"the picture's table", {true, Inverting, false, false}, none, invert, false, false},
        {"the channel's table", {true, NoTable, false, false}, {true, Halving, false, false}, halve, false, false},
        {"both: the picture's first", {true, Inverting, false, false}, {true, Halving, false, false},
         [](float c) { return (1 - c) / 2; }, false, false},
        {"a table switched off", {true, SwitchedOff, false, false}, {true, Halving, false, false}, halve, false, false},
        {"a table that did not load", {true, NotLoaded, false, false}, none, identity, false, false},
        {"the picture's flip", {true, NoTable, true, false}, none, identity, true, false},
        {"the channel's flip", none, {true, NoTable, false, true}, identity, false, true},
        {"the same flip on both cancels out", {true, NoTable, true, true}, {true, Inverting, true, false}, invert, false,
         true},
    };
    const std::shared_ptr<LUTProcessor> inverting = cubeFile(17, invert);
    const std::shared_ptr<LUTProcessor> halving = cubeFile(9, halve);
    const std::shared_ptr<LUTProcessor> missing = CreateLut("/nonexistent/table.cube", kCubeLutFile, LutTableOnly,
                                                            ColourMatrix::Bt709);
    const auto manager = [&](const Side& side) {
        auto made = std::make_unique<PreviewManager>();
        made->setFlipH(side.flipH);
        made->setFlipV(side.flipV);
        // Using the inverting table for SwitchedOff makes an ignored switch visible: the row would
        // show (1 - c) / 2 where c / 2 is expected.
        if (side.table == Inverting || side.table == SwitchedOff)
            made->setLut(inverting);
        if (side.table == Halving)
            made->setLut(halving);
        if (side.table == NotLoaded)
            made->setLut(missing);
        // Must come after setLut, which switches the table on.
        if (side.table == SwitchedOff)
            made->setLutEnabled(false);
        return side.present ? std::move(made) : nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both managers live to the end of the loop body, so the raw pointers given to
        // chooseAdaptor stay valid while the picture is drawn.
        const std::unique_ptr<PreviewManager> eye = manager(c.eye);
        const std::unique_ptr<PreviewManager> main = manager(c.main);
        expectShown(chooseAdaptor(eye.get(), main.get()), c.shown, c.flipH, c.flipV);
    }
}

} // namespace
