/*
 * Writes KML tracks into a temporary folder, then checks them on disk with xmllint, XPath queries
 * and a plain text search. Where the output is read, the KmlFile sits in an inner block, so its
 * destructor has run before the reading starts.
 */
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "writers/KmlTrackWriter.h"

#include <gtest/gtest.h>

TEST(KmlTrackWriter, APlacemarkHoldsTimeAndCoordinatesAndTheFileIsWellFormed)
{
    TempFolder folder;
    const std::string path = folder / "take.kml";
    {
        KmlFile file(path, 25);
        ASSERT_TRUE(file.isOpen());
        // The counter starts at the constructor's number, and a written point sets it to 0.
        EXPECT_EQ(file.frameCounter(), 25);
        file.addPoint({-80.604f, 28.608f, 3.2f, 2026, 12, 17, 9, 5, 7});
        EXPECT_EQ(file.frameCounter(), 0);
        file.addPoint({1.0f, 2.0f, -0.5f, 2026, 12, 17, 9, 5, 8});
    }
    EXPECT_EQ(runQuietly("xmllint --noout " + shellQuote(path)), 0);
    // In XPath 1.0 a bare element name matches only elements in no namespace, hence local-name().
    EXPECT_EQ(xpathText(path, "count(//*[local-name()='Placemark'])"), "2");
    EXPECT_EQ(xpathText(path, "string((//*[local-name()='coordinates'])[1])"), "-80.604,28.608,3.200");
    EXPECT_EQ(xpathText(path, "string((//*[local-name()='coordinates'])[2])"), "1.000,2.000,-0.500");
    // Single digits are padded: 9, 5, 7 gives 09:05:07.
    EXPECT_EQ(xpathText(path, "string((//*[local-name()='Timestamp'])[1])"), "2026-12-17T09:05:07Z");
    EXPECT_EQ(xpathText(path, "namespace-uri(/*)"), "http://www.opengis.net/kml/2.2");

    // The layout: Placemark at two tabs, its children at three, Point's children at four.
    const std::string text = readFileText(path);
    EXPECT_NE(text.find("\t\t<Placemark>\n\t\t\t<name>Point</name>\n\t\t\t<Timestamp>2026-12-17T09:05:07Z</Timestamp>\n"
                        "\t\t\t<Point>\n\t\t\t\t<extrude>1</extrude>\n\t\t\t\t<altitudeMode>absolute</altitudeMode>\n"
                        "\t\t\t\t<coordinates>-80.604,28.608,3.200</coordinates>\n\t\t\t</Point>\n\t\t</Placemark>\n"),
              std::string::npos)
        << text;
}

TEST(KmlTrackWriter, AFileWithoutPointsIsAValidEmptyDocument)
{
    TempFolder folder;
    const std::string path = folder / "empty.kml";
    { KmlFile file(path, 1000); }
    EXPECT_EQ(runQuietly("xmllint --noout " + shellQuote(path)), 0);
    EXPECT_EQ(xpathText(path, "count(//*[local-name()='Document'])"), "1");
    EXPECT_EQ(xpathText(path, "count(//*[local-name()='Placemark'])"), "0");
}

TEST(KmlTrackWriter, AFileThatCannotBeCreatedStaysClosedAndWritesNothing)
{
    TempFolder folder;
    // The parent folders don't exist, so the open fails.
    KmlFile file(folder / "missing/folder/take.kml", 10);
    EXPECT_FALSE(file.isOpen());
    file.addPoint({});
    // Still 10, not 0: the refused point leaves the counter alone.
    EXPECT_EQ(file.frameCounter(), 10);
}
