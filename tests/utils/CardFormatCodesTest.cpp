/*
 * Checks the mappings from the program's resolution, frame rate and pixel format numbers to the
 * four-character codes of DeckLink and CineForm, and the way back for pixel formats. Pairs or
 * formats without a counterpart yield a fallback value, which differs between the two interfaces.
 */
#include "utils/CardFormatCodes.h"

#include <gtest/gtest.h>

TEST(CardFormatCodes, DeckLinkDisplayModes)
{
    const struct {
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        // Four characters and the terminator; the trailing space in "pal " is part of the code.
        const char mode[5];
    } rows[] = {
        {0, 6, "ntsc"}, {1, 5, "pal "}, {2, 0, "nt23"}, {2, 3, "ntsp"}, {3, 5, "hp50"}, {3, 7, "hp60"},
        {4, 5, "Hi50"}, {4, 6, "Hi59"}, {5, 0, "23ps"}, {5, 1, "24ps"}, {5, 2, "Hp25"}, {5, 3, "Hp29"},
        {5, 4, "Hp30"}, {5, 7, "Hp60"}, {6, 0, "2k23"}, {6, 2, "2k25"}, {8, 2, "palp"},
        // pairs the cards have no mode for
        {4, 2, "iunk"}, {0, 3, "iunk"}, {3, 2, "iunk"}, {6, 3, "iunk"}, {7, 2, "iunk"}, {16, 2, "iunk"},
        {-1, 0, "iunk"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(getBMDDisplayMode(row.resolution, row.rate), fourCC(row.mode)) << row.resolution << "/" << row.rate;
    // The first character lands in the highest byte: '2' is 0x32 and 'y' is 0x79.
    EXPECT_EQ(fourCC("2vuy"), 0x32767579u);
}

TEST(CardFormatCodes, PixelFormatsInTheInterfaceSpellings)
{
    const struct {
        TessarayPixelFormat_t format;
        DeckLinkPixelFormat deckLink;
        CineFormPixelFormat cineForm;
    } rows[] = {
        {1, DeckLinkPixelFormat::YUV8, CineFormPixelFormat::YUV8},
        {2, DeckLinkPixelFormat::YUV10, CineFormPixelFormat::YUV10},
        {3, DeckLinkPixelFormat::RGB10, CineFormPixelFormat::RGB10},
        {5, DeckLinkPixelFormat::YUV10, CineFormPixelFormat::YUV10},
        {6, DeckLinkPixelFormat::YUV10, CineFormPixelFormat::None},
        {7, DeckLinkPixelFormat::YUV8, CineFormPixelFormat::None},
        {0, DeckLinkPixelFormat::YUV8, CineFormPixelFormat::None},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(getBMDPixelFormat(row.format), row.deckLink) << row.format;
        EXPECT_EQ(getCFHDPixelFormat(row.format), row.cineForm) << row.format;
    }
}

TEST(CardFormatCodes, InterfaceFormatsRoundTripToOurs)
{
    // Formats 5 and 6 cannot make this trip: they share DeckLink's YUV10 with format 2, so the way
    // back cannot tell them apart.
    for (TessarayPixelFormat_t format : {1, 2, 3}) {
        EXPECT_EQ(getTessarayPixelFormat(getBMDPixelFormat(format)), format);
        EXPECT_EQ(getTessarayPixelFormat(getCFHDPixelFormat(format)), format);
    }
    EXPECT_EQ(getTessarayPixelFormat(DeckLinkPixelFormat{fourCC("BGRA")}), -1);
    // An unknown CineForm code, None included, comes back as 3, whereas an unknown DeckLink code
    // gives -1. Format 0 thus maps to None and returns as 3.
    EXPECT_EQ(getTessarayPixelFormat(CineFormPixelFormat{fourCC("BGRA")}), 3);
    EXPECT_EQ(getTessarayPixelFormat(CineFormPixelFormat::None), 3);
}
