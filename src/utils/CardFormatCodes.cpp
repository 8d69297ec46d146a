/*
 * Translates media codes to the card and codec interfaces' codes and back by walking two small
 * constant tables. Display modes are looked up by resolution and rate together; the pixel format
 * functions share findFormat(), passing it a test on whichever column is known, so one table
 * serves both directions. The first matching row wins, which makes the row order part of the
 * result. Nothing is stored between calls.
 */
#include "utils/CardFormatCodes.h"

#include "base/TessarayDbg.h"

namespace {

struct DisplayModeRow {
    TessarayResolution_t resolution;
    TessarayFramerate_t rate;
    DeckLinkDisplayMode mode;
};

// Resolution 5 at rate 6 gives 'Hp59', while resolution 4 at rate 6 gives 'Hi59'. A pair has a
// mode only if it is listed: resolution 8 has a row for rate 2 alone.
constexpr DisplayModeRow kDisplayModes[] = {
    {0, 6, fourCC("ntsc")}, {1, 5, fourCC("pal ")}, {2, 0, fourCC("nt23")}, {2, 3, fourCC("ntsp")},
    {3, 5, fourCC("hp50")}, {3, 6, fourCC("hp59")}, {3, 7, fourCC("hp60")}, {4, 5, fourCC("Hi50")},
    {4, 6, fourCC("Hi59")}, {4, 7, fourCC("Hi60")}, {5, 0, fourCC("23ps")}, {5, 1, fourCC("24ps")},
    {5, 2, fourCC("Hp25")}, {5, 3, fourCC("Hp29")}, {5, 4, fourCC("Hp30")}, {5, 5, fourCC("Hp50")},
    {5, 6, fourCC("Hp59")}, {5, 7, fourCC("Hp60")}, {6, 0, fourCC("2k23")}, {6, 1, fourCC("2k24")},
    {6, 2, fourCC("2k25")}, {8, 2, fourCC("palp")},
};

// Our pixel formats in the three spellings; CineForm has no code for ARRIRAW.
struct PixelFormatRow {
    TessarayPixelFormat_t format;
    DeckLinkPixelFormat deckLink;
    CineFormPixelFormat cineForm;
};

// The first three rows name each interface format once, so they also serve the way back.
constexpr PixelFormatRow kPixelFormats[] = {
    {TsyPixelFormat::YUV8, DeckLinkPixelFormat::YUV8, CineFormPixelFormat::YUV8},
    {TsyPixelFormat::YUV10, DeckLinkPixelFormat::YUV10, CineFormPixelFormat::YUV10},
    {TsyPixelFormat::RGB10, DeckLinkPixelFormat::RGB10, CineFormPixelFormat::RGB10},
    {TsyPixelFormat::YUV10Unpacked, DeckLinkPixelFormat::YUV10, CineFormPixelFormat::YUV10},
    {TsyPixelFormat::ARRIRAW, DeckLinkPixelFormat::YUV10, CineFormPixelFormat::None},
};

// The result points into the constant table, so it stays valid after the call; it is nullptr when
// no row passes the test.
template <typename Match>
const PixelFormatRow* findFormat(Match match)
{
    for (const PixelFormatRow& row : kPixelFormats) {
        if (match(row))
            return &row;
    }
    return nullptr;
}

} // namespace

DeckLinkDisplayMode getBMDDisplayMode(TessarayResolution_t resolution, TessarayFramerate_t rate)
{
    for (const DisplayModeRow& row : kDisplayModes) {
        if (row.resolution == resolution && row.rate == rate)
            return row.mode;
    }
    return fourCC("iunk");
}

bool hasBMDPixelFormat(TessarayPixelFormat_t format)
{
    return findFormat([format](const PixelFormatRow& r) { return r.format == format; }) != nullptr;
}

DeckLinkPixelFormat getBMDPixelFormat(TessarayPixelFormat_t format)
{
    if (const PixelFormatRow* row = findFormat([format](const PixelFormatRow& r) { return r.format == format; }))
        return row->deckLink;
    TSY_LOG("getBMDPixelFormat - invalid format %d passed", format);
    return DeckLinkPixelFormat::YUV8;
}

CineFormPixelFormat getCFHDPixelFormat(TessarayPixelFormat_t format)
{
    const PixelFormatRow* row = findFormat([format](const PixelFormatRow& r) { return r.format == format; });
    // ARRIRAW has a row but no CineForm code, so finding the row is not enough; it takes the same
    // logged path as an unknown format.
    if (row && row->cineForm != CineFormPixelFormat::None)
        return row->cineForm;
    TSY_LOG("getCFHDPixelFormat - invalid format %d passed", format);
    return CineFormPixelFormat::None;
}

TessarayPixelFormat_t getTessarayPixelFormat(CineFormPixelFormat format)
{
    const auto match = [format](const PixelFormatRow& r) { return r.cineForm == format; };
    // None is kept out of the search because it would match the ARRIRAW row and come back as
    // ARRIRAW.
    if (const PixelFormatRow* row = format == CineFormPixelFormat::None ? nullptr : findFormat(match))
        return row->format;
    TSY_LOG("getTessarayPixelFormat - invalid CFHD format %d passed, returning RGB10", int(format));
    return TsyPixelFormat::RGB10;
}

TessarayPixelFormat_t getTessarayPixelFormat(DeckLinkPixelFormat format)
{
    // Three rows carry DeckLink's YUV10 and the first of them is plain YUV10, so YUV10Unpacked and
    // ARRIRAW don't survive a round trip: both come back as YUV10.
    if (const PixelFormatRow* row = findFormat([format](const PixelFormatRow& r) { return r.deckLink == format; }))
        return row->format;
    TSY_LOG("getTessarayPixelFormat - invalid format %d passed", int(format));
    return -1;
}
