/*
 * Sorts a card's supported video formats into lookup tables by resolution and frame rate, and
 * finds the format for given codes again. A fixed classification gives each known format its codes
 * and says whether it is PsF. The build step fills the two forward tables first and derives the
 * reverse table from them, so a format that lost its place to another is absent there too.
 */
#include "videoio/aja/AJAFormatTables.h"

#include "utils/MediaCodes.h"

#include <iterator>

namespace {

using namespace TsyResolution;
using namespace TsyRate;

// One classified format; psf chooses the table that the format goes into. No row uses format 0,
// which leaves 0 free to mean "none" in videoFormat.
struct Row {
    uint32_t format;
    bool psf;
    int32_t resolution;
    int32_t rate;
};

// The card's video format values, their table, resolution and frame rate.
constexpr Row kClassification[] = {
    {1, false, HD1080i, Fps50},   {2, false, HD1080i, Fps59_94}, {3, false, HD1080i, Fps60},
    {4, false, HD720p, Fps59_94}, {5, false, HD720p, Fps60},     {17, false, HD720p, Fps50},
    {21, false, HD720p, Fps23_98}, {22, false, HD720p, Fps25},
    {8, false, HD1080p, Fps29_97}, {9, false, HD1080p, Fps30},   {10, false, HD1080p, Fps25},
    {11, false, HD1080p, Fps23_98}, {12, false, HD1080p, Fps24},
    {18, false, HD1080p, Fps50},  {19, false, HD1080p, Fps59_94}, {20, false, HD1080p, Fps60},
    {23, false, HD1080p, Fps50},  {24, false, HD1080p, Fps59_94}, {25, false, HD1080p, Fps60},
    {13, false, DCI2K, Fps23_98}, {14, false, DCI2K, Fps24},     {26, false, DCI2K, Fps25},
    {32, false, NTSC, Fps59_94},  {33, false, PAL, Fps50},       {34, false, NTSC, Fps23_98},
    {35, false, NTSC, Fps24},     {36, false, NTSCp, Fps29_97},  {37, false, PALp, Fps25},
    {83, false, UHD, Fps23_98},   {84, false, UHD, Fps24},       {85, false, UHD, Fps25},
    {92, false, UHD, Fps29_97},   {93, false, UHD, Fps30},
    {100, false, UHD, Fps50},     {101, false, UHD, Fps59_94},   {102, false, UHD, Fps60},
    {89, false, DCI4K, Fps23_98}, {90, false, DCI4K, Fps24},     {91, false, DCI4K, Fps25},
    {96, false, DCI4K, Fps29_97}, {97, false, DCI4K, Fps30},
    {103, false, DCI4K, Fps50},   {104, false, DCI4K, Fps59_94}, {105, false, DCI4K, Fps60},
    {6, true, HD1080p, Fps23_98}, {7, true, HD1080p, Fps24},
    {28, true, HD1080p, Fps25},   {29, true, HD1080p, Fps29_97}, {30, true, HD1080p, Fps30},
    {15, true, DCI2K, Fps23_98},  {16, true, DCI2K, Fps24},      {27, true, DCI2K, Fps25},
    {80, true, UHD, Fps23_98},    {81, true, UHD, Fps24},        {82, true, UHD, Fps25},
    {94, true, UHD, Fps29_97},    {95, true, UHD, Fps30},
    {86, true, DCI4K, Fps23_98},  {87, true, DCI4K, Fps24},      {88, true, DCI4K, Fps25},
    {98, true, DCI4K, Fps29_97},  {99, true, DCI4K, Fps30},
};

constexpr int32_t kFormatResolutions[] = {PAL, PALp, NTSC, NTSCp, HD720p, HD1080i, HD1080p, DCI2K, DCI4K, UHD};
constexpr int32_t kPsfResolutions[] = {HD1080p, DCI2K, DCI4K, UHD};

// Linear search, run only while the tables are built. Null means that the format is not
// classified, and build then leaves it out.
const Row* classify(uint32_t format)
{
    for (const auto& row : kClassification) {
        if (row.format == format)
            return &row;
    }
    return nullptr;
}

} // namespace

AJAFormatTables AJAFormatTables::build(const std::set<uint32_t>& supported)
{
    AJAFormatTables t;
    // Indexing creates an empty rate table for each code, so a key alone does not say that the
    // card has a format of that resolution; the rates under it do.
    for (const int32_t r : kFormatResolutions)
        t.formatTable[r];
    for (const int32_t r : kPsfResolutions)
        t.psfFormatTable[r];
    for (const uint32_t format : supported) { // ascending: the lower of two alike stays
        const Row* row = classify(format);
        // emplace keeps an existing entry, which together with the ascending set decides between
        // duplicates. Formats 18 and 23 are both 1080p at 50: if the card supports both, 18 is
        // stored and 23 dropped; if it supports only 23, 23 is stored.
        if (row)
            (row->psf ? t.psfFormatTable : t.formatTable)[row->resolution].emplace(row->rate, format);
    }
    for (const auto* table : {&t.formatTable, &t.psfFormatTable}) {
        const bool psf = table == &t.psfFormatTable;
        for (const auto& [resolution, rates] : *table) {
            for (const auto& [rate, format] : rates)
                t.formatInfo.emplace(format, AJAFormatInfo{resolution, rate, psf});
        }
    }
    return t;
}

// A PsF request outside the PsF resolutions or rates is answered as if psf were false. 1080p at 25
// with psf looks for format 28, while 1080p at 24 with psf gives format 12 if the card supports
// it.
uint32_t AJAFormatTables::videoFormat(int32_t resolution, int32_t frameRate, bool psf) const
{
    const bool psfResolution = resolution == HD1080p || resolution == DCI2K || resolution == DCI4K || resolution == UHD;
    const bool psfRate = frameRate == Fps23_98 || frameRate == Fps25 || frameRate == Fps30;
    const auto& table = psf && psfResolution && psfRate ? psfFormatTable : formatTable;
    const auto byResolution = table.find(resolution);
    if (byResolution == table.end())
        return 0;
    // Once a table is chosen there is no second try in the other one: PsF 1080p at 30 gives 0 on a
    // card without format 30, even if it has the progressive format 9.
    const auto byRate = byResolution->second.find(frameRate);
    return byRate == byResolution->second.end() ? 0 : byRate->second;
}
